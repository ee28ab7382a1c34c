/*
 * Runs a comment sheet that slides up with the keyboard and returns its text through callbacks.
 * displayTextView adds a hidden panel to a host; show stores the callbacks, reveals the panel and
 * focuses the text view. The keyboard notifications then do the moving: will-show places the sheet
 * on top of the keyboard, and will-hide slides it back and hides the panel. Confirm and cancel
 * therefore just resign focus and call back. Edits pass an emoji filter before they are accepted,
 * and the end of the text is checked again after each change.
 */
#include "app/kit/widgets/QV_InputTextView.h"

#include <algorithm>

#include "app/kit/frame/FrameMetrics.h"
#include "platform/base/Text.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

// Both ends of the range count as emoji. Characters that fit in one UTF-16 unit never reach this
// test.
constexpr char32_t kFirstEmoji = 0x1D000;
constexpr char32_t kLastEmoji = 0x1F77F;

// Gives 0 when the notification has no dictionary or no duration.
double keyboardDurationOf(const fnd::Notification& notification) {
    const base::Dictionary* info = notification.userInfo.asDictionary();
    const base::Value* value = info ? info->find(ui::kKeyboardAnimationDurationUserInfoKey) : nullptr;
    return value ? value->doubleValue() : 0.0;
}

std::shared_ptr<ui::Button> makeSheetButton(const ui::Rect& frame, const char* image, long tag) {
    auto button = ui::Button::create(frame);
    button->setImage(ui::Image::imageNamed(image), ui::ControlState::Normal);
    button->setTag(tag);
    return button;
}

}  // namespace

std::shared_ptr<QV_InputTextView> QV_InputTextView::create(const ui::Rect& frame) {
    return adopt(new QV_InputTextView(frame));
}

// A host that is a view is covered completely; for a view controller the panel starts below the
// top bar. Any other host, null included, gives null. The panel stays hidden until show is called.
std::shared_ptr<QV_InputTextView> QV_InputTextView::displayTextView(const std::shared_ptr<ui::Responder>& host) {
    if (auto view = std::dynamic_pointer_cast<ui::View>(host)) {
        const ui::Size size = view->frame().size;
        auto panel = create({0, 0, size.width, size.height});
        panel->setHidden(true);
        view->addSubview(panel);
        return panel;
    }
    if (auto screen = std::dynamic_pointer_cast<ui::ViewController>(host)) {
        auto view = screen->view();
        const double top = kit::statusBarOverlaps() ? 64 : 44;
        const ui::Size size = view->frame().size;
        // The height shrinks by the same amount as the top moves down, so the bottoms still meet:
        // a view 480 high with a top of 64 gives a panel 416 high.
        auto panel = create({0, top, size.width, size.height - top});
        panel->setHidden(true);
        view->addSubview(panel);
        return panel;
    }
    return nullptr;
}

void QV_InputTextView::didCreate() {
    ui::View::didCreate();
    const double height = frame().size.height;
    auto self = sharedFromThis<QV_InputTextView>();

    layButton_ = ui::Button::create({0, 0, kSheetWidth, height - kSheetHeight});
    layButton_->setBackgroundColor(ui::Color::clearColor());
    // Sharing the cancel button's tag makes a tap on the backdrop take the cancel path in
    // buttonOpration.
    layButton_->setTag(kCancelTag);
    layButton_->setEnabled(false);
    layButton_->setName("input.backdrop");
    layButton_->addTarget(self, &QV_InputTextView::buttonOpration, ui::ControlEvent::TouchUpInside);
    addSubview(layButton_);

    // The resting place, just under the panel's bottom edge. It is kept because keyboardWillHide
    // sends the sheet back to it.
    frameNow_ = {0, height, kSheetWidth, kSheetHeight};
    sheet_ = ui::View::create(frameNow_);
    sheet_->setBackgroundColor(ui::Color::whiteColor());
    sheet_->setName("input.sheet");
    addSubview(sheet_);

    auto title = ui::Label::create({50, 0, 220, 44});
    title->setText("评论");
    title->setFont(ui::Font::systemFontOfSize(18));
    title->setTextColor(ui::Color::blackColor());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setBackgroundColor(ui::Color::clearColor());
    sheet_->addSubview(title);

    auto cancel = makeSheetButton({6, 3, 38, 38}, "Public_CancelX_image.png", kCancelTag);
    cancel->setName("input.cancel");
    cancel->addTarget(self, &QV_InputTextView::buttonOpration, ui::ControlEvent::TouchUpInside);
    sheet_->addSubview(cancel);
    auto sure = makeSheetButton({270, 0, 50, 44}, "Public_SureOK_Image.png", kConfirmTag);
    sure->setName("input.confirm");
    sure->addTarget(self, &QV_InputTextView::buttonOpration, ui::ControlEvent::TouchUpInside);
    sheet_->addSubview(sure);

    textView_ = ui::TextView::create({10, 49, 300, 90});
    textView_->setBackgroundColor(ui::Color::whiteColor());
    textView_->setFont(ui::Font::systemFontOfSize(18));
    textView_->setReturnKeyType(ui::ReturnKeyType::Done);
    textView_->layer().setCornerRadius(5);
    textView_->layer().setBorderWidth(1);
    textView_->layer().setBorderColor(ui::Color::grey255(228));
    textView_->setDelegate(std::weak_ptr<ui::TextViewDelegate>(self));
    textView_->setName("input.text");
    sheet_->addSubview(textView_);

    auto& center = fnd::NotificationCenter::defaultCenter();
    center.addObserver(self, &QV_InputTextView::keyboardWillShow, ui::kKeyboardWillShowNotification);
    center.addObserver(self, &QV_InputTextView::keyboardWillHide, ui::kKeyboardWillHideNotification);
}

// Replaces the callbacks of the previous showing but leaves the text alone; use clearnTextView or
// addContentToTextView to change it. Focus comes last, when the panel is visible and the callbacks
// are in place.
void QV_InputTextView::show(std::weak_ptr<void> target, Sure sure, Cancel cancel) {
    layButton_->setEnabled(true);
    setHidden(false);
    currentObj_ = std::move(target);
    currentSure_ = std::move(sure);
    currentCancel_ = std::move(cancel);
    textView_->becomeFirstResponder();
}

void QV_InputTextView::buttonOpration(ui::Button& button) {
    // A callback may release the panel, so it is held until the handler ends.
    auto keep = sharedFromThis<QV_InputTextView>();
    if (button.tag() == kConfirmTag) {
        confirm();
    } else if (button.tag() == kCancelTag) {
        textView_->resignFirstResponder();
        // Calls a copy, since the callback may call show again and replace currentCancel_ while it
        // is still running.
        if (auto cancel = currentCancel_) cancel();
    }
}

void QV_InputTextView::confirm() {
    textView_->resignFirstResponder();
    // The text is still in the view after the callback; confirming does not clear it.
    if (auto sure = currentSure_) sure(textView_->text());
}

void QV_InputTextView::addContentToTextView(const std::string& text) { textView_->setText(text); }

void QV_InputTextView::clearnTextView() { textView_->setText(""); }

// Walks the text one composed character at a time and tests the surrogate pair that begins each
// one. Positions count UTF-16 units, not bytes.
bool QV_InputTextView::stringContainsEmoji(std::string_view text) {
    const std::u16string units = base::text::toUtf16(text);
    std::size_t index = 0;
    while (index < units.size()) {
        const base::Range range = base::text::rangeOfComposedCharacterSequenceAtIndex(text, index);
        const char16_t high = units[range.location];
        if (base::text::isHighSurrogate(high) && range.length > 1 &&
            base::text::isLowSurrogate(units[range.location + 1])) {
            const char32_t low = units[range.location + 1];
            // Joins the pair into one code point. For D83D DE00: 0x3D shifted left by 10 is
            // 0xF400, plus 0x200 plus 0x10000 gives 0x1F600, which lies in the range.
            const char32_t codePoint = ((high - 0xD800u) << 10) + (low - 0xDC00u) + 0x10000u;
            if (codePoint >= kFirstEmoji && codePoint <= kLastEmoji) return true;
        }
        // Moves on by at least one unit, so an empty range cannot stall the loop.
        index = std::max(range.end(), index + 1);
    }
    return false;
}

bool QV_InputTextView::shouldChangeTextInRange(ui::TextView&, base::Range, const std::string& replacement) {
    // The Done key arrives as a lone newline and confirms; returning false keeps it out of the
    // text. A longer replacement that merely contains a newline goes to the emoji test instead.
    if (replacement == "\n") {
        auto keep = sharedFromThis<QV_InputTextView>();
        confirm();
        return false;
    }
    // A deletion has an empty replacement, which holds no emoji and is accepted.
    return !stringContainsEmoji(replacement);
}

// Looks at the last two units only, the size of one surrogate pair. "ab" followed by U+1F600 has 4
// units; the last two match, so the text is cut back to "ab".
void QV_InputTextView::textViewDidChange(ui::TextView& view) {
    const std::string& text = view.text();
    const std::size_t length = base::text::utf16Length(text);
    if (length < 2) return;
    if (stringContainsEmoji(base::text::substring(text, {length - 2, 2}))) {
        view.setText(base::text::substringToIndex(text, length - 2));
    }
}

void QV_InputTextView::keyboardWillShow(const fnd::Notification& notification) {
    // A notification without the keyboard's frame reads as the zero rectangle.
    const ui::Rect keyboard =
        ui::rectFromUserInfo(notification.userInfo, ui::kKeyboardFrameEndUserInfoKey).value_or(ui::Rect::zero());
    ui::Rect frame = sheet_->frame();
    // Puts the sheet's bottom edge on the keyboard's top edge, measured from the panel's bottom.
    // In a panel 416 high with a keyboard of 216, that edge is at 200. With the zero rectangle the
    // sheet sits at the panel's bottom.
    frame.origin.y = this->frame().size.height - keyboard.size.height - kSheetHeight;
    sheet_->setFrame(frame);
}

void QV_InputTextView::keyboardWillHide(const fnd::Notification& notification) {
    // The sheet and its resting frame are copied into the animation, so that block does not need
    // the panel itself.
    auto sheet = sheet_;
    const ui::Rect rest = frameNow_;
    ui::View::animateWithDuration(
        keyboardDurationOf(notification), [sheet, rest] { sheet->setFrame(rest); },
        base::guard(weak_from_this(), [](ui::Responder& self, bool) {
            // The cast holds because the guard was made from this panel's own weak reference.
            auto& panel = static_cast<QV_InputTextView&>(self);
            // Shown again while the sheet went down: it stays.
            if (panel.textView_->isFirstResponder()) return;
            // Done only once the slide has finished, as hiding the panel earlier would make the
            // sheet vanish at once.
            panel.setHidden(true);
            panel.layButton_->setEnabled(false);
        }));
}
