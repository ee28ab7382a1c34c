#pragma once

// The fixture of the input-widget tests: generated artwork and sounds as
// the main bundle, a full-screen key window on the default phone, the
// simulated keyboard and the sound log reset, and the main loop on a
// virtual clock.

#include <cstdint>
#include <string>
#include <vector>

#include "app/kit/tests/kit_test_support.h"
#include "platform/media/MediaLog.h"
#include "platform/media/SystemSounds.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/textinput/Keyboard.h"

namespace widgets_test {

using kit_test::argb;
using kit_test::solidPixels;
using kit_test::writeBytes;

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

inline void writeArtwork(const std::string& folder) {
    auto png = [&](const std::string& name, ui::PixelBuffer px, double scale) {
        kit_test::writePng(folder + "/" + name, ui::Image::imageWithPixels(std::move(px), scale));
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

class WidgetsTest : public kit_test::ScreenTest {
protected:
    WidgetsTest() {
        writeArtwork(makeBundleFolder());
        openScreen(bundlePath);
    }

    void TearDown() override {
        window.reset();
        resetState();
        ScreenTest::TearDown();
    }

    void resetState() override {
        ScreenTest::resetState();
        ui::NibRegistry::clear();
        media::MediaLog::shared().clear();
        media::resetSystemSoundsForTesting();
    }

    // Durations of the view-block animations started so far.
    static std::vector<double> blockDurations() {
        std::vector<double> durations;
        for (const auto& r : ui::AnimationLog::shared().recordsOf(ui::AnimationRecord::Source::ViewBlock)) {
            durations.push_back(r.duration);
        }
        return durations;
    }
};

}  // namespace widgets_test
