#pragma once

// The fixture of the video screens' tests: a fresh application on the
// 4-inch phone with a key window, a temporary application root, the
// application's own bundle and bar background, the local backend with its seed
// data (the "livePay" lists and the stream host) and every host mapped to
// it, the main loop on a virtual clock, and the shared state of the players,
// analytics and screen table reset.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/record/InforResource.h"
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
class VideoTest : public kit_test::ScreenTest {
protected:
    VideoTest() {
        openAppScreen(QV_RESOURCES_DIR, ui::DeviceProfile::iPhone4Inch());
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
