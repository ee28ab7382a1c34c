#pragma once

// The base of the traffic screens' tests: the kit's screen fixture (fresh
// application root, virtual-clock main loop, full-screen key window) over
// the application's own bundle and bar background, the local backend on
// port 0 with every host mapped to it, and the shared state the screens
// touch reset.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/record/InforResource.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/backend_screen_fixture.h"
#include "app/kit/tests/kit_test_support.h"
#include "app/traffic/list/TrafficByLocationParameter.h"
#include "app/traffic/voice/TrafficMp3Encoder.h"
#include "app/traffic/voice/TrafficPublicVoicePlayer.h"
#include "app/network/ServerSettings.h"
#include "backend/Server.h"
#include "platform/foundation/PropertyList.h"
#include "platform/net/HostMap.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/imagecache/ImageCache.h"
#include "platform/sdk/imagecache/WebImageManager.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/sdk/speech/SpeechSynthesizer.h"
#include "platform/sdk/speech/SpeechUtility.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"

namespace traffic_test {

// The JSON of one recognition result fragment holding `words`.
inline std::string resultFragment(const std::string& words) {
    return R"({"ws":[{"cw":[{"w":")" + words + R"("}]}]})";
}

// The recognizer's raw capture: the 4096-byte lead-in, then `seconds` of a
// 440 Hz tone as 16-bit mono samples at 16000 Hz.
inline std::string capture(double seconds) {
    constexpr int kCaptureRate = 16000;
    std::string bytes(TrafficMp3Encoder::kSkippedBytes, '\0');
    const int samples = static_cast<int>(seconds * kCaptureRate);
    for (int i = 0; i < samples; ++i) {
        const auto value = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * i / kCaptureRate));
        bytes.push_back(static_cast<char>(value & 0xFF));
        bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
    }
    return bytes;
}

// What the smart-traffic broadcast leaves behind: the shared player and
// paging id, the simulated location device and the speech SDK.
inline void resetBroadcastState() {
    TrafficPublicVoicePlayer::resetForTesting();
    TrafficByLocationParameter::getInstance().reset();
    sdk::LocationServices::shared().resetForTesting();
    sdk::SpeechSynthesizer::destroy();
    sdk::SpeechUtility::destroy();
}

class TrafficScreenTest : public kit_test::BackendScreenTest {
protected:
    std::optional<std::string> appBundle() override { return QV_RESOURCES_DIR; }

    void resetState() override {
        kit_test::BackendScreenTest::resetState();
        ScreenTable::resetForTesting();
        sdk::StandInLog::shared().clear();
        sdk::Toast::clearRecord();
        sdk::WebImageManager::sharedManager().cancelAll();
        sdk::ImageCache::sharedImageCache().clearMemory();
    }
};

}  // namespace traffic_test
