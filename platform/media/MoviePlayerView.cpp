/*
 * Draws a movie player's current picture scaled into the view, or a centred line of playing time
 * while there is none. The player is held weakly and locked for each use, so a view that outlives
 * it still draws, showing zero time. drawRect hands the view's size to drawPicture, which places
 * the picture with pictureRect and reports the drawn size to the player before asking for the
 * picture. The Done button's tap goes straight to the player.
 */
#include "platform/media/MoviePlayerView.h"

#include <cmath>
#include <algorithm>
#include <cstdio>

#include "platform/media/MoviePlayerController.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace media {

namespace {

constexpr double kTimeFontSize = 14;

}  // namespace

MoviePlayerView::MoviePlayerView(std::weak_ptr<MoviePlayerController> player)
    : ui::View(ui::Rect(0, 0, 320, 240)), player_(std::move(player)) {}

std::shared_ptr<MoviePlayerView> MoviePlayerView::create(std::weak_ptr<MoviePlayerController> player) {
    return adopt(new MoviePlayerView(std::move(player)));
}

void MoviePlayerView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::blackColor());
    setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    done_ = ui::Button::create(ui::Rect(8, 8, 60, 30));
    done_->setName("movie.done");
    done_->setTitle("完成", ui::ControlState::Normal);
    done_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    done_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(15));
    done_->setBackgroundColor(ui::Color::colorWithWhite(0.2, 0.8));
    // The target is a shared pointer to this view, which does not exist while the constructor
    // runs; that is why the button is built here.
    done_->addTarget(sharedFromThis<MoviePlayerView>(), &MoviePlayerView::doneTapped, ui::ControlEvent::TouchUpInside);
    done_->setHidden(true);
    addSubview(done_);
}

// Needs done_, so didCreate must have run first.
void MoviePlayerView::showDoneControl(bool show) { done_->setHidden(!show); }

void MoviePlayerView::doneTapped(ui::Button&) {
    if (auto player = player_.lock()) player->userExited();
}

// Fractions are dropped, so 75.9 gives "1:15". From an hour up the hours lead: 3725 gives 1, then
// 125 / 60 = 2 and 3725 % 60 = 5, "1:02:05". Zero, negative and NaN input fail the comparison and
// give "0:00".
std::string MoviePlayerView::clockText(double seconds) {
    const long total = seconds > 0 ? std::lround(std::floor(seconds)) : 0;
    char text[32];
    if (total >= 3600) {
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total % 3600 / 60, total % 60);
    } else {
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    }
    return text;
}

std::string MoviePlayerView::timeText() const {
    const auto player = player_.lock();
    if (!player) return clockText(0);
    const double length = player->duration();
    const std::string elapsed = clockText(player->currentPlaybackTime());
    return length > 0 ? elapsed + " / " + clockText(length) : elapsed;
}

ui::Rect MoviePlayerView::pictureRect(ui::Size bounds, ui::Size natural, MovieScalingMode mode) {
    // Guards the divisions below; with no usable size the picture area is simply the whole bounds.
    if (natural.width <= 0 || natural.height <= 0 || bounds.width <= 0 || bounds.height <= 0) {
        return ui::Rect(0, 0, bounds.width, bounds.height);
    }
    double width = bounds.width;
    double height = bounds.height;
    // For a 640x360 picture in 320x240, across is 0.5 and down is 0.667. AspectFit takes the
    // smaller, giving 320x180 at (0, 30); AspectFill takes the larger, giving about 427x240 at x =
    // -53.
    const double across = bounds.width / natural.width;
    const double down = bounds.height / natural.height;
    switch (mode) {
        case MovieScalingMode::Fill:
            break;
        case MovieScalingMode::None:
            width = natural.width;
            height = natural.height;
            break;
        case MovieScalingMode::AspectFill:
            width = natural.width * std::max(across, down);
            height = natural.height * std::max(across, down);
            break;
        case MovieScalingMode::AspectFit:
            width = natural.width * std::min(across, down);
            height = natural.height * std::min(across, down);
            break;
    }
    return ui::Rect((bounds.width - width) / 2, (bounds.height - height) / 2, width, height);
}

void MoviePlayerView::drawPicture(ui::Canvas& canvas, MoviePlayerController& player, MovieScalingMode mode,
                                  ui::Size bounds) {
    const ui::Rect rect = pictureRect(bounds, player.naturalSize(), mode);
    // Later pictures come converted at the size drawn, in pixels, within
    // the largest the decoder makes.
    const double scale = canvas.scale();
    // Done before the early return below, so the player learns the size even while it has no
    // picture yet.
    player.setPictureSize(int(std::lround(std::min(rect.size.width, bounds.width) * scale)),
                          int(std::lround(std::min(rect.size.height, bounds.height) * scale)));
    const auto& picture = player.currentPicture();
    if (!picture) return;
    // The clip cuts off what AspectFill or None places outside the bounds; restoring the state
    // keeps it from affecting later drawing.
    canvas.saveGState();
    canvas.clipToRect(ui::Rect(0, 0, bounds.width, bounds.height));
    canvas.drawImage(*picture, rect);
    canvas.restoreGState();
}

void MoviePlayerView::drawRect(ui::Canvas& canvas, const ui::Rect&) {
    if (const auto player = player_.lock()) {
        drawPicture(canvas, *player, player->scalingMode(), bounds().size);
        // Asks again because drawPicture does not say whether it drew; without a picture the time
        // text follows.
        if (player->currentPicture()) return;
    }
    const ui::Rect box(0, bounds().size.height / 2 - 10, bounds().size.width, 20);
    canvas.drawText(timeText(), box, ui::Font::systemFontOfSize(kTimeFontSize), ui::Color::grey255(150),
                    ui::LineBreakMode::Clip, ui::TextAlignment::Center);
}

std::string MoviePlayerView::describeContent() const {
    const auto player = player_.lock();
    const bool picture = player && player->currentPicture();
    return "time=\"" + timeText() + "\"" + (picture ? " picture" : "");
}

}  // namespace media
