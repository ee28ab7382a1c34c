#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/render/DrawContext.h"
#include "platform/render/Fonts.h"
#include "platform/render/internal/BuiltinDrawers.h"
#include "platform/render/internal/FillPlan.h"
#include "platform/render/internal/StatusBarPainter.h"
#include "platform/render/internal/TextPainter.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/canvas/Path.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

namespace render {

namespace {

// Below this opacity the platform neither draws a view nor hit-tests it.
constexpr double kInvisibleAlpha = 0.0;

cairo_t* cairoOfCanvas(ui::Canvas& canvas) { return static_cast<cairo_t*>(canvas.nativeHandle()); }

void addRoundedRect(cairo_t* cr, const ui::Rect& r, double radius) {
    radius = std::min({radius, r.width() / 2, r.height() / 2});
    if (radius <= 0) {
        cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
        return;
    }
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - radius, y0 + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x1 - radius, y1 - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x0 + radius, y1 - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + radius, y0 + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void setSource(cairo_t* cr, const ui::Color& c) { cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha()); }

// The path: the region's rectangles of device pixels, whatever the
// transform (which stays as it was).
void setPathToDevicePixels(cairo_t* cr, const cairo_region_t* pixels) {
    cairo_matrix_t placed;
    cairo_get_matrix(cr, &placed);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    for (int i = 0, n = cairo_region_num_rectangles(pixels); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(pixels, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_set_matrix(cr, &placed);
}

// One pass over a tree: the canvas and the text painter shared by all views.
class TreePainter {
public:
    // With a plan, what later views cover is left out.
    TreePainter(ui::Canvas& canvas, detail::TextPainter& text, detail::FillPlan* plan = nullptr)
        : canvas_(canvas), cr_(cairoOfCanvas(canvas)), context_(canvas, text), plan_(plan) {}

    // A view placed in its superview's bounds coordinates.
    void drawPlaced(ui::View& view) {
        if (!isShown(view)) return;
        cairo_save(cr_);
        ui::Rect b = view.bounds();
        ui::Point anchor = view.layer().anchorPoint();
        cairo_translate(cr_, view.center().x, view.center().y);
        ui::AffineTransform t = view.transform();
        if (!t.isIdentity()) {
            cairo_matrix_t m;
            cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
            cairo_transform(cr_, &m);
        }
        cairo_translate(cr_, -(b.origin.x + anchor.x * b.size.width), -(b.origin.y + anchor.y * b.size.height));
        drawInBounds(view);
        cairo_restore(cr_);
    }

    // A view in its own bounds coordinates, with its alpha as a group.
    void drawInBounds(ui::View& view) {
        if (!isShown(view)) return;
        const detail::FillPlan::ViewShown shown = plan_ ? plan_->nextView(view.layer()) : detail::FillPlan::ViewShown{};
        if (!shown.drawn) return;
        bool group = view.alpha() < 1;
        if (group) {
            cairo_save(cr_);
            if (shown.reach) clipGroupToReach(*shown.reach);
            cairo_push_group(cr_);
        }
        drawBody(view, shown.background);
        if (group) {
            cairo_pop_group_to_source(cr_);
            // Transparent beyond the subtree's reach: painted only within it.
            if (shown.reach) clipToDevicePixels(*shown.reach);
            cairo_paint_with_alpha(cr_, std::clamp(view.alpha(), 0.0, 1.0));
            cairo_restore(cr_);
        }
    }

    // A free-standing layer in its own bounds coordinates.
    void drawLayer(const ui::Layer& layer) {
        if (layer.isHidden() || layer.opacity() <= kInvisibleAlpha) return;
        bool group = layer.opacity() < 1;
        if (group) cairo_push_group(cr_);
        cairo_save(cr_);
        paintBackground(layer);
        if (layer.masksToBounds()) clipToLayer(layer);
        paintContents(layer);
        layer.drawInContext(canvas_);
        drawSublayers(layer);
        cairo_restore(cr_);
        paintBorder(layer);
        if (group) {
            cairo_pop_group_to_source(cr_);
            cairo_paint_with_alpha(cr_, std::clamp(layer.opacity(), 0.0, 1.0));
        }
    }

private:
    static bool isShown(const ui::View& view) { return !view.isHidden() && view.alpha() > kInvisibleAlpha; }

    void drawBody(ui::View& view, detail::FillShown background) {
        const ui::Layer& layer = view.layer();
        cairo_save(cr_);
        paintViewBackground(layer, background);
        if (layer.masksToBounds()) clipToLayer(layer);
        paintContents(layer);
        drawOwnContent(view);
        layer.drawInContext(canvas_);
        drawSublayers(layer);
        drawSubviews(view);
        if (auto* cell = dynamic_cast<ui::TableViewCell*>(&view)) detail::drawCellAccessory(*cell, context_);
        cairo_restore(cr_);
        paintBorder(layer);
    }

    void drawOwnContent(ui::View& view) {
        if (const Drawer* drawer = drawerFor(view)) {
            (*drawer)(view, context_);
        } else if (view.drawsContent()) {
            context_.drawViewRect(view);
        }
    }

    void drawSubviews(ui::View& view) {
        for (const auto& child : detail::subviewsInDrawingOrder(view)) drawPlaced(*child);
    }

    void drawSublayers(const ui::Layer& layer) {
        for (const auto& sub : layer.sublayers()) {
            cairo_save(cr_);
            ui::Rect b = sub->bounds();
            ui::Point anchor = sub->anchorPoint();
            cairo_translate(cr_, sub->position().x, sub->position().y);
            ui::AffineTransform t = sub->affineTransform();
            if (!t.isIdentity()) {
                cairo_matrix_t m;
                cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
                cairo_transform(cr_, &m);
            }
            cairo_translate(cr_, -(b.origin.x + anchor.x * b.size.width), -(b.origin.y + anchor.y * b.size.height));
            drawLayer(*sub);
            cairo_restore(cr_);
        }
    }

    // A view's background, as much of it as the plan says will show.
    void paintViewBackground(const ui::Layer& layer, detail::FillShown shown) {
        switch (shown) {
            case detail::FillShown::Whole: paintBackground(layer); return;
            case detail::FillShown::None: return;
            case detail::FillShown::Part:
                cairo_save(cr_);
                clipToDevicePixels(plan_->shownPart());
                paintBackground(layer);
                cairo_restore(cr_);
                return;
        }
    }

    // Whole device pixels: the painting inside them is exactly what it
    // would be without the clip.
    void clipToDevicePixels(const cairo_region_t* pixels) {
        setPathToDevicePixels(cr_, pixels);
        cairo_clip(cr_);
    }
    // A group's surface is as large as the clip, the whole canvas without
    // one. With a plan, it only needs to reach as far right and down as the
    // subtree can (whole pixels, so the clip changes none of them). It
    // keeps its top-left corner where the clip had it: a picture resampled
    // into the group samples from the group's origin, and by a step that
    // is not exact in pixman, another origin would round differently.
    void clipGroupToReach(const cairo_rectangle_int_t& reach) {
        clipToDevicePixels(cairo_rectangle_int_t{0, 0, std::max(0, reach.x + reach.width),
                                                 std::max(0, reach.y + reach.height)});
    }
    void clipToDevicePixels(const cairo_rectangle_int_t& pixels) {
        cairo_region_t* region = cairo_region_create_rectangle(&pixels);
        clipToDevicePixels(region);
        cairo_region_destroy(region);
    }

    void paintBackground(const ui::Layer& layer) {
        const auto& color = layer.backgroundColor();
        if (!color) return;
        if (const auto& pattern = color->patternImage()) {
            paintPattern(layer, *pattern);
            return;
        }
        if (color->alpha() <= 0) return;
        cairo_new_path(cr_);
        addRoundedRect(cr_, layer.bounds(), layer.cornerRadius());
        setSource(cr_, *color);
        cairo_fill(cr_);
    }

    // A pattern colour tiles its image from the bounds' origin.
    void paintPattern(const ui::Layer& layer, const ui::Image& image) {
        if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0) {
            context_.drawPlaceholder(image.name(), layer.bounds());
            return;
        }
        ui::Size tile = image.size();
        const ui::Rect& b = layer.bounds();
        cairo_save(cr_);
        cairo_new_path(cr_);
        addRoundedRect(cr_, b, layer.cornerRadius());
        cairo_clip(cr_);
        for (double y = b.minY(); y < b.maxY(); y += tile.height) {
            for (double x = b.minX(); x < b.maxX(); x += tile.width) {
                canvas_.drawImage(image, ui::Rect(x, y, tile.width, tile.height));
            }
        }
        cairo_restore(cr_);
    }

    void clipToLayer(const ui::Layer& layer) {
        cairo_new_path(cr_);
        addRoundedRect(cr_, layer.bounds(), layer.cornerRadius());
        cairo_clip(cr_);
    }

    void paintContents(const ui::Layer& layer) {
        const ui::ImagePtr& contents = layer.contents();
        if (!contents) return;
        ui::Rect where = ui::gravityRect(layer.contentsGravity(), contents->size(), layer.bounds());
        context_.drawImage(*contents, where);
    }

    // The border lies inside the bounds, above content and sublayers.
    void paintBorder(const ui::Layer& layer) {
        double width = layer.borderWidth();
        if (width <= 0 || layer.borderColor().alpha() <= 0) return;
        const ui::Rect& b = layer.bounds();
        cairo_save(cr_);
        cairo_new_path(cr_);
        addRoundedRect(cr_, b, layer.cornerRadius());
        addRoundedRect(cr_, b.insetBy(width, width), std::max(0.0, layer.cornerRadius() - width));
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        setSource(cr_, layer.borderColor());
        cairo_fill(cr_);
        cairo_restore(cr_);
    }

    ui::Canvas& canvas_;
    cairo_t* cr_;
    DrawContext context_;
    detail::FillPlan* plan_;
};

// A painter for one drawing into a canvas, with its own text painter.
struct OneOffPainter {
    explicit OneOffPainter(ui::Canvas& canvas) : text(cairoOfCanvas(canvas)), tree(canvas, text) {}
    detail::TextPainter text;
    TreePainter tree;
};

// The black a screen starts from, where no opaque view will cover it.
void paintGround(ui::Canvas& canvas, const cairo_region_t* pixels) {
    if (cairo_region_is_empty(pixels)) return;
    cairo_t* cr = cairoOfCanvas(canvas);
    cairo_save(cr);
    setPathToDevicePixels(cr, pixels);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

bool statusBarShows(const RenderOptions& options) {
    if (options.statusBar == StatusBar::Hidden) return false;
    return detail::statusBarVisible();
}

}  // namespace

// The most bytes of resampled pictures a screen renderer keeps: a few
// screens' worth of pictures drawn smaller or larger than their pixels.
constexpr std::size_t kKeptScaledPictureBytes = 12u << 20;

// What a screen renderer keeps from frame to frame.
struct ScreenRenderer::Kept {
    Kept(ui::Size size, double scale)
        : size(size), canvas(ui::Canvas::create(size, scale, ui::Opacity::Opaque)), text(cairoOfCanvas(*canvas)) {
        canvas->keepScaledPictures(kKeptScaledPictureBytes);
    }
    ui::Size size;
    std::unique_ptr<ui::Canvas> canvas;
    detail::TextPainter text;
};

ScreenRenderer::ScreenRenderer(RenderOptions options) : options_(options) {}

ScreenRenderer::~ScreenRenderer() = default;

double ScreenRenderer::scale() const {
    return options_.scale > 0 ? options_.scale : ui::Screen::mainScreen().scale();
}

ui::Canvas& ScreenRenderer::renderFrame() {
    installPinnedFonts();
    ui::View::layoutAllWindows();
    const ui::Size size = ui::Screen::mainScreen().bounds().size;
    const double pixelsPerPoint = scale();
    if (!kept_ || kept_->size != size || kept_->canvas->scale() != pixelsPerPoint) {
        kept_ = std::make_unique<Kept>(size, pixelsPerPoint);
    } else {
        kept_->canvas->reset(ui::Opacity::Opaque, ui::Canvas::Pixels::Keep);
    }
    ui::Canvas& canvas = *kept_->canvas;
    std::vector<std::shared_ptr<ui::Window>> windows = ui::Window::visibleWindowsFrontToBack();
    std::reverse(windows.begin(), windows.end());
    detail::FillPlan plan(windows, pixelsPerPoint, canvas.pixelWidth(), canvas.pixelHeight());
    paintGround(canvas, plan.uncoveredGround());
    TreePainter painter(canvas, kept_->text, &plan);
    bool statusBarDrawn = !statusBarShows(options_);
    for (const auto& window : windows) {
        if (!statusBarDrawn && window->windowLevel() >= ui::kWindowLevelStatusBar) {
            detail::paintStatusBar(canvas, kept_->text);
            statusBarDrawn = true;
        }
        painter.drawPlaced(*window);
    }
    if (!statusBarDrawn) detail::paintStatusBar(canvas, kept_->text);
    return canvas;
}

ui::ImagePtr renderScreen(const RenderOptions& options) { return ScreenRenderer(options).renderFrame().makeImage(); }

ui::ImagePtr renderView(ui::View& view, double scale) {
    installPinnedFonts();
    view.layoutIfNeeded();
    ui::Rect b = view.bounds();
    auto canvas = ui::Canvas::create(b.size, scale > 0 ? scale : 1.0, ui::Opacity::Transparent);
    cairo_translate(cairoOfCanvas(*canvas), -b.origin.x, -b.origin.y);
    OneOffPainter(*canvas).tree.drawInBounds(view);
    return canvas->makeImage();
}

void renderViewInto(ui::View& view, ui::Canvas& canvas) {
    installPinnedFonts();
    cairo_t* cr = cairoOfCanvas(canvas);
    cairo_save(cr);
    cairo_translate(cr, -view.bounds().origin.x, -view.bounds().origin.y);
    OneOffPainter(canvas).tree.drawInBounds(view);
    cairo_restore(cr);
}

void renderLayerInto(const ui::Layer& layer, ui::Canvas& canvas) {
    if (ui::View* view = layer.view()) {
        renderViewInto(*view, canvas);
        return;
    }
    installPinnedFonts();
    cairo_t* cr = cairoOfCanvas(canvas);
    cairo_save(cr);
    cairo_translate(cr, -layer.bounds().origin.x, -layer.bounds().origin.y);
    OneOffPainter(canvas).tree.drawLayer(layer);
    cairo_restore(cr);
}

void installTreeRenderer() {
    installPinnedFonts();
    ui::Layer::setTreeRenderer([](const ui::Layer& layer, ui::Canvas& canvas) { renderLayerInto(layer, canvas); });
}

std::optional<std::string> writePng(const ui::Image& image, const std::string& path) {
    std::optional<std::string> bytes = image.pngRepresentation();
    if (!bytes) return "the image could not be encoded as PNG";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot open " + path + " for writing";
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    out.close();
    if (!out) return "cannot write " + path;
    return std::nullopt;
}

}  // namespace render
