#pragma once

#include <memory>
#include <vector>

#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/views/Event.h"

namespace ui {

class View;

// Drives touches the way a finger would, through the application's hit
// testing, recognisers and views. Points are screen points. Timing comes
// from the virtual clock: a test that needs a long press advances its main
// loop between down() and up(). Consecutive taps within 0.35 s and 10 points
// count up the tap count, as on the device.
class TouchDriver {
public:
    // A finger down and up at the point; false when nothing took the touch
    // (interaction ignored, or no view there).
    static bool tap(Point screenPoint);
    // A tap at the centre of the view's visible frame; false when the view
    // is not what the hit test finds there (covered, hidden, disabled).
    static bool tap(const View& view);
    // Two taps in a row at the point (tap counts 1 and 2).
    static bool doubleTap(Point screenPoint);

    static std::shared_ptr<Touch> down(Point screenPoint);
    static std::vector<std::shared_ptr<Touch>> down(const std::vector<Point>& screenPoints);
    static void move(const std::shared_ptr<Touch>& touch, Point screenPoint);
    static void up(const std::shared_ptr<Touch>& touch);
    static void up(const std::vector<std::shared_ptr<Touch>>& touches);
    static void cancel(const std::shared_ptr<Touch>& touch);

    // A drag from one point to another in `steps` moves, then lifted.
    static void drag(Point from, Point to, int steps = 5);
    // Two fingers `startDistance` apart around the centre, moving to
    // `endDistance` apart horizontally in `steps`, then lifted.
    static void pinch(Point center, double startDistance, double endDistance, int steps = 4);

    // The screen point at the centre of a view.
    static Point centerOf(const View& view);
    // What a tap at the screen point would hit (nullptr when nothing).
    static std::shared_ptr<View> hitTest(Point screenPoint);
};

}  // namespace ui
