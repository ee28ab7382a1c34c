#pragma once

// The fixture of the settings' tests: the kit's backend screen fixture with
// the application's own bundle (its pages, pictures, version and database
// schema) and appearance, so a picture the screens ask for that the bundle
// lacks fails the test, and the shared state the screens touch reset.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/kit/frame/QVAlertView.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/backend_screen_fixture.h"
#include "app/news/download/Download.h"
#include "app/settings/SettingsScreens.h"
#include "app/share/QVShareCenter.h"
#include "app/storage/Resource.h"
#include "platform/base/Json.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/share/ShareClient.h"
#include "platform/sdk/reachability/Reachability.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/textinput/Keyboard.h"

namespace settings_test {

inline constexpr const char* kUser = "10086";
inline constexpr const char* kWebServicePath = "/Json";

class SettingsTest : public kit_test::BackendScreenTest {
protected:
    void SetUp() override {
        startBackend();
        openAppScreen(QV_RESOURCES_DIR);
        registerSettingsScreens();
    }

    void resetState() override {
        kit_test::BackendScreenTest::resetState();
        ScreenTable::resetForTesting();
        Download::resetForTesting();
        Resource::freeResource();
        QVShareCenter::resetForTesting();
        sdk::ShareClient::shared().resetForTesting();
        sdk::StandInLog::shared().clear();
        sdk::Toast::clearRecord();
        sdk::AppAnalytics::resetForTesting();
        sdk::Reachability::resetSimulation();
    }

    // Lets pushes, pops and presentations end.
    void finishTransitions() {
        loop.advance(1);
        ASSERT_TRUE(loop.settle());
    }

    // The old web service's calls of one method, each as its form fields
    // in the order sent.
    std::vector<backend::FormPairs> callsOf(const std::string& method) const {
        std::vector<backend::FormPairs> calls;
        for (const auto& request : requestsFor(kWebServicePath)) {
            auto fields = request.formPairs();
            bool matches = false;
            for (const auto& [name, value] : fields) matches = matches || (name == "method" && value == method);
            if (matches) calls.push_back(fields);
        }
        return calls;
    }

    static std::string fieldOf(const backend::FormPairs& fields, const std::string& name) {
        for (const auto& [key, value] : fields) {
            if (key == name) return value;
        }
        return "<missing>";
    }

    // Answers a method of the old web service with this JSON.
    void answer(const std::string& method, const std::string& json) {
        server.route("host.old", "POST", "/Json?method=" + method, backend::Reply::html(json));
    }

    // The house alert on screen, if any.
    std::shared_ptr<QVAlertView> houseAlert() const { return ui::query::find<QVAlertView>(window); }

    // The names of the analytics events recorded.
    static std::vector<std::string> eventNames() {
        std::vector<std::string> names;
        for (const auto& record : sdk::AppAnalytics::records()) {
            if (record.kind == "event") names.push_back(record.name);
        }
        return names;
    }
};

}  // namespace settings_test
