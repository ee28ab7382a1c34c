#pragma once

// The water screens' fixture: the backend with the water replies, the
// application's bundle and bar background, a plain screen to present from,
// and a delegate that records the accounts the binding screen reports.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/backend_screen_fixture.h"
#include "app/storage/stores/ShuiWuAccountCache.h"
#include "app/utilities/water/WaterDelegates.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"

namespace water_test {

struct ReportedAccounts : SendShuiWuSearchDataDelegate, ToShuiWuBudingDelegate {
    void ToUpdateData(const std::string& account) override { reported.push_back(account); }
    void ChangetextField(const std::string& account) override { picked.push_back(account); }
    std::vector<std::string> reported;
    std::vector<std::string> picked;
};

class WaterScreenTest : public kit_test::BackendScreenTest {
protected:
    std::optional<std::string> appBundle() override { return QV_RESOURCES_DIR; }

    void resetState() override {
        kit_test::BackendScreenTest::resetState();
        ScreenTable::resetForTesting();
    }

    // A plain screen in the key window that the water screens are
    // presented from.
    void showHome() {
        home = ui::ViewController::create();
        window->setRootViewController(home);
        ASSERT_TRUE(loop.settle());
    }

    // Lets presentations, dismissals and animations end and every reply in.
    void finish() {
        loop.advance(1);
        settleWithPictures();
    }

    static std::vector<std::string> remembered(const std::string& key) {
        std::vector<std::string> accounts;
        for (const auto& row : ShuiWuAccountCache().queryuserHistoryMessage(key).value_or(base::Array{})) {
            accounts.push_back(row.get("UserAccount").stringValue());
        }
        return accounts;
    }

    std::shared_ptr<ui::ViewController> home;
    std::shared_ptr<ReportedAccounts> delegate = std::make_shared<ReportedAccounts>();
};

}  // namespace water_test
