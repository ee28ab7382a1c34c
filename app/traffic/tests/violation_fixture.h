#pragma once

// The fixture of the violation query's screen tests: the kit's backend
// screen fixture with generated artwork as the bundle, and the shared state
// the screens touch reset.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/InforResource.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/backend_screen_fixture.h"
#include "platform/foundation/PropertyList.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/toast/Toast.h"

namespace violation_test {

using kit_test::argb;

// The screens' artwork as plain shapes.
inline void writeViolationArtwork(const std::string& folder) {
    kit_test::writeArtwork(folder, {
                                       {"Public-NarBar-Image", 8, 8, ui::Color::rgb255(88, 120, 201)},
                                       {"Public-BackBtn", 50, 44, ui::Color::rgb255(120, 150, 220)},
                                       {"IIIegal", 36, 36, ui::Color::rgb255(170, 190, 230)},
                                   });
}

// A query reply with three violations: one handled, one with no points and
// an empty handling state, one not handled.
inline constexpr const char* kThreeViolations = R"({"result":{"hphm":"浙B12345","lists":[
    {"hphm":"浙B12345","date":"2026-11-02 08:10","area":"中山东路与解放路口","act":"闯红灯","fen":"6","money":"200",
     "handled":"1"},
    {"hphm":"浙B12345","date":"2026-10-01 17:45","area":"环城北路","act":"违停","fen":"0","money":"0","handled":""},
    {"hphm":"浙B12345","date":"2026-09-09 12:00","area":"世纪大道","act":"超速","fen":"3","money":"150",
     "handled":"0"}]}})";

class ViolationTest : public kit_test::BackendScreenTest {
protected:
    void writeArtwork(const std::string& folder) override { writeViolationArtwork(folder); }

    void resetState() override {
        kit_test::BackendScreenTest::resetState();
        ScreenTable::resetForTesting();
        sdk::StandInLog::shared().clear();
        sdk::Toast::clearRecord();
    }

    // Signs a user in by writing the personal-information file.
    static void signIn(const std::string& userId) {
        ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(base::Dictionary{{"userId", userId}}),
                                                 InforResource::dataFilePath(InforResource::kPersonalInfoFileName),
                                                 fnd::Atomically::Yes));
    }
};

}  // namespace violation_test
