#pragma once

#include <memory>
#include <string>

#include "platform/base/Text.h"

namespace ui {

class View;

enum class KeyboardType {
    Default = 0, ASCIICapable = 1, NumbersAndPunctuation = 2, URL = 3, NumberPad = 4, PhonePad = 5,
    NamePhonePad = 6, EmailAddress = 7, DecimalPad = 8,
};
enum class ReturnKeyType {
    Default = 0, Go = 1, Google = 2, Join = 3, Next = 4, Route = 5, Search = 6, Send = 7, Yahoo = 8, Done = 9,
    EmergencyCall = 10,
};
enum class TextAutocapitalizationType { None = 0, Words = 1, Sentences = 2, AllCharacters = 3 };
enum class TextAutocorrectionType { Default = 0, No = 1, Yes = 2 };
enum class KeyboardAppearance { Default = 0, Alert = 1 };

// What the keyboard types into (UIKeyInput with the text input traits),
// shared by text fields and text views. Every edit goes through the
// input's should-change delegate call with a UTF-16 range, as on the
// device: typing replaces the selection (the cursor is at the end after
// focusing), delete removes the selection or the composed character before
// the cursor. Marked (IME) text is not simulated.
class TextInput {
public:
    virtual ~TextInput() = default;

    // false when the delegate refused the change (or the input is not
    // editable).
    virtual bool insertText(const std::string& text) = 0;
    virtual bool deleteBackward() = 0;
    // The return key: fields ask should-return, text views type "\n".
    virtual void pressReturn() = 0;
    virtual bool hasText() const = 0;
    virtual const std::string& inputText() const = 0;
    // The selection (or cursor), in UTF-16 units.
    base::Range selectedRange() const { return selection_; }
    void setSelectedRange(base::Range r);
    // Resigns without asking the delegate (endEditing with force).
    virtual void forceEndEditing() = 0;

    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType t) { keyboardType_ = t; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType t) { returnKeyType_ = t; }
    bool enablesReturnKeyAutomatically() const { return enablesReturnKey_; }
    void setEnablesReturnKeyAutomatically(bool e) { enablesReturnKey_ = e; }
    TextAutocapitalizationType autocapitalizationType() const { return autocapitalization_; }
    void setAutocapitalizationType(TextAutocapitalizationType t) { autocapitalization_ = t; }
    TextAutocorrectionType autocorrectionType() const { return autocorrection_; }
    void setAutocorrectionType(TextAutocorrectionType t) { autocorrection_ = t; }
    KeyboardAppearance keyboardAppearance() const { return appearance_; }
    void setKeyboardAppearance(KeyboardAppearance a) { appearance_ = a; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool s) { secure_ = s; }
    // Shown instead of the keys (a date picker), and above them.
    const std::shared_ptr<View>& inputView() const { return inputView_; }
    void setInputView(std::shared_ptr<View> v) { inputView_ = std::move(v); }
    const std::shared_ptr<View>& inputAccessoryView() const { return accessory_; }
    void setInputAccessoryView(std::shared_ptr<View> v) { accessory_ = std::move(v); }

protected:
    // The range the next typed text replaces / the next delete removes.
    base::Range rangeForDelete(const std::string& text) const;
    // Applies a replacement (already allowed) and moves the cursor after it.
    static std::string replaced(const std::string& text, base::Range range, const std::string& replacement);

    base::Range selection_;

private:
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    bool enablesReturnKey_ = false;
    TextAutocapitalizationType autocapitalization_ = TextAutocapitalizationType::Sentences;
    TextAutocorrectionType autocorrection_ = TextAutocorrectionType::Default;
    KeyboardAppearance appearance_ = KeyboardAppearance::Default;
    bool secure_ = false;
    std::shared_ptr<View> inputView_, accessory_;
};

// [view endEditing:force] — the first responder inside `view` (or `view`
// itself) resigns; with force it resigns without asking its delegate.
// True when nothing inside is editing afterwards.
enum class Force { No, Yes };
bool endEditing(View& view, Force force);
// The text field or text view inside `view` that is first responder.
std::shared_ptr<View> firstResponderIn(const std::shared_ptr<View>& view);

}  // namespace ui
