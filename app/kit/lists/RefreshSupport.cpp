/*
 * Small helpers that pull-to-refresh headers build on: they create labels and picture layers,
 * change arrow layers with or without animation, set scroll insets and save the last-refresh text.
 * Apart from SpinnerTimer the functions keep no state, so the calling view tracks whether it is
 * pulling or loading. Layer changes are wrapped in a transaction, which decides whether they
 * animate. SpinnerTimer owns one repeating timer and ends it when destroyed.
 */
#include "app/kit/lists/RefreshSupport.h"

#include "app/util/Utility.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/animation/Transaction.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

namespace refresh_support {

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, const ui::Font& font, const ui::Color& color,
                                     Shadow shadow, FlexibleWidth flexible) {
    auto label = ui::Label::create(frame);
    if (flexible == FlexibleWidth::Yes) label->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    label->setFont(font);
    label->setTextColor(color);
    if (shadow == Shadow::Yes) {
        label->setShadowColor(ui::Color::colorWithWhite(0.9, 1.0));
        label->setShadowOffset({0, 1});
    }
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

std::shared_ptr<ui::Layer> makePictureLayer(const ui::Rect& frame, const std::string& imageName) {
    auto layer = ui::Layer::create();
    layer->setFrame(frame);
    layer->setContentsGravity(ui::ContentsGravity::ResizeAspect);
    // A missing picture leaves the layer in place without contents, so callers can still hide and
    // rotate it.
    if (auto image = ui::Image::imageNamed(imageName)) layer->setContents(image);
    layer->setContentsScale(ui::Screen::mainScreen().scale());
    return layer;
}

void spinStep(const std::shared_ptr<ui::View>& view, double degrees, double duration,
              std::function<void(bool finished)> next) {
    // The angle is an absolute target, not an increment: 90 degrees gives about 1.571 radians, and
    // passing 90 again does not turn the view further. A caller that keeps spinning has to raise
    // the angle itself.
    const double radians = degrees * kRadiansPerDegree;
    ui::View::animateWithDuration(
        duration, 0, ui::animation_option::kCurveLinear,
        [view, radians] { view->setTransform(ui::AffineTransform::makeRotation(radians)); }, std::move(next));
}

void flipArrow(ui::Layer& arrow, double radians) {
    ui::Transaction::begin();
    ui::Transaction::setAnimationDuration(kArrowFlipDuration);
    // The rotation replaces the old transform, so 0 brings the arrow back upright whatever it
    // showed before.
    arrow.setTransform(ui::Transform3D::makeRotation(radians, 0, 0, 1));
    ui::Transaction::commit();
}

void placeArrow(ui::Layer& arrow, bool hidden, double radians) {
    ui::Transaction::begin();
    // Layers animate property changes by default; with actions disabled the new visibility and
    // rotation show at once.
    ui::Transaction::setDisableActions(true);
    arrow.setHidden(hidden);
    arrow.setTransform(ui::Transform3D::makeRotation(radians, 0, 0, 1));
    ui::Transaction::commit();
}

void setLayerHidden(ui::Layer& layer, bool hidden) {
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    layer.setHidden(hidden);
    ui::Transaction::commit();
}

ui::EdgeInsets topInset(double top) {
    ui::EdgeInsets insets;
    insets.top = top;
    return insets;
}

ui::EdgeInsets bottomInset(double bottom) {
    ui::EdgeInsets insets;
    insets.bottom = bottom;
    return insets;
}

void animateInset(ui::ScrollView& scrollView, const ui::EdgeInsets& insets, double duration) {
    // Inset and offset change in the same block, so the list and its header move together.
    ui::View::animateWithDuration(duration, [&scrollView, insets] {
        scrollView.setContentInset(insets);
        // A list left resting on the room the header held (its offset above
        // the new top) moves back into its content with the inset, as the
        // platform's scroll view does, so a closed header does not stay in
        // sight; a finger on the list keeps it where it is.
        if (!scrollView.isDragging() && !scrollView.isDecelerating()) {
            scrollView.setContentOffset(scrollView.clampedOffset(scrollView.contentOffset()));
        }
    });
}

void storeLastRefresh(const std::optional<std::string>& text) {
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    // The optional decides, not the text: an empty string is still stored, and only nullopt
    // removes the key.
    if (text) {
        defaults->setObject(base::Value(*text), kLastRefreshKey);
    } else {
        defaults->removeObjectForKey(kLastRefreshKey);
    }
    defaults->synchronize();
}

std::string currentDateString() { return Utility::formateDate(rt::now(), "yyyy-MM-dd HH:mm:ss"); }

SpinnerTimer::~SpinnerTimer() { stop(); }

void SpinnerTimer::start(double interval, std::function<void()> tick) {
    // While a timer runs, the new interval and tick are dropped; call stop() first to change them.
    if (isRunning()) return;
    timer_ = rt::Timer::scheduledTimer(interval, rt::Repeats::Yes, [tick = std::move(tick)](rt::Timer&) { tick(); });
}

void SpinnerTimer::stop() {
    // Invalidating comes before the release, because dropping the pointer alone need not end a
    // scheduled timer. A second stop() finds no timer and does nothing.
    if (timer_) timer_->invalidate();
    timer_.reset();
}

bool SpinnerTimer::isRunning() const { return timer_ && timer_->isValid(); }

}  // namespace refresh_support
