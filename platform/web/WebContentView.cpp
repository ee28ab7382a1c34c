#include "platform/web/WebContentView.h"

#include <algorithm>
#include <utility>

#include "platform/base/Text.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/views/Event.h"

namespace web {

namespace {

// The keys the keyboard offers for a field's type, as the platform's web
// view picks them.
ui::KeyboardType keyboardFor(const std::string& type) {
    if (type == "tel") return ui::KeyboardType::PhonePad;
    if (type == "number") return ui::KeyboardType::NumbersAndPunctuation;
    if (type == "email") return ui::KeyboardType::EmailAddress;
    if (type == "url") return ui::KeyboardType::URL;
    return ui::KeyboardType::Default;
}

// A one-line field takes no line breaks (a browser drops them from what is
// typed or pasted).
std::string withoutLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\n' && c != '\r') out += c;
    }
    return out;
}

bool sameTarget(const PageLayout::Target& a, const PageLayout::Target& b) {
    return a.kind == b.kind && a.address == b.address && a.field == b.field;
}

}  // namespace

std::shared_ptr<WebContentView> WebContentView::create(const ui::Rect& frame) {
    return adopt(new WebContentView(frame));
}

void WebContentView::setPage(std::shared_ptr<PageLayout> layout, std::string title) {
    // The field being edited belongs to the page going away.
    if (editing_) endEditing();
    layout_ = std::move(layout);
    title_ = std::move(title);
    pressed_.reset();
    pressedOutside_ = false;
    setNeedsDisplay();
}

std::vector<PageLayout::LinkBox> WebContentView::linkBoxes() const {
    return layout_ ? layout_->linkBoxes() : std::vector<PageLayout::LinkBox>{};
}

std::optional<PageLayout::Target> WebContentView::targetAt(const ui::TouchSet& touches) const {
    if (!layout_ || touches.empty()) return std::nullopt;
    return layout_->targetAt(touches.front()->locationInView(this));
}

void WebContentView::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
    pressed_ = targetAt(touches);
    pressedOutside_ = !pressed_;
    if (!pressed_) View::touchesBegan(touches, event);
}

void WebContentView::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    const auto pressed = std::exchange(pressed_, std::nullopt);
    if (!pressed) {
        // A tap on the page outside its fields ends editing, as in a browser.
        if (std::exchange(pressedOutside_, false) && editing_) endEditing();
        View::touchesEnded(touches, event);
        return;
    }
    const auto lifted = targetAt(touches);
    if (!lifted || !sameTarget(*lifted, *pressed)) return;
    if (lifted->kind == PageLayout::Target::Kind::Field) {
        beginEditing(lifted->field);
        return;
    }
    // The submission carries the values as they are when the finger lifts.
    if (editing_) endEditing();
    if (tapHandler_) tapHandler_(*lifted);
}

void WebContentView::touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) {
    pressedOutside_ = false;
    if (!std::exchange(pressed_, std::nullopt)) View::touchesCancelled(touches, event);
}

// Only what the scroll view shows is painted: a long page costs a frame no
// more than a screenful.
void WebContentView::drawRect(ui::Canvas& canvas, const ui::Rect& rect) {
    if (!layout_) return;
    ui::Rect visible = rect;
    if (auto parent = superview()) visible = visible.intersection(convertRectFromView(parent->bounds(), parent.get()));
    layout_->draw(canvas, visible);
}

std::string WebContentView::describeContent() const {
    std::string out = "title=\"" + title_ + "\"";
    if (layout_) out += " height=" + std::to_string(static_cast<long long>(layout_->height()));
    if (editing_) out += " editing=" + std::to_string(*editing_);
    return out;
}

// --- editing a field ---------------------------------------------------------------

bool WebContentView::canBecomeFirstResponder() const {
    return editing_.has_value() && window() != nullptr && ui::query::isShowing(*this);
}

bool WebContentView::becomeFirstResponder() {
    if (!editing_) return false;
    return beginEditing(*editing_);
}

// As a text field takes focus: the previous first responder resigns inside
// a keyboard handoff (so the keyboard moves over rather than hiding and
// showing), then the keyboard shows for this field.
bool WebContentView::beginEditing(std::size_t index) {
    const auto field = layout_ ? layout_->field(index) : std::nullopt;
    if (!field || field->disabled) return false;
    if (isFirstResponder()) {
        // Another field of the page: the keyboard stays up and takes on the
        // new field's keys and return key (a number pad for a telephone
        // field, letters for a password), as it does between text fields.
        focusField(*field);
        ui::Keyboard::shared().inputBecameActive(inputView(), inputAccessoryView());
        revealAboveKeyboard(field->frame);
        return true;
    }
    auto keep = sharedFromThis<WebContentView>();
    const auto previous = std::exchange(editing_, index);
    ui::Keyboard::Handoff handoff;
    if (!Responder::becomeFirstResponder()) {
        editing_ = previous;
        return false;
    }
    focusField(*field);
    ui::Keyboard::shared().inputBecameActive(inputView(), inputAccessoryView());
    revealAboveKeyboard(field->frame);
    return true;
}

void WebContentView::revealAboveKeyboard(const ui::Rect& field) {
    auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(superview());
    const auto& keyboard = ui::Keyboard::shared();
    if (!scroll || !window() || !keyboard.isVisible()) return;
    const ui::Rect shown = scroll->convertRectToView(scroll->bounds(), nullptr);
    const double covered = std::clamp(shown.maxY() - keyboard.frame().minY(), 0.0, shown.size.height);
    ui::EdgeInsets inset = scroll->contentInset();
    inset.bottom += covered - keyboardRoom_;
    keyboardRoom_ = covered;
    scroll->setContentInset(inset);
    constexpr double kMargin = 8;
    const double visibleHeight = scroll->bounds().size.height - covered;
    ui::Point offset = scroll->contentOffset();
    if (field.maxY() + kMargin > offset.y + visibleHeight) offset.y = field.maxY() + kMargin - visibleHeight;
    if (field.minY() - kMargin < offset.y) offset.y = field.minY() - kMargin;
    scroll->setContentOffset(scroll->clampedOffset(offset));
}

void WebContentView::giveBackKeyboardRoom() {
    auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(superview());
    if (!scroll || keyboardRoom_ == 0) return;
    ui::EdgeInsets inset = scroll->contentInset();
    inset.bottom -= std::exchange(keyboardRoom_, 0.0);
    scroll->setContentInset(inset);
    scroll->setContentOffset(scroll->clampedOffset(scroll->contentOffset()));
}

void WebContentView::focusField(const PageLayout::Field& field) {
    editing_ = field.index;
    text_ = field.value;
    maxLength_ = field.maxLength;
    selection_ = {base::text::utf16Length(text_), 0};
    setKeyboardType(keyboardFor(field.type));
    setSecureTextEntry(field.type == "password");
    // Return submits a field's form, so the key says "Go" there.
    setReturnKeyType(layout_->submissionFromField(field.index) ? ui::ReturnKeyType::Go : ui::ReturnKeyType::Default);
    layout_->setFocusedField(field.index);
    setNeedsDisplay();
}

bool WebContentView::endEditing() {
    if (!isFirstResponder()) {
        editing_.reset();
        return Responder::resignFirstResponder();
    }
    auto keep = sharedFromThis<WebContentView>();
    Responder::resignFirstResponder();
    editing_.reset();
    text_.clear();
    if (layout_) layout_->setFocusedField(std::nullopt);
    setNeedsDisplay();
    giveBackKeyboardRoom();
    ui::Keyboard::shared().inputResigned();
    return true;
}

// The replacement is cut to what the field still takes (its maxlength or
// the page limit), as a browser cuts what is typed or pasted into it.
bool WebContentView::replace(base::Range range, const std::string& replacement) {
    if (!editing_ || !layout_ || !isFirstResponder()) return false;
    const std::size_t kept = base::text::utf16Length(text_) - std::min(range.length, base::text::utf16Length(text_));
    const std::size_t room = maxLength_ > kept ? maxLength_ - kept : 0;
    const std::string fitted =
        base::text::utf16Length(replacement) > room ? cutToFieldLength(replacement, room) : replacement;
    if (fitted.empty() && range.length == 0) return false;
    auto keep = sharedFromThis<WebContentView>();
    text_ = replaced(text_, range, fitted);
    selection_ = {range.location + base::text::utf16Length(fitted), 0};
    layout_->setFieldValue(*editing_, text_);
    setNeedsDisplay();
    return true;
}

bool WebContentView::insertText(const std::string& text) {
    const std::string typed = withoutLineBreaks(text);
    if (typed.empty()) return false;
    return replace(selection_, typed);
}

bool WebContentView::deleteBackward() {
    if (!editing_) return false;
    const base::Range range = rangeForDelete(text_);
    if (range.length == 0) return false;
    return replace(range, "");
}

// Return ends editing and submits the field's form, as a browser does.
void WebContentView::pressReturn() {
    if (!editing_ || !layout_) return;
    auto keep = sharedFromThis<WebContentView>();
    const auto submission = layout_->submissionFromField(*editing_);
    endEditing();
    if (submission && tapHandler_) tapHandler_(*submission);
}

}  // namespace web
