// The grid channel's back-action contract and the visit record the
// electricity screens send.

#include <gtest/gtest.h>

#include "app/location/QvbvLocalMagnder.h"
#include "app/storage/GlobalStatus.h"
#include "app/util/Util.h"
#include "app/util/Utility.h"
#include "app/utilities/electricity/grid/ElectricityVisitStatistics.h"
#include "app/utilities/electricity/grid/GridChannel.h"
#include "app/utilities/electricity/tests/electricity_fixture.h"
#include "backend/Codec.h"
#include "platform/base/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/testing/NotificationRecorder.h"

namespace {

using electricity_test::ElectricityTest;

// Checks what leaving and reloading the grid channel post, and what the visit record holds when
// built directly and when sent. The channel tests compare the current host before and after, and
// start a recorder just ahead of the call whose notifications they count. The record tests depend
// on the stored position and the signed-in user, which must be in place before the record is
// built.
class GridChannelTest : public ElectricityTest {
protected:
    void TearDown() override {
        GlobalStatus::reset();
        ElectricityTest::TearDown();
    }

    // Gives the text under the grid channel's key for each recorded notification, in order, so
    // that one comparison covers both the values and how many were posted.
    static std::vector<std::string> stopValues(const fnd::testing::NotificationRecorder& stops) {
        std::vector<std::string> values;
        for (const auto& record : stops.records()) {
            values.push_back(record.notification.userInfo.get(GridChannel::kKey).description());
        }
        return values;
    }
};

TEST_F(GridChannelTest, EnteringTwiceEqualsOnceAndLeavingRestoresTheHostThenReportsStop) {
    // Read before entering, as this is the host that leaving has to bring back.
    const std::string before = GlobalStatus::currentWSHost();
    GlobalStatus::enterGridChannel();
    // The second entry must not take the grid host for the one to restore; otherwise leaving would
    // put the grid host back instead of the earlier one.
    GlobalStatus::enterGridChannel();
    EXPECT_TRUE(GlobalStatus::stayInGridChannel());
    EXPECT_EQ(GlobalStatus::currentWSHost(), GlobalStatus::gridHost());

    fnd::testing::NotificationRecorder stops(GridChannel::kStopNotification);
    GridChannel::leaveAndReportBack();
    EXPECT_FALSE(GlobalStatus::stayInGridChannel());
    EXPECT_EQ(GlobalStatus::currentWSHost(), before);
    EXPECT_EQ(stopValues(stops), std::vector<std::string>{"2"});
}

TEST_F(GridChannelTest, LeavingWhenNotEnteredChangesNothingAndStillReportsStop) {
    const std::string before = GlobalStatus::currentWSHost();
    fnd::testing::NotificationRecorder stops(GridChannel::kStopNotification);
    GridChannel::leaveAndReportBack();
    // Each call posts its own stop even with nothing to leave, hence two "2" values below.
    GridChannel::leaveAndReportBack();
    EXPECT_FALSE(GlobalStatus::stayInGridChannel());
    EXPECT_EQ(GlobalStatus::currentWSHost(), before);
    EXPECT_EQ(stopValues(stops), (std::vector<std::string>{"2", "2"}));
}

TEST_F(GridChannelTest, ReloadCarriesTheAccountNumberUnderKey) {
    fnd::testing::NotificationRecorder reloads(GridChannel::kReloadNotification);
    GridChannel::postReload("3302001234");
    ASSERT_EQ(reloads.count(), 1u);
    // The key is spelled out rather than taken from a constant, so changing the name that
    // receivers look up fails here. The account number stays a string.
    EXPECT_EQ(reloads.records()[0].notification.userInfo.get("key"), base::Value("3302001234"));
}

class VisitStatisticsTest : public ElectricityTest {};

TEST_F(VisitStatisticsTest, BeforeAFixAndSignedOutTheRecordCarriesZerosAndUserOne) {
    const base::Dictionary record = ElectricityVisitStatistics::record(ElectricityVisitStatistics::kAccountOverviewScreen);
    // The whole dictionary is compared, so an extra or missing key fails as well as a wrong value.
    // Numbers are carried as strings, and "Lng" keeps its capital while "lat" has none.
    const base::Dictionary expected{{"mid", "11"},        {"nid", "20"},
                                    {"fid", "0"},         {"deviceId", Utility::macaddress()},
                                    {"appVersion", Util::appVersion()}, {"appName", "2"},
                                    {"lat", "0"},         {"Lng", "0"},
                                    {"userId", "1"}};
    EXPECT_EQ(base::Value(record), base::Value(expected));
}

TEST_F(VisitStatisticsTest, AStoredFixAndASignedInUserAreCarried) {
    // Stored before the record is built, because the record takes up the position as it stands at
    // that call. The stored "Lat" comes out as "lat", with its trailing zeros untouched.
    fnd::UserDefaults::standardUserDefaults()->setObject(
        base::Value(base::Dictionary{{"Lat", "30.2741000000"}, {"Lng", "120.1551000000"}}),
        QvbvLocalMagnder::kStoreKey);
    signIn("u77");
    const base::Dictionary record = ElectricityVisitStatistics::record(ElectricityVisitStatistics::kPowerFailScreen);
    EXPECT_EQ(record.get("nid"), base::Value("19"));
    EXPECT_EQ(record.get("lat"), base::Value("30.2741000000"));
    EXPECT_EQ(record.get("Lng"), base::Value("120.1551000000"));
    EXPECT_EQ(record.get("userId"), base::Value("u77"));
}

TEST_F(VisitStatisticsTest, SendPostsOneGzipRecordToTheStatisticsLog) {
    const std::string path = "/api/statistic/home/writelog";
    ElectricityVisitStatistics::send(ElectricityVisitStatistics::kPaymentOutletsScreen);
    // The request reaches the server's log only while the loop runs, so the log is read after this
    // wait.
    ASSERT_TRUE(loop.runUntil([&] { return !requestsFor(path).empty(); }));
    const auto sent = requestsFor(path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    const auto inflated = backend::inflate(sent[0].body);
    ASSERT_TRUE(inflated);
    // The expected record is built afresh after sending. The two agree because neither the user
    // nor the stored position changes in between, and a body that is not JSON would give an empty
    // result and fail.
    EXPECT_EQ(base::json::parse(*inflated),
              base::Value(ElectricityVisitStatistics::record(ElectricityVisitStatistics::kPaymentOutletsScreen)));
}

}  // namespace
