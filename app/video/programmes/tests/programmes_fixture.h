#pragma once

// The fixture of the programme screens' tests: the backend screen fixture
// (fresh application root, backend on port 0, hosts mapped, virtual clock
// at Friday 2024-03-01 09:00 in Shanghai) with the programme screens and
// the players in the screen table, over the application's own bundle and
// bar background, and the shared players, toasts and share centre reset.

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

class ProgrammesTest : public kit_test::BackendScreenTest {
protected:
    std::optional<std::string> appBundle() override { return QV_RESOURCES_DIR; }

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
