/*
 * Holds a field's text, selection and editing state, and tells the delegate, the control's actions
 * and the notification centre of each step. Typing and deleting both pass through replace(), which
 * works only while editing. becomeFirstResponder turns editing on and hands the input views to the
 * shared Keyboard; each way of resigning goes through endEditing(ask), which turns it off again.
 * Callbacks may call back into the field, so state is updated before the did-callbacks run.
 */
#include "platform/ui/textinput/TextField.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/views/Event.h"

namespace ui {

std::shared_ptr<TextField> TextField::create(const Rect& frame) { return adopt(new TextField(frame)); }

void TextField::setText(std::string text) {
    text_ = std::move(text);
    selection_ = {base::text::utf16Length(text_), 0};
    setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> v) {
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(v);
    if (leftView_) addSubview(leftView_);
    setNeedsLayout();
}

void TextField::setRightView(std::shared_ptr<View> v) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(v);
    if (rightView_) addSubview(rightView_);
    setNeedsLayout();
}

std::string TextField::displayText() const {
    if (!isSecureTextEntry()) return text_;
    std::string bullets;
    // i counts UTF-16 units but jumps a whole composed character at a time, so an emoji stored as
    // two units shows one bullet.
    for (std::size_t i = 0, n = base::text::utf16Length(text_); i < n;) {
        i = base::text::rangeOfComposedCharacterSequenceAtIndex(text_, i).end();
        bullets += "\u2022";
    }
    return bullets;
}

bool TextField::shows(TextFieldViewMode mode) const {
    switch (mode) {
        case TextFieldViewMode::Never: return false;
        case TextFieldViewMode::WhileEditing: return editing_;
        case TextFieldViewMode::UnlessEditing: return !editing_;
        case TextFieldViewMode::Always: return true;
    }
    return false;
}

bool TextField::isClearButtonShown() const { return !text_.empty() && shows(clearMode_); }

Rect TextField::leftViewRectForBounds(const Rect& bounds) const {
    if (!leftView_) return Rect::zero();
    Size s = leftView_->frame().size;
    return {0, (bounds.size.height - s.height) / 2, s.width, s.height};
}

Rect TextField::rightViewRectForBounds(const Rect& bounds) const {
    if (!rightView_) return Rect::zero();
    Size s = rightView_->frame().size;
    return {bounds.size.width - s.width, (bounds.size.height - s.height) / 2, s.width, s.height};
}

Rect TextField::textRectForBounds(const Rect& bounds) const {
    double left = border_ == TextBorderStyle::RoundedRect ? 7 : (border_ == TextBorderStyle::None ? 0 : 4);
    double right = left;
    // A visible side view replaces the border inset on its side, while the clear button adds to
    // it. A RoundedRect field 200 wide with only the clear button has 7 on the left and 29 on the
    // right, leaving 164 for text.
    if (leftView_ && shows(leftMode_)) left = leftViewRectForBounds(bounds).maxX();
    if (rightView_ && shows(rightMode_)) right = bounds.size.width - rightViewRectForBounds(bounds).minX();
    if (isClearButtonShown()) right += 22;
    return {left, 0, std::max(0.0, bounds.size.width - left - right), bounds.size.height};
}

void TextField::layoutSubviews() {
    const Rect b = bounds();
    if (leftView_) {
        leftView_->setFrame(leftViewRectForBounds(b));
        // Visibility can depend on editing_, which is why starting and ending editing both ask for
        // layout.
        leftView_->setHidden(!shows(leftMode_));
    }
    if (rightView_) {
        rightView_->setFrame(rightViewRectForBounds(b));
        rightView_->setHidden(!shows(rightMode_));
    }
}

// --- editing ----------------------------------------------------------------

void TextField::postNotification(const char* name) {
    fnd::NotificationCenter::defaultCenter().postNotificationName(name, base::Value(sharedFromThis<TextField>()));
}

bool TextField::replace(base::Range range, const std::string& replacement) {
    if (!editing_ || !isEnabled()) return false;
    // The delegate and the actions may release the field, so it is held until the end. Text and
    // cursor change before the actions run, so listeners read the new state: typing "xy" over the
    // "b" of "abc" gives "axyc" with the cursor at 3.
    auto keep = sharedFromThis<TextField>();
    if (auto d = delegate(); d && !d->shouldChangeCharactersInRange(*this, range, replacement)) return false;
    text_ = replaced(text_, range, replacement);
    selection_ = {range.location + base::text::utf16Length(replacement), 0};
    setNeedsDisplay();
    setNeedsLayout();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    postNotification(kTextFieldTextDidChangeNotification);
    return true;
}

bool TextField::insertText(const std::string& text) { return replace(selection_, text); }

bool TextField::deleteBackward() {
    base::Range range = rangeForDelete(text_);
    // With the cursor at the start and nothing selected there is nothing to remove, and the
    // delegate isn't asked.
    if (range.length == 0) return false;
    return replace(range, "");
}

bool TextField::tapClearButton() {
    // Unlike typing, clearing doesn't need the field to be editing, and it asks
    // textFieldShouldClear instead of the should-change method.
    if (!isClearButtonShown()) return false;
    auto keep = sharedFromThis<TextField>();
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return false;
    text_.clear();
    selection_ = {0, 0};
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    postNotification(kTextFieldTextDidChangeNotification);
    return true;
}

void TextField::pressReturn() {
    if (!editing_) return;
    auto keep = sharedFromThis<TextField>();
    if (auto d = delegate(); d && !d->textFieldShouldReturn(*this)) return;
    // Without an on-exit action the field keeps the focus even though the delegate agreed. With
    // one, the resign below still asks textFieldShouldEndEditing.
    if (actionCount(ControlEvent::EditingDidEndOnExit) == 0) return;
    sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
    resignFirstResponder();
}

// --- first responder -------------------------------------------------------------

bool TextField::canBecomeFirstResponder() const {
    return isEnabled() && window() != nullptr && query::isShowing(*this);
}

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto keep = sharedFromThis<TextField>();
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    // Made only once nothing here has refused, and alive until the function returns, so it spans
    // both the change of responder and the inputBecameActive call.
    Keyboard::Handoff handoff;
    if (!Responder::becomeFirstResponder()) return false;
    editing_ = true;
    // This clearing sends no change action or notification. It must come before the cursor is set
    // from the text's length.
    if (clearsOnBeginEditing()) text_.clear();
    selection_ = {base::text::utf16Length(text_), 0};
    setNeedsLayout();
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    postNotification(kTextFieldTextDidBeginEditingNotification);
    // The callbacks above may already have moved the focus away, and then the keyboard must not be
    // shown for this field.
    if (isFirstResponder()) Keyboard::shared().inputBecameActive(inputView(), inputAccessoryView());
    return true;
}

bool TextField::endEditing(bool ask) {
    if (!isFirstResponder()) return Responder::resignFirstResponder();
    auto keep = sharedFromThis<TextField>();
    if (ask) {
        if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this)) return false;
    }
    Responder::resignFirstResponder();
    // Cleared before the callbacks, so isEditing() is already false in textFieldDidEndEditing. The
    // keyboard is told last.
    editing_ = false;
    setNeedsLayout();
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
    postNotification(kTextFieldTextDidEndEditingNotification);
    Keyboard::shared().inputResigned();
    return true;
}

bool TextField::resignFirstResponder() { return endEditing(true); }

void TextField::forceEndEditing() { endEditing(false); }

void TextField::forceResignFirstResponder() { endEditing(false); }

void TextField::endTracking(const Touch* touch, const Event*) {
    if (touch && isTouchInside()) becomeFirstResponder();
}

std::string TextField::describeContent() const {
    std::string out = isShowingPlaceholder() ? "placeholder=" + placeholder_ : "text=" + displayText();
    if (editing_) out += " editing";
    return out;
}

}  // namespace ui
