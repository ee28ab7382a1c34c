#include "platform/window/InputRouter.h"

#include <SDL.h>

#include "platform/media/MusicPlayerController.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"

namespace window {

bool InputRouter::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: buttonDown(event); return true;
        case SDL_MOUSEMOTION: motion(event); return true;
        case SDL_MOUSEBUTTONUP: buttonUp(event); return true;
        case SDL_MOUSEWHEEL: wheel(event); return true;
        case SDL_TEXTINPUT: ui::TextInputDriver::type(event.text.text); return true;
        case SDL_KEYDOWN: key(event); return true;
        default: return false;
    }
}

void InputRouter::buttonDown(const SDL_Event& event) {
    if (event.button.button != SDL_BUTTON_LEFT || touch_) return;
    lastPoint_ = toPoint(event.button.x, event.button.y);
    touch_ = ui::TouchDriver::down(lastPoint_);
}

void InputRouter::motion(const SDL_Event& event) {
    if (!touch_) return;
    moveTo(toPoint(event.motion.x, event.motion.y));
}

void InputRouter::moveTo(ui::Point point) {
    if (point == lastPoint_) return;
    lastPoint_ = point;
    ui::TouchDriver::move(touch_, point);
}

void InputRouter::buttonUp(const SDL_Event& event) {
    if (event.button.button != SDL_BUTTON_LEFT || !touch_) return;
    // A release away from the last motion moves the finger there first (a
    // release where it already is keeps the speed of the last move).
    moveTo(toPoint(event.button.x, event.button.y));
    auto touch = std::move(touch_);
    ui::TouchDriver::up(touch);
}

void InputRouter::cancelTouch() {
    if (auto touch = std::move(touch_)) ui::TouchDriver::cancel(touch);
}

void InputRouter::wheel(const SDL_Event& event) {
    const double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    // Positive y is away from the user: the content comes down, so the
    // offset goes up the page.
    const double dx = event.wheel.preciseX * flip * kWheelStep;
    const double dy = -event.wheel.preciseY * flip * kWheelStep;
    if (dx == 0 && dy == 0) return;
    ui::ScrollDriver::scrollAt(toPoint(event.wheel.mouseX, event.wheel.mouseY), dx, dy);
}

void InputRouter::key(const SDL_Event& event) {
    switch (event.key.keysym.sym) {
        case SDLK_BACKSPACE:
            // Held down, it repeats as the phone's delete key does.
            ui::TextInputDriver::deleteBackward();
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (!event.key.repeat) ui::TextInputDriver::pressReturn();
            break;
        // The phone's volume buttons; held down, they repeat as the phone's do.
        case SDLK_VOLUMEUP:
        case SDLK_PAGEUP:
            media::MusicPlayerController::applicationMusicPlayer().pressVolumeButton(
                media::MusicPlayerController::VolumeButton::Up);
            break;
        case SDLK_VOLUMEDOWN:
        case SDLK_PAGEDOWN:
            media::MusicPlayerController::applicationMusicPlayer().pressVolumeButton(
                media::MusicPlayerController::VolumeButton::Down);
            break;
        default: break;
    }
}

}  // namespace window
