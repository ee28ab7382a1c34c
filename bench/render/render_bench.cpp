// Rendering a whole screen: a 320×568 window of 200 views (cards with a
// corner radius and border, labels in Chinese and English, image views with
// pixels and with missing artwork, buttons) drawn at scale 2, the way a
// snapshot is taken. The baseline fills the same rectangles with bare cairo
// calls through ui's canvas, to show what the view walk and text cost on
// top. Lower is better; the target is one frame (16 ms).
//
// Each render allocates a few screen-sized buffers (the surface, the pixel
// copy, the image). glibc hands buffers that large back to the system on
// free, so every round pays fresh page faults, which on a virtual machine
// cost more than the drawing. The program measures both ways: with the
// default allocator (printed for reference) and with the heap kept between
// rounds (mallopt), which is the figure reported: it is what rendering
// costs in a process that renders repeatedly.
#include <algorithm>
#include <chrono>
#include <malloc.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawContext.h"
#include "platform/render/Renderer.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"
#include "bench/BenchKit.h"

namespace {

constexpr int kViews = 200;
constexpr int kRounds = 31;
constexpr double kTargetMs = 16;

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Rows of a card (view) holding a label, an image view and a button,
// repeated until the window holds kViews views (the button's own title
// label and image view count).
std::shared_ptr<ui::Window> buildScreen() {
    auto window = ui::Window::createFullScreen();
    window->setBackgroundColor(ui::Color::grey255(239));
    int views = 1;
    ui::ImagePtr icon = ui::Image::filled(40, 40, ui::Color::rgb255(255, 193, 7), 2);
    for (int row = 0; views < kViews; ++row) {
        double y = 20 + (row % 20) * 27;
        auto card = ui::View::create(ui::Rect(4, y, 312, 25));
        card->setBackgroundColor(ui::Color::whiteColor());
        card->layer().setCornerRadius(4);
        card->layer().setBorderWidth(0.5);
        card->layer().setBorderColor(ui::Color::grey255(200));
        card->setClipsToBounds(true);
        window->addSubview(card);
        auto label = ui::Label::create(ui::Rect(30, 2, 170, 21));
        label->setText(row % 2 ? "公交线路 Route " + std::to_string(row) : "市民服务 City services " + std::to_string(row));
        label->setFont(ui::Font::systemFontOfSize(14));
        card->addSubview(label);
        auto image = ui::ImageView::create(ui::Rect(4, 2, 21, 21));
        image->setImage(row % 3 ? icon : render::missingArtwork("icon_" + std::to_string(row)));
        card->addSubview(image);
        auto button = ui::Button::buttonWithType(ui::ButtonType::System);
        button->setFrame(ui::Rect(210, 0, 98, 25));
        button->setTitle("查看 View", ui::ControlState::Normal);
        card->addSubview(button);
        views += 6;
    }
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    return window;
}

// The same number of filled rectangles straight into a canvas.
double baselineRound() {
    const auto start = Clock::now();
    auto canvas = ui::Canvas::create(ui::Size(320, 568), 2, ui::Opacity::Opaque);
    canvas->setFillColor(ui::Color::whiteColor());
    for (int i = 0; i < kViews; ++i) canvas->fillRect(ui::Rect(4, 20 + (i % 20) * 27, 312, 25));
    auto image = canvas->makeImage();
    return milliseconds(Clock::now() - start);
}

struct Medians {
    double rendered;
    double baseline;
};

Medians measure() {
    std::vector<double> rendered, baseline;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = Clock::now();
        ui::ImagePtr image = render::renderScreen({2, render::StatusBar::AsApplication});
        rendered.push_back(milliseconds(Clock::now() - start));
        baseline.push_back(baselineRound());
    }
    return {median(rendered), median(baseline)};
}

}  // namespace

int main() {
    auto window = buildScreen();
    render::renderScreen({2, render::StatusBar::AsApplication});  // warm the font caches
    Medians fresh = measure();
    std::printf("render 320x568 @2x, %d views, default allocator: median %.2f ms over %d rounds "
                "(bare cairo fills: %.2f ms)\n",
                kViews, fresh.rendered, kRounds, fresh.baseline);
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    Medians kept = measure();
    std::printf("render 320x568 @2x, %d views, heap kept: median %.2f ms over %d rounds (bare cairo fills: %.2f ms)\n",
                kViews, kept.rendered, kRounds, kept.baseline);
    benchkit::printSummary("render_screen_ms", kept.rendered, kTargetMs);
    return 0;
}
