// One frame of the desktop window: a representative screen at scale 2
// drawn by the renderer into its kept canvas (render::ScreenRenderer, what
// ScreenWindow::drawIfNeeded draws with), against bare cairo and pango
// drawing the same rectangles, borders, texts and images into a kept
// surface. The figure is the ratio of the two medians (lower is better);
// the target is 1.5. Default allocator: with the surface kept, no round
// allocates a screen-sized buffer.
//
// The screen: a title bar, a paging banner of pictures with its dots, a
// grid of eight modules (icon and name, bordered tiles) and a table of news
// rows with thumbnails and Chinese titles, built from the platform's own
// widgets. It stands in for the application's home page until that page is
// built; the benchmark should then draw the home page instead. The status
// bar strip is left out on both sides.
//
// The baseline is given the screen as a display list recorded once from the
// same view tree (not timed) and replays it (bench/BareScreen.h). The rounds
// of the two sides interleave.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "bench/BareScreen.h"
#include "bench/BenchKit.h"
#include "platform/render/Renderer.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace {

constexpr double kScale = 2;
constexpr int kRounds = 201;
constexpr double kTarget = 1.5;

// --- the screen -------------------------------------------------------------------

struct News : ui::TableViewDataSource, ui::TableViewDelegate {
    ui::ImagePtr thumbnail = ui::Image::filled(80, 60, ui::Color::rgb255(120, 160, 200), 2);
    long numberOfRowsInSection(ui::TableView&, long) override { return 20; }
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 64; }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override {
        auto cell = table.dequeueReusableCellWithIdentifier("news");
        if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Subtitle, "news");
        cell->imageView()->setImage(thumbnail);
        cell->textLabel()->setText(ip.row % 2 ? "市民服务中心延长周末办理时间" : "地铁三号线今日起调整运营时刻");
        cell->textLabel()->setFont(ui::Font::systemFontOfSize(15));
        cell->detailTextLabel()->setText("城市新闻 · 2024-03-0" + std::to_string(ip.row % 9 + 1));
        return cell;
    }
};

std::shared_ptr<ui::Label> label(const ui::Rect& frame, std::string text, const ui::Font& font,
                                 ui::TextAlignment alignment = ui::TextAlignment::Left) {
    auto l = ui::Label::create(frame);
    l->setText(std::move(text));
    l->setFont(font);
    l->setTextAlignment(alignment);
    return l;
}

void addTitleBar(ui::Window& window) {
    auto bar = ui::View::create({0, 0, 320, 64});
    bar->setBackgroundColor(ui::Color::rgb255(36, 110, 200));
    auto title = label({60, 20, 200, 44}, "城市服务", ui::Font::boldSystemFontOfSize(18), ui::TextAlignment::Center);
    title->setTextColor(ui::Color::whiteColor());
    bar->addSubview(title);
    auto search = ui::Button::buttonWithType(ui::ButtonType::Custom);
    search->setFrame({276, 24, 36, 36});
    search->setImage(ui::Image::filled(22, 22, ui::Color::whiteColor(), 2), ui::ControlState::Normal);
    bar->addSubview(search);
    window.addSubview(bar);
}

void addBanner(ui::Window& window) {
    auto banner = ui::ScrollView::create({0, 64, 320, 150});
    banner->setPagingEnabled(true);
    banner->setContentSize({960, 150});
    const ui::Color colours[] = {ui::Color::rgb255(230, 120, 90), ui::Color::rgb255(90, 170, 120),
                                 ui::Color::rgb255(120, 110, 200)};
    for (int page = 0; page < 3; ++page) {
        auto picture = ui::ImageView::create({320.0 * page, 0, 320, 150});
        picture->setImage(ui::Image::filled(320, 150, colours[page], 2));
        banner->addSubview(picture);
    }
    window.addSubview(banner);
    auto caption = ui::View::create({0, 184, 320, 30});
    caption->setBackgroundColor(ui::Color::rgb255(0, 0, 0).colorWithAlphaComponent(0.4));
    auto text = label({10, 3, 230, 24}, "春季城市马拉松报名开始", ui::Font::systemFontOfSize(14));
    text->setTextColor(ui::Color::whiteColor());
    caption->addSubview(text);
    auto dots = ui::PageControl::create({250, 0, 64, 30});
    dots->setNumberOfPages(3);
    caption->addSubview(dots);
    window.addSubview(caption);
}

void addGrid(ui::Window& window) {
    const char* names[] = {"新闻", "视频", "交通", "公交", "缴费", "客运", "票务", "天气"};
    for (int i = 0; i < 8; ++i) {
        auto tile = ui::View::create({80.0 * (i % 4), 214 + 80.0 * (i / 4), 80, 80});
        tile->setBackgroundColor(ui::Color::whiteColor());
        tile->layer().setBorderWidth(0.5);
        tile->layer().setBorderColor(ui::Color::grey255(220));
        auto icon = ui::ImageView::create({18, 10, 44, 44});
        icon->setImage(ui::Image::filled(44, 44, ui::Color::rgb255(60 + 20 * i, 140, 220 - 15 * i), 2));
        icon->layer().setCornerRadius(10);
        icon->setClipsToBounds(true);
        tile->addSubview(icon);
        tile->addSubview(label({0, 58, 80, 16}, names[i], ui::Font::systemFontOfSize(12), ui::TextAlignment::Center));
        window.addSubview(tile);
    }
}

std::shared_ptr<ui::Window> buildScreen(const std::shared_ptr<News>& news) {
    auto window = ui::Window::createFullScreen();
    window->setBackgroundColor(ui::Color::grey255(239));
    addTitleBar(*window);
    addBanner(*window);
    addGrid(*window);
    auto table = ui::TableView::create({0, 374, 320, 194});
    table->setDataSource(news);
    table->setDelegate(news);
    window->addSubview(table);
    window->makeKeyAndVisible();
    table->reloadData();
    window->layoutIfNeeded();
    return window;
}

}  // namespace

int main() {
    ui::ScopedDeviceProfile profile(ui::DeviceProfile::iPhone4Inch());
    render::installPinnedFonts();
    auto news = std::make_shared<News>();
    auto window = buildScreen(news);
    const benchkit::Comparison rounds = benchkit::compareWithRenderer(*window, kScale, kRounds);
    std::printf("window frame 320x568 @2x (title bar, banner, grid, news rows), default allocator: median %.2f ms "
                "over %d rounds; bare cairo and pango drawing the same: %.2f ms\n",
                rounds.oursMedian(), kRounds, rounds.bareMedian());
    benchkit::printSummary("window_frame", rounds.ratio(), kTarget);
    return 0;
}
