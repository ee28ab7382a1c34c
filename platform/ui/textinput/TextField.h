#pragma once

#include <memory>
#include <string>

#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/textinput/TextInput.h"
#include "platform/ui/views/Control.h"

namespace ui {

class TextField;

// UITextFieldDelegate; every method is optional.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    // `range` counts UTF-16 units of the current text.
    virtual bool shouldChangeCharactersInRange(TextField&, base::Range range, const std::string& replacement) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

enum class TextBorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };
enum class TextFieldViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };

inline constexpr const char* kTextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* kTextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";
inline constexpr const char* kTextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";

// A one-line text input (UITextField).
//
// Focus (a tap, or becomeFirstResponder): should-begin-editing (false
// refuses), the previous first responder resigns, did-begin-editing,
// editing-did-begin actions, the did-begin notification, then the keyboard
// shows (see Keyboard.h). Only a field in a window, enabled and shown can
// become first responder. Resigning: should-end-editing (false refuses),
// did-end-editing, editing-did-end actions, the did-end notification, then
// the keyboard hides (unless another input takes it over).
// Typing (TextInput): should-change with the UTF-16 range, then the text
// changes, editing-changed actions and the did-change notification.
// setText() in code changes the text without any of these.
// The return key: should-return; when it answers true, the
// editing-did-end-on-exit actions run and, when there are any, the field
// resigns (the keyboard goes away).
class TextField : public Control, public TextInput {
public:
    static std::shared_ptr<TextField> create(const Rect& frame = {});
    std::string className() const override { return "UITextField"; }

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> d) { delegate_ = std::move(d); }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string p) { placeholder_ = std::move(p); setNeedsDisplay(); }
    const Font& font() const { return font_; }
    void setFont(const Font& f) { font_ = f; setNeedsDisplay(); }
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& c) { textColor_ = c; setNeedsDisplay(); }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; setNeedsDisplay(); }
    TextBorderStyle borderStyle() const { return border_; }
    void setBorderStyle(TextBorderStyle b) { border_ = b; setNeedsDisplay(); }
    const ImagePtr& background() const { return background_; }
    void setBackground(ImagePtr image) { background_ = std::move(image); setNeedsDisplay(); }
    TextFieldViewMode clearButtonMode() const { return clearMode_; }
    void setClearButtonMode(TextFieldViewMode m) { clearMode_ = m; }
    bool clearsOnBeginEditing() const { return clearsOnBegin_; }
    void setClearsOnBeginEditing(bool c) { clearsOnBegin_ = c; }
    bool adjustsFontSizeToFitWidth() const { return adjustsFont_; }
    void setAdjustsFontSizeToFitWidth(bool a) { adjustsFont_ = a; }
    double minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(double s) { minimumFontSize_ = s; }
    const std::shared_ptr<View>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> v);
    TextFieldViewMode leftViewMode() const { return leftMode_; }
    void setLeftViewMode(TextFieldViewMode m) { leftMode_ = m; setNeedsLayout(); }
    const std::shared_ptr<View>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<View> v);
    TextFieldViewMode rightViewMode() const { return rightMode_; }
    void setRightViewMode(TextFieldViewMode m) { rightMode_ = m; setNeedsLayout(); }

    bool isEditing() const { return editing_; }
    // What the field shows: the text (bullets when secure), or nothing when
    // the placeholder shows.
    std::string displayText() const;
    bool isShowingPlaceholder() const { return text_.empty() && !placeholder_.empty(); }
    bool isClearButtonShown() const;
    // The clear button: should-clear, then the text empties (with
    // editing-changed and the did-change notification).
    bool tapClearButton();

    // Rectangles (overridable, as on the platform).
    virtual Rect textRectForBounds(const Rect& bounds) const;
    virtual Rect editingRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }
    virtual Rect placeholderRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }
    virtual Rect leftViewRectForBounds(const Rect& bounds) const;
    virtual Rect rightViewRectForBounds(const Rect& bounds) const;

    // --- TextInput -------------------------------------------------------
    bool insertText(const std::string& text) override;
    bool deleteBackward() override;
    void pressReturn() override;
    bool hasText() const override { return !text_.empty(); }
    const std::string& inputText() const override { return text_; }
    void forceEndEditing() override;
    void forceResignFirstResponder() override;

    // --- first responder -------------------------------------------------
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    void endTracking(const Touch* touch, const Event* event) override;
    void layoutSubviews() override;
    std::string describeContent() const override;

protected:
    explicit TextField(const Rect& frame) : Control(frame) {}

private:
    bool replace(base::Range range, const std::string& replacement);
    bool shows(TextFieldViewMode mode) const;
    void postNotification(const char* name);
    bool endEditing(bool ask);

    std::weak_ptr<TextFieldDelegate> delegate_;
    std::string text_, placeholder_;
    Font font_ = Font::systemFontOfSize(17);
    Color textColor_ = Color::blackColor();
    TextAlignment alignment_ = TextAlignment::Left;
    TextBorderStyle border_ = TextBorderStyle::None;
    ImagePtr background_;
    TextFieldViewMode clearMode_ = TextFieldViewMode::Never;
    bool clearsOnBegin_ = false;
    bool adjustsFont_ = false;
    double minimumFontSize_ = 0;
    std::shared_ptr<View> leftView_, rightView_;
    TextFieldViewMode leftMode_ = TextFieldViewMode::Never, rightMode_ = TextFieldViewMode::Never;
    bool editing_ = false;
};

}  // namespace ui
