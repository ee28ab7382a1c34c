#pragma once

// The water screens' fixture: the backend with the water replies, the
// screens' pictures, a plain screen to present from, and a delegate that
// records the accounts the binding screen reports.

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
    void writeArtwork(const std::string& folder) override {
        const ui::Color bar = ui::Color::rgb255(236, 240, 244);
        const ui::Color blue = ui::Color::rgb255(77, 188, 230);
        const ui::Color line = ui::Color::rgb255(201, 201, 201);
        kit_test::writeArtwork(folder, {{"Public_navDetail_Image", 8, 8, bar},
                                        {"Public_navDetailBack_Image", 50, 44, ui::Color::rgb255(200, 220, 235)},
                                        {"ShuiWu_Text_BackImage", 290, 48, ui::Color::whiteColor()},
                                        {"voited_close_btnOn", 290, 44, blue},
                                        {"voited_close_btn", 290, 44, ui::Color::rgb255(60, 150, 200)},
                                        {"ShuiWu_AlterBackGround_Image", 274, 100, ui::Color::whiteColor()},
                                        {"ShuiWu_AlterCancel_Image", 137, 46, ui::Color::rgb255(235, 235, 235)},
                                        {"ShuiWu_AlterSure_Image", 137, 46, ui::Color::rgb255(225, 240, 250)},
                                        {"Public-TopBlue-Bar", 320, 38, ui::Color::rgb255(226, 236, 248)},
                                        {"ShuiWu_PushMark_Image", 23, 23, line},
                                        {"ShuiWu_Bank_Image", 320, 465, ui::Color::rgb255(214, 232, 244)},
                                        {"Public-segmentationLine", 320, 1, line},
                                        {"Public_dottedLine_Image", 320, 1, line},
                                        {"Disclose-Interval", 320, 25, ui::Color::rgb255(238, 238, 238)}});
    }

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
