#pragma once

// The fixture of the programme screens' tests: the backend screen fixture
// (fresh application root, backend on port 0, hosts mapped, virtual clock
// at Friday 2024-03-01 09:00 in Shanghai) with the programme screens and
// the players in the screen table, plain-colour artwork for the pictures
// the screens name, and the shared players, toasts and share centre reset.

#include <string>
#include <vector>

#include "app/kit/frame/QVAlertView.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/backend_screen_fixture.h"
#include "app/share/QVShareCenter.h"
#include "app/video/VideoScreens.h"
#include "app/video/players/PublicPlayRadioClass.h"
#include "app/video/programmes/ProgrammeScreens.h"
#include "platform/base/Json.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/sdk/imagecache/ImageCache.h"
#include "platform/sdk/imagecache/WebImageManager.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/drivers/ViewQuery.h"

namespace programmes_test {

inline const std::vector<kit_test::Artwork>& artwork() {
    static const std::vector<kit_test::Artwork> all = {
        {"Home_Back_ButImage", 20, 20, ui::Color::rgb255(140, 160, 210)},
        {"Public-NarBar-Image", 40, 64, ui::Color::rgb255(245, 245, 245)},
        {"Public_navDetail_Image", 40, 64, ui::Color::rgb255(245, 245, 245)},
        {"Public_navDetailBack_Image", 20, 20, ui::Color::rgb255(92, 190, 233)},
        {"default_640_328", 64, 33, ui::Color::rgb255(210, 210, 210)},
        {"defaultList", 70, 35, ui::Color::rgb255(210, 210, 210)},
        {"infoNews_bf", 38, 38, ui::Color::rgb255(255, 255, 255, 0.8)},
        {"Infor_stop_Image", 38, 38, ui::Color::rgb255(230, 70, 60)},
        {"infoNews_scWNew", 25, 22, ui::Color::rgb255(160, 160, 160)},
        {"infoNews_scWNewOn", 25, 22, ui::Color::rgb255(240, 180, 40)},
        {"infoNews_fxWNew", 25, 22, ui::Color::rgb255(92, 190, 233)},
        {"pro_vote", 45, 14, ui::Color::rgb255(92, 190, 233)},
        {"pro_voteON", 45, 14, ui::Color::rgb255(60, 150, 200)},
        {"pro_result", 45, 14, ui::Color::rgb255(240, 180, 40)},
        {"pro_resultON", 45, 14, ui::Color::rgb255(200, 150, 30)},
        {"Public-Topsecond-Bar", 160, 20, ui::Color::rgb255(235, 235, 235)},
        {"icon_tvvote", 9, 8, ui::Color::rgb255(92, 190, 233)},
        {"icon_voter", 20, 20, ui::Color::rgb255(200, 200, 200)},
        {"icon_voteright", 20, 20, ui::Color::rgb255(92, 190, 233)},
        {"btn_dtail", 68, 18, ui::Color::rgb255(92, 190, 233)},
        {"Bar-three-background", 160, 19, ui::Color::rgb255(240, 240, 240)},
        {"Progrom-timeMenu", 53, 19, ui::Color::rgb255(250, 250, 250)},
        {"titlebar_line", 160, 1, ui::Color::rgb255(220, 220, 220)},
        {"programLive", 22, 15, ui::Color::rgb255(230, 70, 60)},
        {"programReview", 22, 15, ui::Color::rgb255(92, 190, 233)},
        {"icon_broadcast", 14, 14, ui::Color::rgb255(92, 190, 233)},
        {"ico_hotTV", 25, 9, ui::Color::rgb255(230, 70, 60)},
        {"live_icon_tv_favorites", 8, 12, ui::Color::rgb255(240, 180, 40)},
        {"Public_NoCollectObj_Image", 160, 60, ui::Color::rgb255(225, 225, 225)},
    };
    return all;
}

class ProgrammesTest : public kit_test::BackendScreenTest {
protected:
    void SetUp() override {
        kit_test::BackendScreenTest::SetUp();
        ScreenTable::resetForTesting();
        registerVideoScreens();
        registerProgrammeScreens();
    }

    void TearDown() override {
        sdk::WebImageManager::sharedManager().cancelAll();
        kit_test::BackendScreenTest::TearDown();
        ScreenTable::resetForTesting();
    }

    void writeArtwork(const std::string& folder) override { kit_test::writeArtwork(folder, artwork()); }

    void resetState() override {
        kit_test::BackendScreenTest::resetState();
        PublicPlayRadioClass::resetForTesting();
        QVShareCenter::resetForTesting();
        sdk::Toast::clearRecord();
        sdk::WebImageManager::sharedManager().cancelAll();
        sdk::ImageCache::sharedImageCache().clearMemory();
    }

    // The "/Json" requests of one method, in order.
    std::vector<backend::RecordedRequest> methodRequests(const std::string& method) const {
        std::vector<backend::RecordedRequest> found;
        for (const auto& request : requestsFor("/Json")) {
            if (pairsOf(request).findString("method") && *pairsOf(request).findString("method") == method) {
                found.push_back(request);
            }
        }
        return found;
    }

    // A request's fields: the query of a GET, the JSON body of a POST.
    static base::Dictionary pairsOf(const backend::RecordedRequest& request) {
        base::Dictionary pairs;
        if (request.method == "GET") {
            for (const auto& [name, value] : request.queryPairs()) pairs.set(name, value);
            return pairs;
        }
        auto body = base::json::parse(request.body);
        if (body && body->isDictionary()) pairs = *body->asDictionary();
        return pairs;
    }

    // The message of the house alert on screen; empty when none.
    std::string alertMessage() const {
        auto alert = ui::query::find<QVAlertView>(window);
        return alert && alert->messageLabel() ? alert->messageLabel()->text() : std::string();
    }

    // Moves the clock to a moment in Shanghai ("yyyy-MM-dd HH:mm:ss").
    void setNow(const std::string& text) {
        loop.setNow(fnd::DateFormatter("yyyy-MM-dd HH:mm:ss").dateFromString(text).value());
    }
};

}  // namespace programmes_test
