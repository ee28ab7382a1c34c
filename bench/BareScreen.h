#pragma once

// The baseline of the drawing benchmarks: a screen as a display list
// recorded once from a view tree (not timed) and replayed with plain cairo
// and pango calls into a kept surface.
//
// The list holds each shown view's background (corner radius), border,
// picture and text lines at their screen positions, clipped as the views
// clip (to their bounds, rounded by their corner radius), and a table cell's
// separator. The replay makes
// one pango layout per text line, as the renderer does. The status bar
// strip is not in the list: the benchmarks leave it out on both sides.

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchKit.h"
#include "platform/render/Fonts.h"
#include "platform/render/Renderer.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

namespace benchkit {

// A clipping view's bounds on screen, with its corner radius.
struct Clip {
    ui::Rect rect;
    double radius = 0;
};

struct Item {
    std::vector<Clip> clips;  // screen points, outermost first
    ui::Rect frame;
    std::optional<ui::Color> background;
    double radius = 0;
    double borderWidth = 0;
    ui::Color borderColor;
    ui::ImagePtr image;
    ui::Rect imageRect;
    struct Line {
        std::string text;
        ui::Rect box;
    };
    std::vector<Line> lines;
    ui::Font font = ui::Font::systemFontOfSize(17);
    ui::Color textColor;
    ui::TextAlignment alignment = ui::TextAlignment::Left;
    std::optional<ui::Rect> separator;  // a table cell's hairline
};

inline ui::Rect onScreen(const ui::View& view, const ui::Rect& r) { return view.convertRectToView(r, nullptr); }

inline void record(const ui::View& view, std::vector<Clip> clips, std::vector<Item>& list) {
    if (view.isHidden() || view.alpha() <= 0) return;
    Item item;
    item.clips = clips;
    item.frame = onScreen(view, view.bounds());
    item.background = view.backgroundColor();
    item.radius = view.layer().cornerRadius();
    item.borderWidth = view.layer().borderWidth();
    item.borderColor = view.layer().borderColor();
    if (auto* image = dynamic_cast<const ui::ImageView*>(&view)) {
        item.image = image->displayedImage();
        item.imageRect = onScreen(view, image->imageRect());
    }
    if (auto* text = dynamic_cast<const ui::Label*>(&view)) {
        const ui::TextLayout layout = text->textLayout();
        for (const ui::TextLine& line : layout.lines) {
            item.lines.push_back(
                {line.text, onScreen(view, ui::Rect(line.origin.x, line.origin.y, line.width, layout.lineHeight))});
        }
        item.font = text->effectiveFont();
        item.textColor = text->effectiveTextColor();
        item.alignment = text->textAlignment();
    }
    if (dynamic_cast<const ui::TableViewCell*>(&view)) {
        const ui::Rect b = item.frame;
        item.separator = ui::Rect(b.minX() + 15, b.maxY() - 0.5, b.size.width - 15, 0);
    }
    list.push_back(item);
    if (view.clipsToBounds()) clips.push_back({item.frame, item.radius});
    for (const auto& child : view.subviews()) record(*child, clips, list);
}

// The display list of a view tree, back to front.
inline std::vector<Item> recordTree(const ui::View& root) {
    std::vector<Item> list;
    record(root, {}, list);
    return list;
}

class BareScreen {
public:
    // A kept surface of the screen's size in points times the scale.
    BareScreen(std::vector<Item> items, ui::Size points, double scale) : items_(std::move(items)), scale_(scale) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::lround(points.width * scale)),
                                              static_cast<int>(std::lround(points.height * scale)));
        cr_ = cairo_create(surface_);
        context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context_, options);
        cairo_font_options_destroy(options);
        for (const Item& item : items_) {
            if (item.image && item.image->pixelWidth() > 0 && !surfaces_.count(item.image.get())) {
                const ui::PixelBuffer& p = item.image->pixels();
                surfaces_[item.image.get()] = cairo_image_surface_create_for_data(
                    reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(p.pixels.data())),
                    CAIRO_FORMAT_ARGB32, p.width, p.height, p.width * 4);
            }
            if (!item.lines.empty() && !fonts_.count(key(item.font))) {
                PangoFontDescription* desc = pango_font_description_new();
                pango_font_description_set_family(desc, render::kTextFamily);
                pango_font_description_set_weight(desc, item.font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
                pango_font_description_set_absolute_size(desc, item.font.pointSize() * PANGO_SCALE);
                fonts_[key(item.font)] = desc;
            }
        }
    }
    BareScreen(const BareScreen&) = delete;
    BareScreen& operator=(const BareScreen&) = delete;
    ~BareScreen() {
        for (auto& [image, surface] : surfaces_) cairo_surface_destroy(surface);
        for (auto& [name, desc] : fonts_) pango_font_description_free(desc);
        g_object_unref(context_);
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }

    void draw() {
        cairo_identity_matrix(cr_);
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_paint(cr_);
        cairo_scale(cr_, scale_, scale_);
        pango_cairo_update_context(cr_, context_);
        for (const Item& item : items_) drawItem(item);
        cairo_surface_flush(surface_);
    }

private:
    static std::string key(const ui::Font& font) {
        return std::to_string(font.pointSize()) + (font.isBold() ? "b" : "");
    }

    void path(const ui::Rect& r, double radius) {
        radius = std::min({radius, r.width() / 2, r.height() / 2});
        if (radius <= 0) {
            cairo_rectangle(cr_, r.minX(), r.minY(), r.width(), r.height());
            return;
        }
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, r.maxX() - radius, r.minY() + radius, radius, -M_PI / 2, 0);
        cairo_arc(cr_, r.maxX() - radius, r.maxY() - radius, radius, 0, M_PI / 2);
        cairo_arc(cr_, r.minX() + radius, r.maxY() - radius, radius, M_PI / 2, M_PI);
        cairo_arc(cr_, r.minX() + radius, r.minY() + radius, radius, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr_);
    }

    void colour(const ui::Color& c) { cairo_set_source_rgba(cr_, c.red(), c.green(), c.blue(), c.alpha()); }

    void drawItem(const Item& item) {
        cairo_save(cr_);
        for (const Clip& clip : item.clips) {
            path(clip.rect, clip.radius);
            cairo_clip(cr_);
        }
        if (item.background && item.background->alpha() > 0) {
            path(item.frame, item.radius);
            colour(*item.background);
            cairo_fill(cr_);
        }
        if (item.image && surfaces_.count(item.image.get())) drawImage(item);
        for (const Item::Line& line : item.lines) drawLine(item, line);
        if (item.separator) {
            cairo_move_to(cr_, item.separator->minX(), item.separator->minY());
            cairo_line_to(cr_, item.separator->maxX(), item.separator->minY());
            cairo_set_line_width(cr_, 1 / scale_);
            cairo_set_source_rgb(cr_, 200 / 255.0, 199 / 255.0, 204 / 255.0);
            cairo_stroke(cr_);
        }
        if (item.borderWidth > 0) {
            path(item.frame, item.radius);
            path(item.frame.insetBy(item.borderWidth, item.borderWidth), std::max(0.0, item.radius - item.borderWidth));
            cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
            colour(item.borderColor);
            cairo_fill(cr_);
        }
        cairo_restore(cr_);
    }

    void drawImage(const Item& item) {
        cairo_surface_t* surface = surfaces_[item.image.get()];
        const ui::Rect& r = item.imageRect;
        cairo_save(cr_);
        if (item.radius > 0) {
            path(item.frame, item.radius);
            cairo_clip(cr_);
        }
        cairo_translate(cr_, r.minX(), r.minY());
        cairo_scale(cr_, r.width() / cairo_image_surface_get_width(surface),
                    r.height() / cairo_image_surface_get_height(surface));
        cairo_set_source_surface(cr_, surface, 0, 0);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }

    void drawLine(const Item& item, const Item::Line& line) {
        PangoLayout* layout = pango_layout_new(context_);
        pango_layout_set_font_description(layout, fonts_[key(item.font)]);
        pango_layout_set_text(layout, line.text.data(), static_cast<int>(line.text.size()));
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        const double width = static_cast<double>(logical.width) / PANGO_SCALE;
        double x = line.box.minX();
        if (item.alignment == ui::TextAlignment::Center) x += (line.box.width() - width) / 2;
        colour(item.textColor);
        cairo_move_to(cr_, x, line.box.minY() + (line.box.height() - logical.height / double(PANGO_SCALE)) / 2);
        pango_cairo_show_layout(cr_, layout);
        g_object_unref(layout);
    }

    std::vector<Item> items_;
    double scale_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    PangoContext* context_;
    std::map<const ui::Image*, cairo_surface_t*> surfaces_;
    std::map<std::string, PangoFontDescription*> fonts_;
};

// The screen (the window on it) drawn `rounds` times at the scale through
// a kept render::ScreenRenderer and by the bare replay of its display list,
// the rounds interleaved, after one untimed frame each (the canvas made, the
// font caches warm), each frame timed in processor time. Default allocator;
// no status bar on either side.
inline Comparison compareWithRenderer(const ui::View& window, double scale, int rounds) {
    BareScreen bare(recordTree(window), window.bounds().size, scale);
    render::ScreenRenderer renderer({scale, render::StatusBar::Hidden});
    renderer.renderFrame();
    bare.draw();
    return compareInterleaved(
        rounds, [&] { return cpuMilliseconds([&] { renderer.renderFrame(); }); },
        [&] { return cpuMilliseconds([&] { bare.draw(); }); });
}

}  // namespace benchkit
