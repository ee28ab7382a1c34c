#include "platform/window/ScreenWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/runloop/Clock.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/window/InputRouter.h"

namespace window {

namespace {

// Pixels for a length in points, as the renderer sizes its canvas.
int pixelsFor(double points, double scale) { return std::max(1, static_cast<int>(std::ceil(points * scale - 1e-9))); }

}  // namespace

std::unique_ptr<ScreenWindow> ScreenWindow::open(const WindowOptions& options, std::string& error) {
    // Frames are copied into the window's own pixels: no GPU renderer is
    // needed behind the window surface (and none is loaded).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const double scale = std::clamp(options.scale, 1.0, 4.0);
    const ui::Size points = ui::Screen::mainScreen().bounds().size;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          pixelsFor(points.width, scale), pixelsFor(points.height, scale),
                                          SDL_WINDOW_SHOWN);
    if (!window) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<ScreenWindow>(new ScreenWindow(window, scale));
}

ScreenWindow::ScreenWindow(SDL_Window* window, double scale)
    : window_(window),
      scale_(scale),
      renderer_(std::make_unique<render::ScreenRenderer>(render::RenderOptions{scale})),
      input_(std::make_unique<InputRouter>(scale)) {}

ScreenWindow::~ScreenWindow() {
    if (SDL_IsTextInputActive()) SDL_StopTextInput();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// --- input ------------------------------------------------------------------------

void ScreenWindow::pumpEvents() {
    syncTextInput();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (input_->handle(event)) {
            // A tap may have focused a field, a return key ended editing.
            syncTextInput();
        } else if (event.type == SDL_QUIT) {
            closeRequested_ = true;
        } else if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_)) {
            handleWindowEvent(event.window.event);
        }
    }
}

void ScreenWindow::handleWindowEvent(int event) {
    switch (event) {
        case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: needsPresent_ = true; break;
        // The button's release will go elsewhere: the finger leaves now.
        case SDL_WINDOWEVENT_FOCUS_LOST: input_->cancelTouch(); break;
        default: break;
    }
}

void ScreenWindow::cancelInput() { input_->cancelTouch(); }

// The desktop's input method opens only while a field is being edited, as
// the phone's keyboard does.
void ScreenWindow::syncTextInput() {
    const bool editing = ui::Keyboard::shared().isVisible();
    if (editing == static_cast<bool>(SDL_IsTextInputActive())) return;
    if (editing) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// --- frames -----------------------------------------------------------------------

bool ScreenWindow::screenChanged() const { return frames_ == 0 || ui::displayChangeCount() != drawnChangeCount_; }

std::optional<base::Date> ScreenWindow::nextFrameDate() const {
    if (!screenChanged()) return std::nullopt;
    const base::Date now = rt::now();
    if (frames_ == 0) return now;
    return std::max(now, lastFrameDate_ + kFrameInterval);
}

bool ScreenWindow::drawIfNeeded() {
    if (!screenChanged()) {
        if (needsPresent_) present();
        return false;
    }
    const base::Date now = rt::now();
    if (frames_ > 0 && now < lastFrameDate_ + kFrameInterval) return false;
    lastFrame_ = &renderer_->renderFrame();
    // Read after drawing: the layout pass the frame ran is in the frame.
    drawnChangeCount_ = ui::displayChangeCount();
    lastFrameDate_ = now;
    ++frames_;
    present();
    return true;
}

void ScreenWindow::present() {
    needsPresent_ = false;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || !lastFrame_) return;
    const int width = std::min(lastFrame_->pixelWidth(), surface->w);
    const int height = std::min(lastFrame_->pixelHeight(), surface->h);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    // Cairo's ARGB32 is SDL's ARGB8888; the conversion is a row copy when the
    // window's surface has the same layout.
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, lastFrame_->data(), lastFrame_->bytesPerRow(),
                      surface->format->format, surface->pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window_);
}

ui::PixelBuffer ScreenWindow::shownPixels() const {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return {};
    ui::PixelBuffer out(surface->w, surface->h);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                      SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), surface->w * 4);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return out;
}

}  // namespace window
