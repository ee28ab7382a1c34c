/*
 * Shows a short text as a bubble in a host view and takes it away again after a time. show()
 * records the text, picks the host, removes the toast still there, measures the text, places the
 * bubble and starts a one-shot timer; the timer calls dismiss(), which fades the bubble and
 * removes it. The view tree holds the toast, while the host's attached value and the callbacks
 * refer to it weakly, so a toast removed early needs no cancelling. The recorded texts are shared
 * by the whole process behind a mutex.
 */
#include "platform/sdk/toast/Toast.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/base/Guard.h"
#include "platform/runloop/Timer.h"
#include "platform/sdk/StandInLog.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace sdk {

namespace {

// The view's attached value that names its current toast.
constexpr const char* kCurrentToastKey = "sdk.toast.current";

// `texts` is read and written only with `mutex` held.
struct Recorder {
    std::mutex mutex;
    std::vector<std::string> texts;
};

// The instance is never deleted, so it stays usable while other static objects are destroyed at
// exit.
Recorder& recorder() {
    static Recorder* instance = new Recorder();
    return *instance;
}

const char* gravityName(ToastGravity gravity) {
    switch (gravity) {
        case ToastGravity::Bottom: return "bottom";
        case ToastGravity::Center: return "center";
        case ToastGravity::Top: return "top";
    }
    // Reached only by a value outside the enumerators.
    return "bottom";
}

void record(const std::string& text, ToastPlacement placement, double duration) {
    {
        // The lock covers just the append, so the shared log is never called with the recorder's
        // mutex held.
        std::lock_guard lock(recorder().mutex);
        recorder().texts.push_back(text);
    }
    base::Dictionary details;
    details.set("text", base::Value(text));
    details.set("gravity", base::Value(gravityName(placement.gravity)));
    details.set("yOffset", base::Value(placement.yOffset));
    details.set("duration", base::Value(duration));
    StandInLog::shared().record(Toast::kFacility, "show", base::Value(std::move(details)));
}

// Fades the toast out and takes it out of the tree; the host forgets it
// unless a newer toast has taken its place.
void dismiss(const std::shared_ptr<ToastView>& toast) {
    std::weak_ptr<ToastView> weak = toast;
    ui::View::animateWithDuration(
        Toast::kFadeDuration,
        base::guard(weak, [](ToastView& t) { t.setAlpha(0); }),
        [weak](bool) {
            auto t = weak.lock();
            if (!t) return;
            // The host has to be looked up before removal, since the toast has no superview
            // afterwards.
            if (auto host = t->superview()) {
                const auto* current = host->attached<std::weak_ptr<ToastView>>(kCurrentToastKey);
                if (current && current->lock() == t) host->removeAttachedValue(kCurrentToastKey);
            }
            t->removeFromSuperview();
        });
}

}  // namespace

// --- ToastView ---------------------------------------------------------------

std::shared_ptr<ToastView> ToastView::create(std::string text) { return adopt(new ToastView(std::move(text))); }

ToastView::ToastView(std::string text) : ui::View(ui::Rect()), text_(std::move(text)) {}

// Needs text_ from the constructor. show() reads label()->font() straight after create(), so the
// label has to exist by then.
void ToastView::didCreate() {
    View::didCreate();
    setName("toast");
    setOpaque(false);
    setUserInteractionEnabled(false);
    setBackgroundColor(ui::Color::colorWithWhite(0, 0.8));
    layer().setCornerRadius(8);
    label_ = ui::Label::create();
    label_->setName("toast.label");
    label_->setFont(ui::Font::systemFontOfSize(kFontSize));
    label_->setTextColor(ui::Color::whiteColor());
    label_->setBackgroundColor(ui::Color::clearColor());
    label_->setTextAlignment(ui::TextAlignment::Center);
    // show() measures the text wrapped over as many lines as it needs, so the label must not be
    // held to one line.
    label_->setNumberOfLines(0);
    label_->setText(text_);
    addSubview(label_);
}

// --- Toast -------------------------------------------------------------------

// The keyboard lies over every window: a toast that would fall under it
// stands just above it instead, so its text is read.
ui::Rect Toast::clearOfKeyboard(ui::Rect frame, const ui::View& host) {
    const ui::Keyboard& keyboard = ui::Keyboard::shared();
    if (!keyboard.isVisible()) return frame;
    // `frame` is in the host's coordinates, so the keyboard's top has to be converted before the
    // two are compared.
    const double keyboardTop = host.convertPointFromView(keyboard.frame().origin, nullptr).y;
    // With the keyboard's top at 352, a 34-high toast ending at 508 moves to y = 352 - 10 - 34 =
    // 308. One that ends exactly kKeyboardGap above the keyboard stays where it is.
    if (frame.maxY() + kKeyboardGap > keyboardTop) frame.origin.y = keyboardTop - kKeyboardGap - frame.size.height;
    return frame;
}

std::shared_ptr<ToastView> Toast::show(const std::string& text, ToastPlacement placement, double duration) {
    return show(nullptr, text, placement, duration);
}

std::shared_ptr<ToastView> Toast::show(const std::shared_ptr<ui::View>& view, const std::string& text,
                                       ToastPlacement placement, double duration) {
    // Comes before the host is looked up, because the early return below would otherwise lose the
    // text.
    record(text, placement, duration);
    std::shared_ptr<ui::View> host = view;
    if (!host) host = ui::Application::shared().keyWindow();
    if (!host) return nullptr;

    // The earlier toast goes at once, without a fade. Its timer still fires later, but finds no
    // superview and does nothing.
    if (auto earlier = currentToast(host)) earlier->removeFromSuperview();

    auto toast = ToastView::create(text);
    const ui::Rect bounds = host->bounds();
    // A host 320 wide leaves 320 * 0.8 - 2 * 12 = 232 points for text. Under 30 points the padding
    // alone exceeds the share, and the width is held at zero.
    const double maxTextWidth =
        std::max(0.0, bounds.size.width * ToastView::kMaxWidthFraction - 2 * ToastView::kHorizontalPadding);
    const ui::Size textSize =
        ui::TextMetrics::sizeWithFont(text, toast->label()->font(), maxTextWidth, ui::LineBreakMode::WordWrap);
    const ui::Size size{textSize.width + 2 * ToastView::kHorizontalPadding,
                        textSize.height + 2 * ToastView::kVerticalPadding};
    toast->setFrame(clearOfKeyboard(frameFor(size, bounds, placement), *host));
    // The label's frame is in the toast's own coordinates, inset by the padding on each side.
    toast->label()->setFrame(
        ui::Rect(ToastView::kHorizontalPadding, ToastView::kVerticalPadding, textSize.width, textSize.height));
    host->addSubview(toast);
    // Held weakly, so the entry does not keep a removed toast alive. It overwrites the entry of a
    // toast replaced above.
    host->setAttachedValue(kCurrentToastKey, std::weak_ptr<ToastView>(toast));

    // The toast stays until its time is up, also when nobody else holds it;
    // one that was replaced or removed meanwhile is simply dropped.
    std::weak_ptr<ToastView> weak = toast;
    rt::Timer::scheduledTimer(duration, rt::Repeats::No, [weak](rt::Timer&) {
        auto t = weak.lock();
        if (t && t->superview()) dismiss(t);
    });
    return toast;
}

// An entry can outlive its toast's stay in the view, since replacing a toast removes it without
// clearing the entry; hence the checks for an expired pointer and for the superview. A toast that
// is still fading counts as current.
std::shared_ptr<ToastView> Toast::currentToast(const std::shared_ptr<ui::View>& view) {
    if (!view) return nullptr;
    const auto* current = view->attached<std::weak_ptr<ToastView>>(kCurrentToastKey);
    if (!current) return nullptr;
    auto toast = current->lock();
    if (!toast || toast->superview() != view) return nullptr;
    return toast;
}

// Rounds the position only after the shift is added, and rounds the size up so the text is not
// cut. A 100 by 34 bubble at the bottom of a 320 by 568 host goes to x = 110, y = 568 - 60 - 34 =
// 474; a yOffset of -25 makes that 449.
ui::Rect Toast::frameFor(ui::Size size, const ui::Rect& bounds, ToastPlacement placement) {
    const double x = std::round((bounds.size.width - size.width) / 2);
    double y = 0;
    switch (placement.gravity) {
        case ToastGravity::Bottom: y = bounds.size.height - kBottomMargin - size.height; break;
        case ToastGravity::Center: y = (bounds.size.height - size.height) / 2; break;
        case ToastGravity::Top: y = kTopMargin; break;
    }
    return ui::Rect(x, std::round(y + placement.yOffset), std::ceil(size.width), std::ceil(size.height));
}

std::vector<std::string> Toast::shownTexts() {
    std::lock_guard lock(recorder().mutex);
    return recorder().texts;
}

// Gives an empty string when nothing is recorded, as back() must not be called on an empty vector.
std::string Toast::lastText() {
    std::lock_guard lock(recorder().mutex);
    return recorder().texts.empty() ? std::string() : recorder().texts.back();
}

void Toast::clearRecord() {
    std::lock_guard lock(recorder().mutex);
    recorder().texts.clear();
}

}  // namespace sdk
