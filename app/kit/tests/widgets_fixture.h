#pragma once

// The fixture of the input-widget tests: generated artwork and sounds as
// the main bundle, a full-screen key window on the default phone, the
// simulated keyboard and the sound log reset, and the main loop on a
// virtual clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/media/MediaLog.h"
#include "platform/media/SystemSounds.h"
#include "platform/render/Snapshot.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/views/Window.h"

namespace widgets_test {

inline std::uint32_t argb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}

// A picture with four coloured quarters (red, green / blue, yellow), so
// turns and mirrors show.
inline ui::PixelBuffer quarterPixels(int w, int h) {
    ui::PixelBuffer px(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool left = x < w / 2, top = y < h / 2;
            std::uint32_t c = top ? (left ? argb(255, 0, 0) : argb(0, 255, 0)) : (left ? argb(0, 0, 255) : argb(255, 255, 0));
            px.pixels[static_cast<std::size_t>(y * w + x)] = c;
        }
    }
    return px;
}

inline ui::PixelBuffer solidPixels(int w, int h, std::uint32_t colour) {
    ui::PixelBuffer px(w, h);
    for (auto& p : px.pixels) p = colour;
    return px;
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline void writeArtwork(const std::string& folder) {
    auto png = [&](const std::string& name, ui::PixelBuffer px, double scale) {
        writeBytes(folder + "/" + name, *ui::Image::imageWithPixels(std::move(px), scale)->pngRepresentation());
    };
    png("IIIegal@2x.png", solidPixels(72, 72, argb(120, 160, 220)), 2);
    png("分类@2x.png", solidPixels(60, 60, argb(250, 250, 250)), 2);
    png("generalSearch@2x.png", solidPixels(40, 60, argb(255, 255, 255)), 2);
    png("smallSearch@2x.png", solidPixels(30, 30, argb(150, 150, 150)), 2);
    png("Public_CancelX_image@2x.png", solidPixels(60, 60, argb(200, 60, 60)), 2);
    png("Public_SureOK_Image@2x.png", solidPixels(60, 60, argb(60, 160, 60)), 2);
    png("sift_plane@2x.png", solidPixels(32, 32, argb(88, 120, 201)), 2);
    png("sift_train@2x.png", solidPixels(32, 32, argb(201, 120, 88)), 2);
    png("help_page@2x.png", quarterPixels(64, 64), 2);
    // Sounds are never decoded: any bytes do.
    writeBytes(folder + "/page-flip-20.mp3", "ID3");
    writeBytes(folder + "/Sounds.bundle/ding.caf", "caff");
}

class WidgetsTest : public ::testing::Test {
protected:
    WidgetsTest() {
        bundlePath = appRoot.path() + "/bundle";
        std::filesystem::create_directories(bundlePath);
        writeArtwork(bundlePath);
        fnd::Bundle::setMainBundlePath(bundlePath);
        reset();
        window = ui::Window::createFullScreen();
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
    }
    ~WidgetsTest() override {
        window.reset();
        reset();
        fnd::Bundle::resetMainBundle();
    }

    static render::SnapshotOptions goldenOptions() {
        render::SnapshotOptions options;
        options.goldenDir = QV_RENDER_GOLDEN_DIR;
        options.outputDir = QV_RENDER_OUTPUT_DIR;
        return options;
    }

    // Durations of the view-block animations started so far.
    static std::vector<double> blockDurations() {
        std::vector<double> durations;
        for (const auto& r : ui::AnimationLog::shared().recordsOf(ui::AnimationRecord::Source::ViewBlock)) {
            durations.push_back(r.duration);
        }
        return durations;
    }

    fnd::testing::TempAppRoot appRoot;
    testkit::MainLoop loop;
    std::string bundlePath;
    std::shared_ptr<ui::Window> window;

private:
    static void reset() {
        ui::Keyboard::shared().resetForTesting();
        ui::Image::clearNamedCache();
        ui::Application::resetForTesting();
        ui::ModalStack::shared().reset();
        ui::AnimationLog::shared().clear();
        ui::NibRegistry::clear();
        media::MediaLog::shared().clear();
        media::resetSystemSoundsForTesting();
    }
};

}  // namespace widgets_test
