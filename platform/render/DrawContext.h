#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/geometry/Color.h"
#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"

namespace ui {
class View;
}

namespace render {

namespace detail {
class TextPainter;
}

// What a class drawer draws with: ui's canvas (for drawRect() overrides and
// the platform's drawing calls) plus the renderer's own text and image
// drawing. Coordinates are the view's bounds coordinates; the renderer has
// already placed the canvas, painted the layer (background, corner radius,
// contents) and applied clipping and alpha.
class DrawContext {
public:
    DrawContext(ui::Canvas& canvas, detail::TextPainter& text);

    ui::Canvas& canvas() { return canvas_; }
    double scale() const { return canvas_.scale(); }

    // One line laid out by ui::TextMetrics: `box` is its top-left, model
    // width and line height. The real font is squeezed into the box when it
    // is wider, and aligned in it when narrower; nothing is drawn outside.
    void drawTextLine(std::string_view text, const ui::Font& font, const ui::Color& color, const ui::Rect& box,
                      ui::TextAlignment alignment = ui::TextAlignment::Left);
    // One line of a text field. A line that fits is drawn as drawTextLine
    // draws it; a longer one keeps its glyphs' width and is clipped to
    // `box`, showing its end while the field is edited (where the caret is)
    // and its start otherwise, as a field scrolls its text.
    enum class FieldLineEnd { Start, End };
    void drawFieldLine(std::string_view text, const ui::Font& font, const ui::Color& color, const ui::Rect& box,
                       ui::TextAlignment alignment, FieldLineEnd shown);
    // Text wrapped into `rect` by the metric model, clipped to `rect`.
    void drawText(std::string_view text, const ui::Font& font, const ui::Color& color, const ui::Rect& rect,
                  ui::LineBreakMode mode, ui::TextAlignment alignment);
    // An image stretched to `rect` (nine slices when resizable). An image
    // without pixels (a name whose file is not in the bundle) draws the
    // placeholder box with its name instead.
    void drawImage(const ui::Image& image, const ui::Rect& rect, double alpha = 1.0);
    // The light box that stands in for missing artwork, with `name` in small type.
    void drawPlaceholder(std::string_view name, const ui::Rect& rect);
    void fillRect(const ui::Rect& rect, const ui::Color& color);
    void fillRoundedRect(const ui::Rect& rect, double radius, const ui::Color& color);
    // Hairlines (1 pixel wide at any scale).
    void strokeHairline(ui::Point from, ui::Point to, const ui::Color& color);
    void save() { canvas_.saveGState(); }
    void restore() { canvas_.restoreGState(); }
    void clipToRect(const ui::Rect& rect) { canvas_.clipToRect(rect); }
    // The view's own drawRect() through ui's canvas, pushed as the current
    // context; the fallback for classes without a drawer.
    void drawViewRect(ui::View& view);

    // The text painter, for the renderer's own drawers.
    detail::TextPainter& textPainter() { return text_; }

private:
    ui::Canvas& canvas_;
    detail::TextPainter& text_;
};

// An image that stands for artwork the bundle does not have: no pixels,
// only the name. The renderer draws it as the placeholder box; the dump
// lists it as "missing:NAME".
ui::ImagePtr missingArtwork(std::string name);

// Draws what is particular to a class of view (a label's text, an image
// view's image, a button's background image) on top of the layer.
using Drawer = std::function<void(ui::View& view, DrawContext& context)>;

// Registers the drawer for views of class T and its subclasses. A view uses
// the drawer of the most recently registered class it belongs to (register
// subclasses after their bases); the renderer's own drawers for labels,
// image views, buttons and alerts come last. Views of a class without a
// drawer run their drawRect() when they have one (drawsContent()).
// Main thread; typically called once at start-up by the layer that adds
// the class (scroll, table and text views add theirs this way).
template <class T>
void registerDrawer(std::function<void(T& view, DrawContext& context)> drawer);

// The type-erased form behind registerDrawer<T>.
void registerDrawerFor(std::function<bool(const ui::View&)> matches, Drawer drawer);
// The drawer for a view, or nullptr.
const Drawer* drawerFor(const ui::View& view);
// Whether the view is drawn by the renderer's own drawer for its class.
bool drawnByBuiltinDrawer(const ui::View& view);

template <class T>
void registerDrawer(std::function<void(T& view, DrawContext& context)> drawer) {
    registerDrawerFor([](const ui::View& v) { return dynamic_cast<const T*>(&v) != nullptr; },
                      [drawer = std::move(drawer)](ui::View& v, DrawContext& c) { drawer(static_cast<T&>(v), c); });
}

}  // namespace render
