#pragma once

// The fixture of the screen-frame tests: a fresh application on a chosen
// device, the frame's artwork as the main bundle, and the main loop on a
// virtual clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/render/Snapshot.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Window.h"

namespace frame_test {

// The devices the frame is checked on: 320 and 375 points wide, before and
// from system 7.
inline ui::DeviceProfile device(double width, const std::string& version) {
    ui::DeviceProfile profile = width == 375 ? ui::DeviceProfile::iPhone47Inch() : ui::DeviceProfile::iPhone4Inch();
    return profile.withSystemVersion(version);
}

inline std::string fixturesPath() {
    return (std::filesystem::path(__FILE__).parent_path() / "frame_fixtures").string();
}

class FrameTest : public ::testing::Test {
protected:
    FrameTest() {
        fnd::Bundle::setMainBundlePath(fixturesPath());
        reset();
        useDevice(device(320, "7.0"));
    }
    ~FrameTest() override {
        ui::ModalStack::shared().reset();
        window.reset();
        ui::Application::resetForTesting();
        ui::Image::clearNamedCache();
    }

    // Switches the device and makes a new full-screen key window on it.
    void useDevice(const ui::DeviceProfile& profile) {
        window.reset();
        profile_.reset();
        profile_.emplace(profile);
        reset();
        window = ui::Window::createFullScreen();
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
    }

    static render::SnapshotOptions goldenOptions() {
        render::SnapshotOptions options;
        options.goldenDir = QV_RENDER_GOLDEN_DIR;
        options.outputDir = QV_RENDER_OUTPUT_DIR;
        return options;
    }

    testkit::MainLoop loop;
    std::shared_ptr<ui::Window> window;

private:
    static void reset() {
        ui::Image::clearNamedCache();
        ui::Application::resetForTesting();
        ui::ModalStack::shared().reset();
        ui::AnimationLog::shared().clear();
    }

    std::optional<ui::ScopedDeviceProfile> profile_;
};

}  // namespace frame_test
