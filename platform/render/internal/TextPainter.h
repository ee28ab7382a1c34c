#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/internal/PinnedFonts.h"
#include "platform/ui/geometry/Color.h"
#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"

namespace render::detail {

// A stretch of a line drawn in its own font and colour (attributed text);
// byte offsets into the line's text.
struct TextRun {
    std::size_t begin = 0;
    std::size_t end = 0;
    ui::Font font;
    ui::Color color;
};

// Draws text lines with pango in the pinned family, into the boxes that
// ui's text metrics computed. The metric model decides where each line
// goes and how wide it may be; the real font only supplies glyph shapes:
// a line the real font makes wider than its box is squeezed horizontally
// to the box, a narrower one is placed in the box by the alignment, and
// every line is centred vertically in its line height.
//
// Shaped lines are kept between drawings (most recently used first, up to
// kKeptLayouts): a screen redrawn while it scrolls shows the same labels
// frame after frame, and shaping them again is most of a frame's text work.
// A kept line is keyed by its text, fonts and run colours; the layouts are
// made in a context of their own whose device matrix (without translation)
// and font options follow the canvas, and every kept line is dropped when
// those change, so a line is drawn exactly as a freshly shaped one.
class TextPainter {
public:
    explicit TextPainter(cairo_t* cr);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // `box`: the line's top-left, its model width and the line height.
    void drawLine(std::string_view text, const ui::Font& font, const ui::Color& color, const ui::Rect& box,
                  ui::TextAlignment alignment, const std::vector<TextRun>& runs = {});
    // The width the real font gives the text on one line, in points.
    double realWidth(std::string_view text, const ui::Font& font);

    static constexpr std::size_t kKeptLayouts = 512;

private:
    // A shaped line and its logical extents, in Pango units.
    struct Shaped {
        PangoLayout* layout = nullptr;
        PangoRectangle logical{};
    };
    struct Kept {
        std::string key;
        Shaped shaped;
    };

    const Shaped& shapedLine(std::string_view text, const ui::Font& font, const std::vector<TextRun>& runs);
    PangoLayout* makeLayout(std::string_view text, const ui::Font& font, const std::vector<TextRun>& runs);
    void followCanvas();
    void dropKept();

    cairo_t* cr_;
    PangoContext* context_;
    // The canvas state the context was last brought up to.
    cairo_matrix_t shapingMatrix_{};
    cairo_font_options_t* shapingOptions_;
    cairo_font_options_t* canvasOptions_;  // scratch for the comparison
    bool contextCurrent_ = false;
    std::list<Kept> kept_;  // most recently used first
    std::unordered_map<std::string_view, std::list<Kept>::iterator> keptByKey_;
};

}  // namespace render::detail
