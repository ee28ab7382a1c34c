#include "platform/render/internal/BuiltinDrawers.h"

#include <string>
#include <vector>

#include "platform/render/internal/TextPainter.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace render::detail {

namespace {

// What a highlighted button does to its images when it adjusts them: a
// dark veil over the image's own pixels.
const ui::Color kHighlightVeil = ui::Color::colorWithWhite(0, 0.3);
const ui::Color kAlertSeparator = ui::Color::rgb255(200, 199, 204);

cairo_t* cairoOf(DrawContext& c) { return static_cast<cairo_t*>(c.canvas().nativeHandle()); }

// Draws the image, darkened where it has pixels when `veiled`.
void drawImageMaybeVeiled(DrawContext& c, const ui::Image& image, const ui::Rect& rect, bool veiled) {
    if (!veiled) {
        c.drawImage(image, rect);
        return;
    }
    cairo_t* cr = cairoOf(c);
    cairo_push_group(cr);
    c.drawImage(image, rect);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source_rgba(cr, kHighlightVeil.red(), kHighlightVeil.green(), kHighlightVeil.blue(),
                          kHighlightVeil.alpha());
    cairo_paint(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

bool buttonDimsImages(const ui::Button& button) {
    return button.isHighlighted() && button.adjustsImageWhenHighlighted();
}

// The runs of an attributed label's line: the line's text is found in the
// whole text (after the previous line) and each byte takes the attributes
// in force there. Truncation marks ("…") keep the label's own font and colour.
std::vector<TextRun> runsForLine(const ui::Label& label, const std::string& line, std::size_t& cursor,
                                 const ui::Font& font, const ui::Color& color) {
    std::vector<TextRun> runs;
    const ui::AttributedString& attributed = *label.attributedText();
    const std::string& whole = attributed.string();
    static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
    std::string_view body = line;
    std::size_t lead = 0;
    if (body.starts_with(kEllipsis)) {
        body.remove_prefix(kEllipsis.size());
        lead = kEllipsis.size();
    }
    while (!body.empty() && body.ends_with(kEllipsis)) body.remove_suffix(kEllipsis.size());
    std::size_t at = whole.find(body, cursor);
    if (body.empty() || at == std::string::npos) return runs;
    cursor = at + body.size();
    for (std::size_t i = 0; i < body.size();) {
        ui::TextAttributes attrs = attributed.attributesAtByte(at + i);
        std::size_t j = i + 1;
        while (j < body.size() && attributed.attributesAtByte(at + j) == attrs) ++j;
        runs.push_back({lead + i, lead + j, attrs.font.value_or(font), attrs.foregroundColor.value_or(color)});
        i = j;
    }
    return runs;
}

void drawLabel(ui::Label& label, DrawContext& c) {
    if (label.text().empty()) return;
    ui::Font font = label.effectiveFont();
    ui::Color color = label.effectiveTextColor();
    ui::TextLayout layout = label.textLayout();
    c.save();
    c.clipToRect(label.bounds());
    std::size_t cursor = 0;
    for (const ui::TextLine& line : layout.lines) {
        ui::Rect box(line.origin.x, line.origin.y, line.width, layout.lineHeight);
        if (label.shadowColor()) {
            ui::Size offset = label.shadowOffset();
            c.textPainter().drawLine(line.text, font, *label.shadowColor(), box.offsetBy(offset.width, offset.height),
                                     label.textAlignment());
        }
        std::vector<TextRun> runs;
        if (label.attributedText()) runs = runsForLine(label, line.text, cursor, font, color);
        c.textPainter().drawLine(line.text, font, color, box, label.textAlignment(), runs);
    }
    c.restore();
}

void drawImageView(ui::ImageView& view, DrawContext& c) {
    ui::ImagePtr image = view.displayedImage();
    if (!image) return;
    auto button = std::dynamic_pointer_cast<ui::Button>(view.superview());
    bool veiled = button && button->imageView().get() == &view && buttonDimsImages(*button);
    drawImageMaybeVeiled(c, *image, view.imageRect(), veiled);
}

// The title and image are subviews with their own drawers; the button
// itself draws its current background image.
void drawButton(ui::Button& button, DrawContext& c) {
    if (ui::ImagePtr background = button.currentBackgroundImage()) {
        drawImageMaybeVeiled(c, *background, button.backgroundRect(), buttonDimsImages(button));
    }
}

// Hairlines above the buttons and between two side by side, as the
// platform's alert panel shows them.
void drawAlert(ui::AlertView& alert, DrawContext& c) {
    for (const auto& sub : alert.subviews()) {
        auto button = std::dynamic_pointer_cast<ui::Button>(sub);
        if (!button || button->isHidden()) continue;
        ui::Rect f = button->frame();
        c.strokeHairline(ui::Point(f.minX(), f.minY()), ui::Point(f.maxX(), f.minY()), kAlertSeparator);
        if (f.minX() > 0) {
            c.strokeHairline(ui::Point(f.minX(), f.minY()), ui::Point(f.minX(), f.maxY()), kAlertSeparator);
        }
    }
}

template <class T>
void addBuiltin(ClassRegistry<Drawer>& registry, void (*draw)(T&, DrawContext&)) {
    registry.addBuiltin(&isA<T>, [draw](ui::View& v, DrawContext& c) { draw(static_cast<T&>(v), c); });
}

}  // namespace

void addBuiltinDrawers(ClassRegistry<Drawer>& registry) {
    addBuiltin<ui::Button>(registry, &drawButton);
    addBuiltin<ui::Label>(registry, &drawLabel);
    addBuiltin<ui::ImageView>(registry, &drawImageView);
    addBuiltin<ui::AlertView>(registry, &drawAlert);
}

}  // namespace render::detail
