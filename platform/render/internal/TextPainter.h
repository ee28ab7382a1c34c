#pragma once

#include <string_view>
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

private:
    PangoLayout* makeLayout(std::string_view text, const ui::Font& font, const std::vector<TextRun>& runs);

    cairo_t* cr_;
    PangoContext* context_;
};

}  // namespace render::detail
