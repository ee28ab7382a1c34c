#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "platform/ui/image/Image.h"
#include "platform/window/Viewport.h"

struct SDL_Window;
struct SDL_Surface;

namespace render {
class ScreenRenderer;
}

namespace ui {
class Canvas;
}

namespace window {

class InputRouter;

struct WindowOptions {
    // Window pixels per screen point (1 to 4); 0 chooses the largest that
    // fits the display (scaleToFit).
    double scale = 0;
    std::string title = "QuviMarsk";
};

// A desktop window that stands in for the phone's display and touch screen.
// It opens as large as the device profile's screen in points times the scale
// and shows the whole screen as the renderer draws it (every visible window
// and the status bar). Mouse and keyboard reach the application through
// InputRouter, as a finger and the keyboard do on the phone.
//
// The person may resize it: the screen is drawn again at the largest scale
// that fits the new size, keeping its proportions, centred on a plain
// margin. When the application turns its screen to landscape (a view that
// covers the screen turned a quarter, as a full-screen player's picture or
// an interface turned with the status bar; see screenTurn), the window turns
// with it: its width and height are swapped and the picture, which the
// renderer draws on its side, is turned back upright; it turns back when
// the screen does.
//
// Frames: drawIfNeeded() draws only when something on screen changed since
// the last frame (ui::displayChangeCount moved) and the last frame is at
// least kFrameInterval old by the main clock, so an unchanged screen costs
// nothing and a busy one at most 60 frames a second. Frames are drawn into
// the renderer's kept canvas and copied into the window's own surface.
//
// Main thread only; one window per process (SDL's video is process-wide).
class ScreenWindow {
public:
    static constexpr double kFrameInterval = 1.0 / 60;

    // Opens the window over SDL's video driver (SDL_VIDEODRIVER may name
    // one; "offscreen" needs no display). Nothing, with SDL's reason in
    // `error`, when no window can be opened.
    static std::unique_ptr<ScreenWindow> open(const WindowOptions& options, std::string& error);
    ~ScreenWindow();
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    // Handles every event SDL has waiting: input goes to the application,
    // the close button (or SIGINT/SIGTERM, which SDL turns into a quit)
    // asks to close. Keeps SDL's text input (and so the desktop's input
    // method) on exactly while the phone's keyboard shows.
    void pumpEvents();
    bool closeRequested() const { return closeRequested_; }
    // Lifts a finger still held down, as cancelled.
    void cancelInput();

    // Draws and shows a frame when one is due (see above); true when it drew.
    // Also shows the last frame again when the desktop asked (uncovered).
    bool drawIfNeeded();
    // When the next frame is due: nothing while the screen is unchanged.
    std::optional<base::Date> nextFrameDate() const;
    // Frames drawn since the window opened.
    int framesDrawn() const { return frames_; }

    // What the window shows now, as premultiplied ARGB32 pixels.
    ui::PixelBuffer shownPixels() const;
    // Window pixels per screen point now.
    double scale() const { return viewport_.scale; }
    // Whether the scale was chosen to fit the display (none was asked for).
    bool scaleWasChosen() const { return scaleWasChosen_; }
    const Viewport& viewport() const { return viewport_; }
    // The SDL window, for tests that resize it as a window manager does.
    SDL_Window* sdlWindow() const { return window_; }

private:
    ScreenWindow(SDL_Window* window, double scale);
    bool screenChanged() const;
    void present();
    void copyPicture(SDL_Surface& surface) const;
    void syncTextInput();
    void handleWindowEvent(int event);
    // Turns the window when the screen's turn changed.
    void followOrientation();
    // Fits the picture to the window's present size.
    void fitToWindow(Turn turn);

    SDL_Window* window_;
    Viewport viewport_;
    bool scaleWasChosen_ = false;
    bool needsFrame_ = false;
    std::unique_ptr<render::ScreenRenderer> renderer_;
    std::unique_ptr<InputRouter> input_;
    ui::Canvas* lastFrame_ = nullptr;  // the renderer's kept canvas
    std::uint64_t drawnChangeCount_ = 0;
    base::Date lastFrameDate_;
    int frames_ = 0;
    bool closeRequested_ = false;
    bool needsPresent_ = false;
};

}  // namespace window
