#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/image/Image.h"

namespace ui {
class View;
class Layer;
}

namespace render {

enum class StatusBar {
    // Drawn when the device profile has a status bar height and the
    // application has not hidden it.
    AsApplication,
    Hidden,
};

struct RenderOptions {
    // Pixels per point; 0 means the screen's scale.
    double scale = 0;
    StatusBar statusBar = StatusBar::AsApplication;
};

// The screen as the user sees it, at the main screen's point size times the
// scale: every visible window back to front (by level, then the order they
// were shown), the status bar strip above normal windows and below alert
// windows (alerts, action sheets and HUD windows), over black. Runs the
// pending layout pass of every window first, as the platform does before it
// draws.
ui::ImagePtr renderScreen(const RenderOptions& options = {});

// Draws the screen (as renderScreen does) frame after frame into one kept
// canvas. The surface, its pixels and the text painter's font context are
// made at the first frame and reused while the screen's size and the scale
// stay, so a frame allocates no screen-sized buffer: what a window that
// shows the screen, or a benchmark of frames, needs.
class ScreenRenderer {
public:
    explicit ScreenRenderer(RenderOptions options = {});
    ~ScreenRenderer();
    ScreenRenderer(const ScreenRenderer&) = delete;
    ScreenRenderer& operator=(const ScreenRenderer&) = delete;

    // Runs the windows' pending layout and draws the screen. The canvas holds
    // the frame (premultiplied ARGB32 rows: Canvas::data, bytesPerRow) until
    // the next call.
    ui::Canvas& renderFrame();
    // Pixels per point of the frames.
    double scale() const;

private:
    struct Kept;
    RenderOptions options_;
    std::unique_ptr<Kept> kept_;
};

// One view tree on its own, in the view's bounds (its own position and
// transform left out; its alpha and hidden flag kept), over transparency.
ui::ImagePtr renderView(ui::View& view, double scale = 1.0);

// The tree of a view drawn into a canvas in the view's bounds coordinates:
// what Layer::renderInContext draws once installTreeRenderer() ran.
void renderViewInto(ui::View& view, ui::Canvas& canvas);
// A free-standing layer and its sublayers.
void renderLayerInto(const ui::Layer& layer, ui::Canvas& canvas);

// Makes ui's Layer::renderInContext (snapshots that app code takes) draw
// through this renderer, and pins the fonts for this thread.
void installTreeRenderer();

// Writes the image as PNG; the reason on failure.
std::optional<std::string> writePng(const ui::Image& image, const std::string& path);

}  // namespace render
