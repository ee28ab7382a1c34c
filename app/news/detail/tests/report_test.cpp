// The abuse-report screen: the categories and what each sends, the send
// button's state, success and failure, leaving a pushed or presented
// screen, and its golden picture.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/frame/QVAlertView.h"
#include "app/news/detail/comments/QVJubaoViewController.h"
#include "app/news/detail/tests/detail_fixture.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"

namespace detail_test {
namespace {

// Opens the abuse-report screen over a host, picks a category row, taps send, and checks the query
// the server received and what the user is told. Success brings up an alert whose button leaves
// the screen; failure brings a toast and keeps the choice. Requests and toasts pile up during a
// test, so the tests read the latest query or clear the toast record between two sends.
class ReportTest : public DetailTest {
protected:
    // A null id leaves the screen's ID unset, which is not the same as giving it an empty string.
    std::shared_ptr<QVJubaoViewController> presentReport(const char* id, std::int64_t module) {
        auto report = QVJubaoViewController::create();
        if (id) report->setID(std::string(id));
        report->setCommentModule(module);
        presentOverHost(report);
        return report;
    }

    void choose(const std::shared_ptr<QVJubaoViewController>& report, long row) {
        ASSERT_TRUE(ui::TableDriver::tapRow(report->tableView(), ui::IndexPath(0, row)));
    }

    // Settles after the tap, so the reply has been handled and its alert or toast can be checked
    // on return.
    void send(const std::shared_ptr<QVJubaoViewController>& report) {
        ASSERT_TRUE(ui::TouchDriver::tap(*report->sendButton()));
        settleWithPictures();
    }

    // Searches from the window, not from the report's view, so the alert is found wherever it
    // hangs; the result is empty when none is up.
    std::shared_ptr<QVAlertView> shownAlert() { return ui::query::find<QVAlertView>(window); }
};

TEST_F(ReportTest, EachCategorySendsTheIdTheModuleAndItsTagAndOnlyTheChosenRowIsTicked) {
    for (long row = 0; row < 5; ++row) {
        SCOPED_TRACE(QVJubaoViewController::kCategoryNames[static_cast<std::size_t>(row)]);
        auto report = presentReport("1001", 1);
        EXPECT_EQ(report->jubaoTypeNames(),
                  (std::vector<std::string>{"色情", "骚扰", "广告", "反动", "其他"}));
        EXPECT_FALSE(report->sendButton()->isEnabled());
        // The offset of 2 modulo 5 can never give the row itself: row 4 starts with row 1.
        choose(report, (row + 2) % 5);  // another choice first: the tick moves
        choose(report, row);
        EXPECT_TRUE(report->sendButton()->isEnabled());
        for (long other = 0; other < 5; ++other) {
            auto cell = report->tableView()->cellForRowAtIndexPath(ui::IndexPath(0, other));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->textLabel()->text(), report->jubaoTypeNames().at(static_cast<std::size_t>(other)));
            EXPECT_EQ(cell->accessoryType() == ui::CellAccessoryType::Checkmark, other == row);
        }
        send(report);
        // Earlier rounds leave their queries in the list, so the last one belongs to this round.
        auto sent = queriesFor("/main/startup/report").back();
        EXPECT_EQ(*sent.findString("id"), "1001");
        EXPECT_EQ(*sent.findString("module"), "1");
        // Tags count from one while rows count from zero: row 2 sends "3".
        EXPECT_EQ(*sent.findString("report_tagid"), std::to_string(row + 1));
        auto alert = shownAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->titleLabel()->text(), QVJubaoViewController::kSuccessTitle);
        EXPECT_EQ(alert->messageLabel()->text(), QVJubaoViewController::kSuccessMessage);
        // The alert's button also leaves the report, which clears the way for the next round to
        // present a new one.
        ASSERT_TRUE(ui::TouchDriver::tap(*alert->buttons().at(0)));
        finishTransitions();
    }
    EXPECT_EQ(queriesFor("/main/startup/report").size(), 5u);
}

TEST_F(ReportTest, AFailedReportSaysSoAndKeepsTheChoiceForAnotherTry) {
    server.route("host.old", "GET", "/main/startup/report",
                 backend::Reply::json(R"({"errorCode":1,"errorMsg":"busy","data":{}})"));
    auto report = presentReport("77", 2);
    choose(report, 2);
    send(report);
    EXPECT_EQ(sdk::Toast::lastText(), QVJubaoViewController::kFailureToast);
    EXPECT_FALSE(shownAlert());
    // Row 2 was chosen, and the type is the one-based tag, so 3 is still held after the failure.
    EXPECT_EQ(report->jubaoType(), 3);
    EXPECT_TRUE(report->sendButton()->isEnabled());

    // A reply that is no dictionary fails the same way.
    server.route("host.old", "GET", "/main/startup/report", backend::Reply::json("[1]"));
    // Without this the first failure's toast, which has the same text, would satisfy the next
    // check.
    sdk::Toast::clearRecord();
    send(report);
    EXPECT_EQ(sdk::Toast::lastText(), QVJubaoViewController::kFailureToast);
    // Both attempts reached the server, so the second send needed no new choice of category.
    EXPECT_EQ(queriesFor("/main/startup/report").size(), 2u);
    EXPECT_EQ(*queriesFor("/main/startup/report").back().findString("module"), "2");
}

TEST_F(ReportTest, AReportWithoutAnIdOrFromAnotherSourceSendsNothing) {
    auto report = presentReport(nullptr, 1);
    choose(report, 0);
    send(report);
    // A missing id is reported to the user, although no request goes out.
    EXPECT_EQ(sdk::Toast::lastText(), QVJubaoViewController::kFailureToast);
    // With an id in place, the other source is the one thing left that can stop the report.
    report->setID(std::string("5"));
    report->setCommentSource(1);
    sdk::Toast::clearRecord();
    send(report);
    // Unlike the missing id, a source of 1 is passed over silently, without even a toast.
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
    EXPECT_TRUE(requestsFor("/main/startup/report").empty());
}

TEST_F(ReportTest, TheSuccessAlertsButtonLeavesAPresentedAndAPushedScreenAlike) {
    auto presented = presentReport("9", 1);
    choose(presented, 4);
    send(presented);
    ASSERT_TRUE(shownAlert());
    ASSERT_TRUE(ui::TouchDriver::tap(*shownAlert()->buttons().at(0)));
    finishTransitions();
    // A presented report is dismissed, while the pushed one below has to be popped; the same
    // button must manage both.
    EXPECT_FALSE(navigation->presentedViewController());

    auto pushed = QVJubaoViewController::create();
    pushed->setID(std::string("10"));
    navigation->pushViewController(pushed, ui::Animated::No);
    finishTransitions();
    choose(pushed, 1);
    send(pushed);
    ASSERT_TRUE(ui::TouchDriver::tap(*shownAlert()->buttons().at(0)));
    finishTransitions();
    // Only the host is left on the stack, so exactly the report was popped.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->topViewController(), host);
}

TEST_F(ReportTest, TheScreenIsOpenedByNameWithTheCallersValues) {
    auto screen = ScreenTable::makeScreen("QVJubaoViewController",
                                          base::Dictionary{{"ID", "42"}, {"commentModule", std::int64_t{3}}});
    auto report = std::dynamic_pointer_cast<QVJubaoViewController>(screen);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->ID(), "42");
    EXPECT_EQ(report->commentModule(), 3);
    // The caller gave no source, so it stays 0, the value with which the other tests' reports are
    // sent.
    EXPECT_EQ(report->commentSource(), 0);
}

TEST_F(ReportTest, TheReportScreenLooksRight) {
    auto report = presentReport("1", 1);
    // A chosen row puts both the tick and the enabled send button into the picture.
    choose(report, 2);
    settleWithPictures();
    EXPECT_TRUE(render::snapshotScreen("report_screen", goldenOptions()));
}

}  // namespace
}  // namespace detail_test
