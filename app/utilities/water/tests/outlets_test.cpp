// The water payment outlets: the first load at 1000 metres from the water
// default position, a refusal, a failed exchange, a range choice before the
// first load ends, back without the electricity reports, and the golden.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/network/ReachabilityManager.h"
#include "app/utilities/electricity/tests/outlet_test_support.h"
#include "app/utilities/electricity/outlets/FirstShowView.h"
#include "app/utilities/water/ShuiWuNotilViewController.h"
#include "app/utilities/water/WaterScreens.h"
#include "app/utilities/water/tests/water_fixture.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

// Opens the outlets screen against the test server and compares the forms it posts with what it
// shows. openOutlets normally waits for the first load; given false, it returns while that load is
// still running, so a test can look at the waiting state or act during it. waitForLoads takes the
// total number of requests so far, and outletForms reads back their fields. The setup changes
// instances shared by the whole process, so each test starts from a known network, location and
// log state.
constexpr const char* kWaterOutletPath = "/water/main/wangDian";

class WaterOutletsTest : public water_test::WaterScreenTest {
protected:
    void SetUp() override {
        WaterScreenTest::SetUp();
        // The reachability state is shared, so it is set to online for these tests and back to
        // false in TearDown, before the base class cleans up.
        ReachabilityManager::sharedInstance()->setStatus(true);
        sdk::LocationServices::shared().resetForTesting();
        // Emptied so that the analytics check sees only what this test caused.
        sdk::StandInLog::shared().clear();
    }
    void TearDown() override {
        ReachabilityManager::sharedInstance()->setStatus(false);
        WaterScreenTest::TearDown();
    }
    std::shared_ptr<ShuiWuNotilViewController> openOutlets(bool waitForFirstLoad = true) {
        showHome();
        registerWaterScreens();
        auto screen = std::dynamic_pointer_cast<ShuiWuNotilViewController>(
            ScreenTable::makeScreen(ShuiWuNotilViewController::kClassName, {}));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        home->presentViewController(screen, ui::Animated::No);
        if (waitForFirstLoad) waitForLoads(*screen, 1);
        return screen;
    }

    // A request reaching the server does not mean that its answer has been handled, so the wait
    // goes on until the progress display is gone and the loop has settled.
    void waitForLoads(ShuiWuNotilViewController& screen, std::size_t count) {
        EXPECT_TRUE(loop.runUntil([&] { return requestsFor(kWaterOutletPath).size() >= count; }));
        EXPECT_TRUE(loop.runUntil([&] { return !screen.progress()->isShowing(); }));
        EXPECT_TRUE(loop.settle());
    }

    std::vector<base::Dictionary> outletForms() const { return outlet_test::formsOf(requestsFor(kWaterOutletPath)); }

};

TEST_F(WaterOutletsTest, TheFirstLoadAsks1000MetresFromTheWaterDefaultPositionWithRefreshHidden) {
    auto screen = openOutlets(false);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->showTitleLable()->text(), "附近1000米 ▼");
    // These checks come before the first load ends: refresh is hidden and hidenBtn disabled. Once
    // the outlets are in, hidenBtn must be enabled again.
    EXPECT_TRUE(screen->refreBtn()->isHidden());
    EXPECT_FALSE(screen->hidenBtn()->isEnabled());
    waitForLoads(*screen, 1);
    const auto forms = outletForms();
    ASSERT_EQ(forms.size(), 1u);
    // The posted distance is one more than the row of the range: row 1, 1000 metres, sends "2",
    // and row 0, 500 metres, sends "1".
    EXPECT_EQ(forms[0].get("distance").description(), "2");
    // The coordinates are posted as text with six decimals, and the screen's own lat and lng must
    // hold the same strings.
    EXPECT_EQ(forms[0].get("lat").description(), "29.880470");
    EXPECT_EQ(forms[0].get("lng").description(), "121.557180");
    EXPECT_EQ(forms[0].get("platform").description(), "1");
    EXPECT_EQ(screen->lat(), "29.880470");
    EXPECT_EQ(screen->lng(), "121.557180");
    EXPECT_EQ(screen->iosVerFloat(), 20.0f);
    EXPECT_EQ(screen->showTitleLable()->frame(), ui::Rect(50, 20, 220, 44));
    ASSERT_EQ(screen->datas01().size(), 3u);
    ASSERT_TRUE(screen->firstView());
    // One pin on the map for each outlet in the reply.
    EXPECT_EQ(screen->firstView()->mMapView()->annotations().size(), 3u);
    EXPECT_TRUE(screen->hidenBtn()->isEnabled());
    // No visit record and no analytics page.
    EXPECT_TRUE(requestsFor("/api/statistic/home/writelog").empty());
    EXPECT_TRUE(sdk::StandInLog::shared().names("analytics").empty());
}

TEST_F(WaterOutletsTest, ChoosingTheRangeInForceBeforeTheFirstLoadEndsSendsNothingMore) {
    auto screen = openOutlets(false);
    ASSERT_TRUE(screen);
    screen->cellSelectedIndex(1);  // "附近1000米"
    waitForLoads(*screen, 1);
    // An exact count, taken after the loop has settled, so a second request sent by the choice
    // would show up here.
    EXPECT_EQ(requestsFor(kWaterOutletPath).size(), 1u);
    EXPECT_EQ(screen->showTitleLable()->text(), "附近1000米 ▼");
}

TEST_F(WaterOutletsTest, ARefusalShowsTheNoOutletsMessageAndAFailedExchangeOffersRefresh) {
    auto screen = openOutlets();
    ASSERT_TRUE(screen);
    screen->cellSelectedIndex(0);  // 500 metres: the server refuses, with data
    waitForLoads(*screen, 2);
    ASSERT_TRUE(outlet_test::messageText(*screen));
    EXPECT_EQ(*outlet_test::messageText(*screen), "该范围没有缴费网点,请您选择其它范围");
    // A refusal is still an answer, so refresh stays hidden. The outlet view from the first load
    // must be gone, or old pins would stand behind the message.
    EXPECT_TRUE(screen->refreBtn()->isHidden());
    EXPECT_EQ(screen->view()->viewWithTag(PaymentOutletsViewController::kOutletViewTag), nullptr);

    server.route("host.old", "POST", kWaterOutletPath, backend::Reply::json(R"({"errorMsg":""})", 502));
    // Repeats the load for the range already chosen, so the last form must still carry "1", the
    // 500 metres picked before the failure.
    screen->reload();
    waitForLoads(*screen, 3);
    ASSERT_TRUE(outlet_test::messageText(*screen));
    EXPECT_EQ(*outlet_test::messageText(*screen), "网络请求失败,请重试");
    EXPECT_FALSE(screen->refreBtn()->isHidden());
    EXPECT_TRUE(screen->refreBtn()->isEnabled());
    EXPECT_EQ(outletForms().back().get("distance").description(), "1");
}

TEST_F(WaterOutletsTest, BackOnlyClosesTheScreen) {
    auto screen = openOutlets();
    ASSERT_TRUE(screen);
    // The recorder must exist before the tap, since it can only hold notifications posted after it
    // was made.
    fnd::testing::NotificationRecorder stops("stop");
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->backButton()));
    finish();
    EXPECT_TRUE(stops.records().empty());
    EXPECT_EQ(home->presentedViewController(), nullptr);
}

TEST_F(WaterOutletsTest, TheWaterOutletsLookRight) {
    auto screen = openOutlets();
    ASSERT_TRUE(screen);
    finish();
    EXPECT_TRUE(render::snapshotScreen("water_payment_outlets", goldenOptions()));
}

}  // namespace
