#pragma once

#include <cstdint>

#include "platform/ui/app/Application.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/geometry/Geometry.h"

namespace window {

// How the screen's picture is turned in the window. A screen in landscape
// (the status bar turned to a side) is drawn on its side by the renderer;
// the window turns the picture back a quarter so it stands upright, as on a
// phone a person has turned.
enum class Turn {
    None,
    // A quarter counterclockwise: the screen's right edge at the top (the
    // status bar turned landscape-right, home button on the right).
    Counterclockwise,
    // A quarter clockwise: the screen's left edge at the top (landscape-left).
    Clockwise,
};

Turn turnFor(ui::InterfaceOrientation orientation);

// How the application has turned its screen: a shown view of the key window
// that covers the whole window turned a quarter (a full-screen player's
// picture, or the interface turned to a landscape orientation) turns the
// window with it; the front-most such view decides. None when no view is
// turned so.
Turn screenTurn();

// A picture of `width`×`height` 32-bit pixels (rows `bytesPerRow` apart)
// turned by `turn`, as the window shows it: height×width pixels, upright.
ui::PixelBuffer turnedPixels(const std::uint8_t* data, int width, int height, int bytesPerRow, Turn turn);

// The screen's picture as a person sees it in the window: turned upright
// when the application has turned its screen (screenTurn()), else as is.
ui::ImagePtr shownUpright(const ui::ImagePtr& screen);

// Pixels for a length in points, as the renderer sizes its canvas.
int pixelsFor(double points, double scale);

// Where the screen's picture sits in the window: drawn at `scale` window
// pixels per point, turned by `turn`, its top-left corner at (left, top)
// window pixels. The window's other pixels are a plain margin.
struct Viewport {
    ui::Size screen;  // the screen in points, upright as the renderer draws it
    double scale = 1;
    Turn turn = Turn::None;
    int left = 0;
    int top = 0;

    // The largest picture that fits a window of that many pixels, keeping
    // the screen's proportions, centred in it.
    static Viewport fitting(ui::Size screen, Turn turn, int windowWidth, int windowHeight);

    // The picture's size in points as the window shows it (turned).
    ui::Size shownSize() const;
    // The screen point under a window pixel.
    ui::Point screenPoint(double x, double y) const;
};

// The largest scale, in quarter steps from 4 down to 1, at which a window
// for a screen of `screen` points (with room for the desktop's window frame)
// fits a display area of that many pixels; 1 when none does.
double scaleToFit(ui::Size screen, int displayWidth, int displayHeight);

}  // namespace window
