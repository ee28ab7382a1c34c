// The house alert: layout arithmetic, button indexes, the block, taps.

#include <cmath>
#include <string>
#include <vector>

#include "app/kit/frame/QVAlertView.h"
#include "app/kit/tests/frame_fixture.h"
#include "platform/render/TreeDump.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/text/TextMetrics.h"

namespace frame_test {
namespace {

using QVAlertViewTest = FrameTest;

// Builds real alerts in the fixture's window and checks them three ways: by the frames their
// layout gives, by the index a tap reports, and by whether they are still alive afterwards. The
// initWithTitle factory returns an owning pointer to an alert that show() has yet to put up, while
// the showWithTitle variants put it up at once and return a weak pointer. Once shown, the window
// is the owner, so an expired weak pointer is the proof of removal. A test that still holds a
// strong pointer must drop it before that check.
struct RowCase {
    const char* what;
    std::optional<std::string> cancel;
    std::vector<std::string> others;
    std::vector<double> xs;
    double width;
    std::vector<long> tags;
};

TEST_F(QVAlertViewTest, ButtonRowsShareThePanelWidthByIntegerDivisionAndNumberFromTheCancelButton) {
    // The panel is 260 wide and the row is split by whole-number division: 260 / 2 = 130, and 260
    // / 3 = 86, so three buttons start at 0, 86 and 172 and leave the last 2 points unused. Tags
    // count from 0 at the left, so the first other button is 1 beside a cancel button but 0
    // without one.
    const std::vector<RowCase> cases = {
        {"cancel and one more", "取消", {"确定"}, {0, 130}, 130, {0, 1}},
        {"two without cancel", std::nullopt, {"好", "不好"}, {0, 130}, 130, {0, 1}},
        {"three", "取消", {"一", "二"}, {0, 86, 172}, 86, {0, 1, 2}},
        {"cancel alone", "取消", {}, {0}, 260, {0}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto alert = QVAlertView::initWithTitle("标题", "一行消息", nullptr, c.cancel, c.others);
        ASSERT_EQ(alert->buttons().size(), c.xs.size());
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            // The row starts at 120 because the message starts at 50 and keeps its minimum height
            // of 70.
            EXPECT_EQ(alert->buttons()[i]->frame(), ui::Rect(c.xs[i], 120, c.width, 44));
            EXPECT_EQ(alert->buttons()[i]->tag(), c.tags[i]);
        }
    }
}

TEST_F(QVAlertViewTest, AOneLineMessageKeepsTheSeventyPointMinimumAndThePanelSitsAboveTheMiddle) {
    auto alert = QVAlertView::initWithTitle("提示", "确定要删除吗？", nullptr, "取消", {"确定"});
    EXPECT_EQ(alert->frame(), ui::Rect(0, 0, 320, 568));
    EXPECT_EQ(alert->messageLabel()->frame(), ui::Rect(0, 50, 260, 70));
    EXPECT_EQ(alert->panel()->frame().size, ui::Size(260, 164));
    // The centre lies at 568 / 2.4, about 236.7, while the middle of the screen is 284. Dividing
    // by 2.4 instead of 2 is what lifts the panel.
    EXPECT_EQ(alert->panel()->center(), ui::Point(160, 568 / 2.4));
    EXPECT_EQ(alert->titleLabel()->frame(), ui::Rect(0, 0, 260, 46));
    EXPECT_EQ(alert->titleLabel()->font(), ui::Font::boldSystemFontOfSize(17));
    EXPECT_EQ(alert->messageLabel()->font(), ui::Font::systemFontOfSize(16));
    EXPECT_EQ(alert->messageLabel()->textColor(), ui::Color::grey255(128));
    EXPECT_EQ(alert->buttons()[0]->titleColorForState(ui::ControlState::Normal), ui::Color::grey255(128));
    EXPECT_EQ(alert->buttons()[1]->titleColorForState(ui::ControlState::Normal), ui::Color::rgb255(88, 120, 201));
    EXPECT_EQ(alert->buttons()[1]->backgroundImageForState(ui::ControlState::Highlighted)->name(),
              "QVL_alertviewBgOn");

    // Without texts the labels stay empty and the message keeps its minimum.
    auto empty = QVAlertView::initWithTitle(std::nullopt, std::nullopt, nullptr, std::nullopt, {});
    EXPECT_EQ(empty->messageLabel()->frame().size.height, 70);
    EXPECT_TRUE(empty->buttons().empty());
    // The 44 points of the button row are counted even with no buttons: 50 + 70 + 44 = 164.
    EXPECT_EQ(empty->panel()->frame().size.height, 164);
}

TEST_F(QVAlertViewTest, ALongMessageIsMeasuredInTheLabelsOwnFontAndWidthSoNothingIsCut) {
    // 60 characters: four lines of 16 at 16 points in 260 (80 high). Measured
    // at 13 points in 220 they would also take four lines but only 64 points,
    // and the label, held at 70, would cut the last line.
    std::string message;
    for (int i = 0; i < 60; ++i) message += "城";
    auto alert = QVAlertView::initWithTitle("提示", message, nullptr, "取消", {"确定"});
    EXPECT_EQ(alert->messageLabel()->frame(), ui::Rect(0, 50, 260, 80));
    ui::TextLayout shown = alert->messageLabel()->textLayout();
    EXPECT_FALSE(shown.truncated);
    EXPECT_EQ(shown.lines.size(), 4u);
    // The row and the panel follow the message down: 50 + 80 = 130 for the buttons, and 130 + 44 =
    // 174 for the panel.
    EXPECT_EQ(alert->buttons()[0]->frame().origin.y, 130);
    EXPECT_EQ(alert->panel()->frame().size.height, 174);
}

TEST_F(QVAlertViewTest, TappingEachButtonByTitleReportsItsIndexAndRemovesTheAlert) {
    // Each title is held as a std::string, so the == below compares text and not pointers to
    // literals.
    for (const std::string title : {"取消", "稍后", "立即更新"}) {
        SCOPED_TRACE(title);
        std::vector<long> reported;
        auto alert = QVAlertView::initWithTitle("新版本", "发现新版本", [&](long index) { reported.push_back(index); },
                                         "取消", {"稍后", "立即更新"});
        alert->show();
        std::weak_ptr<QVAlertView> weak = alert;
        alert.reset();  // the window keeps it
        ASSERT_FALSE(weak.expired());
        auto button = ui::query::findByText(window, title);
        ASSERT_TRUE(button);
        ASSERT_TRUE(ui::TouchDriver::tap(*button));
        const long expected = title == "取消" ? 0 : title == "稍后" ? 1 : 2;
        // Comparing the whole vector also fails if the block runs twice or not at all.
        EXPECT_EQ(reported, std::vector<long>{expected});
        EXPECT_TRUE(weak.expired()) << "removed from the window and released";
    }
}

TEST_F(QVAlertViewTest, TheAlertTakesEveryTouchWhileShownAndATapWithoutBlockOnlyRemovesIt) {
    auto behind = ui::Button::create(ui::Rect(0, 500, 320, 60));
    int behindTaps = 0;
    behind->addAction("count", [&](ui::Control&, const ui::Event*) { ++behindTaps; }, ui::ControlEvent::TouchUpInside);
    window->addSubview(behind);

    auto shown = QVAlertView::showWithTitle("提示", "网络不给力", nullptr, std::nullopt, "确定");
    ASSERT_FALSE(shown.expired());
    // The point lies inside the button behind (y 500 to 560) and well below the panel, so only the
    // alert's full-screen view can stop it. The checks that follow also show that a tap outside
    // the panel does not close the alert.
    ui::TouchDriver::tap(ui::Point(160, 530));
    EXPECT_EQ(behindTaps, 0);
    ASSERT_EQ(shown.lock()->buttons().size(), 1u);
    EXPECT_EQ(shown.lock()->buttons()[0]->tag(), 0);
    // The temporary from lock() keeps the alert alive through the tap and ends with the statement,
    // so it cannot hide a leak from the expired() check that follows.
    ASSERT_TRUE(ui::TouchDriver::tap(*shown.lock()->buttons()[0]));
    EXPECT_TRUE(shown.expired());
    // The same tap now counts, which proves that the earlier one was blocked and had not simply
    // missed.
    ui::TouchDriver::tap(ui::Point(160, 530));
    EXPECT_EQ(behindTaps, 1);

    // Without a confirm title the cancel button stands alone across the row.
    auto cancelOnly = QVAlertView::showWithTitle("提示", "网络不给力", nullptr, "取消", std::nullopt);
    ASSERT_FALSE(cancelOnly.expired());
    ASSERT_EQ(cancelOnly.lock()->buttons().size(), 1u);
    EXPECT_EQ(cancelOnly.lock()->buttons()[0]->frame(), ui::Rect(0, 120, 260, 44));
    EXPECT_EQ(cancelOnly.lock()->buttons()[0]->titleForState(ui::ControlState::Normal), "取消");
    cancelOnly.lock()->hidden();
    EXPECT_TRUE(cancelOnly.expired());

    // hidden() takes away an alert that has no buttons.
    auto bare = QVAlertView::showWithTitle("提示", "处理中", nullptr, std::nullopt, std::nullopt);
    ASSERT_FALSE(bare.expired());
    EXPECT_TRUE(bare.lock()->buttons().empty());
    bare.lock()->hidden();
    EXPECT_TRUE(bare.expired());
}

TEST_F(QVAlertViewTest, TheColouredAlertDrawsOnlyTheGivenRangeOfItsMessageInTheColour) {
    // The range is a start and a length counted in characters, not UTF-8 bytes: {4, 5} covers
    // indexes 4 to 8, from 注 to the last character. Index 3, the full stop, is the nearest one
    // that must stay uncoloured.
    auto shown = QVAlertView::showColorWithTitle("提示", "已提交。注：请撤离", ui::Color::redColor(), base::Range{4, 5},
                                                 nullptr, std::nullopt, "确定");
    ASSERT_FALSE(shown.expired());
    auto alert = shown.lock();
    EXPECT_EQ(alert->messageLabel()->text(), "已提交。注：请撤离");
    ASSERT_EQ(alert->buttons().size(), 1u);
    const auto& styled = alert->messageLabel()->attributedText();
    ASSERT_TRUE(styled.has_value());
    EXPECT_NE(styled->attributesAt(3).foregroundColor, ui::Color::redColor());
    EXPECT_EQ(styled->attributesAt(4).foregroundColor, ui::Color::redColor());
    EXPECT_EQ(styled->attributesAt(8).foregroundColor, ui::Color::redColor());
    EXPECT_EQ(styled->attributesAt(0).font, alert->messageLabel()->font());
    ASSERT_TRUE(ui::TouchDriver::tap(*alert->buttons()[0]));
    alert.reset();
    EXPECT_TRUE(shown.expired());
}

TEST_F(QVAlertViewTest, TheAlertOverAScreenMatchesItsGolden) {
    auto page = ui::View::create(window->bounds());
    page->setBackgroundColor(ui::Color::grey255(248));
    window->addSubview(page);
    // The message has 28 characters and a line holds 16, so the picture includes a wrapped
    // message. The returned weak pointer can be dropped because the window owns the alert.
    QVAlertView::showWithTitle("提示", "您的账号已在其他设备登录，请重新登录后继续使用城市服务。", nullptr, "取消",
                               "重新登录");
    const std::string dump = render::dumpScreen();
    EXPECT_NE(dump.find("QVAlertView"), std::string::npos) << dump;
    auto result = render::snapshotScreen("frame_alert", goldenOptions(), {1});
    EXPECT_TRUE(result) << result.message;
}

// Over a landscape interface (a full-screen view turned a quarter, as a
// full-screen player is) the alert turns with it, as the system's alerts
// do: the panel's width runs along the screen's long side, centred across
// it, and a tap on its button still answers.
TEST_F(QVAlertViewTest, OverALandscapePlayerTheAlertStandsUprightToThePersonHoldingThePhoneSideways) {
    // Sideways, the 320-point side is the height, so the panel's centre is 320 / 2.4, about 133.3,
    // from the turned top edge and 26.7 from the middle. A positive quarter turn puts that top
    // edge on the window's right, giving x 186.7, and a negative one puts it on the left, giving
    // 133.3.
    const struct {
        const char* what;
        double angle;
        double panelMidX;  // the panel sits above the turned screen's middle: towards its top edge
    } cases[] = {{"landscape right", M_PI / 2, 160 + (160 - 320 / 2.4)},
                 {"landscape left", -M_PI / 2, 160 - (160 - 320 / 2.4)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto player = ui::View::create(window->bounds());
        // Bounds of 568 by 320, turned a quarter about the centre (160, 284), cover the 320 by 568
        // window exactly.
        player->setBounds(ui::Rect(0, 0, 568, 320));
        player->setTransform(ui::AffineTransform::makeRotation(c.angle));
        player->setBackgroundColor(ui::Color::blackColor());
        window->addSubview(player);

        long reported = -1;
        auto alert = QVAlertView::showWithTitle("错误", "无法载入媒体", [&](long index) { reported = index; },
                                                std::nullopt, "确定");
        ASSERT_FALSE(alert.expired());
        auto shown = alert.lock();
        const ui::Rect panel = shown->panel()->convertRectToView(shown->panel()->bounds(), window.get());
        EXPECT_NEAR(panel.size.height, QVAlertView::kPanelWidth, 0.01) << "the panel's width runs along the long side";
        EXPECT_NEAR(panel.midY(), 284, 0.01) << "centred across the turned screen";
        EXPECT_NEAR(panel.midX(), c.panelMidX, 0.01);
        const ui::Rect dimmed = shown->convertRectToView(shown->bounds(), window.get());
        EXPECT_NEAR(dimmed.size.width, 320, 0.01);
        EXPECT_NEAR(dimmed.size.height, 568, 0.01) << "the dimming still covers the screen";
        if (c.angle > 0) {
            auto result = render::snapshotScreen("frame_alert_landscape", goldenOptions(), {1});
            EXPECT_TRUE(result) << result.message;
        }
        // The button is fetched while the alert is still held, since the tap needs it after the
        // test has let the alert go.
        const auto button = shown->buttons().at(0);
        ASSERT_TRUE(button);
        shown.reset();  // the window alone keeps it
        ASSERT_TRUE(ui::TouchDriver::tap(*button));
        EXPECT_EQ(reported, 0);
        EXPECT_TRUE(alert.expired());
        // The turned view has to go before the next case and the upright check, or they would run
        // over a landscape view left from this one.
        player->removeFromSuperview();
    }
    // Upright again: the next alert stands as the screen does.
    auto upright = QVAlertView::showWithTitle("提示", "处理中", nullptr, std::nullopt, "确定");
    EXPECT_EQ(upright.lock()->panel()->convertRectToView(upright.lock()->panel()->bounds(), window.get()).size.width,
              QVAlertView::kPanelWidth);
    upright.lock()->hidden();
}

}  // namespace
}  // namespace frame_test
