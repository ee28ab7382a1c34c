// One frame of the desktop window: the application's home page at scale 2,
// filled from the local backend, drawn by the renderer into its kept canvas
// (render::ScreenRenderer, what ScreenWindow::drawIfNeeded draws with),
// against bare cairo and pango drawing the same rectangles, borders, texts
// and images into a kept surface. The figure is the ratio of the two
// medians (lower is better); the target is 1.5. Default allocator: with the
// surface kept, no round allocates a screen-sized buffer.
//
// The application is launched as the headless snapshot mode launches it, in
// a temporary application folder against an in-process backend, and drawn
// once it has settled. The status bar strip is left out on both sides.
//
// The baseline is given the screen as a display list recorded once from the
// same view tree (not timed): each shown view's background (corner radius),
// border, picture and text lines at their screen positions, clipped as the
// views clip. It replays that list with plain cairo and pango calls: one
// pango layout per text line, as the renderer makes.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/launch/AppDelegate.h"
#include "backend/Server.h"
#include "bench/BenchKit.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/net/HostMap.h"
#include "platform/render/Fonts.h"
#include "platform/render/Renderer.h"
#include "platform/runloop/Settle.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/imagecache/WebImageManager.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace {

constexpr double kScale = 2;
constexpr int kRounds = 41;
constexpr double kTarget = 1.5;
const render::RenderOptions kOptions{kScale, render::StatusBar::Hidden};

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// --- the screen -------------------------------------------------------------------

// The launched application's key window once the home page has settled, or
// null when it did not settle.
std::shared_ptr<ui::Window> launchHomePage(backend::Server& server) {
    if (!server.start()) {
        std::fprintf(stderr, "window bench: the backend did not start: %s\n", server.lastError().c_str());
        return nullptr;
    }
    net::HostMap::mapEveryHostTo("127.0.0.1", server.port());
    fnd::Bundle::setMainBundlePath(QV_RESOURCES_DIR);
    rt::Thread::makeCurrentThreadMain();
    ui::Application::shared().setDelegate(AppDelegate::create());
    ui::Application::shared().launch();
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    if (sdk::settleMainLoopWithPictures(deadline) != rt::SettleResult::Settled) {
        std::fprintf(stderr, "window bench: the home page did not settle\n");
        return nullptr;
    }
    return ui::Application::shared().keyWindow();
}

// --- the display list the baseline replays -------------------------------------

struct Item {
    std::optional<ui::Rect> clip;  // screen points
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

ui::Rect onScreen(const ui::View& view, const ui::Rect& r) { return view.convertRectToView(r, nullptr); }

void record(const ui::View& view, std::optional<ui::Rect> clip, std::vector<Item>& list) {
    if (view.isHidden() || view.alpha() <= 0) return;
    Item item;
    item.clip = clip;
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
    if (view.clipsToBounds()) clip = clip ? clip->intersection(item.frame) : item.frame;
    for (const auto& child : view.subviews()) record(*child, clip, list);
}

// --- bare cairo and pango ----------------------------------------------------------

class BareScreen {
public:
    explicit BareScreen(std::vector<Item> items) : items_(std::move(items)) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 1136);
        cr_ = cairo_create(surface_);
        context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context_, options);
        cairo_font_options_destroy(options);
        for (const Item& item : items_) {
            if (item.image && !surfaces_.count(item.image.get())) {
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
        cairo_scale(cr_, kScale, kScale);
        pango_cairo_update_context(cr_, context_);
        for (const Item& item : items_) drawItem(item);
        cairo_surface_flush(surface_);
    }

private:
    static std::string key(const ui::Font& font) {
        return std::to_string(font.pointSize()) + (font.isBold() ? "b" : "");
    }

    void path(const ui::Rect& r, double radius) {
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
        if (item.clip) {
            cairo_rectangle(cr_, item.clip->minX(), item.clip->minY(), item.clip->width(), item.clip->height());
            cairo_clip(cr_);
        }
        if (item.background && item.background->alpha() > 0) {
            path(item.frame, item.radius);
            colour(*item.background);
            cairo_fill(cr_);
        }
        if (item.image) drawImage(item);
        for (const Item::Line& line : item.lines) drawLine(item, line);
        if (item.separator) {
            cairo_move_to(cr_, item.separator->minX(), item.separator->minY());
            cairo_line_to(cr_, item.separator->maxX(), item.separator->minY());
            cairo_set_line_width(cr_, 1 / kScale);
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
    cairo_surface_t* surface_;
    cairo_t* cr_;
    PangoContext* context_;
    std::map<const ui::Image*, cairo_surface_t*> surfaces_;
    std::map<std::string, PangoFontDescription*> fonts_;
};

}  // namespace

int main() {
    ui::ScopedDeviceProfile profile(ui::DeviceProfile::iPhone4Inch());
    render::installPinnedFonts();
    fnd::testing::TempAppRoot appRoot;
    backend::Server server;
    auto window = launchHomePage(server);
    if (!window) return 1;
    std::vector<Item> items;
    record(*window, std::nullopt, items);
    const std::size_t shownViews = items.size();
    BareScreen bare(std::move(items));

    render::ScreenRenderer renderer(kOptions);
    renderer.renderFrame();  // the first frame makes the canvas and warms the font caches
    bare.draw();
    std::vector<double> frames, baseline;
    for (int i = 0; i < kRounds; ++i) {
        auto start = Clock::now();
        renderer.renderFrame();
        frames.push_back(milliseconds(Clock::now() - start));
        start = Clock::now();
        bare.draw();
        baseline.push_back(milliseconds(Clock::now() - start));
    }
    const double frame = median(frames), bareFrame = median(baseline);
    std::printf("window frame 320x568 @2x (the home page, %zu views shown), default allocator: median %.2f ms "
                "over %d rounds; bare cairo and pango drawing the same: %.2f ms\n",
                shownViews, frame, kRounds, bareFrame);
    benchkit::printSummary("window_frame", benchkit::ratio(frame, bareFrame), kTarget);
    return 0;
}
