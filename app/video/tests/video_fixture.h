#pragma once

// The fixture of the video screens' tests: a fresh application on the
// 4-inch phone with a key window, a temporary application root, generated
// artwork for the lists and the player bars, the local backend with its seed
// data (the "livePay" lists and the stream host) and every host mapped to
// it, the main loop on a virtual clock, and the shared state of the players,
// analytics and screen table reset.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/InforResource.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/kit_test_support.h"
#include "app/network/ServerSettings.h"
#include "app/video/VideoScreens.h"
#include "app/video/players/JHPlayerView.h"
#include "app/video/players/PublicPlayRadioClass.h"
#include "app/video/tracking/PlayTracking.h"
#include "backend/Server.h"
#include "platform/foundation/PropertyList.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MediaLog.h"
#include "platform/media/MusicPlayerController.h"
#include "platform/net/HostMap.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/analytics/VideoAnalytics.h"
#include "platform/sdk/imagecache/ImageCache.h"
#include "platform/sdk/imagecache/WebImageManager.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/nib/NibRegistry.h"

namespace video_test {

inline constexpr const char* kStream = "http://hls.bcs.test";

// The pictures the screens name, in plain colours (written at @2x).
inline const std::vector<kit_test::Artwork>& artwork() {
    static const std::vector<kit_test::Artwork> all = {
        {"Home_Back_ButImage", 20, 20, ui::Color::rgb255(250, 250, 250)},
        {"Live_VideoMark_Image", 26, 26, ui::Color::rgb255(230, 70, 60)},
        {"Program_Image_BackImage", 85, 60, ui::Color::rgb255(200, 200, 200)},
        {"Video_NavBar_Image", 40, 44, ui::Color::rgb255(30, 30, 30)},
        {"Video_Bar_Image", 40, 70, ui::Color::rgb255(30, 30, 30)},
        {"Video_Back_Image", 50, 44, ui::Color::rgb255(90, 90, 90)},
        {"Video_Back_ImageON", 50, 44, ui::Color::rgb255(120, 120, 120)},
        {"Video_bigger_Image", 30, 30, ui::Color::rgb255(92, 190, 233)},
        {"Video_bigger_ImageON", 30, 30, ui::Color::rgb255(60, 150, 200)},
        {"Video_smaller_Image", 30, 30, ui::Color::rgb255(233, 190, 92)},
        {"Video_smaller_ImageON", 30, 30, ui::Color::rgb255(200, 150, 60)},
        {"Video_Stop_Image", 30, 30, ui::Color::rgb255(240, 240, 240)},
        {"Video_Stop_ImageON", 30, 30, ui::Color::rgb255(200, 200, 200)},
        {"Video_Play_Image", 30, 30, ui::Color::rgb255(120, 220, 120)},
        {"Video_Play_ImageON", 30, 30, ui::Color::rgb255(90, 180, 90)},
        {"Video_sound_Image", 30, 30, ui::Color::rgb255(240, 240, 240)},
        {"Video_sound_ImageON", 30, 30, ui::Color::rgb255(200, 200, 200)},
        {"Video_slide_Image", 40, 10, ui::Color::rgb255(110, 110, 110)},
        {"Video_slideON_Image", 40, 10, ui::Color::rgb255(92, 190, 233)},
        {"Video_sldeMoving_Image", 20, 20, ui::Color::rgb255(250, 250, 250)},
    };
    return all;
}

// The channel bar: a blue outline with the selected half filled (the left
// one for television, the right one for radio), at @2x.
inline ui::PixelBuffer channelBarPixels(bool radio) {
    const int w = 580, h = 60;
    const std::uint32_t blue = kit_test::argb(92, 190, 233), white = kit_test::argb(255, 255, 255);
    ui::PixelBuffer px(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool border = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            const bool filled = radio ? x >= w / 2 : x < w / 2;
            px.pixels[static_cast<std::size_t>(y * w + x)] = border || filled ? blue : white;
        }
    }
    return px;
}

inline void writeArtwork(const std::string& folder) {
    kit_test::writeArtwork(folder, artwork());
    kit_test::writePng(folder + "/Live_chanelBg_Image@2x.png", ui::Image::imageWithPixels(channelBarPixels(false), 2));
    kit_test::writePng(folder + "/Live_chanelBg_ImageON@2x.png", ui::Image::imageWithPixels(channelBarPixels(true), 2));
}

class VideoTest : public kit_test::ScreenTest {
protected:
    VideoTest() {
        writeArtwork(makeBundleFolder());
        openScreen(bundlePath, ui::DeviceProfile::iPhone4Inch());
        ScreenTable::resetForTesting();
        registerVideoScreens();
    }
    ~VideoTest() override {
        PublicPlayRadioClass::resetForTesting();
        JHPlayerView::resetForTesting();
        sdk::WebImageManager::sharedManager().cancelAll();
        loop.settle();
        ScreenTable::resetForTesting();
        ui::NibRegistry::clear();
        ServerSettings::resetToDefaults();
        PlayTrackSettings::resetToDefaults();
    }

    void SetUp() override {
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
    }

    void resetState() override {
        ScreenTest::resetState();
        sdk::AppAnalytics::resetForTesting();
        sdk::VideoAnalytics::resetForTesting();
        sdk::StandInLog::shared().clear();
        sdk::WebImageManager::sharedManager().cancelAll();
        sdk::ImageCache::sharedImageCache().clearMemory();
        media::MediaLog::shared().clear();
        media::MusicPlayerController::resetForTesting();
        media::AudioSession::resetForTesting();
        ui::Screen::mainScreen().setBrightness(0.5);
    }

    // Signs a user in by writing the personal-information file.
    static void signIn(const std::string& userId) {
        ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(base::Dictionary{{"userId", userId}}),
                                                 InforResource::dataFilePath(InforResource::kPersonalInfoFileName),
                                                 fnd::Atomically::Yes));
    }

    static std::string stream(const std::string& path) { return std::string(kStream) + path; }

    backend::Server server;
    std::optional<net::HostMap::Scope> hosts;
};

}  // namespace video_test
