/*
 * Feeds simulated fingers to the shared Application in screen points. Each gesture is built from
 * down, move and up, and a touch that went down must be lifted or cancelled to end. Taps on a view
 * first work out its centre on screen, then confirm by hit test that the view would receive it.
 */
#include "platform/ui/drivers/TouchDriver.h"

#include "platform/ui/app/Application.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

namespace ui {

namespace {

// Inverse of the mapping in hitTest. With frame y 20 and bounds y 5, window y 30 becomes screen y
// 45.
Point windowToScreen(const Window& w, Point p) {
    Rect f = w.frame();
    Rect b = w.bounds();
    return Point(p.x - b.origin.x + f.origin.x, p.y - b.origin.y + f.origin.y);
}

}  // namespace

bool TouchDriver::tap(Point p) {
    auto touch = down(p);
    if (!touch) return false;
    up(touch);
    return true;
}

Point TouchDriver::centerOf(const View& view) {
    Rect b = view.bounds();
    // Starts from bounds, not frame, because the conversion takes the view's own coordinates; a
    // view without a window yields root coordinates.
    Point inRoot = view.convertToRoot(Point(b.midX(), b.midY()));
    auto window = view.window();
    return window ? windowToScreen(*window, inRoot) : inRoot;
}

std::shared_ptr<View> TouchDriver::hitTest(Point p) {
    if (Application::shared().isIgnoringInteractionEvents()) return nullptr;
    for (auto& window : Window::visibleWindowsFrontToBack()) {
        Rect f = window->frame();
        Rect b = window->bounds();
        Point local(p.x - f.origin.x + b.origin.x, p.y - f.origin.y + b.origin.y);
        // A window that finds no view lets the search go on to the one behind it.
        if (auto hit = window->hitTest(local, nullptr)) return hit;
    }
    return nullptr;
}

bool TouchDriver::tap(const View& view) {
    Point p = centerOf(view);
    auto hit = hitTest(p);
    // A hit on a subview counts too, such as a label inside the tapped view.
    if (!hit || !hit->isDescendantOfView(&view)) return false;
    return tap(p);
}

bool TouchDriver::doubleTap(Point p) { return tap(p) && tap(p); }

std::shared_ptr<Touch> TouchDriver::down(Point p) { return Application::shared().touchDown(p); }

std::vector<std::shared_ptr<Touch>> TouchDriver::down(const std::vector<Point>& points) {
    return Application::shared().touchesDown(points);
}

void TouchDriver::move(const std::shared_ptr<Touch>& touch, Point p) { Application::shared().touchMoved(touch, p); }
void TouchDriver::up(const std::shared_ptr<Touch>& touch) { Application::shared().touchUp(touch); }
void TouchDriver::up(const std::vector<std::shared_ptr<Touch>>& touches) { Application::shared().touchesUp(touches); }
void TouchDriver::cancel(const std::shared_ptr<Touch>& touch) { Application::shared().touchCancelled(touch); }

void TouchDriver::drag(Point from, Point to, int steps) {
    auto touch = down(from);
    if (!touch) return;
    for (int i = 1; i <= steps; ++i) {
        // The cast avoids integer division, which would leave t at 0 until the last step.
        double t = static_cast<double>(i) / steps;
        move(touch, Point(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
    }
    up(touch);
}

void TouchDriver::pinch(Point c, double startDistance, double endDistance, int steps) {
    auto touches = down({Point(c.x - startDistance / 2, c.y), Point(c.x + startDistance / 2, c.y)});
    if (touches.size() != 2) {
        // Lifts any finger that did land, so that no touch is left down.
        up(touches);
        return;
    }
    for (int i = 1; i <= steps; ++i) {
        double d = startDistance + (endDistance - startDistance) * i / steps;
        // Both fingers move in one call, so neither is ahead of the other. From 100 to 200 apart
        // in 4 steps, the distances are 125, 150, 175 and 200.
        Application::shared().touchesMoved({{touches[0], Point(c.x - d / 2, c.y)}, {touches[1], Point(c.x + d / 2, c.y)}});
    }
    up(touches);
}

}  // namespace ui
