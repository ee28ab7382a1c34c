#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/geometry/Color.h"
#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/text/Font.h"

namespace rt {
class Timer;
}
namespace ui {
class Label;
class Layer;
class ScrollView;
class View;
}  // namespace ui

// Pieces the pull-to-refresh views share: their labels and picture layers,
// arrow turns, held-open insets, the last-refresh setting and the spinner
// timer.
namespace refresh_support {

// The user-defaults key every Glim-lineage view writes its last-update text to.
inline constexpr const char* kLastRefreshKey = "GlimRefreshTableView_LastRefresh";
// Arrow flips run in a layer transaction of this length.
inline constexpr double kArrowFlipDuration = 0.18;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kRadiansPerDegree = 0.017453292519943295;

enum class Shadow { No, Yes };
enum class FlexibleWidth { No, Yes };

// A clear, centred label; with Shadow::Yes a white-0.9 shadow one point down.
std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, const ui::Font& font, const ui::Color& color,
                                     Shadow shadow, FlexibleWidth flexible);
// A layer showing a bundle picture, aspect-fitted at the screen's scale
// (empty when the picture is missing).
std::shared_ptr<ui::Layer> makePictureLayer(const ui::Rect& frame, const std::string& imageName);

// Turns the arrow about z in a 0.18 s transaction.
void flipArrow(ui::Layer& arrow, double radians);
// Shows or hides the arrow and sets its rotation without implicit animations.
void placeArrow(ui::Layer& arrow, bool hidden, double radians);
// Hides or shows a layer without implicit animations.
void setLayerHidden(ui::Layer& layer, bool hidden);

// The content inset with only one edge set.
ui::EdgeInsets topInset(double top);
ui::EdgeInsets bottomInset(double bottom);
// Animates the scroll view's content inset over `duration` seconds.
void animateInset(ui::ScrollView& scrollView, const ui::EdgeInsets& insets, double duration);

// One step of a spinning loading picture: turns `view` to `degrees` about
// its centre over `duration` seconds, linearly, then calls `next` (which
// starts the following step while loading goes on).
void spinStep(const std::shared_ptr<ui::View>& view, double degrees, double duration,
              std::function<void(bool finished)> next);

// Writes the text under kLastRefreshKey (no text removes the key) and
// synchronises at once.
void storeLastRefresh(const std::optional<std::string>& text);

// Now, as "yyyy-MM-dd HH:mm:ss".
std::string currentDateString();

// A repeating main-loop timer that calls `tick` while it runs; at most one
// at a time. The tick must not own the view that owns this spinner.
class SpinnerTimer {
public:
    SpinnerTimer() = default;
    SpinnerTimer(const SpinnerTimer&) = delete;
    SpinnerTimer& operator=(const SpinnerTimer&) = delete;
    ~SpinnerTimer();

    // Starts unless it already runs.
    void start(double interval, std::function<void()> tick);
    void stop();
    bool isRunning() const;

private:
    std::shared_ptr<rt::Timer> timer_;
};

}  // namespace refresh_support
