#pragma once

#include <memory>

#include "platform/ui/geometry/Geometry.h"
#include "platform/window/Viewport.h"

union SDL_Event;

namespace ui {
class Touch;
}

namespace window {

// Turns a desktop window's mouse and keyboard into the phone's input,
// through the entry points the test drivers use, so a click goes the way a
// test's tap goes:
//   left button down, moves while held, up  one finger (TouchDriver): hit
//       testing, gesture recognisers, controls' target-action; holding still
//       is a long press; dragging a scroll view scrolls it, the main loop in
//       tracking mode while the button is held, with the finger's speed at
//       release
//   wheel or touchpad                       scrolls the scroll view under the
//       pointer (ScrollDriver::scrollAt), kWheelStep points a notch
//   typed text (SDL text input, so input methods work)  goes to the first
//       responder one composed character at a time through its
//       should-change checks (TextInputDriver::type)
//   Backspace; Return or keypad Enter       the keyboard's delete and return
//   Page Up / Page Down, or the keyboard's volume keys  the phone's volume
//       buttons (MusicPlayerController::pressVolumeButton: a step of the
//       phone's volume, with the phone's volume overlay)
// Window pixels become screen points through the window's viewport (its
// scale, margin and turn). Other buttons and keys do nothing.
class InputRouter {
public:
    explicit InputRouter(const Viewport& viewport) : viewport_(viewport) {}
    void setViewport(const Viewport& viewport) { viewport_ = viewport; }

    static constexpr double kWheelStep = 40;

    // True when the event was input (taken or ignored here); false for
    // events that are not input (window events, quit).
    bool handle(const SDL_Event& event);
    // Lifts a finger that is still down as cancelled (the window lost the
    // mouse, or closes).
    void cancelTouch();
    bool isTouching() const { return static_cast<bool>(touch_); }

private:
    ui::Point toPoint(double x, double y) const { return viewport_.screenPoint(x, y); }
    void buttonDown(const SDL_Event& event);
    void motion(const SDL_Event& event);
    void moveTo(ui::Point point);
    void buttonUp(const SDL_Event& event);
    void wheel(const SDL_Event& event);
    void key(const SDL_Event& event);

    Viewport viewport_;
    std::shared_ptr<ui::Touch> touch_;
    ui::Point lastPoint_;
};

}  // namespace window
