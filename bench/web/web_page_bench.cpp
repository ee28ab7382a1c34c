// A web page: a two-screen article (heading, source line, paragraphs of
// Chinese text, two pictures with captions, a table, a list and a style
// sheet) parsed, laid out at 320 points and drawn at scale 2, through the
// page layout the web view uses (web::PageLayout: pango text with ICU line
// breaks, pictures from the image pipeline's memory cache), against litehtml
// with a minimal cairo and pango container of the bench's own (a pango
// layout per call, cairo surfaces for the pictures) on the same page,
// pictures and user agent style sheet. One core, processor time, rounds
// interleaved; the figure is the ratio of the medians (lower is better,
// target 1.3). Then the laid-out article scrolled through a screen of 320 ×
// 568 points, 8 points a frame, each frame painting what shows: the figure
// is the 99th percentile of a frame's processor time over a frame's
// 16.7 ms budget (bench web_scroll, target 0.5, as the scroll bench's).
#include <litehtml/litehtml.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchKit.h"
#include "bench/web/Article.h"
#include "platform/render/Fonts.h"
#include "platform/sdk/imagecache/ImageCache.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/image/Image.h"
#include "platform/web/PageLayout.h"

namespace {

constexpr int kRounds = 41;
constexpr double kTarget = 1.3;
// Both sides lay the page out in these units, and kScale turns them into device pixels: 320 × 1136
// becomes 640 × 2272.
constexpr int kWidth = 320;
constexpr int kHeight = 1136;  // two screens
constexpr double kScale = 2;

// --- the bare side: litehtml with the least container that draws the page ----

class BareContainer : public litehtml::document_container {
public:
    // The container borrows cr and the surfaces in the map: it takes no reference and its
    // destructor releases only the pango context. The caller keeps them alive for as long as a
    // document draws through it.
    BareContainer(cairo_t* cr, std::map<std::string, cairo_surface_t*> pictures)
        : cr_(cr), pictures_(std::move(pictures)) {
        context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
    }
    ~BareContainer() { g_object_unref(context_); }

    // The font handle litehtml keeps is the pango description's pointer cast to an integer. It
    // comes back in text_width and draw_text, and it stays allocated until delete_font.
    litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int weight, litehtml::font_style italic,
                                   unsigned int, litehtml::font_metrics* fm) override {
        PangoFontDescription* d = pango_font_description_new();
        pango_font_description_set_family(d, render::kTextFamily);
        // An absolute size is in device units, so 16 px stays 16. The plain size setter would take
        // points and scale them by the font map's resolution.
        pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
        // CSS and pango number weights alike (400 is normal, 700 bold), so the cast needs no
        // table.
        pango_font_description_set_weight(d, static_cast<PangoWeight>(weight));
        pango_font_description_set_style(d, italic == litehtml::fontStyleItalic ? PANGO_STYLE_ITALIC
                                                                                : PANGO_STYLE_NORMAL);
        PangoFontMetrics* m = pango_context_get_metrics(context_, d, nullptr);
        fm->ascent = PANGO_PIXELS(pango_font_metrics_get_ascent(m));
        fm->descent = PANGO_PIXELS(pango_font_metrics_get_descent(m));
        fm->height = fm->ascent + fm->descent;
        // Half the font size stands in for a measured x-height: 8 for a 16 px font.
        fm->x_height = size / 2;
        pango_font_metrics_unref(m);
        return reinterpret_cast<litehtml::uint_ptr>(d);
    }
    void delete_font(litehtml::uint_ptr f) override {
        pango_font_description_free(reinterpret_cast<PangoFontDescription*>(f));
    }
    // The caller owns the returned layout and must unref it. No width is set, so pango doesn't
    // wrap: litehtml breaks the lines and passes the pieces. Measuring and drawing both come
    // through here, so they shape a piece with the same font and context.
    PangoLayout* layout(const char* text, litehtml::uint_ptr f) {
        PangoLayout* l = pango_layout_new(context_);
        pango_layout_set_font_description(l, reinterpret_cast<PangoFontDescription*>(f));
        pango_layout_set_text(l, text, -1);
        return l;
    }
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr f) override {
        PangoLayout* l = layout(text, f);
        int w = 0;
        pango_layout_get_pixel_size(l, &w, nullptr);
        g_object_unref(l);
        return w;
    }
    void draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr f, litehtml::web_color c,
                   const litehtml::position& pos) override {
        PangoLayout* l = layout(text, f);
        cairo_set_source_rgba(cr_, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
        // Pango puts the layout's top left corner at the current point, so the box's corner serves
        // as it is, with no ascent added.
        cairo_move_to(cr_, pos.x, pos.y);
        pango_cairo_show_layout(cr_, l);
        g_object_unref(l);
    }
    // One point counts as one pixel. The article's own style sheet gives its lengths in px, so
    // they don't depend on this.
    int pt_to_px(int pt) const override { return pt; }
    int get_default_font_size() const override { return 16; }
    const litehtml::tchar_t* get_default_font_name() const override { return render::kTextFamily; }
    // Fills the marker's box whatever the marker's type, so a round bullet comes out as a small
    // rectangle.
    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& m) override {
        cairo_set_source_rgb(cr_, m.color.red / 255.0, m.color.green / 255.0, m.color.blue / 255.0);
        cairo_rectangle(cr_, m.pos.x, m.pos.y, m.pos.width, m.pos.height);
        cairo_fill(cr_);
    }
    // Nothing to load: the constructor received the pictures already decoded.
    void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}
    // Looks the picture up by the src text as the page writes it, without resolving it against a
    // base, so the map's keys are bare names such as one.png. Surfaces hold two pixels per layout
    // unit: 592 × 332 reports 296 × 166. An unknown name reports an empty size.
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*, litehtml::size& sz) override {
        auto it = pictures_.find(src);
        sz.width = it == pictures_.end() ? 0 : cairo_image_surface_get_width(it->second) / 2;
        sz.height = it == pictures_.end() ? 0 : cairo_image_surface_get_height(it->second) / 2;
    }
    // litehtml paints img elements through this call too, so it draws the article's pictures as
    // well as its coloured boxes. The colour goes down first, with the picture over it; a name
    // that isn't in the map leaves just the colour.
    void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override {
        if (bg.color.alpha > 0) {
            cairo_set_source_rgba(cr_, bg.color.red / 255.0, bg.color.green / 255.0, bg.color.blue / 255.0,
                                  bg.color.alpha / 255.0);
            cairo_rectangle(cr_, bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
            cairo_fill(cr_);
        }
        auto it = pictures_.find(bg.image);
        if (it == pictures_.end()) return;
        cairo_save(cr_);
        // The clip box and the position are in page units, so the clip is set before the transform
        // changes, and the translation comes before the scale. For the article's pictures the
        // scale is 296 / 592 = 0.5, which the target's scale of 2 cancels: one picture pixel to
        // one device pixel. The save and restore keep all this from the next draw call.
        cairo_rectangle(cr_, bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
        cairo_clip(cr_);
        cairo_translate(cr_, bg.position_x, bg.position_y);
        cairo_scale(cr_, bg.image_size.width / double(cairo_image_surface_get_width(it->second)),
                    bg.image_size.height / double(cairo_image_surface_get_height(it->second)));
        cairo_set_source_surface(cr_, it->second, 0, 0);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }
    void draw_borders(litehtml::uint_ptr, const litehtml::borders& b, const litehtml::position& p, bool) override {
        const auto side = [&](const litehtml::border& s, double x, double y, double w, double h) {
            // The styles none and hidden come first in litehtml's enumeration, so this comparison
            // skips both. Other styles are drawn as solid bars.
            if (s.width <= 0 || s.style <= litehtml::border_style_hidden) return;
            cairo_set_source_rgb(cr_, s.color.red / 255.0, s.color.green / 255.0, s.color.blue / 255.0);
            cairo_rectangle(cr_, x, y, w, h);
            cairo_fill(cr_);
        };
        // The bars overlap at the corners, which doesn't show while the sides share one opaque
        // colour, as the table cells' borders do.
        side(b.top, p.x, p.y, p.width, b.top.width);
        side(b.bottom, p.x, p.bottom() - b.bottom.width, p.width, b.bottom.width);
        side(b.left, p.x, p.y, b.left.width, p.height);
        side(b.right, p.right() - b.right.width, p.y, b.right.width, p.height);
    }
    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t*) override {}
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring&, litehtml::text_transform) override {}
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
    void del_clip() override {}
    void get_client_rect(litehtml::position& client) const override { client = {0, 0, kWidth, kHeight}; }
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override {
        // Null tells litehtml to make its own element for the tag.
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        media.width = media.device_width = kWidth;
        media.height = media.device_height = kHeight;
        media.color = 8;
        // In dots per inch: the CSS reference of 96 times the scale of 2.
        media.resolution = 192;
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "zh";
        culture = "zh-CN";
    }

private:
    cairo_t* cr_;
    std::map<std::string, cairo_surface_t*> pictures_;
    PangoContext* context_ = nullptr;
};

// Gives the bare side a picture of the same pixel size and colour as picture() gives the other.
// The caller owns the surface and destroys it.
cairo_surface_t* surfaceOf(int r, int g, int b) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 592, 332);
    cairo_t* c = cairo_create(s);
    cairo_set_source_rgb(c, r / 255.0, g / 255.0, b / 255.0);
    cairo_paint(c);
    cairo_destroy(c);
    return s;
}

}  // namespace

int main() {
    if (!benchkit::confineToOneCore()) std::fputs("web_page: running on every core\n", stderr);
    render::installPinnedFonts();
    const std::string html = article();

    // Ours: the pictures wait in the image pipeline's memory cache, as they
    // do once a page was shown.
    auto& cache = sdk::ImageCache::sharedImageCache();
    // The keys are the article's relative names resolved against kBase, the base address given to
    // the page layout.
    cache.storeImageInMemory(picture(40, 120, 200), "http://bench.quvimarsk.test/one.png");
    cache.storeImageInMemory(picture(200, 120, 40), "http://bench.quvimarsk.test/two.png");
    auto canvas = ui::Canvas::create(ui::Size(kWidth, kHeight), kScale, ui::Opacity::Opaque);
    // Each round makes a new page, so parsing, layout and drawing are all timed; the canvas is
    // made once, outside the timing, and reset.
    const auto ours = [&] {
        return benchkit::cpuMilliseconds([&] {
            canvas->reset(ui::Opacity::Opaque);
            auto page = web::PageLayout::create(html, kBase);
            page->layOutNow(kWidth, kHeight);
            page->draw(*canvas, ui::Rect(0, 0, kWidth, kHeight));
            benchmark::DoNotOptimize(page->height());
        });
    };

    // Bare: the same page, pictures as cairo surfaces, the same user agent
    // style sheet.
    litehtml::context context;
    // Parsed once into the context that the rounds share, so its cost stays out of the bare side's
    // time.
    context.load_master_stylesheet(web::userAgentStyleSheet());
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth * 2, kHeight * 2);
    cairo_t* cr = cairo_create(target);
    cairo_surface_t* one = surfaceOf(40, 120, 200);
    cairo_surface_t* two = surfaceOf(200, 120, 40);
    const auto bare = [&] {
        return benchkit::cpuMilliseconds([&] {
            // The context outlives the round. Without the save and restore the scale would
            // multiply, 2 in the first round and 4 in the second.
            cairo_save(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            cairo_scale(cr, kScale, kScale);
            BareContainer container(cr, {{"one.png", one}, {"two.png", two}});
            auto document = litehtml::document::createFromUTF8(html.c_str(), &container, &context);
            document->render(kWidth);
            const litehtml::position clip(0, 0, kWidth, kHeight);
            document->draw(0, 0, 0, &clip);
            benchmark::DoNotOptimize(document->height());
            // The document's destructor hands its fonts back through delete_font, so it has to go
            // while the container still exists.
            document.reset();
            cairo_restore(cr);
        });
    };

    // One run of each side with its time dropped, so that first-use costs such as loading fonts
    // don't fall into the compared rounds.
    ours();
    bare();
    const auto result = benchkit::compareInterleaved(kRounds, ours, bare);
    std::printf("web_page: ours %.2f ms, bare litehtml %.2f ms (median processor time of %d rounds)\n",
                result.oursMedian(), result.bareMedian(), kRounds);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    cairo_surface_destroy(one);
    cairo_surface_destroy(two);
    benchkit::printSummary("web_page", result.ratio(), kTarget);

    // Scrolling: the page laid out once, frames drawn where the screen is.
    constexpr double kScreenHeight = 568;
    auto page = web::PageLayout::create(html, kBase);
    // Layout happens once, outside the timing: the frames below measure drawing alone.
    page->layOutNow(kWidth, kScreenHeight);
    auto screen = ui::Canvas::create(ui::Size(kWidth, kScreenHeight), kScale, ui::Opacity::Opaque);
    std::vector<double> frames;
    // Stops at the last offset where a full screen still fits. A page 1136 high would give offsets
    // 0 to 568, 72 frames; one shorter than the screen gives none.
    for (double top = 0; top + kScreenHeight <= page->height(); top += 8) {
        frames.push_back(benchkit::cpuMilliseconds([&] {
            screen->reset(ui::Opacity::Opaque);
            screen->saveGState();
            // The rectangle passed to draw is in page coordinates, and the translation brings it
            // to the canvas's origin: at top = 80, page position 100 lands at 20. Restoring the
            // state keeps the offsets from adding up over the frames.
            screen->translateCTM(0, -top);
            page->draw(*screen, ui::Rect(0, top, kWidth, kScreenHeight));
            screen->restoreGState();
        }));
    }
    constexpr double kFrameBudgetMs = 1000.0 / 60;
    const double p99 = benchkit::percentile(frames, 0.99);
    std::printf("web_scroll: %zu frames, median %.2f ms, 99th percentile %.2f ms\n", frames.size(),
                benchkit::median(frames), p99);
    // The figure is a share of the frame budget, so the target of 0.5 means about 8.3 ms.
    benchkit::printSummary("web_scroll", p99 / kFrameBudgetMs, 0.5);
    return 0;
}
