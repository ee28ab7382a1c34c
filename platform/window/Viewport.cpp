/*
 * Places the phone screen's picture in a window and maps window positions back to screen points.
 * Fitting takes scale and margins from the picture's size after turning, and screenPoint undoes
 * that margin, scale and turn in that order. turnedPixels turns the pixels themselves, so its
 * directions must match screenPoint's or a click lands away from what is shown.
 */
#include "platform/window/Viewport.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <optional>

#include "platform/ui/app/ShownOrientation.h"

namespace window {

namespace {

// Room the desktop takes around a window: its title bar and borders.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;

}  // namespace

Turn screenTurn() {
    const auto orientation = ui::turnedInterfaceOrientation();
    return orientation ? turnFor(*orientation) : Turn::None;
}

Turn turnFor(ui::InterfaceOrientation orientation) {
    switch (orientation) {
        case ui::InterfaceOrientation::LandscapeRight: return Turn::Counterclockwise;
        case ui::InterfaceOrientation::LandscapeLeft: return Turn::Clockwise;
        default: return Turn::None;
    }
}

// Every turn but Counterclockwise is treated as clockwise, so callers must handle None themselves.
ui::PixelBuffer turnedPixels(const std::uint8_t* data, int width, int height, int bytesPerRow, Turn turn) {
    ui::PixelBuffer out(height, width);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, data + static_cast<std::size_t>(y) * bytesPerRow + x * 4, 4);
            // Counterclockwise: the picture's right column becomes the top row.
            const int outX = turn == Turn::Counterclockwise ? y : height - 1 - y;
            // In a 3×2 picture turned counterclockwise, the top right pixel (2, 0) goes to (0, 0).
            const int outY = turn == Turn::Counterclockwise ? width - 1 - x : x;
            out.pixels[static_cast<std::size_t>(outY) * height + outX] = pixel;
        }
    }
    return out;
}

ui::ImagePtr shownUpright(const ui::ImagePtr& screen) {
    const Turn turn = screenTurn();
    if (!screen || turn == Turn::None) return screen;
    const ui::PixelBuffer& picture = screen->pixels();
    return ui::Image::imageWithPixels(
        turnedPixels(reinterpret_cast<const std::uint8_t*>(picture.pixels.data()), picture.width, picture.height,
                     picture.width * 4, turn),
        screen->scale());
}

// The small subtraction stops rounding noise from adding a pixel: 100 points at 1.1 give slightly
// over 110, which ceil alone would make 111.
int pixelsFor(double points, double scale) { return std::max(1, static_cast<int>(std::ceil(points * scale - 1e-9))); }

ui::Size Viewport::shownSize() const {
    return turn == Turn::None ? screen : ui::Size(screen.height, screen.width);
}

Viewport Viewport::fitting(ui::Size screen, Turn turn, int windowWidth, int windowHeight) {
    Viewport viewport{screen, 1, turn, 0, 0};
    const ui::Size shown = viewport.shownSize();
    // The floor keeps the scale above zero, since screenPoint divides by it; in a tiny window the
    // picture may then overflow, and the margins stay at 0.
    viewport.scale = std::max(0.05, std::min(windowWidth / shown.width, windowHeight / shown.height));
    viewport.left = std::max(0, (windowWidth - pixelsFor(shown.width, viewport.scale)) / 2);
    viewport.top = std::max(0, (windowHeight - pixelsFor(shown.height, viewport.scale)) / 2);
    return viewport;
}

ui::Point Viewport::screenPoint(double x, double y) const {
    const double u = (x - left) / scale, v = (y - top) / scale;
    switch (turn) {
        // On a 320×480 screen at scale 1 without margins, window (10, 0) gives (320, 10), on the
        // right edge.
        case Turn::Counterclockwise: return {screen.width - v, u};
        case Turn::Clockwise: return {v, screen.height - u};
        case Turn::None: break;
    }
    return {u, v};
}

double scaleToFit(ui::Size screen, int displayWidth, int displayHeight) {
    // Quarter steps are exact in binary, so the loop ends precisely at 1, which is returned
    // untested.
    for (double scale = 4; scale > 1; scale -= 0.25) {
        if (pixelsFor(screen.width, scale) + kFrameWidth <= displayWidth &&
            pixelsFor(screen.height, scale) + kFrameHeight <= displayHeight) {
            return scale;
        }
    }
    return 1;
}

}  // namespace window
