#pragma once

// The pieces the report row and the comment row draw alike: their labels
// and pictures, the time in the service city's clock, the voice bubble
// whose middle grows with the recording, the playing animation of its
// speaker mark, and the single-picture box.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/geometry/Color.h"
#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/text/TextMetrics.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui

namespace traffic_row {

// A label in the system font, named for tests and dumps.
std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const ui::Color& colour,
                                 ui::TextAlignment alignment, const std::string& name);

// The same on a clear background, as the rows' name, time, seconds and
// text labels are.
std::shared_ptr<ui::Label> clearLabel(const ui::Rect& frame, double size, const ui::Color& colour,
                                      ui::TextAlignment alignment, const std::string& name);

// An image view of a bundle picture ("" for none yet), named.
std::shared_ptr<ui::ImageView> picture(const ui::Rect& frame, std::string_view image, const std::string& name);
// "MM-dd HH:mm" of seconds since 1970, in the service city's zone.
std::string reportTime(std::int64_t secondsSince1970);
// Removes the view from its superview and forgets it.
void removeIfAny(std::shared_ptr<ui::View>& view);

// The voice bubble: left cap, a middle of `growth` + 50 points with the
// length label at its end, right cap with the unread dot, the speaker mark
// and a transparent button over the caps and middle. 249 by 36 at (52, 50)
// of the row.
struct VoiceBubble {
    static constexpr double kLeft = 52;
    static constexpr double kTop = 50;
    static constexpr double kWidth = 249;
    static constexpr double kHeight = 36;
    static constexpr std::int64_t kLongestSeconds = 60;

    // Two points a second up to a minute: the whole part of (249 - 83) / 60.
    static double pointsPerSecond();
    // The middle's growth for 1 to 60 seconds; a minute's for longer.
    static double growthFor(std::int64_t seconds);
    static VoiceBubble build(double growth, const std::string& secondsText, bool read);

    std::shared_ptr<ui::View> view;
    std::shared_ptr<ui::Label> secondsLabel;
    std::shared_ptr<ui::ImageView> unreadDot;
    std::shared_ptr<ui::ImageView> voiceMark;
    std::shared_ptr<ui::Button> button;
};

// One cycle of the speaker mark's three pictures while a recording plays.
constexpr double kVoiceMarkCycle = 3;
void animateVoiceMark(ui::ImageView& mark);

// The single-picture box at (52, top): its background and the thumbnail
// at (13, 16, 75, 75), loading `thumbnail` over the placeholder.
struct SinglePictureBox {
    static constexpr double kWidth = 102;
    static constexpr double kHeight = 107;
    static SinglePictureBox build(double top, const std::string& thumbnail);

    std::shared_ptr<ui::View> view;
    std::shared_ptr<ui::ImageView> thumbnail;
};

// A thumbnail web image view over the list placeholder.
std::shared_ptr<ui::ImageView> thumbnail(const ui::Rect& frame, const std::string& address, const std::string& name);

}  // namespace traffic_row
