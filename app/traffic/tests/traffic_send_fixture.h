#pragma once

// The base of the sending screens' tests (the road report and the reply):
// their pictures as plain shapes with the recorder's own, the success
// sound in the bundle, a signed-in user at a known place with its address
// in the map's table, the upload host answering each photo and recording
// with an address of its own, and helpers that present a screen, record,
// take photos and type into the input bar.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/traffic/send/TrafficSendViewController.h"
#include "app/traffic/tests/traffic_reports_fixture.h"
#include "backend/Multipart.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/AudioSession.h"
#include "platform/media/ImagePickerController.h"
#include "platform/media/MediaLog.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/sdk/map/MapSearch.h"
#include "platform/sdk/speech/SpeechRecognizer.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/textinput/TextView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace traffic_test {

inline constexpr const char* kUploadPath = "/api/usercenter/file_upload";
inline constexpr const char* kHereAddress = "浙江省宁波市海曙区中山西路138号";
inline const sdk::LocationCoordinate2D kHere{29.875, 121.551};

class TrafficSendTest : public TrafficReportsTest {
protected:
    void SetUp() override {
        TrafficReportsTest::SetUp();
        signIn("5001");
        sdk::LocationServices::shared().setCurrentLocation(sdk::Location(kHere));
        sdk::ReverseGeoCodeResult place;
        place.error = sdk::SearchErrorCode::NoError;
        place.location = kHere;
        place.address = kHereAddress;
        place.addressDetail.district = "海曙区";
        place.addressDetail.streetName = "中山西路";
        place.addressDetail.streetNumber = "138号";
        sdk::SearchTable::shared().addPlace(place);
        answerUploadsInTurn();
    }

    void resetState() override {
        TrafficReportsTest::resetState();
        resetBroadcastState();
        sdk::SearchTable::shared().resetForTesting();
        sdk::SpeechRecognizer::destroy();
        media::AudioSession::resetForTesting();
        media::AudioPlayer::resetForTesting();
        media::ImagePickerController::resetForTesting();
        media::MediaLog::shared().clear();
    }

    // Each upload gets an address of its own: ".../audio-N.mp3" for a
    // recording, ".../photo-N.jpg" for a photo, N counting uploads.
    void answerUploadsInTurn() {
        auto count = std::make_shared<int>(0);
        server.handle("host.trafficUpload", "POST", kUploadPath, [count](const backend::RecordedRequest& request) {
            const auto parts = request.multipartParts();
            const auto* type = parts ? backend::findPart(*parts, "filetype") : nullptr;
            const bool audio = type && type->data == "audio";
            const std::string url = "http://upload.traffic.quvimarsk.test/files/" +
                                    std::string(audio ? "audio-" : "photo-") + std::to_string(++*count) +
                                    (audio ? ".mp3" : ".jpg");
            return backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"url":")" + url + R"("}})");
        });
    }

    // The screen presented over the root of the stack, its view loaded and
    // its address lookup and location fix arrived.
    template <class Screen>
    std::shared_ptr<Screen> present(std::shared_ptr<Screen> screen) {
        root = ui::ViewController::create();
        showInNavigation(root);
        screen->setBackImage(ui::Image::filled(640, 960, ui::Color::rgb255(180, 200, 230), 2.0));
        navigation->presentViewController(screen, ui::Animated::No);
        settleWithPictures();
        return screen;
    }

    bool isPresented(const std::shared_ptr<ui::ViewController>& screen) const {
        return navigation->presentedViewController() == screen;
    }

    sdk::SpeechRecognizer& recognizer() { return *sdk::SpeechRecognizer::sharedInstance(); }

    // A whole recording on the screen's recorder saying `words`, held for
    // `seconds` ticks.
    void record(TrafficSendViewController& screen, const std::string& words, int seconds) {
        recordScript(screen, {.volumes = {}, .fragments = {resultFragment(words)}, .errorCode = 0,
                              .audio = capture(seconds)},
                     seconds);
    }

    void recordScript(TrafficSendViewController& screen, sdk::RecognitionScript script, int seconds) {
        showVoicePanel(screen);
        auto recorder = screen.voiceArray().front();
        recognizer().scriptNextSession(std::move(script));
        auto finger = ui::TouchDriver::down(ui::query::screenFrame(*recorder->secondsLabel()).center());
        loop.advance(recorder->pressRecognizer()->minimumPressDuration() + 0.01);
        settleWithPictures();
        for (int i = 0; i < seconds; ++i) loop.advance(1.0);
        settleWithPictures();
        ui::TouchDriver::up(finger);
        settleWithPictures();
    }

    // The voice panel covers the bar: the way to the photo panel goes
    // through its keyboard button and the input bar's photo mark.
    void showPhotoPanel(TrafficSendViewController& screen) {
        if (screen.selectButton() == screen.photoButton()) return;
        if (!ui::Keyboard::shared().isVisible()) {
            ASSERT_TRUE(tap(screen.keyboardButton()));
            settleTransitions();
        }
        ASSERT_TRUE(tap(screen.input_textView()->photoButton()));
        settleTransitions();
        ASSERT_EQ(screen.selectButton(), screen.photoButton());
    }

    void showVoicePanel(TrafficSendViewController& screen) {
        if (screen.selectButton() == screen.voiceButton()) return;
        if (ui::Keyboard::shared().isVisible()) {
            ASSERT_TRUE(tap(screen.input_textView()->voiceButton()));
        } else {
            ASSERT_TRUE(tap(screen.voiceButton()));
        }
        settleTransitions();
        ASSERT_EQ(screen.selectButton(), screen.voiceButton());
    }

    // Takes a photo with the camera from the photo panel.
    void takePhoto(TrafficSendViewController& screen, const ui::Color& colour) {
        showPhotoPanel(screen);
        ASSERT_TRUE(tap(screen.addButton()));
        settleTransitions();
        auto picker = std::dynamic_pointer_cast<media::ImagePickerController>(screen.presentedViewController());
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->sourceType(), media::ImagePickerSourceType::Camera);
        ASSERT_TRUE(media::ImagePickerDriver(picker).pickImage(ui::Image::filled(120, 120, colour, 2.0)));
        settleTransitions();
    }

    // Opens the keyboard with the input bar and types into the bar.
    void typeInBar(TrafficSendViewController& screen, const std::string& text) {
        screen.textButtonChangePressed();
        settleTransitions();
        ASSERT_TRUE(ui::TextInputDriver::focus(screen.input_textView()->public_textView()));
        ui::TextInputDriver::paste(text);
        settleWithPictures();
    }

    bool tap(const std::shared_ptr<ui::View>& view) {
        const bool tapped = ui::TouchDriver::tap(*view);
        settleWithPictures();
        return tapped;
    }

    // The keys of a JSON body in their order.
    static std::vector<std::string> keysOf(const base::Value& body) {
        std::vector<std::string> keys;
        if (const auto* members = body.asDictionary()) {
            for (const auto& entry : *members) keys.push_back(entry.key);
        }
        return keys;
    }

    static std::string field(const base::Value& body, const char* key) {
        const auto* members = body.asDictionary();
        const auto* value = members ? members->find(key) : nullptr;
        return value ? value->stringValue() : "(missing)";
    }

    std::shared_ptr<ui::ViewController> root;
};

}  // namespace traffic_test
