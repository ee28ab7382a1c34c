// Rendering a whole screen: a 320×568 window of 200 views (cards with a
// corner radius and border, labels in Chinese and English, image views,
// buttons with titles) drawn at scale 2 through the renderer's kept canvas
// (render::ScreenRenderer), against bare cairo and pango drawing the same
// display list into a kept surface (bench/BareScreen.h). Default allocator;
// the rounds of the two sides interleave, on one core, each timed in
// processor time; the figure is the ratio of the
// median times (lower is better, target 1.5). Printed beside it: a one-off
// snapshot's render (a fresh canvas and the image copy) and its PNG
// encoding.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BareScreen.h"
#include "bench/BenchKit.h"
#include "platform/render/Renderer.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace {

constexpr int kViews = 200;
constexpr int kRounds = 201;
constexpr int kSnapshotRounds = 11;
constexpr double kScale = 2;
constexpr double kTarget = 1.5;
const render::RenderOptions kOptions{kScale, render::StatusBar::Hidden};

// Rows of a card (view) holding a label, an image view and a button,
// repeated until the window holds kViews views (the button's own title
// label and image view count).
std::shared_ptr<ui::Window> buildScreen() {
    auto window = ui::Window::createFullScreen();
    window->setBackgroundColor(ui::Color::grey255(239));
    int views = 1;
    const ui::ImagePtr icons[] = {ui::Image::filled(40, 40, ui::Color::rgb255(255, 193, 7), 2),
                                  ui::Image::filled(40, 40, ui::Color::rgb255(60, 140, 220), 2)};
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
        image->setImage(icons[row % 3 == 0 ? 1 : 0]);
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

// What a snapshot costs on top: a one-off render (fresh canvas, image copy)
// and the PNG encoding of its image, medians in milliseconds.
void printSnapshotCosts() {
    std::vector<double> renders, encodings;
    for (int i = 0; i < kSnapshotRounds; ++i) {
        ui::ImagePtr image;
        renders.push_back(benchkit::timeMilliseconds([&] { image = render::renderScreen(kOptions); }));
        encodings.push_back(benchkit::timeMilliseconds([&] { benchmark::DoNotOptimize(image->pngRepresentation()); }));
    }
    std::printf("one-off snapshot of the same screen: render %.2f ms, PNG encoding %.2f ms (medians of %d)\n",
                benchkit::median(renders), benchkit::median(encodings), kSnapshotRounds);
}

}  // namespace

int main() {
    if (!benchkit::confineToOneCore()) std::fputs("render_screen: running on every core\n", stderr);
    ui::ScopedDeviceProfile profile(ui::DeviceProfile::iPhone4Inch());
    render::installPinnedFonts();
    auto window = buildScreen();
    const benchkit::Comparison rounds = benchkit::compareWithRenderer(*window, kScale, kRounds);
    std::printf("render 320x568 @2x, %d views, kept canvas, default allocator: median %.2f ms over %d rounds; "
                "bare cairo and pango drawing the same: %.2f ms\n",
                kViews, rounds.oursMedian(), kRounds, rounds.bareMedian());
    printSnapshotCosts();
    benchkit::printSummary("render_screen", rounds.ratio(), kTarget);
    return 0;
}
