// What a person sees: the reader's overlay on both screen heights, and a
// business card, an SMS and a web-address result.

#include "app/payment/scan/tests/scan_fixture.h"
#include "platform/render/Snapshot.h"

namespace scan_test {
namespace {

using ScanGoldenTest = ScanTest;

TEST_F(ScanGoldenTest, the_reader_overlay_on_a_tall_and_a_short_screen) {
    openScanner();
    EXPECT_TRUE(render::snapshotScreen("scan_reader_568", goldenOptions()));
    scanner.reset();
    home.reset();

    useDevice(ui::DeviceProfile::iPhone35Inch());
    registerScanScreens();
    openScanner();
    EXPECT_TRUE(render::snapshotScreen("scan_reader_480", goldenOptions()));
}

TEST_F(ScanGoldenTest, a_card_an_sms_and_a_web_address_result) {
    openAndScan("MECARD:N:张三;ORG:城市服务中心;TIL:经理;TEL:13812345678;EMAIL:zs@quvimarsk.com;ADR:中山东路1号;;");
    EXPECT_TRUE(render::snapshotScreen("scan_result_card", goldenOptions()));

    scanner->scanButtonTapped(ui::Animated::No);
    scan("smsto:10086:查询本月话费余额，回复数字1查询套餐使用情况，回复数字2查询积分。");
    EXPECT_TRUE(render::snapshotScreen("scan_result_sms", goldenOptions()));

    scanner->scanButtonTapped(ui::Animated::No);
    scan("欢迎访问 http://www.quvimarsk.com/news 了解更多");
    EXPECT_TRUE(render::snapshotScreen("scan_result_web", goldenOptions()));
}

}  // namespace
}  // namespace scan_test
