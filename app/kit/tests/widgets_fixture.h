#pragma once

// The fixture of the input-widget tests: a bundle of links to the
// application's pictures with the played sounds beside them, the
// application's appearance, a full-screen key window on the default
// phone, the simulated keyboard and the sound log reset, and the main loop
// on a virtual clock.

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

// The sounds the tests play, beside the links to the application's
// pictures. Sounds are never decoded: any bytes do.
inline void writeSounds(const std::string& folder) {
    writeBytes(folder + "/page-flip-20.mp3", "ID3");
    writeBytes(folder + "/Sounds.bundle/ding.caf", "caff");
}

class WidgetsTest : public kit_test::ScreenTest {
protected:
    WidgetsTest() {
        writeSounds(makeAppPicturesFolder(QV_RESOURCES_DIR));
        openAppScreen(bundlePath);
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
