#pragma once

// The base of the road-report screens' tests (the detail, the street list,
// own topics): the smart-traffic artwork with the bars' and the detail's
// pictures, the speech SDK set up, the traffic screens registered by name,
// and helpers that open a screen through the screen table and read what
// the voice player spoke.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/traffic/TrafficScreens.h"
#include "app/traffic/tests/traffic_fixture.h"
#include "app/traffic/voice/TrafficPublicVoicePlayer.h"
#include "app/video/VideoScreens.h"
#include "platform/base/Json.h"
#include "platform/sdk/speech/SpeechSynthesizer.h"
#include "platform/sdk/speech/SpeechUtility.h"

namespace traffic_test {

class TrafficReportsTest : public TrafficScreenTest {
protected:
    void SetUp() override {
        TrafficScreenTest::SetUp();
        sdk::SpeechUtility::createUtility("appid=test,timeout=20000");
        registerVideoScreens();
        registerTrafficScreens();
    }

    void resetState() override {
        TrafficScreenTest::resetState();
        TrafficPublicVoicePlayer::resetForTesting();
        sdk::SpeechSynthesizer::destroy();
        sdk::SpeechUtility::destroy();
    }

    // The screen the table makes for the class, shown as the root of the
    // stack, with its first page and pictures arrived.
    template <class Screen>
    std::shared_ptr<Screen> open(const std::string& className, const base::Dictionary& properties = {}) {
        auto screen = std::dynamic_pointer_cast<Screen>(ScreenTable::makeScreen(className, properties));
        EXPECT_TRUE(screen) << className;
        if (!screen) return nullptr;
        showInNavigation(screen);
        settleWithPictures();
        return screen;
    }

    // Lets animations and transitions end.
    void settleTransitions() {
        settleWithPictures();
        loop.advance(1);
        settleWithPictures();
    }

    // The placeholder the screen (or its stack) presents, if any.
    std::shared_ptr<NotBuiltYetViewController> presentedPlaceholder() const {
        auto presented = navigation->presentedViewController();
        if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(presented)) {
            presented = stack->topViewController();
        }
        return std::dynamic_pointer_cast<NotBuiltYetViewController>(presented);
    }

    // The texts the synthesiser was asked to speak, in order.
    static std::vector<std::string> spoken() {
        std::vector<std::string> texts;
        for (const auto& event : sdk::StandInLog::shared().events("speech")) {
            if (event.name == "startSpeaking") texts.push_back(*event.details.findString("text"));
        }
        return texts;
    }

    // The JSON bodies the traffic server saw for a path, in order.
    std::vector<base::Value> bodiesFor(const std::string& path) const {
        std::vector<base::Value> bodies;
        for (const auto& request : requestsFor(path)) {
            bodies.push_back(base::json::parse(request.body).value_or(base::Value()));
        }
        return bodies;
    }
};

}  // namespace traffic_test
