/*
 * Turns a line of text into a pango layout and draws it fitted to its box. Drawing and measuring
 * both go through shapedLine(), which first brings the shaping context in line with the canvas,
 * then reuses a kept layout or makes one. The kept list owns the layouts and their key strings;
 * the map beside it only holds views of those strings and iterators into the list, so the two must
 * change together.
 */
#include "platform/render/internal/TextPainter.h"

#include <algorithm>

#include "platform/render/Fonts.h"
#include "platform/render/PinnedPango.h"

namespace render::detail {

namespace {

// The caller frees the result. The family name is not copied, so it must outlive the description.
PangoFontDescription* describe(const ui::Font& font) {
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family_static(desc, kTextFamily);
    pango_font_description_set_weight(desc, font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc,
                                     font.style() == ui::FontStyle::Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // An absolute size is not scaled by the font resolution: a 12 point font is 12 canvas units
    // high, passed as 12 * 1024.
    pango_font_description_set_absolute_size(desc, font.pointSize() * PANGO_SCALE);
    return desc;
}

// Clamped first so that the cast cannot wrap, then rounded: 0.5 gives 32768 and 1 gives 65535.
guint16 channel16(double c) { return static_cast<guint16>(std::clamp(c, 0.0, 1.0) * 65535.0 + 0.5); }

void addRunAttributes(PangoAttrList* list, const TextRun& run) {
    auto place = [&](PangoAttribute* attr) {
        attr->start_index = static_cast<guint>(run.begin);
        attr->end_index = static_cast<guint>(run.end);
        // The list takes ownership of the attribute, so it is not freed here.
        pango_attr_list_insert(list, attr);
    };
    PangoFontDescription* desc = describe(run.font);
    place(pango_attr_font_desc_new(desc));
    pango_font_description_free(desc);
    place(pango_attr_foreground_new(channel16(run.color.red()), channel16(run.color.green()),
                                    channel16(run.color.blue())));
    // Pango's foreground colour has no alpha, which needs an attribute of its own.
    place(pango_attr_foreground_alpha_new(channel16(run.color.alpha())));
}

// Each value takes the fixed size of its type, so the key needs no separators.
template <typename T>
void appendBytes(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// What describe() reads of a font.
void appendFont(std::string& key, const ui::Font& font) {
    appendBytes(key, font.pointSize());
    key.push_back(font.isBold() ? 'b' : 'r');
    key.push_back(font.style() == ui::FontStyle::Italic ? 'i' : 'u');
}

// Everything a shaped line depends on: the text, its font and each run's
// span, font and colour (the colour of plain text is set when drawing).
std::string layoutKey(std::string_view text, const ui::Font& font, const std::vector<TextRun>& runs) {
    std::string key;
    appendFont(key, font);
    // The count tells where the runs stop and the text, the one part of free length, begins.
    appendBytes(key, runs.size());
    for (const TextRun& run : runs) {
        appendBytes(key, run.begin);
        appendBytes(key, run.end);
        appendFont(key, run.font);
        for (double channel : {run.color.red(), run.color.green(), run.color.blue(), run.color.alpha()}) {
            // Rounded as addRunAttributes() rounds it, so colours that give the same layout share
            // a key.
            appendBytes(key, channel16(channel));
        }
    }
    key.append(text);
    return key;
}

// The device matrix without its translation: what shaping depends on.
cairo_matrix_t linearPart(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // A label that only moved keeps its layout; with the translation in, every scroll step would
    // drop the kept lines.
    m.x0 = 0;
    m.y0 = 0;
    return m;
}

bool sameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy;
}

}  // namespace

// The context is kept without a reference, so it must outlive the painter. contextCurrent_ starts
// false, which makes the first line bring the shaping context up to date.
TextPainter::TextPainter(cairo_t* cr)
    : cr_(cr),
      context_(createPinnedPangoContext()),
      shapingOptions_(cairo_font_options_create()),
      canvasOptions_(cairo_font_options_create()) {
    // Unrounded glyph positions: the same layout at scale 1 and 2.
    pango_context_set_round_glyph_positions(context_, FALSE);
}

TextPainter::~TextPainter() {
    dropKept();
    cairo_font_options_destroy(canvasOptions_);
    cairo_font_options_destroy(shapingOptions_);
    g_object_unref(context_);
}

// Brings the shaping context up to the canvas's matrix and font options
// when they changed since the last line; kept lines were shaped for the old
// ones and are dropped.
void TextPainter::followCanvas() {
    const cairo_matrix_t matrix = linearPart(cr_);
    cairo_get_font_options(cr_, canvasOptions_);
    if (contextCurrent_ && sameMatrix(matrix, shapingMatrix_) &&
        cairo_font_options_equal(canvasOptions_, shapingOptions_)) {
        return;
    }
    pango_cairo_update_context(cr_, context_);
    shapingMatrix_ = matrix;
    cairo_font_options_destroy(shapingOptions_);
    shapingOptions_ = cairo_font_options_copy(canvasOptions_);
    contextCurrent_ = true;
    // This frees layouts, so a Shaped reference from an earlier call is dead after it.
    dropKept();
}

void TextPainter::dropKept() {
    keptByKey_.clear();
    for (Kept& line : kept_) g_object_unref(line.shaped.layout);
    kept_.clear();
}

// The reference holds until the entry is evicted or dropped, so use it before shaping another
// line.
const TextPainter::Shaped& TextPainter::shapedLine(std::string_view text, const ui::Font& font,
                                                   const std::vector<TextRun>& runs) {
    followCanvas();
    std::string key = layoutKey(text, font, runs);
    if (auto found = keptByKey_.find(key); found != keptByKey_.end()) {
        // Splicing moves the node itself, so the map's iterator and key view stay valid.
        kept_.splice(kept_.begin(), kept_, found->second);
        return found->second->shaped;
    }
    if (kept_.size() >= kKeptLayouts) {
        // The map entry goes first, because its key is a view of the string that pop_back()
        // destroys.
        keptByKey_.erase(kept_.back().key);
        g_object_unref(kept_.back().shaped.layout);
        kept_.pop_back();
    }
    Shaped shaped;
    shaped.layout = makeLayout(text, font, runs);
    pango_layout_get_extents(shaped.layout, nullptr, &shaped.logical);
    kept_.push_front({std::move(key), shaped});
    // The view must be of the string inside the list node; the local key has been moved from.
    keptByKey_.emplace(kept_.front().key, kept_.begin());
    return kept_.front().shaped;
}

PangoLayout* TextPainter::makeLayout(std::string_view text, const ui::Font& font, const std::vector<TextRun>& runs) {
    PangoLayout* layout = pango_layout_new(context_);
    PangoFontDescription* desc = describe(font);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    // Keeps a line break in the text from starting a second line.
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    if (!runs.empty()) {
        PangoAttrList* list = pango_attr_list_new();
        for (const TextRun& run : runs) addRunAttributes(list, run);
        pango_layout_set_attributes(layout, list);
        // The layout holds its own reference to the list.
        pango_attr_list_unref(list);
    }
    return layout;
}

double TextPainter::realWidth(std::string_view text, const ui::Font& font) {
    if (text.empty()) return 0;
    return static_cast<double>(shapedLine(text, font, {}).logical.width) / PANGO_SCALE;
}

void TextPainter::drawLine(std::string_view text, const ui::Font& font, const ui::Color& color, const ui::Rect& box,
                           ui::TextAlignment alignment, const std::vector<TextRun>& runs) {
    if (text.empty()) return;
    // Shaped before the scale below, so the squeeze does not enter the matrix that the kept lines
    // depend on.
    const Shaped& shaped = shapedLine(text, font, runs);
    PangoLayout* layout = shaped.layout;
    const PangoRectangle& logical = shaped.logical;
    double width = static_cast<double>(logical.width) / PANGO_SCALE;
    double height = static_cast<double>(logical.height) / PANGO_SCALE;
    double boxWidth = std::max(0.0, box.size.width);

    double squeeze = 1;
    double x = box.origin.x;
    if (width > boxWidth) {
        squeeze = boxWidth > 0 ? boxWidth / width : 0;
    } else if (alignment == ui::TextAlignment::Center) {
        x += (boxWidth - width) / 2;
    } else if (alignment == ui::TextAlignment::Right) {
        x += boxWidth - width;
    }
    double y = box.origin.y + (box.size.height - height) / 2;
    // A box without width draws nothing; scaling by 0 would put the cairo context into an error
    // state.
    if (squeeze > 0) {
        cairo_save(cr_);
        cairo_set_source_rgba(cr_, color.red(), color.green(), color.blue(), color.alpha());
        cairo_translate(cr_, x, y);
        cairo_scale(cr_, squeeze, 1);
        // Puts the left edge of the logical extents, not the layout's origin, at x.
        cairo_move_to(cr_, -static_cast<double>(logical.x) / PANGO_SCALE, 0);
        pango_cairo_show_layout(cr_, layout);
        // cairo_restore() does not bring back the path, so the current point left by the text is
        // cleared here, before it can join a later shape.
        cairo_new_path(cr_);
        cairo_restore(cr_);
    }
}

}  // namespace render::detail
