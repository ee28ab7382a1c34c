/*
 * Turns a vertical drag into a volume and draws a given volume as a knob height. Both routes meet
 * in drawAt: setValue works from value to y, while touchAt works from y to value and then tells
 * the delegate. didCreate builds the subviews, so drawAt relies on it having run.
 */
#include "app/video/players/MPMovieSoundSlider.h"

#include "platform/base/Format.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kBarX = 20;
constexpr double kBarWidth = 10;
constexpr double kBand = 10;  // the bar stops this far from the top and the bottom
constexpr double kKnobSize = 40;

}  // namespace

std::shared_ptr<MPMovieSoundSlider> MPMovieSoundSlider::initWithFrame(const ui::Rect& frame) {
    return adopt(new MPMovieSoundSlider(frame));
}

void MPMovieSoundSlider::didCreate() {
    ui::View::didCreate();
    const double h = bounds().size.height;
    track_ = ui::Label::create(ui::Rect(kBarX, kBand, kBarWidth, h - 2 * kBand));
    track_->setBackgroundColor(ui::Color::colorWithWhite(1, 0.35));
    addSubview(track_);
    fill_ = ui::Label::create(ui::Rect(kBarX, h - kBand, kBarWidth, 0));
    fill_->setBackgroundColor(ui::Color::rgb255(92, 190, 233));
    addSubview(fill_);
    knob_ = ui::ImageView::create(ui::Rect(0, 0, kKnobSize, kKnobSize));
    knob_->setImage(ui::Image::imageNamed("Video_sldeMoving_Image.png"));
    knob_->setName("sound.knob");
    addSubview(knob_);
    // The bottom of the band matches the initial value_ of 0.
    drawAt(h - kBand);
}

void MPMovieSoundSlider::setValue(float value) {
    value_ = value;
    const double h = bounds().size.height;
    // With h 220 the band is 200 long, so 0.25 gives y = 220 - 50 - 10 = 160.
    drawAt(h - value * (h - 2 * kBand) - kBand);
}

void MPMovieSoundSlider::drawAt(double y) {
    const double h = bounds().size.height;
    // y is the top edge of the fill, and a y below the band gives it height 0.
    fill_->setFrame(ui::Rect(kBarX, y, kBarWidth, std::max(0.0, h - kBand - y)));
    knob_->setCenter(ui::Point(bounds().size.width / 2, y));
}

void MPMovieSoundSlider::touchAt(double y) {
    const double h = bounds().size.height;
    // The strict limits also mean that h is above 20 past this point, so the division below has a
    // positive divisor.
    if (y <= kBand || y >= h - kBand || (lastY_ && *lastY_ == y)) return;
    lastY_ = y;
    drawAt(y);
    // Reverses setValue: y 160 with h 220 gives (220 - 160 - 10) / 200 = 0.25.
    value_ = float((h - y - kBand) / (h - 2 * kBand));
    if (auto delegate = delegate_.lock()) delegate->MPMoviePlayerWithVoice(value_);
}

// Only a moving touch sets the volume: a touch that goes down and lifts
// again changes nothing.
void MPMovieSoundSlider::touchesBegan(const ui::TouchSet&, const ui::Event*) {}

void MPMovieSoundSlider::touchesMoved(const ui::TouchSet& touches, const ui::Event*) {
    if (!touches.empty()) touchAt(touches.front()->locationInView(this).y);
}

std::string MPMovieSoundSlider::describeContent() const { return base::format("value=%.2f", value_); }
