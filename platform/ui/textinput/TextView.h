#pragma once

#include <memory>
#include <string>

#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/textinput/TextInput.h"

namespace ui {

class TextView;

// UITextViewDelegate; every method is optional.
class TextViewDelegate : public ScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    // `range` counts UTF-16 units; the return key arrives as "\n".
    virtual bool shouldChangeTextInRange(TextView&, base::Range range, const std::string& replacement) {
        return true;
    }
    virtual void textViewDidChange(TextView&) {}
    virtual void textViewDidChangeSelection(TextView&) {}
};

inline constexpr const char* kTextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline constexpr const char* kTextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";
inline constexpr const char* kTextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";

// A multi-line text input (UITextView), a scroll view. Focus and resign
// work as for text fields (delegate, notification, keyboard). Typing: the
// delegate's should-change with the UTF-16 range, then the text changes,
// text-view-did-change, then the did-change notification; the view is
// marked for display so subclasses that draw a placeholder redraw. The
// content is as tall as the wrapped text, and typing scrolls the caret's
// line into sight.
class TextView : public ScrollView, public TextInput {
public:
    static std::shared_ptr<TextView> create(const Rect& frame = {});
    std::string className() const override { return "UITextView"; }

    std::shared_ptr<TextViewDelegate> textViewDelegate() const { return textDelegate_.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<TextViewDelegate> d);

    const std::string& text() const { return text_; }
    virtual void setText(std::string text);
    const Font& font() const { return font_; }
    void setFont(const Font& f) { font_ = f; setNeedsDisplay(); }
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& c) { textColor_ = c; setNeedsDisplay(); }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; setNeedsDisplay(); }
    bool isEditable() const { return editable_; }
    void setEditable(bool e) { editable_ = e; }
    bool isEditing() const { return editing_; }

    bool insertText(const std::string& text) override;
    bool deleteBackward() override;
    void pressReturn() override { insertText("\n"); }
    bool hasText() const override { return !text_.empty(); }
    const std::string& inputText() const override { return text_; }
    void forceEndEditing() override;
    void forceResignFirstResponder() override;

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    std::string describeContent() const override;

protected:
    explicit TextView(const Rect& frame) : ScrollView(frame) {}
    void didCreate() override;

private:
    // The text's margin inside the view, as it is drawn.
    static constexpr double kTextInset = 8;
    bool replace(base::Range range, const std::string& replacement);
    // The height of a text wrapped to the view's width.
    double wrappedHeight(std::string_view text) const;
    // The content is as tall as the wrapped text and its margins.
    void fitContentToText();
    void scrollToCaret();
    void postNotification(const char* name);
    bool endEditing(bool ask);

    std::weak_ptr<TextViewDelegate> textDelegate_;
    std::string text_;
    Font font_ = Font::systemFontOfSize(12);
    Color textColor_ = Color::blackColor();
    TextAlignment alignment_ = TextAlignment::Left;
    bool editable_ = true;
    bool editing_ = false;
};

}  // namespace ui
