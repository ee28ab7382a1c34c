#pragma once

// The fixture of the list-view tests: a fresh application root (so the
// user defaults start empty), generated arrow and spinner artwork as the
// main bundle, a full-screen key window on the default phone and the main
// loop on a virtual clock.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/lists/RefreshSupport.h"
#include "app/kit/tests/kit_test_support.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/render/Renderer.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"

namespace lists_test {

using kit_test::argb;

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

inline void writeArtwork(const std::string& folder) {
    auto png = [&](const std::string& name, ui::PixelBuffer px, double scale) {
        kit_test::writePng(folder + "/" + name, ui::Image::imageWithPixels(std::move(px), scale));
    };
    png("blueArrow@2x.png", arrowPixels(60, 110), 2);
    png("loading1@2x.png", arrowPixels(40, 40), 2);
    png("loading1.png", arrowPixels(20, 20), 1);
    png("Refresh_loading_Image@2x.png", spinnerPixels(42), 2);
    png("loading.png", spinnerPixels(20), 1);
    const auto background = ui::Image::filled(64, 64, ui::Color::rgb255(214, 226, 240))->jpegRepresentation(0.9);
    EXPECT_TRUE(background.has_value());
    kit_test::writeBytes(folder + "/forecast_more-bg.jpg", background.value_or(std::string()));
}

class ListsTest : public kit_test::ScreenTest {
protected:
    ListsTest() {
        writeArtwork(makeBundleFolder());
        openScreen(bundlePath, ui::DeviceProfile::iPhone4Inch());
    }

    void TearDown() override {
        ScreenTest::TearDown();
        ui::NibRegistry::clear();
    }

    void resetState() override {
        ScreenTest::resetState();
        ui::NibRegistry::clear();
    }

    static std::optional<std::string> lastRefreshSetting() {
        return fnd::UserDefaults::standardUserDefaults()->stringForKey(refresh_support::kLastRefreshKey);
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
};

}  // namespace lists_test
