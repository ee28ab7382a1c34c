#pragma once

// The fixture of the list-view tests: a fresh application root (so the
// user defaults start empty), generated artwork as the main bundle, a
// full-screen key window and the main loop on a virtual clock.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/lists/RefreshSupport.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Window.h"

namespace lists_test {

inline std::uint32_t argb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}

// A blue arrow pointing down (shaft and head), so its turns show.
inline ui::PixelBuffer arrowPixels(int w, int h) {
    ui::PixelBuffer px(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double headTop = h * 0.55;
            const bool shaft = y < headTop && std::abs(x - w / 2.0) < w * 0.12;
            const bool head = y >= headTop && std::abs(x - w / 2.0) <= (h - y) * (w / 2.0) / (h - headTop);
            if (shaft || head) px.pixels[static_cast<std::size_t>(y * w + x)] = argb(40, 90, 200);
        }
    }
    return px;
}

// A ring with one dark quarter, so its turns show.
inline ui::PixelBuffer spinnerPixels(int size) {
    ui::PixelBuffer px(size, size);
    const double c = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
            if (d > c || d < c * 0.55) continue;
            const bool dark = x >= c && y < c;
            px.pixels[static_cast<std::size_t>(y * size + x)] = dark ? argb(60, 60, 60) : argb(190, 190, 190);
        }
    }
    return px;
}

inline void writeFile(const std::string& path, const std::optional<std::string>& bytes) {
    std::ofstream out(path, std::ios::binary);
    if (bytes) out << *bytes;
}

inline void writeArtwork(const std::string& folder) {
    auto png = [&](const std::string& name, ui::PixelBuffer px, double scale) {
        writeFile(folder + "/" + name, ui::Image::imageWithPixels(std::move(px), scale)->pngRepresentation());
    };
    png("blueArrow@2x.png", arrowPixels(60, 110), 2);
    png("loading1@2x.png", arrowPixels(40, 40), 2);
    png("loading1.png", arrowPixels(20, 20), 1);
    png("Refresh_loading_Image@2x.png", spinnerPixels(42), 2);
    png("loading.png", spinnerPixels(20), 1);
    writeFile(folder + "/forecast_more-bg.jpg",
              ui::Image::filled(64, 64, ui::Color::rgb255(214, 226, 240))->jpegRepresentation(0.9));
}

class ListsTest : public ::testing::Test {
protected:
    ListsTest() {
        const std::string bundle = appRoot.path() + "/bundle";
        std::filesystem::create_directories(bundle);
        writeArtwork(bundle);
        fnd::Bundle::setMainBundlePath(bundle);
        ui::Image::clearNamedCache();
        ui::Application::resetForTesting();
        ui::ModalStack::shared().reset();
        ui::AnimationLog::shared().clear();
        ui::NibRegistry::clear();
        window = ui::Window::createFullScreen();
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
    }
    ~ListsTest() override {
        window.reset();
        ui::ModalStack::shared().reset();
        ui::Application::resetForTesting();
        ui::NibRegistry::clear();
        ui::Image::clearNamedCache();
        fnd::Bundle::resetMainBundle();
    }

    static std::optional<std::string> lastRefreshSetting() {
        return fnd::UserDefaults::standardUserDefaults()->stringForKey(refresh_support::kLastRefreshKey);
    }

    static render::SnapshotOptions goldenOptions() {
        render::SnapshotOptions options;
        options.goldenDir = QV_RENDER_GOLDEN_DIR;
        options.outputDir = QV_RENDER_OUTPUT_DIR;
        return options;
    }

    // The rotation about z of a layer, in radians.
    static double rotationOf(const ui::Layer& layer) {
        const ui::AffineTransform t = layer.affineTransform();
        return std::atan2(t.b, t.a);
    }

    // Durations of the animation records of one source, in order.
    static std::vector<double> durationsOf(ui::AnimationRecord::Source source) {
        std::vector<double> durations;
        for (const auto& record : ui::AnimationLog::shared().recordsOf(source)) durations.push_back(record.duration);
        return durations;
    }

    static bool hasDuration(ui::AnimationRecord::Source source, double duration) {
        for (double d : durationsOf(source)) {
            if (d == duration) return true;
        }
        return false;
    }

    fnd::testing::TempAppRoot appRoot;
    testkit::MainLoop loop;
    ui::ScopedDeviceProfile profile{ui::DeviceProfile::iPhone4Inch()};
    std::shared_ptr<ui::Window> window;
};

}  // namespace lists_test
