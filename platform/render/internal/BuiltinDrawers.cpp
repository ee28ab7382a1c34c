#include "platform/render/internal/BuiltinDrawers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/internal/TextPainter.h"
#include "platform/base/Text.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/textinput/TextView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace render::detail {

namespace {

// What a highlighted button does to its images when it adjusts them: a
// dark veil over the image's own pixels.
const ui::Color kHighlightVeil = ui::Color::colorWithWhite(0, 0.3);
const ui::Color kAlertSeparator = ui::Color::rgb255(200, 199, 204);
const ui::Color kCellSeparator = ui::Color::rgb255(200, 199, 204);
const ui::Color kPlaceholderGrey = ui::Color::rgb255(199, 199, 205);
const ui::Color kFieldBorder = ui::Color::rgb255(180, 180, 180);
// Where the platform starts a plain table's separators.
constexpr double kSeparatorInset = 15;
// The platform's accessory marks: a grey chevron, and the tint (system blue
// unless a view on the way up sets one) for the check mark and the info
// button.
const ui::Color kChevronGrey = ui::Color::rgb255(199, 199, 204);
const ui::Color kSystemTint = ui::Color::rgb255(0, 122, 255);
constexpr double kAccessoryRightMargin = 15;

cairo_t* cairoOf(DrawContext& c) { return static_cast<cairo_t*>(c.canvas().nativeHandle()); }

// What a group may be clipped to without changing a pixel, for content
// that touches no device pixel outside `rect` (user space).
enum class GroupClip {
    // From the canvas's origin to as far right and down as the rectangle
    // touches: a group made in that clip is no larger than it needs to be
    // and keeps the origin it would have had (a picture resampled into it
    // samples from that origin, and another would round differently).
    UpToRect,
    // Just the pixels the rectangle touches: for painting the group, which
    // is transparent elsewhere.
    AroundRect,
};

void clipGroup(cairo_t* cr, const ui::Rect& rect, GroupClip clip) {
    double xs[4] = {rect.minX(), rect.maxX(), rect.minX(), rect.maxX()};
    double ys[4] = {rect.minY(), rect.minY(), rect.maxY(), rect.maxY()};
    for (int i = 0; i < 4; ++i) cairo_user_to_device(cr, &xs[i], &ys[i]);
    const double right = std::max(0.0, std::ceil(*std::max_element(xs, xs + 4)));
    const double bottom = std::max(0.0, std::ceil(*std::max_element(ys, ys + 4)));
    const double left = clip == GroupClip::UpToRect ? 0 : std::max(0.0, std::floor(*std::min_element(xs, xs + 4)));
    const double top = clip == GroupClip::UpToRect ? 0 : std::max(0.0, std::floor(*std::min_element(ys, ys + 4)));
    cairo_matrix_t placed;
    cairo_get_matrix(cr, &placed);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
    cairo_clip(cr);
    cairo_set_matrix(cr, &placed);
}

// Draws the image, darkened where it has pixels when `veiled`.
void drawImageMaybeVeiled(DrawContext& c, const ui::Image& image, const ui::Rect& rect, bool veiled) {
    if (!veiled) {
        c.drawImage(image, rect);
        return;
    }
    cairo_t* cr = cairoOf(c);
    // Without a clip the group would be as large as the whole canvas; the
    // veil and the group are painted only where the image can be.
    cairo_save(cr);
    clipGroup(cr, rect, GroupClip::UpToRect);
    cairo_push_group(cr);
    c.drawImage(image, rect);
    clipGroup(cr, rect, GroupClip::AroundRect);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source_rgba(cr, kHighlightVeil.red(), kHighlightVeil.green(), kHighlightVeil.blue(),
                          kHighlightVeil.alpha());
    cairo_paint(cr);
    cairo_pop_group_to_source(cr);
    clipGroup(cr, rect, GroupClip::AroundRect);
    cairo_paint(cr);
    cairo_restore(cr);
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

// The separator under a cell of a table that shows them.
void drawTableViewCell(ui::TableViewCell& cell, DrawContext& c) {
    auto table = std::dynamic_pointer_cast<ui::TableView>(cell.superview());
    if (!table || table->separatorStyle() == ui::SeparatorStyle::None) return;
    const ui::Rect b = cell.bounds();
    const double inset = table->style() == ui::TableViewStyle::Plain ? kSeparatorInset : 0;
    const double y = b.maxY() - 0.5;
    c.strokeHairline(ui::Point(b.minX() + inset, y), ui::Point(b.maxX(), y),
                     table->separatorColor().value_or(kCellSeparator));
}

// The bar's own background image (setBackgroundImage:, or the appearance's
// one it was made with) lies over what the application draws for every bar.
void drawBarBackground(ui::NavigationBar& bar, DrawContext& c) {
    if (bar.drawsContent()) c.drawViewRect(bar);
    if (ui::ImagePtr image = bar.backgroundImage(ui::BarMetrics::Default)) c.drawImage(*image, bar.bounds());
}

// A navigation controller's bar sits right under the status bar and carries
// its background up behind it, so the status bar's text lies on the bar's
// colour rather than on whatever is behind the bar's controller.
void drawNavigationBar(ui::NavigationBar& bar, DrawContext& c) {
    const double above = bar.frame().origin.y;
    if (above == ui::kStatusBarHeight && !ui::Application::shared().isStatusBarHidden()) {
        const ui::Rect strip(0, -above, bar.bounds().size.width, above);
        c.save();
        c.clipToRect(strip);
        if (bar.barTintColor()) c.fillRect(strip, *bar.barTintColor());
        c.canvas().translateCTM(0, -above);
        drawBarBackground(bar, c);
        c.restore();
    }
    drawBarBackground(bar, c);
}

ui::Color tintOf(const ui::View& view) {
    for (const ui::View* v = &view; v; v = v->superview().get()) {
        if (v->tintColor()) return *v->tintColor();
    }
    return kSystemTint;
}

void strokeAccessoryPath(cairo_t* cr, const ui::Color& color, double width) {
    cairo_set_source_rgba(cr, color.red(), color.green(), color.blue(), color.alpha());
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// ">" 8 × 13 points, its tip `right` from the left.
void drawChevron(cairo_t* cr, double right, double midY) {
    cairo_move_to(cr, right - 7, midY - 6.5);
    cairo_line_to(cr, right, midY);
    cairo_line_to(cr, right - 7, midY + 6.5);
    strokeAccessoryPath(cr, kChevronGrey, 2);
}

// A 22-point ring with an "i", the info button of a detail disclosure.
void drawInfoMark(cairo_t* cr, double centreX, double midY, const ui::Color& tint) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, centreX, midY, 10.5, 0, 2 * M_PI);
    strokeAccessoryPath(cr, tint, 1);
    cairo_new_sub_path(cr);
    cairo_arc(cr, centreX, midY - 5, 1.2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, tint.red(), tint.green(), tint.blue(), tint.alpha());
    cairo_fill(cr);
    cairo_move_to(cr, centreX, midY - 1.5);
    cairo_line_to(cr, centreX, midY + 5.5);
    strokeAccessoryPath(cr, tint, 2);
}

void drawCheckmark(cairo_t* cr, double right, double midY, const ui::Color& tint) {
    cairo_move_to(cr, right - 14, midY);
    cairo_line_to(cr, right - 9, midY + 5);
    cairo_line_to(cr, right, midY - 5.5);
    strokeAccessoryPath(cr, tint, 2);
}

// The border of its style, then the text (bullets when secure) or else the
// placeholder in grey, one line in the text rectangle, never over the views
// beside it.
void drawTextField(ui::TextField& field, DrawContext& c) {
    const ui::Rect b = field.bounds();
    switch (field.borderStyle()) {
        case ui::TextBorderStyle::None: break;
        case ui::TextBorderStyle::Line:
        case ui::TextBorderStyle::Bezel:
            c.strokeHairline(ui::Point(b.minX(), b.minY() + 0.5), ui::Point(b.maxX(), b.minY() + 0.5), kFieldBorder);
            c.strokeHairline(ui::Point(b.minX(), b.maxY() - 0.5), ui::Point(b.maxX(), b.maxY() - 0.5), kFieldBorder);
            c.strokeHairline(ui::Point(b.minX() + 0.5, b.minY()), ui::Point(b.minX() + 0.5, b.maxY()), kFieldBorder);
            c.strokeHairline(ui::Point(b.maxX() - 0.5, b.minY()), ui::Point(b.maxX() - 0.5, b.maxY()), kFieldBorder);
            break;
        case ui::TextBorderStyle::RoundedRect:
            c.fillRoundedRect(b, 5, kFieldBorder);
            c.fillRoundedRect(b.insetBy(1, 1), 4, field.backgroundColor().value_or(ui::Color::whiteColor()));
            break;
    }
    const bool showsText = !field.text().empty();
    if (!showsText && field.placeholder().empty()) return;
    std::string text = field.text();
    if (showsText && field.isSecureTextEntry()) {
        text.clear();
        for (std::size_t i = base::text::utf16Length(field.text()); i > 0; --i) text += "•";
    }
    // One line, centred in the text rectangle as the platform places it.
    const ui::Rect rect = field.textRectForBounds(b);
    const std::string_view shown = showsText ? std::string_view(text) : std::string_view(field.placeholder());
    const double lineHeight = field.font().lineHeight();
    const ui::Rect line(rect.minX(), rect.midY() - lineHeight / 2, rect.size.width, lineHeight);
    const auto end = showsText && field.isFirstResponder() ? DrawContext::FieldLineEnd::End
                                                           : DrawContext::FieldLineEnd::Start;
    c.drawFieldLine(shown, field.font(), showsText ? field.textColor() : kPlaceholderGrey, line, field.textAlignment(),
                    end);
}

// The text wrapped to the view's width, from the top of its content, then
// what a subclass draws of its own (a placeholder).
void drawTextView(ui::TextView& view, DrawContext& c) {
    if (!view.text().empty()) {
        const ui::Rect b = view.bounds();
        c.drawText(view.text(), view.font(), view.textColor(), ui::Rect(b.minX() + 8, 8, b.size.width - 16, 1e6),
                   ui::LineBreakMode::WordWrap, view.textAlignment());
    }
    if (view.drawsContent()) c.drawViewRect(view);
}

template <class T>
void addBuiltin(ClassRegistry<Drawer>& registry, void (*draw)(T&, DrawContext&)) {
    registry.addBuiltin(&isA<T>, [draw](ui::View& v, DrawContext& c) { draw(static_cast<T&>(v), c); });
}

}  // namespace

void drawCellAccessory(ui::TableViewCell& cell, DrawContext& c) {
    if (cell.accessoryView() || cell.showingDeleteConfirmation()) return;
    const ui::Rect b = cell.bounds();
    const double right = b.maxX() - kAccessoryRightMargin;
    const double midY = b.midY();
    cairo_t* cr = cairoOf(c);
    cairo_save(cr);
    cairo_new_path(cr);
    switch (cell.accessoryType()) {
        case ui::CellAccessoryType::None: break;
        case ui::CellAccessoryType::DisclosureIndicator: drawChevron(cr, right, midY); break;
        case ui::CellAccessoryType::DetailDisclosureButton: drawInfoMark(cr, right - 11, midY, tintOf(cell)); break;
        case ui::CellAccessoryType::Checkmark: drawCheckmark(cr, right, midY, tintOf(cell)); break;
    }
    cairo_restore(cr);
}

void addBuiltinDrawers(ClassRegistry<Drawer>& registry) {
    addBuiltin<ui::Button>(registry, &drawButton);
    addBuiltin<ui::Label>(registry, &drawLabel);
    addBuiltin<ui::ImageView>(registry, &drawImageView);
    addBuiltin<ui::AlertView>(registry, &drawAlert);
    addBuiltin<ui::TableViewCell>(registry, &drawTableViewCell);
    addBuiltin<ui::TextField>(registry, &drawTextField);
    addBuiltin<ui::TextView>(registry, &drawTextView);
    addBuiltin<ui::NavigationBar>(registry, &drawNavigationBar);
}

}  // namespace render::detail
