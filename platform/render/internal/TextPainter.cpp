#include "platform/render/internal/TextPainter.h"

#include <algorithm>

#include "platform/render/Fonts.h"

namespace render::detail {

namespace {

PangoFontDescription* describe(const ui::Font& font) {
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family_static(desc, kTextFamily);
    pango_font_description_set_weight(desc, font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc,
                                     font.style() == ui::FontStyle::Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(desc, font.pointSize() * PANGO_SCALE);
    return desc;
}

guint16 channel16(double c) { return static_cast<guint16>(std::clamp(c, 0.0, 1.0) * 65535.0 + 0.5); }

void addRunAttributes(PangoAttrList* list, const TextRun& run) {
    auto place = [&](PangoAttribute* attr) {
        attr->start_index = static_cast<guint>(run.begin);
        attr->end_index = static_cast<guint>(run.end);
        pango_attr_list_insert(list, attr);
    };
    PangoFontDescription* desc = describe(run.font);
    place(pango_attr_font_desc_new(desc));
    pango_font_description_free(desc);
    place(pango_attr_foreground_new(channel16(run.color.red()), channel16(run.color.green()),
                                    channel16(run.color.blue())));
    place(pango_attr_foreground_alpha_new(channel16(run.color.alpha())));
}

}  // namespace

TextPainter::TextPainter(cairo_t* cr) : cr_(cr), context_(pango_font_map_create_context(pinnedFontMap())) {
    pango_cairo_context_set_font_options(context_, pinnedFontOptions());
    // Unrounded glyph positions: the same layout at scale 1 and 2.
    pango_context_set_round_glyph_positions(context_, FALSE);
}

TextPainter::~TextPainter() { g_object_unref(context_); }

PangoLayout* TextPainter::makeLayout(std::string_view text, const ui::Font& font, const std::vector<TextRun>& runs) {
    pango_cairo_update_context(cr_, context_);
    PangoLayout* layout = pango_layout_new(context_);
    PangoFontDescription* desc = describe(font);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    if (!runs.empty()) {
        PangoAttrList* list = pango_attr_list_new();
        for (const TextRun& run : runs) addRunAttributes(list, run);
        pango_layout_set_attributes(layout, list);
        pango_attr_list_unref(list);
    }
    return layout;
}

double TextPainter::realWidth(std::string_view text, const ui::Font& font) {
    if (text.empty()) return 0;
    PangoLayout* layout = makeLayout(text, font, {});
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

void TextPainter::drawLine(std::string_view text, const ui::Font& font, const ui::Color& color, const ui::Rect& box,
                           ui::TextAlignment alignment, const std::vector<TextRun>& runs) {
    if (text.empty()) return;
    PangoLayout* layout = makeLayout(text, font, runs);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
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
    if (squeeze > 0) {
        cairo_save(cr_);
        cairo_set_source_rgba(cr_, color.red(), color.green(), color.blue(), color.alpha());
        cairo_translate(cr_, x, y);
        cairo_scale(cr_, squeeze, 1);
        cairo_move_to(cr_, -static_cast<double>(logical.x) / PANGO_SCALE, 0);
        pango_cairo_show_layout(cr_, layout);
        cairo_new_path(cr_);
        cairo_restore(cr_);
    }
    g_object_unref(layout);
}

}  // namespace render::detail
