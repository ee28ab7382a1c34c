#pragma once

// What every screen test of the interface kit starts from: a fresh
// application root, a bundle (the application's own, resources/, with the
// appearance the launched application sets up, or a folder the fixture
// fills), the shared screen state reset, a full-screen key window (on a
// chosen device when the test needs one), the main loop on a virtual clock,
// and the golden-image folders. Each family's fixture adds its singletons.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/kit/nav/NavigationBarBackground.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/imagecache/WebImageManager.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/views/Window.h"

namespace kit_test {

// An opaque pixel value.
inline std::uint32_t argb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}

inline ui::PixelBuffer solidPixels(int w, int h, std::uint32_t colour) {
    ui::PixelBuffer px(w, h);
    for (auto& p : px.pixels) p = colour;
    return px;
}

// How many times a row of the picture crosses between light and dark
// (luminance over or under 210, transparent pixels counting as neither),
// at most over the rows of `area` (in points): a line of words crosses
// many times, a blank bar or a gradient at most twice. For pictures that
// must show words, not placeholders.
inline int inkCrossings(const ui::Image& image, const ui::Rect& area) {
    const double scale = image.scale();
    const int left = std::max(0, static_cast<int>(area.minX() * scale));
    const int right = std::min(image.pixelWidth(), static_cast<int>(area.maxX() * scale));
    const int top = std::max(0, static_cast<int>(area.minY() * scale));
    const int bottom = std::min(image.pixelHeight(), static_cast<int>(area.maxY() * scale));
    int most = 0;
    for (int y = top; y < bottom; ++y) {
        int crossings = 0, last = -1;
        for (int x = left; x < right; ++x) {
            const ui::Rgba p = image.pixelAt(x, y);
            if (p.a < 128) continue;
            const int light = (p.r * 299 + p.g * 587 + p.b * 114) / 1000 > 210 ? 1 : 0;
            if (last >= 0 && light != last) ++crossings;
            last = light;
        }
        most = std::max(most, crossings);
    }
    return most;
}

// Writes `bytes` to `path`, making the folders on the way.
inline void writeBytes(const std::string& path, std::string_view bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    EXPECT_TRUE(out.good()) << "could not write " << path;
}

inline void writePng(const std::string& path, const ui::ImagePtr& image) {
    const auto png = image->pngRepresentation();
    EXPECT_TRUE(png.has_value()) << "no PNG for " << path;
    writeBytes(path, png.value_or(std::string()));
}

// Links every picture of the application's bundle `resources` and its
// picture bundles ("MapSDK.bundle") into `folder` (those not there yet), for
// a bundle of a test's own that still shows the application's pictures.
inline void linkAppPictures(const std::string& folder, const std::string& resources) {
    for (const auto& entry : std::filesystem::directory_iterator(resources)) {
        const std::filesystem::path& from = entry.path();
        const std::string ext = from.extension().string();
        const std::filesystem::path to = std::filesystem::path(folder) / from.filename();
        const bool picture = ext == ".png" || ext == ".jpg" || ext == ".gif" || ext == ".bundle";
        if (picture && !std::filesystem::exists(std::filesystem::symlink_status(to))) {
            std::filesystem::create_symlink(from, to);
        }
    }
}

// The base of the kit's screen fixtures. A fixture writes its artwork into
// makeBundleFolder(), then calls openScreen(); the shared state is reset
// again in TearDown, before the fixture's own members go.
class ScreenTest : public ::testing::Test {
protected:
    // Waits until every reply and every picture has arrived and the main
    // loop is drained, pictures still being handed on included.
    void settleWithPictures() {
        auto& pictures = sdk::WebImageManager::sharedManager();
        ASSERT_TRUE(loop.settle()) << "still outstanding: " << rt::describeUnsettled();
        while (pictures.runningDownloads() > 0) {
            ASSERT_TRUE(loop.runUntil([&] { return pictures.runningDownloads() == 0; }))
                << "picture downloads still running: " << pictures.describeRunningDownloads() << "; "
                << rt::describeUnsettled();
            ASSERT_TRUE(loop.settle()) << "still outstanding: " << rt::describeUnsettled();
        }
    }

    void TearDown() override {
        if (usesAppBundle_) {
            EXPECT_EQ(ui::Image::missingNames(), std::vector<std::string>{})
                << "pictures the screens asked for that the application's bundle lacks";
        }
        ui::Image::clearMissingNames();
        usesAppBundle_ = false;
        window.reset();
        ui::ModalStack::shared().reset();
        ui::Application::resetForTesting();
        ui::Image::clearNamedCache();
        fnd::Bundle::resetMainBundle();
        // A launched application installs the house bar background.
        ui::NavigationBar::setDrawHook({});
    }

    // The shared state a screen starts from. Fixtures that keep more
    // singletons add theirs.
    virtual void resetState() {
        ui::Image::clearNamedCache();
        ui::Application::resetForTesting();
        // A field left editing by the last test keeps the keyboard up, over
        // the lower part of the next test's screen.
        ui::Keyboard::shared().resetForTesting();
        ui::ModalStack::shared().reset();
        ui::AnimationLog::shared().clear();
        ui::NavigationBar::setDrawHook({});
        // The launched application draws every bar with the house image.
        if (usesAppBundle_) NavigationBarBackground::install();
    }

    // Opens the key window over the application's own bundle (the
    // repository's resources/ folder, which the test program knows as
    // QV_RESOURCES_DIR) with the appearance the launched application sets
    // up. Every picture the test's screens ask for must be in it: TearDown
    // fails on any name the bundle lacks.
    void openAppScreen(const std::string& resources, const std::optional<ui::DeviceProfile>& device = std::nullopt) {
        usesAppBundle_ = true;
        ui::Image::clearMissingNames();
        openScreen(resources, device);
    }

    // An empty "bundle" folder in the application root, kept as bundlePath.
    const std::string& makeBundleFolder() {
        bundlePath = appRoot.path() + "/bundle";
        std::filesystem::create_directories(bundlePath);
        return bundlePath;
    }

    // A bundle folder of the test's own (makeBundleFolder) that links every
    // picture of the application's bundle `resources` and its picture
    // bundles ("MapSDK.bundle"), for tests that write settings or pages into
    // their bundle; pass it to openAppScreen. Write only new names here:
    // writing to a linked name would write into the repository.
    const std::string& makeAppPicturesFolder(const std::string& resources) {
        linkAppPictures(makeBundleFolder(), resources);
        return bundlePath;
    }

    // Makes `bundleFolder` the main bundle and opens the key window, on
    // `device` when given, else on the current one.
    void openScreen(const std::string& bundleFolder, const std::optional<ui::DeviceProfile>& device = std::nullopt) {
        bundlePath = bundleFolder;
        fnd::Bundle::setMainBundlePath(bundlePath);
        if (device) {
            useDevice(*device);
            return;
        }
        window.reset();
        resetState();
        openKeyWindow();
    }

    // Switches the device and makes a new full-screen key window on it.
    void useDevice(const ui::DeviceProfile& profile) {
        window.reset();
        profile_.reset();
        profile_.emplace(profile);
        resetState();
        openKeyWindow();
    }

    static render::SnapshotOptions goldenOptions() {
        render::SnapshotOptions options;
        options.goldenDir = QV_RENDER_GOLDEN_DIR;
        options.outputDir = QV_RENDER_OUTPUT_DIR;
        return options;
    }

    fnd::testing::TempAppRoot appRoot;
    testkit::MainLoop loop;
    std::string bundlePath;
    std::shared_ptr<ui::Window> window;

private:
    void openKeyWindow() {
        window = ui::Window::createFullScreen();
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
    }

    std::optional<ui::ScopedDeviceProfile> profile_;
    bool usesAppBundle_ = false;
};

}  // namespace kit_test
