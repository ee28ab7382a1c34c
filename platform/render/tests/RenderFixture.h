#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

namespace render::testing {

// A view filled with one colour.
inline std::shared_ptr<ui::View> coloured(const ui::Rect& frame, const ui::Color& color) {
    auto view = ui::View::create(frame);
    view->setBackgroundColor(color);
    return view;
}

// A fresh application and modal stack on the default device (320×568 @2x,
// system 7), with the main loop on the test thread.
class RenderTest : public ::testing::Test {
protected:
    RenderTest() : profile_(ui::DeviceProfile::iPhone4Inch()) {
        ui::Application::resetForTesting();
        ui::ModalStack::shared().reset();
    }
    ~RenderTest() override { ui::ModalStack::shared().reset(); }

    // A full-screen key window in one colour.
    std::shared_ptr<ui::Window> makeWindow(const ui::Color& color = ui::Color::whiteColor()) {
        auto window = ui::Window::createFullScreen();
        window->setBackgroundColor(color);
        window->makeKeyAndVisible();
        return window;
    }

    static SnapshotOptions goldenOptions() {
        SnapshotOptions options;
        options.goldenDir = QV_RENDER_GOLDEN_DIR;
        options.outputDir = QV_RENDER_OUTPUT_DIR;
        return options;
    }

    testkit::MainLoop loop_;

private:
    ui::ScopedDeviceProfile profile_;
};

// A folder under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("qv-render-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline bool near(const ui::Rgba& a, const ui::Rgba& b, int tolerance = 2) {
    auto close = [&](int x, int y) { return std::abs(x - y) <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

inline std::string show(const ui::Rgba& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// The pixel under a point of the screen at the image's scale.
inline ui::Rgba pixelAtPoint(const ui::Image& image, double x, double y) {
    return image.pixelAt(static_cast<int>(x * image.scale()), static_cast<int>(y * image.scale()));
}

inline constexpr ui::Rgba kWhite{255, 255, 255, 255};
inline constexpr ui::Rgba kRed{255, 0, 0, 255};
inline constexpr ui::Rgba kBlue{0, 0, 255, 255};
inline constexpr ui::Rgba kGreen{0, 255, 0, 255};

// Pixels in the point rectangle that differ from `background` (ink).
inline int inkPixels(const ui::Image& image, const ui::Rect& points, const ui::Rgba& background) {
    int count = 0;
    double s = image.scale();
    for (int y = static_cast<int>(points.minY() * s); y < static_cast<int>(points.maxY() * s); ++y) {
        for (int x = static_cast<int>(points.minX() * s); x < static_cast<int>(points.maxX() * s); ++x) {
            if (!near(image.pixelAt(x, y), background, 8)) ++count;
        }
    }
    return count;
}

}  // namespace render::testing
