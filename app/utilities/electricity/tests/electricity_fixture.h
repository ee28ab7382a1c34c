#pragma once

// The electricity queries against the local backend: the kit's backend
// screen fixture over the application's own bundle and appearance, the
// sound and stand-in logs cleared, and a helper that runs one query and waits for its outcome.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/tests/backend_screen_fixture.h"
#include "app/utilities/electricity/requests/HttpModelObject.h"
#include "app/utilities/electricity/screens/ElectrictyBaseViewController.h"
#include "backend/Codec.h"
#include "platform/base/Json.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/media/MediaLog.h"
#include "platform/media/SystemSounds.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"

namespace electricity_test {

// The outcome of one query: the models, or the error.
struct Outcome {
    int calls = 0;
    HttpModelObject::Models models;
    std::optional<fnd::Error> error;
};

class ElectricityTest : public kit_test::BackendScreenTest {
protected:
    void SetUp() override {
        kit_test::BackendScreenTest::SetUp();
        HttpModelObject::setBaseURL(std::nullopt);
        sdk::StandInLog::shared().clear();
        sdk::Toast::clearRecord();
        media::MediaLog::shared().clear();
        media::resetSystemSoundsForTesting();
    }
    void TearDown() override {
        HttpModelObject::setBaseURL(std::nullopt);
        kit_test::BackendScreenTest::TearDown();
    }

    // The screens open over the application's own bundle: its pictures,
    // key-name table, Info.plist, sounds and report pages.
    std::optional<std::string> appBundle() override { return std::string(QV_RESOURCES_DIR); }

    // Runs the main loop until the screen's query has been answered (its
    // spinner stops), then settles.
    void waitForQuery(const ElectrictyBaseViewController& screen) {
        ASSERT_TRUE(loop.runUntil([&] { return !screen.indicatorView()->isAnimating(); }));
        ASSERT_TRUE(loop.settle());
    }

    // Sends one query and waits until it has been answered.
    Outcome query(HttpModelObject& request, const base::Dictionary& parameters) {
        auto outcome = std::make_shared<Outcome>();
        request.getDataWithParameters(
            parameters,
            [outcome](const HttpModelObject::Models& models) {
                ++outcome->calls;
                outcome->models = models;
            },
            [outcome](const fnd::Error& error) {
                ++outcome->calls;
                outcome->error = error;
            });
        EXPECT_TRUE(loop.runUntil([&] { return outcome->calls > 0; }));
        EXPECT_TRUE(loop.settle());
        return *outcome;
    }

    // The screen number ("nid") of each visit record the statistics log
    // received so far, in order; "" for a body that is no gzip JSON object.
    std::vector<std::string> visitScreenNumbers() const {
        std::vector<std::string> numbers;
        for (const auto& request : requestsFor("/api/statistic/home/writelog")) {
            const auto inflated = backend::inflate(request.body);
            const auto record = inflated ? base::json::parse(*inflated) : std::nullopt;
            numbers.push_back(record && record->isDictionary() ? record->get("nid").description() : std::string());
        }
        return numbers;
    }

    // The page-flip sounds played so far.
    static int flipSoundsPlayed() {
        int played = 0;
        for (const auto& line : media::MediaLog::shared().lines("sound")) {
            if (line == "play page-flip-20.mp3") ++played;
        }
        return played;
    }
};

}  // namespace electricity_test
