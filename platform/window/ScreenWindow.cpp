#include "platform/window/ScreenWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/render/Renderer.h"
#include "platform/runloop/Clock.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/window/InputRouter.h"

namespace window {

namespace {

// The margin around a picture smaller than the window.
constexpr Uint8 kMarginGrey = 0x30;

// The scale asked for, or the largest that fits the display's usable area.
double chooseScale(const WindowOptions& options, ui::Size points) {
    if (options.scale > 0) return std::clamp(options.scale, 1.0, 4.0);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return scaleToFit(points, usable.w, usable.h);
}

}  // namespace

std::unique_ptr<ScreenWindow> ScreenWindow::open(const WindowOptions& options, std::string& error) {
    // Frames are copied into the window's own pixels: no GPU renderer is
    // needed behind the window surface (and none is loaded).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const ui::Size points = ui::Screen::mainScreen().bounds().size;
    const double scale = chooseScale(options, points);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          pixelsFor(points.width, scale), pixelsFor(points.height, scale),
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The window may not go below the smallest picture that still reads.
    SDL_SetWindowMinimumSize(window, pixelsFor(points.width, 0.5), pixelsFor(points.width, 0.5));
    auto shown = std::unique_ptr<ScreenWindow>(new ScreenWindow(window, scale));
    shown->scaleWasChosen_ = options.scale <= 0;
    return shown;
}

ScreenWindow::ScreenWindow(SDL_Window* window, double scale)
    : window_(window),
      viewport_{ui::Screen::mainScreen().bounds().size, scale},
      renderer_(std::make_unique<render::ScreenRenderer>(render::RenderOptions{scale})),
      input_(std::make_unique<InputRouter>(viewport_)) {}

ScreenWindow::~ScreenWindow() {
    if (SDL_IsTextInputActive()) SDL_StopTextInput();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// --- input ------------------------------------------------------------------------

void ScreenWindow::pumpEvents() {
    followOrientation();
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
        case SDL_WINDOWEVENT_EXPOSED: needsPresent_ = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: fitToWindow(viewport_.turn); break;
        // The button's release will go elsewhere: the finger leaves now.
        case SDL_WINDOWEVENT_FOCUS_LOST: input_->cancelTouch(); break;
        default: break;
    }
}

void ScreenWindow::cancelInput() { input_->cancelTouch(); }

// --- size and turn -----------------------------------------------------------------

void ScreenWindow::followOrientation() {
    const Turn turn = screenTurn();
    if (turn == viewport_.turn) return;
    // A finger down on the old picture would land elsewhere on the new one.
    input_->cancelTouch();
    const bool wasTurned = viewport_.turn != Turn::None, turns = turn != Turn::None;
    if (wasTurned != turns) {
        int width = 0, height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        std::swap(width, height);
        // A turned window wider than the display shrinks, keeping its shape.
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) == 0 && usable.w > 0 &&
            usable.h > 0) {
            const double shrink = std::min({1.0, double(usable.w) / width, double(usable.h) / height});
            width = std::max(1, static_cast<int>(width * shrink));
            height = std::max(1, static_cast<int>(height * shrink));
        }
        SDL_SetWindowSize(window_, width, height);
    }
    fitToWindow(turn);
}

void ScreenWindow::fitToWindow(Turn turn) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const Viewport fitted = Viewport::fitting(viewport_.screen, turn, width, height);
    if (std::abs(fitted.scale - viewport_.scale) > 1e-9) {
        renderer_ = std::make_unique<render::ScreenRenderer>(render::RenderOptions{fitted.scale});
        lastFrame_ = nullptr;
    }
    viewport_ = fitted;
    input_->setViewport(viewport_);
    needsFrame_ = true;
    needsPresent_ = true;
}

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

bool ScreenWindow::screenChanged() const {
    return frames_ == 0 || needsFrame_ || ui::displayChangeCount() != drawnChangeCount_;
}

std::optional<base::Date> ScreenWindow::nextFrameDate() const {
    if (!screenChanged()) return std::nullopt;
    const base::Date now = rt::now();
    if (frames_ == 0) return now;
    return std::max(now, lastFrameDate_ + kFrameInterval);
}

bool ScreenWindow::drawIfNeeded() {
    followOrientation();
    if (!screenChanged()) {
        if (needsPresent_) present();
        return false;
    }
    const base::Date now = rt::now();
    if (frames_ > 0 && now < lastFrameDate_ + kFrameInterval) return false;
    lastFrame_ = &renderer_->renderFrame();
    // Read after drawing: the layout pass the frame ran is in the frame.
    drawnChangeCount_ = ui::displayChangeCount();
    needsFrame_ = false;
    lastFrameDate_ = now;
    ++frames_;
    present();
    return true;
}

void ScreenWindow::present() {
    needsPresent_ = false;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || !lastFrame_) return;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, kMarginGrey, kMarginGrey, kMarginGrey));
    copyPicture(*surface);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window_);
}

// The last frame at the viewport's place, turned as it says, cut to the
// window. Cairo's ARGB32 is SDL's ARGB8888; the conversion is a row copy
// when the window's surface has the same layout.
void ScreenWindow::copyPicture(SDL_Surface& surface) const {
    const std::uint8_t* pixels = lastFrame_->data();
    int pitch = lastFrame_->bytesPerRow();
    int width = lastFrame_->pixelWidth(), height = lastFrame_->pixelHeight();
    ui::PixelBuffer turnedPicture;
    if (viewport_.turn != Turn::None) {
        turnedPicture = turnedPixels(lastFrame_->data(), lastFrame_->pixelWidth(), lastFrame_->pixelHeight(),
                                     lastFrame_->bytesPerRow(), viewport_.turn);
        pixels = reinterpret_cast<const std::uint8_t*>(turnedPicture.pixels.data());
        width = turnedPicture.width;
        height = turnedPicture.height;
        pitch = width * 4;
    }
    const int left = std::min(viewport_.left, surface.w), top = std::min(viewport_.top, surface.h);
    width = std::min(width, surface.w - left);
    height = std::min(height, surface.h - top);
    if (width <= 0 || height <= 0) return;
    auto* target = static_cast<std::uint8_t*>(surface.pixels) + top * surface.pitch + left * surface.format->BytesPerPixel;
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, pixels, pitch, surface.format->format, target,
                      surface.pitch);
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
