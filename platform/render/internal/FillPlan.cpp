#include "platform/render/internal/FillPlan.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>

#include "platform/render/DrawContext.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

namespace render::detail {

namespace {

// A rectangle in device pixels, as doubles.
struct DeviceRect {
    double x0, y0, x1, y1;
    bool isEmpty() const { return x0 >= x1 || y0 >= y1; }
    DeviceRect intersected(const DeviceRect& other) const {
        return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
    }
    DeviceRect united(const DeviceRect& other) const {
        if (isEmpty()) return other;
        if (other.isEmpty()) return *this;
        return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
    }
};

constexpr DeviceRect kNothing{0, 0, 0, 0};

// Within this of a whole pixel a coordinate counts as on it: cairo places
// geometry on a grid of 1/256 pixel, far coarser than the rounding of the
// transforms that lead here.
constexpr double kOnPixel = 1e-6;

// Every pixel the rectangle touches.
cairo_rectangle_int_t pixelsTouched(const DeviceRect& r) {
    if (r.isEmpty()) return {0, 0, 0, 0};
    const int x0 = static_cast<int>(std::floor(r.x0)), y0 = static_cast<int>(std::floor(r.y0));
    const int x1 = static_cast<int>(std::ceil(r.x1)), y1 = static_cast<int>(std::ceil(r.y1));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Only the pixels the rectangle covers whole.
cairo_rectangle_int_t pixelsCovered(const DeviceRect& r) {
    if (r.isEmpty()) return {0, 0, 0, 0};
    const int x0 = static_cast<int>(std::ceil(r.x0 - kOnPixel)), y0 = static_cast<int>(std::ceil(r.y0 - kOnPixel));
    const int x1 = static_cast<int>(std::floor(r.x1 + kOnPixel)), y1 = static_cast<int>(std::floor(r.y1 + kOnPixel));
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool keepsRectanglesRectangles(const cairo_matrix_t& m) { return m.xy == 0 && m.yx == 0; }

// The box around a rectangle of user space once the matrix placed it.
DeviceRect deviceBox(const cairo_matrix_t& m, const ui::Rect& r) {
    DeviceRect box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (double x : {r.minX(), r.maxX()}) {
        for (double y : {r.minY(), r.maxY()}) {
            double dx = x, dy = y;
            cairo_matrix_transform_point(&m, &dx, &dy);
            box = {std::min(box.x0, dx), std::min(box.y0, dy), std::max(box.x1, dx), std::max(box.y1, dy)};
        }
    }
    return box;
}

bool isShown(const ui::View& view) { return !view.isHidden() && view.alpha() > 0; }

bool paintsSolidBackground(const ui::Layer& layer) {
    const auto& color = layer.backgroundColor();
    return color && !color->patternImage() && color->alpha() > 0;
}

// Where the view's own drawing (its content, drawer and layer, besides the
// background and border inside its bounds) can reach, in its bounds
// coordinates; nothing when that is not known.
std::optional<ui::Rect> ownDrawingReach(const ui::View& view) {
    const ui::Layer& layer = view.layer();
    if (!layer.sublayers().empty() || typeid(layer) != typeid(ui::Layer)) return std::nullopt;
    ui::Rect reach = layer.bounds();
    if (const ui::ImagePtr& contents = layer.contents()) {
        reach = reach.unionWith(ui::gravityRect(layer.contentsGravity(), contents->size(), layer.bounds()));
    }
    if (const auto* cell = dynamic_cast<const ui::TableViewCell*>(&view);
        cell && cell->accessoryType() != ui::CellAccessoryType::None) {
        return std::nullopt;  // the accessory mark may reach past a short cell
    }
    if (!drawerFor(view)) {
        if (view.drawsContent()) return std::nullopt;
        return reach;
    }
    if (!drawnByBuiltinDrawer(view)) return std::nullopt;
    if (dynamic_cast<const ui::Label*>(&view) || dynamic_cast<const ui::TableViewCell*>(&view)) return reach;
    if (const auto* image = dynamic_cast<const ui::ImageView*>(&view)) return reach.unionWith(image->imageRect());
    if (const auto* button = dynamic_cast<const ui::Button*>(&view)) return reach.unionWith(button->backgroundRect());
    return std::nullopt;
}

}  // namespace

std::vector<std::shared_ptr<ui::View>> subviewsInDrawingOrder(const ui::View& view) {
    std::vector<std::shared_ptr<ui::View>> children = view.subviews();
    std::stable_sort(children.begin(), children.end(),
                     [](const auto& a, const auto& b) { return a->layer().zPosition() < b->layer().zPosition(); });
    return children;
}

// One pass over the windows, placing each view as the painter places it
// (platform/render/Renderer.cpp, TreePainter), listing its background.
struct FillPlan::Walk {
    struct Clip {
        DeviceRect box;
        // The clip is exactly `box`: no rounded corner and no rotation cut it.
        bool exact = true;
    };
    struct Background {
        const ui::Layer* layer = nullptr;
        bool fills = false;
        cairo_rectangle_int_t touched{};
        cairo_rectangle_int_t covered{};  // empty unless the fill is opaque and exact
        std::size_t end = 0;              // the background after the view's subtree
        cairo_rectangle_int_t reach{};    // every pixel the view and its subviews can touch
    };

    std::vector<Background> backgrounds;

    // Each returns the pixels the view and its subviews can touch.
    DeviceRect placed(const ui::View& view, const cairo_matrix_t& outer, const Clip& clip, bool inGroup) {
        if (!isShown(view)) return kNothing;
        cairo_matrix_t m = outer;
        const ui::Rect b = view.bounds();
        const ui::Point anchor = view.layer().anchorPoint();
        cairo_matrix_translate(&m, view.center().x, view.center().y);
        const ui::AffineTransform t = view.transform();
        if (!t.isIdentity()) {
            cairo_matrix_t tm;
            cairo_matrix_init(&tm, t.a, t.b, t.c, t.d, t.tx, t.ty);
            cairo_matrix_multiply(&m, &tm, &m);
        }
        cairo_matrix_translate(&m, -(b.origin.x + anchor.x * b.size.width),
                               -(b.origin.y + anchor.y * b.size.height));
        return inBounds(view, m, clip, inGroup || view.alpha() < 1);
    }

    DeviceRect inBounds(const ui::View& view, const cairo_matrix_t& m, Clip clip, bool inGroup) {
        const ui::Layer& layer = view.layer();
        const DeviceRect box = deviceBox(m, layer.bounds()).intersected(clip.box);
        const bool square = layer.cornerRadius() <= 0;
        const bool upright = keepsRectanglesRectangles(m);
        Background background{&layer, paintsSolidBackground(layer), pixelsTouched(box), {}};
        if (background.fills && background.touched.width > 0 && layer.backgroundColor()->alpha() >= 1 && square &&
            upright && clip.exact && !inGroup) {
            background.covered = pixelsCovered(box);
        }
        const std::size_t index = backgrounds.size();
        backgrounds.push_back(background);
        const Clip outer = clip;
        if (layer.masksToBounds()) clip = Clip{box, clip.exact && square && upright};
        const std::optional<ui::Rect> own = ownDrawingReach(view);
        DeviceRect reach = own ? deviceBox(m, *own).intersected(clip.box) : clip.box;
        for (const auto& child : subviewsInDrawingOrder(view)) reach = reach.united(placed(*child, m, clip, inGroup));
        reach = reach.united(box).intersected(outer.box);
        backgrounds[index].end = backgrounds.size();
        backgrounds[index].reach = pixelsTouched(reach);
        return reach;
    }
};

FillPlan::FillPlan(const std::vector<std::shared_ptr<ui::Window>>& windows, double scale, int pixelWidth,
                   int pixelHeight) {
    Walk walk;
    cairo_matrix_t screen;
    cairo_matrix_init_scale(&screen, scale, scale);
    const Walk::Clip canvas{DeviceRect{0, 0, static_cast<double>(pixelWidth), static_cast<double>(pixelHeight)}};
    for (const auto& window : windows) walk.placed(*window, screen, canvas, false);

    // From the last background back to the first, with what the ones after
    // it cover so far. A view's subtree is decided when the walk back
    // reaches its end: what covers it then is drawn after all of it.
    const std::size_t count = walk.backgrounds.size();
    std::vector<std::vector<std::size_t>> endingAt(count + 1);
    for (std::size_t i = 0; i < count; ++i) endingAt[walk.backgrounds[i].end].push_back(i);
    cairo_region_t* covered = cairo_region_create();
    entries_.resize(count);
    auto decideSubtreesEndingAt = [&](std::size_t end) {
        for (std::size_t i : endingAt[end]) {
            const cairo_rectangle_int_t& reach = walk.backgrounds[i].reach;
            entries_[i].drawn = reach.width > 0 && reach.height > 0 &&
                                cairo_region_contains_rectangle(covered, &reach) != CAIRO_REGION_OVERLAP_IN;
        }
    };
    decideSubtreesEndingAt(count);
    for (std::size_t i = count; i-- > 0;) {
        const Walk::Background& background = walk.backgrounds[i];
        Entry& entry = entries_[i];
        entry.layer = background.layer;
        entry.end = background.end;
        entry.reach = background.reach;
        if (background.fills && (background.touched.width <= 0 || background.touched.height <= 0)) {
            entry.shown = FillShown::None;  // clipped away or off the canvas
        } else if (background.fills) {
            switch (cairo_region_contains_rectangle(covered, &background.touched)) {
                case CAIRO_REGION_OVERLAP_OUT: entry.shown = FillShown::Whole; break;
                case CAIRO_REGION_OVERLAP_IN: entry.shown = FillShown::None; break;
                case CAIRO_REGION_OVERLAP_PART:
                    entry.shown = FillShown::Part;
                    entry.part = cairo_region_create_rectangle(&background.touched);
                    cairo_region_subtract(entry.part, covered);
                    break;
            }
        }
        if (background.covered.width > 0 && background.covered.height > 0) {
            cairo_region_union_rectangle(covered, &background.covered);
        }
        decideSubtreesEndingAt(i);
    }
    const cairo_rectangle_int_t whole{0, 0, pixelWidth, pixelHeight};
    ground_ = cairo_region_create_rectangle(&whole);
    cairo_region_subtract(ground_, covered);
    cairo_region_destroy(covered);
}

FillPlan::~FillPlan() {
    for (Entry& entry : entries_) {
        if (entry.part) cairo_region_destroy(entry.part);
    }
    cairo_region_destroy(ground_);
}

FillPlan::ViewShown FillPlan::nextView(const ui::Layer& layer) {
    if (abandoned_) return {};
    if (next_ >= entries_.size() || entries_[next_].layer != &layer) {
        abandoned_ = true;
        return {};
    }
    const Entry& entry = entries_[next_];
    if (!entry.drawn) {
        next_ = entry.end;
        return {false, FillShown::None, entry.reach};
    }
    ++next_;
    return {true, entry.shown, entry.reach};
}

const cairo_region_t* FillPlan::shownPart() const { return next_ > 0 ? entries_[next_ - 1].part : nullptr; }

}  // namespace render::detail
