#pragma once

// The base of the traffic screens' tests: the kit's screen fixture (fresh
// application root, virtual-clock main loop, full-screen key window) with
// the fixture's artwork as the bundle, the local backend on port 0 with
// every host mapped to it, and the shared state the screens touch reset.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/InforResource.h"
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

// The smart-traffic module's pictures as plain shapes.
inline std::vector<kit_test::Artwork> smartTrafficArtwork() {
    const ui::Color blue = ui::Color::rgb255(88, 120, 201);
    const ui::Color bubble = ui::Color::rgb255(150, 200, 120);
    std::vector<kit_test::Artwork> art = {
        {"Public-NarBar-Image", 8, 8, blue},
        {"Public-BackBtn", 50, 44, ui::Color::rgb255(120, 150, 220)},
        {"Home_Back_ButImage", 44, 44, ui::Color::rgb255(150, 175, 230)},
        {"Public-segmentationLine", 320, 1, ui::Color::grey255(210)},
        {"Traffic_UserDefault_Image", 40, 40, ui::Color::grey255(180)},
        {"Traffic_Belvo_Image", 40, 40, ui::Color::rgb255(230, 120, 40)},
        {"Traffic_police_Image", 40, 40, ui::Color::rgb255(30, 60, 140)},
        {"Traffic_Deffernt_Image", 12, 12, ui::Color::rgb255(240, 200, 0)},
        {"Traffic_VoiceCell_LeftImage", 27, 36, bubble},
        {"Traffic_VoiceCell_MiddelImage", 10, 36, bubble},
        {"Traffic_VoiceCell_RightImage", 6, 36, ui::Color::rgb255(120, 170, 90)},
        {"Traffic_DDop_Image", 6, 6, ui::Color::rgb255(230, 30, 30)},
        {"Traffic_VoiceMark_Image", 11, 18, ui::Color::rgb255(40, 90, 40)},
        {"Traffic_VoiceMark_Image1", 11, 18, ui::Color::rgb255(60, 120, 60)},
        {"Traffic_VoiceMark_Image2", 11, 18, ui::Color::rgb255(80, 150, 80)},
        {"Traffic_contentCell_TopImage", 249, 10, ui::Color::grey255(235)},
        {"Traffic_contentCell_middelImage", 249, 50, ui::Color::grey255(245)},
        {"Traffic_contentCell_BottomImage", 249, 5, ui::Color::grey255(225)},
        {"Traffic_ListImagebg", 102, 107, ui::Color::grey255(230)},
        {"news_list_pic", 75, 75, ui::Color::grey255(200)},
        {"Traffic_Voice_nomalImage", 30, 30, ui::Color::grey255(200)},
        {"Traffic_Voice_selectedImage", 30, 30, ui::Color::whiteColor()},
        {"Traffic_Screening_nomalImage", 30, 30, ui::Color::grey255(200)},
        {"Traffic_Screening_selectedImage", 30, 30, ui::Color::whiteColor()},
        {"Traffic_Accident_nomalImage", 30, 30, ui::Color::grey255(200)},
        {"Traffic_Accident_selectedImage", 30, 30, ui::Color::whiteColor()},
        {"switchDude", 50, 30, ui::Color::grey255(190)},
        {"switchDudeOn", 50, 30, ui::Color::rgb255(90, 200, 90)},
    };
    // One colour per topic mark.
    for (int topic = 0; topic < 8; ++topic) {
        static const std::vector<std::string> names = {"Traffic_ListMark_Image0", "Traffic_ListMark_Image1",
                                                       "Traffic_ListMark_Image2", "Traffic_ListMark_Image3",
                                                       "Traffic_ListMark_Image4", "Traffic_ListMark_Image5",
                                                       "Traffic_ListMark_Image6", "Traffic_ListMark_Image7"};
        art.push_back({names[static_cast<std::size_t>(topic)].c_str(), 24, 24,
                       ui::Color::rgb255(40 + topic * 25, 160, 220 - topic * 20)});
    }
    return art;
}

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

// Copies the application's own pictures ("<name>@2x.png" from the
// resources folder) into a test bundle, for screens whose goldens show them.
inline void copyResourcePictures(const std::string& folder, const std::vector<std::string>& names) {
    for (const auto& name : names) {
        std::filesystem::copy_file(std::string(QV_RESOURCES_DIR) + "/" + name + "@2x.png",
                                   folder + "/" + name + "@2x.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

// What the smart-traffic broadcast leaves behind: the shared player and
// paging id, the simulated location device and the speech SDK.
inline void resetBroadcastState() {
    TrafficPublicVoicePlayer::resetForTesting();
    TrafficByLocationParameter::shared().reset();
    sdk::LocationServices::shared().resetForTesting();
    sdk::SpeechSynthesizer::destroy();
    sdk::SpeechUtility::destroy();
}

class TrafficScreenTest : public kit_test::BackendScreenTest {
protected:
    // The fixture's pictures, written into the bundle before the window opens.
    virtual std::vector<kit_test::Artwork> artwork() const = 0;
    void writeArtwork(const std::string& folder) override { kit_test::writeArtwork(folder, artwork()); }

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
