#pragma once

// The fixture of the list-view tests: a fresh application root (so the
// user defaults start empty), the application's own bundle and appearance,
// a full-screen key window on the default phone and the main loop on a
// virtual clock.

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

class ListsTest : public kit_test::ScreenTest {
protected:
    ListsTest() {
        openAppScreen(QV_RESOURCES_DIR, ui::DeviceProfile::iPhone4Inch());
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
