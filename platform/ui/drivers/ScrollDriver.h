#pragma once

#include <memory>

#include "platform/ui/geometry/Geometry.h"

namespace ui {

class ScrollView;

// Drives scroll views the way a finger would, in offsets so that tests
// can name exact positions. While a drag is held, the main loop runs in
// tracking mode: default-mode timers and delayed performs wait until the
// drag ends, common-mode work runs. Times come from the virtual clock.
class ScrollDriver {
public:
    // A drag in progress. Moving sends did-scroll at each step and then
    // runs the main loop's ready tracking-mode work; hold() lets time pass
    // in tracking mode. Releasing (or destroying the drag) ends it.
    class Drag {
    public:
        Drag(Drag&& other) noexcept;
        Drag& operator=(Drag&&) = delete;
        ~Drag();
        // False when the scroll view refused to begin (scrolling disabled).
        bool isActive() const { return active_; }
        void moveTo(Point offset);
        void moveBy(double dx, double dy);
        // Runs the main loop in tracking mode for `seconds` of the clock.
        void hold(double seconds);
        void release(Point velocity = {});

    private:
        friend class ScrollDriver;
        explicit Drag(std::shared_ptr<ScrollView> view);
        std::shared_ptr<ScrollView> view_;
        bool active_ = false;
    };

    static Drag beginDrag(const std::shared_ptr<ScrollView>& view);
    // A whole drag: from the current offset to `offset` in `steps` moves,
    // then released with `velocity` (points per second, in offset terms).
    static void drag(const std::shared_ptr<ScrollView>& view, Point offset, int steps = 5, Point velocity = {});
    // Pull (down for negative y) to the offset's y and let go without a flick.
    static void pull(const std::shared_ptr<ScrollView>& view, double offsetY, int steps = 5);
    // A paging swipe: a third of a page in the direction of the velocity,
    // released with it.
    static void swipe(const std::shared_ptr<ScrollView>& view, Point velocity);
    // A mouse wheel or touchpad over the screen point: the innermost scroll
    // view under it that can move along (dx, dy) (offset points; positive
    // moves the content's offset right and down) is dragged there in one
    // step, kept inside its content, and let go without a flick; a paging
    // one is swiped to the next page that way instead. A picker or date
    // picker nearer the point turns its column there by dy instead
    // (PickerWheelTurning), when it can. A vertical step that nothing there
    // can take turns a strip of pages that moves only sideways, as a desktop
    // wheel does. False when nothing there can move that way.
    static bool scrollAt(Point screenPoint, double dx, double dy);
    // A pinch (or double tap) zoom to `scale`, centred on the visible area.
    static void zoom(const std::shared_ptr<ScrollView>& view, double scale);
    // A tap on the status bar: the one scroll view of the key window that
    // scrolls to top (none when several do, as on the platform).
    static bool tapStatusBar();
    // Runs the main loop in tracking mode for `seconds` of the virtual clock.
    static void runTrackingMode(double seconds);
};

}  // namespace ui
