#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/geometry/Geometry.h"

namespace ui {
class Layer;
class View;
class Window;
}

namespace render::detail {

// The subviews of a view in the order they are drawn: by the layer's
// zPosition, then in their order among the superview's subviews.
std::vector<std::shared_ptr<ui::View>> subviewsInDrawingOrder(const ui::View& view);

// How much of a view's background a frame paints.
enum class FillShown {
    Whole,  // all of it, as without a plan
    None,   // none: opaque views drawn later cover every pixel of it
    Part,   // only the pixels of `FillPlan::shownPart()`
};

// What of a frame will still show once it is drawn: which views' background
// fills, and which views at all. A screen is mostly views lying on opaque views: the window's
// black, a page's grey, a table's background, each cell's own, and the
// ground the canvas starts from. Painting each of those whole, one over the
// other, is most of a frame's pixel work, yet only the top one shows.
//
// Before the frame is drawn, the plan walks the windows as the painter will
// (same order, same placement) and lists every shown view's background with
// the device pixels it may touch. A view whose background is one opaque
// colour, with square corners, drawn at full opacity (no view on the way up
// is a translucent group), and placed without rotation under clips that are
// exact rectangles, covers the whole pixels inside its bounds and its
// clips. Going from the last view back to the first, each background is
// compared with what the views after it cover: wholly covered, it is left
// out; partly covered, it is painted through a clip of whole pixels that
// leaves out the covered ones, which changes none of the pixels it still
// paints. What covers is only ever a solid fill, painted after, so every
// pixel of the frame ends as it would without the plan.
//
// The painter asks for each view in turn; a view other than the one the
// plan expected (the tree changed while it was drawn) ends the plan for the
// frame, and from there on everything is painted whole.
class FillPlan {
public:
    // Plans the windows (back to front) drawn into a canvas of `pixelWidth`
    // × `pixelHeight` pixels at `scale` pixels per point.
    FillPlan(const std::vector<std::shared_ptr<ui::Window>>& windows, double scale, int pixelWidth, int pixelHeight);
    ~FillPlan();
    FillPlan(const FillPlan&) = delete;
    FillPlan& operator=(const FillPlan&) = delete;

    // The canvas pixels that no opaque view covers: where the frame's ground
    // (the black a screen starts from) must be painted.
    const cairo_region_t* uncoveredGround() const { return ground_; }

    // What of the next view the painter comes to shows: nothing (the view
    // and its subviews are left out), or its subtree with as much of its
    // background as `background` says.
    struct ViewShown {
        bool drawn = true;
        FillShown background = FillShown::Whole;
        // Every device pixel the view and its subviews can touch, when known.
        std::optional<cairo_rectangle_int_t> reach;
    };
    ViewShown nextView(const ui::Layer& layer);
    // After nextView() gave Part: the device pixels to paint.
    const cairo_region_t* shownPart() const;

private:
    struct Entry {
        const ui::Layer* layer = nullptr;
        std::size_t end = 0;  // the entry after its subtree's
        cairo_rectangle_int_t reach{};
        bool drawn = true;
        FillShown shown = FillShown::Whole;
        cairo_region_t* part = nullptr;  // owned; for Part
    };
    struct Walk;

    std::vector<Entry> entries_;
    cairo_region_t* ground_ = nullptr;
    std::size_t next_ = 0;
    bool abandoned_ = false;
};

}  // namespace render::detail
