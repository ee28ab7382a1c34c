/*
 * Carries out the drawing calls that class drawers make and holds the process-wide registry that
 * maps a view to its drawer. Wrapped text is first laid out by ui::TextMetrics and then handed
 * line by line to the text painter, while shapes go through the canvas or directly to the cairo
 * context beneath it. Methods that change the clip, colour or line width wrap the change in a save
 * and restore, so a drawer finds its canvas state as it left it.
 */
#include "platform/render/DrawContext.h"

#include <algorithm>

#include "platform/render/internal/BuiltinDrawers.h"
#include "platform/render/internal/ClassRegistry.h"
#include "platform/render/internal/TextPainter.h"
#include "platform/ui/canvas/ImageContext.h"
#include "platform/ui/views/View.h"

namespace render {

namespace {

constexpr double kPlaceholderFontSize = 9;
const ui::Color kPlaceholderFill = ui::Color::rgb255(236, 236, 236);
const ui::Color kPlaceholderEdge = ui::Color::rgb255(196, 196, 196);
const ui::Color kPlaceholderText = ui::Color::rgb255(120, 120, 120);

// The cast is unchecked and relies on the canvas being backed by cairo. State set through this
// pointer bypasses ui::Canvas, so callers bracket it with cairo_save() and cairo_restore().
cairo_t* cairoOf(ui::Canvas& canvas) { return static_cast<cairo_t*>(canvas.nativeHandle()); }

detail::ClassRegistry<Drawer>& drawers() {
    // Built on first use, with the built-in drawers added before any other registration can reach
    // it. It is never deleted, so lookups during process exit still work.
    static detail::ClassRegistry<Drawer>* registry = [] {
        auto* r = new detail::ClassRegistry<Drawer>();
        detail::addBuiltinDrawers(*r);
        return r;
    }();
    return *registry;
}

}  // namespace

DrawContext::DrawContext(ui::Canvas& canvas, detail::TextPainter& text) : canvas_(canvas), text_(text) {}

void DrawContext::drawTextLine(std::string_view text, const ui::Font& font, const ui::Color& color,
                               const ui::Rect& box, ui::TextAlignment alignment) {
    text_.drawLine(text, font, color, box, alignment);
}

void DrawContext::drawFieldLine(std::string_view text, const ui::Font& font, const ui::Color& color,
                                const ui::Rect& box, ui::TextAlignment alignment, FieldLineEnd shown) {
    const double width = text_.realWidth(text, font);
    if (width <= box.size.width) return drawTextLine(text, font, color, box, alignment);
    save();
    clipToRect(box);
    const double x = shown == FieldLineEnd::End ? box.maxX() - width : box.minX();
    text_.drawLine(text, font, color, ui::Rect(x, box.origin.y, width, box.size.height), ui::TextAlignment::Left);
    restore();
}

void DrawContext::drawText(std::string_view text, const ui::Font& font, const ui::Color& color, const ui::Rect& rect,
                           ui::LineBreakMode mode, ui::TextAlignment alignment) {
    ui::TextLayout layout = ui::TextMetrics::layout(text, font, rect.size, mode, 0);
    save();
    clipToRect(rect);
    for (const ui::TextLine& line : layout.lines) {
        // Alignment is worked out here from the model widths: in a rect 100 wide, a line of 60
        // moves by 20 when centred and by 40 when right-aligned. The alignment passed on to the
        // painter then matters only inside the line's own box, where the real font may be
        // narrower.
        double x = rect.origin.x + line.origin.x;
        if (alignment == ui::TextAlignment::Center) x += (rect.size.width - line.width) / 2;
        if (alignment == ui::TextAlignment::Right) x += rect.size.width - line.width;
        ui::Rect box(x, rect.origin.y + line.origin.y, line.width, layout.lineHeight);
        text_.drawLine(line.text, font, color, box, alignment);
    }
    restore();
}

void DrawContext::drawImage(const ui::Image& image, const ui::Rect& rect, double alpha) {
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0) {
        drawPlaceholder(image.name(), rect);
        return;
    }
    canvas_.drawImage(image, rect, alpha);
}

void DrawContext::drawPlaceholder(std::string_view name, const ui::Rect& rect) {
    if (rect.isEmpty()) return;
    fillRect(rect, kPlaceholderFill);
    cairo_t* cr = cairoOf(canvas_);
    cairo_save(cr);
    // A one-pixel edge just inside the box, at any scale.
    double px = 1.0 / scale();
    cairo_set_source_rgb(cr, kPlaceholderEdge.red(), kPlaceholderEdge.green(), kPlaceholderEdge.blue());
    cairo_set_line_width(cr, px);
    // A stroke is centred on its path, so the path is inset by half the line width. At scale 2 the
    // line is 0.5 wide and the path of a box 100 wide runs from 0.25 to 99.75, which paints
    // exactly up to the edges.
    cairo_rectangle(cr, rect.minX() + px / 2, rect.minY() + px / 2, rect.width() - px, rect.height() - px);
    cairo_stroke(cr);
    cairo_restore(cr);
    if (name.empty()) return;
    // The size is 60% of the height, held between 4 and 9: a height of 10 gives 6, 20 gives 9 and
    // 5 gives 4.
    ui::Font font = ui::Font::systemFontOfSize(std::min(kPlaceholderFontSize, std::max(4.0, rect.height() * 0.6)));
    ui::Rect inner = rect.insetBy(2, 1);
    ui::TextLayout layout = ui::TextMetrics::layout(name, font, inner.size, ui::LineBreakMode::CharWrap, 0);
    // A name taller than the box starts at the top instead of above it, so its first lines show
    // and the clip removes the rest.
    double top = inner.minY() + std::max(0.0, (inner.height() - layout.size.height) / 2);
    save();
    clipToRect(inner);
    for (const ui::TextLine& line : layout.lines) {
        ui::Rect box(inner.minX() + (inner.width() - line.width) / 2, top + line.origin.y, line.width,
                     layout.lineHeight);
        text_.drawLine(line.text, font, kPlaceholderText, box, ui::TextAlignment::Center);
    }
    restore();
}

void DrawContext::fillRect(const ui::Rect& rect, const ui::Color& color) {
    save();
    canvas_.setFillColor(color);
    canvas_.fillRect(rect);
    restore();
}

void DrawContext::fillRoundedRect(const ui::Rect& rect, double radius, const ui::Color& color) {
    if (radius <= 0) {
        fillRect(rect, color);
        return;
    }
    save();
    canvas_.setFillColor(color);
    canvas_.beginPath();
    canvas_.addPath(ui::Path::withRoundedRect(rect, radius));
    canvas_.fillPath();
    restore();
}

void DrawContext::strokeHairline(ui::Point from, ui::Point to, const ui::Color& color) {
    cairo_t* cr = cairoOf(canvas_);
    cairo_save(cr);
    double px = 1.0 / scale();
    cairo_set_line_width(cr, px);
    cairo_set_source_rgba(cr, color.red(), color.green(), color.blue(), color.alpha());
    // Lines along the pixel grid: offset by half a pixel so they stay sharp.
    double dx = from.x == to.x ? px / 2 : 0;
    // At scale 2 a horizontal line at y = 10 is centred on 10.25 and covers 10 to 10.5, one device
    // pixel. Slanted lines get no offset in either direction.
    double dy = from.y == to.y ? px / 2 : 0;
    cairo_move_to(cr, from.x + dx, from.y + dy);
    cairo_line_to(cr, to.x + dx, to.y + dy);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawContext::drawViewRect(ui::View& view) {
    save();
    // Must be in place before drawRect() runs, since an override may draw to the current context
    // instead of the canvas it is given.
    ui::ScopedContext current(canvas_);
    view.drawRect(canvas_, view.bounds());
    restore();
}

ui::ImagePtr missingArtwork(std::string name) {
    // The empty pixel buffer is what drawImage() tests for; the name travels along to be written
    // in the placeholder.
    return std::make_shared<ui::Image>(std::make_shared<ui::PixelBuffer>(), 1.0, std::move(name),
                                       ui::ImageFormat::Unknown);
}

void registerDrawerFor(std::function<bool(const ui::View&)> matches, Drawer drawer) {
    drawers().add(std::move(matches), std::move(drawer));
}

const Drawer* drawerFor(const ui::View& view) { return drawers().find(view); }

// Asks about the drawer that wins the lookup, so a label whose class has a later registered drawer
// gives false.
bool drawnByBuiltinDrawer(const ui::View& view) {
    const Drawer* drawer = drawers().find(view);
    return drawer && drawers().isBuiltin(drawer);
}

}  // namespace render
