/*
 * Shows the volume as a square panel with a row of steps, in a window that is built on the first
 * show and reused afterwards. Each show places the panel for the current screen and orientation,
 * fills the steps and schedules a delayed fade on the main queue. A generation counter ties each
 * scheduled fade to its show, so a newer show or a reset makes the earlier ones do nothing.
 */
#include "platform/ui/alerts/VolumeOverlay.h"

#include <cmath>

#include "platform/runloop/Dispatch.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/app/ShownOrientation.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace ui {

namespace {

// With 16 steps the row is 16 * 6 + 15 * 1 = 111 wide, which leaves 22 on each side of the 155
// panel.
constexpr double kStepWidth = 6;
constexpr double kStepGap = 1;
constexpr double kStepHeight = 6;
constexpr double kStepsTop = 128;

Color panelGrey() { return Color::colorWithWhite(0.9, 0.92); }
Color inkGrey() { return Color::colorWithWhite(0.2, 1); }

// The speaker: a small box and the cone opening to the right, with two
// sound arcs.
class SpeakerView : public View {
public:
    static std::shared_ptr<SpeakerView> create(const Rect& frame) { return adopt(new SpeakerView(frame)); }
    bool drawsContent() const override { return true; }
    // Draws in fixed coordinates for the 56 by 60 frame given in build, with 30 as the horizontal
    // axis. The outer arc reaches x = 32 + 19 plus half the line width, 52.5, so another frame
    // size would need new numbers.
    void drawRect(Canvas& canvas, const Rect&) override {
        canvas.setFillColor(inkGrey());
        canvas.beginPath();
        canvas.moveToPoint(4, 20);
        canvas.addLineToPoint(16, 20);
        canvas.addLineToPoint(30, 8);
        canvas.addLineToPoint(30, 52);
        canvas.addLineToPoint(16, 40);
        canvas.addLineToPoint(4, 40);
        canvas.closePath();
        canvas.fillPath();
        canvas.setStrokeColor(inkGrey());
        canvas.setLineWidth(3);
        for (double radius : {10.0, 19.0}) {
            canvas.beginPath();
            canvas.addArc(32, 30, radius, -M_PI / 4, M_PI / 4, 0);
            canvas.strokePath();
        }
    }

protected:
    explicit SpeakerView(const Rect& frame) : View(frame) {}
};

}  // namespace

VolumeOverlay& VolumeOverlay::shared() {
    // Allocated once and not deleted, so the delayed blocks that capture this do not outlive the
    // object.
    static VolumeOverlay* overlay = new VolumeOverlay();
    return *overlay;
}

void VolumeOverlay::build() {
    window_ = Window::createFullScreen();
    window_->setName("volume");
    // One level above the window of ModalStack, so the panel also shows over an alert.
    window_->setWindowLevel(kWindowLevelAlert + 1);
    window_->setUserInteractionEnabled(false);
    window_->setHidden(true);
    panel_ = View::create(Rect(0, 0, kSide, kSide));
    panel_->setName("volume.panel");
    panel_->setBackgroundColor(panelGrey());
    panel_->layer().setCornerRadius(12);
    window_->addSubview(panel_);

    auto title = Label::create(Rect(0, 14, kSide, 20));
    title->setName("volume.title");
    title->setText("音量");
    title->setFont(Font::boldSystemFontOfSize(15));
    title->setTextColor(inkGrey());
    title->setTextAlignment(TextAlignment::Center);
    title->setBackgroundColor(Color::clearColor());
    panel_->addSubview(title);
    panel_->addSubview(SpeakerView::create(Rect((kSide - 56) / 2, 50, 56, 60)));

    const double rowWidth = kSteps * kStepWidth + (kSteps - 1) * kStepGap;
    for (int i = 0; i < kSteps; ++i) {
        // Steps lie 7 apart: the first starts at 22, the last at 127 and ends at 133.
        steps_[i] = View::create(Rect((kSide - rowWidth) / 2 + i * (kStepWidth + kStepGap), kStepsTop, kStepWidth,
                                      kStepHeight));
        panel_->addSubview(steps_[i]);
    }
}

void VolumeOverlay::place() {
    const Rect screen = Screen::mainScreen().bounds();
    window_->setFrame(screen);
    // The turn is about the centre and the panel is square, so rotating changes which way the
    // content reads but not the area covered.
    panel_->setCenter(screen.center());
    const auto turned = turnedInterfaceOrientation();
    double angle = 0;
    if (turned == InterfaceOrientation::LandscapeRight) angle = M_PI / 2;
    if (turned == InterfaceOrientation::LandscapeLeft) angle = -M_PI / 2;
    panel_->setTransform(angle == 0 ? AffineTransform::identity() : AffineTransform::makeRotation(angle));
}

void VolumeOverlay::show(float volume) {
    if (!window_) build();
    place();
    // Clamps to 0 to 1 and rounds to the nearest step, with NaN counted as 0: 0.5 fills 8, 0.02
    // gives 0.32 and fills none, and 1.5 fills all 16.
    filled_ = std::isnan(volume) ? 0 : static_cast<int>(std::lround(std::fmin(std::fmax(volume, 0.0f), 1.0f) * kSteps));
    for (int i = 0; i < kSteps; ++i) {
        steps_[i]->setBackgroundColor(i < filled_ ? inkGrey() : Color::colorWithWhite(0.2, 0.25));
    }
    // An earlier fade leaves the panel at alpha 0, so it has to be restored before the window
    // shows again.
    panel_->setAlpha(1);
    window_->setHidden(false);
    // With shows at 0 and 0.5 seconds, the block due at 1 holds 1 while the counter is 2 and
    // returns; the one due at 1.5 matches and starts the fade.
    const unsigned long shown = ++generation_;
    rt::DispatchQueue::main()->asyncAfter(kShownSeconds, [this, shown] {
        if (shown != generation_ || !window_) return;
        View::animateWithDuration(
            kFadeSeconds, [panel = panel_] { panel->setAlpha(0); },
            [this, shown](bool) {
                // Checked again because a show during the 0.3 second fade raises the counter, and
                // the old completion would otherwise hide the new display.
                if (shown == generation_ && window_) window_->setHidden(true);
            });
    });
}

bool VolumeOverlay::isShowing() const { return window_ && !window_->isHidden(); }

void VolumeOverlay::reset() {
    // Makes pending fade blocks and completions stale, so none of them acts on a later show.
    ++generation_;
    if (window_) window_->setHidden(true);
}

}  // namespace ui
