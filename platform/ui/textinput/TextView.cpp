/*
 * Keeps an editable text, its caret and its scrollable height in step, and runs the begin, change
 * and end steps of an editing session. Insertions and deletions both go through replace(), which
 * refuses them while no session is open. becomeFirstResponder() opens the session and endEditing()
 * closes it, and editing_ flips before the matching callbacks run. The caret is counted in UTF-16
 * units while text_ is UTF-8, so its position is converted before the string is cut.
 */
#include "platform/ui/textinput/TextView.h"

#include <algorithm>
#include <string_view>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/textinput/Keyboard.h"

namespace ui {

std::shared_ptr<TextView> TextView::create(const Rect& frame) { return adopt(new TextView(frame)); }

void TextView::didCreate() {
    ScrollView::didCreate();
    setBackgroundColor(Color::whiteColor());
}

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> d) {
    textDelegate_ = d;
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
}

void TextView::setText(std::string text) {
    text_ = std::move(text);
    // Text set from code puts the caret at the end with nothing selected; unlike replace(), it
    // needs no editing session and tells neither delegate nor observers.
    selection_ = {base::text::utf16Length(text_), 0};
    fitContentToText();
    setNeedsDisplay();
}

double TextView::wrappedHeight(std::string_view text) const {
    // A view 320 wide wraps at 320 - 2 * 8 = 304; the floor of 1 keeps a very narrow view from
    // giving a zero or negative width.
    const double width = std::max(1.0, bounds().size.width - 2 * kTextInset);
    // A text ending in a line break puts the caret on the next, empty line.
    std::string measured(text);
    if (measured.empty() || measured.back() == '\n') measured += ' ';
    return TextMetrics::sizeWithFont(measured, font_, Size(width, 1e9), LineBreakMode::WordWrap).height;
}

void TextView::fitContentToText() {
    const Size size = bounds().size;
    // In a view 100 high, text 60 high needs 76 and the content stays 100; text 150 high makes it
    // 166.
    setContentSize({size.width, std::max(size.height, wrappedHeight(text_) + 2 * kTextInset)});
}

void TextView::scrollToCaret() {
    const std::size_t caret = base::text::utf8Offset(text_, selection_.location);
    const double caretBottom = kTextInset + wrappedHeight(std::string_view(text_).substr(0, caret));
    const double caretTop = caretBottom - font_.lineHeight();
    const Point offset = contentOffset();
    const double height = bounds().size.height;
    double y = offset.y;
    // With height 100, offset 0 and caretBottom 158, y becomes 158 + 8 - 100 = 66. The top check
    // comes second, so the caret's top wins when the view is too short for the whole line.
    if (caretBottom + kTextInset > offset.y + height) y = caretBottom + kTextInset - height;
    if (caretTop - kTextInset < y) y = std::max(0.0, caretTop - kTextInset);
    if (y != offset.y) setContentOffset(clampedOffset({offset.x, y}));
}

void TextView::postNotification(const char* name) {
    fnd::NotificationCenter::defaultCenter().postNotificationName(name, base::Value(sharedFromThis<TextView>()));
}

bool TextView::replace(base::Range range, const std::string& replacement) {
    if (!editing_ || !editable_) return false;
    // Delegate and observers may drop the last outside reference, so this one keeps the view alive
    // until the return.
    auto keep = sharedFromThis<TextView>();
    if (auto d = textViewDelegate(); d && !d->shouldChangeTextInRange(*this, range, replacement)) return false;
    text_ = replaced(text_, range, replacement);
    // Replacing {3, 2} with "ab" leaves the caret at 3 + 2 = 5.
    selection_ = {range.location + base::text::utf16Length(replacement), 0};
    fitContentToText();
    // The caret stays in sight as the text grows past the view.
    scrollToCaret();
    setNeedsDisplay();
    if (auto d = textViewDelegate()) d->textViewDidChange(*this);
    postNotification(kTextViewTextDidChangeNotification);
    return true;
}

bool TextView::insertText(const std::string& text) { return replace(selection_, text); }

bool TextView::deleteBackward() {
    base::Range range = rangeForDelete(text_);
    if (range.length == 0) return false;
    return replace(range, "");
}

bool TextView::canBecomeFirstResponder() const { return window() != nullptr && query::isShowing(*this); }

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto keep = sharedFromThis<TextView>();
    if (auto d = textViewDelegate(); d && !d->textViewShouldBeginEditing(*this)) return false;
    Keyboard::Handoff handoff;
    if (!Responder::becomeFirstResponder()) return false;
    editing_ = true;
    selection_ = {base::text::utf16Length(text_), 0};
    if (auto d = textViewDelegate()) d->textViewDidBeginEditing(*this);
    postNotification(kTextViewTextDidBeginEditingNotification);
    // The delegate or an observer may have resigned focus just above, so the keyboard is told only
    // if focus is still held.
    if (isFirstResponder()) Keyboard::shared().inputBecameActive(inputView(), inputAccessoryView());
    return true;
}

bool TextView::endEditing(bool ask) {
    if (!isFirstResponder()) return Responder::resignFirstResponder();
    auto keep = sharedFromThis<TextView>();
    // A forced end skips only this veto; the callbacks and the keyboard step still run.
    if (ask) {
        if (auto d = textViewDelegate(); d && !d->textViewShouldEndEditing(*this)) return false;
    }
    Responder::resignFirstResponder();
    editing_ = false;
    if (auto d = textViewDelegate()) d->textViewDidEndEditing(*this);
    postNotification(kTextViewTextDidEndEditingNotification);
    Keyboard::shared().inputResigned();
    return true;
}

bool TextView::resignFirstResponder() { return endEditing(true); }

void TextView::forceEndEditing() { endEditing(false); }

void TextView::forceResignFirstResponder() { endEditing(false); }

void TextView::touchesEnded(const TouchSet& touches, const Event* event) {
    if (isDragging()) return;
    if (editable_) becomeFirstResponder();
}

std::string TextView::describeContent() const {
    return "text=" + text_ + (editing_ ? " editing" : "");
}

}  // namespace ui
