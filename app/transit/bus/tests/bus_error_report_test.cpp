// The error report about a line or a stop: its title by type, the two
// checks in order, the report as sent, the toast on success only, and a
// second tap that sends again.

#include <gtest/gtest.h>

#include "BusServiceFixture.h"
#include "app/transit/bus/detail/NewBusErrorViewController.h"
#include "platform/ui/drivers/ScrollDriver.h"

using namespace transit_test;

namespace {

// Opens the form on one fixed subject, key "2001" shown as 天一广场, so that the tests vary only the
// type, the two texts and the server's answer.
class BusErrorReportTest : public BusServiceTest {
protected:
    // The type, key and display text are set before the screen is shown, because loading the view
    // puts them on the form.
    std::shared_ptr<NewBusErrorViewController> open(const std::string& type) {
        auto screen = NewBusErrorViewController::create();
        screen->setTypeError(type);
        screen->setKeyError("2001");
        screen->setDisplayContent("天一广场");
        showInNavigation(screen);
        return screen;
    }

    void fill(NewBusErrorViewController& screen, const std::string& report, const std::string& mobile) {
        screen.textViewC()->setText(report);
        screen.iphoneNum()->setText(mobile);
    }

    // Runs the loop to rest after the tap, so callers can check toasts and request bodies at once.
    // A failed ASSERT leaves only this helper, not the test that called it.
    void tapSend(NewBusErrorViewController& screen) {
        screen.sendButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        ASSERT_TRUE(loop.settle());
    }
};

TEST_F(BusErrorReportTest, TheFormOpensWithTheKeyboardOnTheReportText) {
    auto line = open("1");
    EXPECT_EQ(line->titleLabel()->text(), "线路报错");
    EXPECT_TRUE(line->textViewC()->isFirstResponder());
    EXPECT_EQ(line->iphoneNum()->placeholder(), "  请输入您的手机号码");
    EXPECT_EQ(labelNamed(*line->view(), "displayContent")->text(), "天一广场");
    // 40 points taller than the screen's view, which reaches under the bar.
    EXPECT_EQ(line->mainScrollerView()->contentSize().height, line->view()->bounds().size.height + 40);
    // A Return in the text puts the keyboard away and is not typed.
    line->textViewC()->insertText("站名");
    line->textViewC()->insertText("\n");
    EXPECT_EQ(line->textViewC()->text(), "站名");
    EXPECT_FALSE(line->textViewC()->isFirstResponder());

    auto stop = open("2");
    EXPECT_EQ(stop->titleLabel()->text(), "站点报错");
}

TEST_F(BusErrorReportTest, AFormLoadedAgainOpensTheKeyboardAgain) {
    auto screen = open("1");
    // Another screen has to cover the form before the memory warning can drop its view; the
    // isViewLoaded() check proves that the pop below really loads a new one.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    navigation->popToViewController(screen, ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(screen->textViewC()->isFirstResponder());
}

TEST_F(BusErrorReportTest, DraggingThePagePutsAwayTheKeyboardOfEitherField) {
    auto screen = open("1");
    ASSERT_TRUE(screen->textViewC()->isFirstResponder());
    ui::ScrollDriver::drag(screen->mainScrollerView(), {0, 20});
    EXPECT_FALSE(screen->textViewC()->isFirstResponder());

    // The form opens on the report text, so the phone field must be given the focus by hand;
    // unless that is asserted, the last check would also pass for a field that never edited.
    ASSERT_TRUE(screen->iphoneNum()->becomeFirstResponder());
    ui::ScrollDriver::drag(screen->mainScrollerView(), {0, 0});
    EXPECT_FALSE(screen->iphoneNum()->isFirstResponder());
    ASSERT_TRUE(loop.settle());
}

TEST_F(BusErrorReportTest, TheChecksComeInOrderAndSendNothing) {
    struct Case {
        const char* report;
        const char* mobile;
        const char* toast;
    };
    // With both fields empty the report's message wins, which fixes the order of the checks. The
    // mobile is then tried one character short of eleven, one over, and empty.
    const Case cases[] = {
        {"", "", NewBusErrorViewController::kEmptyReportMessage},
        {"", "13800000000", NewBusErrorViewController::kEmptyReportMessage},
        {"站名错了", "1380000000", NewBusErrorViewController::kBadMobileMessage},    // 10 digits
        {"站名错了", "138000000001", NewBusErrorViewController::kBadMobileMessage},  // 12 digits
        {"站名错了", "", NewBusErrorViewController::kBadMobileMessage},
    };
    auto screen = open("2");
    for (const auto& c : cases) {
        // Without clearing, the second case would find two toasts and the comparison with a single
        // text would fail.
        sdk::Toast::clearRecord();
        fill(*screen, c.report, c.mobile);
        tapSend(*screen);
        EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{c.toast}) << c.report << "/" << c.mobile;
    }
    // Looked at once after the five cases, since no tap among them may have sent anything.
    EXPECT_TRUE(busBodies("setReport").empty());
}

TEST_F(BusErrorReportTest, ElevenCharactersOfAnyKindAreSentAndEachTapSendsAgain) {
    auto screen = open("2");
    fill(*screen, "站名错了", "138-0000-00");  // 11 characters, not all digits
    // Tapped without tapSend(), which would settle the loop and let the HUD go before it could be
    // checked.
    screen->sendButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The HUD shows while the report is on its way.
    EXPECT_FALSE(screen->publicProgress()->isHidden());
    EXPECT_EQ(screen->publicProgress()->labelText(), "正在加载。。。");
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{NewBusErrorViewController::kSentMessage});
    tapSend(*screen);
    const auto bodies = busBodies("setReport");
    // One report from the tap above and one from tapSend(), both with the same texts; a form that
    // cleared or locked itself after a success would fail here.
    ASSERT_EQ(bodies.size(), 2u);
    for (const auto& body : bodies) {
        EXPECT_EQ(body.get("key"), base::Value("2001"));
        EXPECT_EQ(body.get("type"), base::Value("2"));
        EXPECT_EQ(body.get("content"), base::Value("站名错了"));
        EXPECT_EQ(body.get("tel"), base::Value("138-0000-00"));
    }
    EXPECT_EQ(sdk::Toast::shownTexts().size(), 2u);
    // The form keeps its texts.
    EXPECT_EQ(screen->textViewC()->text(), "站名错了");
}

TEST_F(BusErrorReportTest, ARefusedOrFailedSendOnlyHidesTheHud) {
    auto screen = open("1");
    fill(*screen, "线路错了", "13800000000");
    // First an answer that parses but carries code 3, then a 502 that gives no reply at all: two
    // paths that must end alike.
    server.route("host.new", "POST", kBusPath + "setReport", backend::Reply::json(R"({"errorCode":3})"));
    tapSend(*screen);
    server.route("host.new", "POST", kBusPath + "setReport", backend::Reply{.status = 502});
    tapSend(*screen);
    // Both taps reached the server, so the missing toasts come from the replies and not from a
    // failed check of the fields.
    EXPECT_EQ(busBodies("setReport").size(), 2u);
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
    // The HUD goes with an animation, so the loop's clock must pass its length before isHidden()
    // turns true.
    loop.advance(sdk::ProgressHUD::kAnimationDuration);
    EXPECT_TRUE(screen->weatherProgress()->isHidden());
    EXPECT_EQ(screen->iphoneNum()->text(), "13800000000");
}

}  // namespace
