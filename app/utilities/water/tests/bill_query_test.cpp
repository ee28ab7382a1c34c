// The water bill query: the binding screen it shows first, the payments and
// arrears of the reported account, the water price, the tabs and the
// payment detail.

#include <gtest/gtest.h>

#include "app/utilities/water/PayFeesOrderDetailViewController.h"
#include "app/utilities/water/ShuiWuLogViewController.h"
#include "app/utilities/water/ShuiWuSearchViewController.h"
#include "app/utilities/water/WaterBillPages.h"
#include "app/utilities/water/WaterScreens.h"
#include "app/utilities/water/tests/water_fixture.h"
#include "backend/testing/ReplyGate.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

namespace {

// These paths serve both to look up the recorded requests and to replace the server's replies.
// Mind the spelling: the payments path has a small q in "waterquery", the other two a capital one.
constexpr const char* kPaymentsPath = "/waterquery/PayRecord";
constexpr const char* kArrearsPath = "/waterQuery/arrearagerecord";
constexpr const char* kPricePath = "/waterQuery/waterprice";

// Opens the query and answers its binding screen through the same controls a user has. The tests
// call openQuery first and check its result, then use report where they need an account's rows.
class WaterBillQueryTest : public water_test::WaterScreenTest {
protected:
    // Opened by name, as the screen table gives it, presented over a plain
    // screen; the binding screen comes up on its own.
    std::shared_ptr<ShuiWuSearchViewController> openQuery() {
        // The accounts the binding screen reports at once.
        for (const char* account : {"1234567", "7654321"}) {
            ShuiWuAccountCache().insertUserHistoryArray(base::Array{account, "未登录"});
        }
        registerWaterScreens();
        showHome();
        auto screen =
            std::dynamic_pointer_cast<ShuiWuSearchViewController>(ScreenTable::makeScreen("ShuiWuSearchViewController", {}));
        // A fatal assertion cannot be used in a function that returns a value, so a wrong or
        // missing screen is recorded here and the null result lets the calling test stop.
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        home->presentViewController(screen, ui::Animated::No);
        finish();  // the binding screen has come up
        return screen;
    }

    // The binding screen over the query reports a remembered account and
    // goes.
    void report(ShuiWuSearchViewController& query, const std::string& account) {
        // The cast also checks that the binding screen is the one on top. A failed fatal assertion
        // leaves this helper, not the test that called it.
        auto binding = std::dynamic_pointer_cast<ShuiWuLogViewController>(query.presentedViewController());
        ASSERT_TRUE(binding);
        binding->userNumber()->setText(account);
        ASSERT_TRUE(ui::TouchDriver::tap(*binding->sureButton()));
        finish();
    }

    // The text of every label in a cell that shows one, in order.
    static std::vector<std::string> texts(const ui::TableViewCellPtr& cell) {
        // Looks at the direct subviews of the content view and leaves empty labels out, so a
        // missing value shortens the list instead of adding an empty text. An empty list means
        // that no label shows anything.
        std::vector<std::string> found;
        for (const auto& sub : cell->contentView()->subviews()) {
            auto label = std::dynamic_pointer_cast<ui::Label>(sub);
            if (label && !label->text().empty()) found.push_back(label->text());
        }
        return found;
    }
};

}  // namespace

TEST_F(WaterBillQueryTest, TheBackButtonWaitsForTheBindingScreen) {
    auto query = ShuiWuSearchViewController::create();
    // Asking for the view loads it without presenting the screen, so no binding screen comes up.
    // The next test sees the same button enabled once the binding screen is there.
    query->view();
    EXPECT_FALSE(query->backButton()->isEnabled());
}

// Follows the requests from opening to a change of account. The price is asked once without an
// account, while payments and arrears wait for the binding screen's answer and then carry it as
// "uid".
TEST_F(WaterBillQueryTest, OpeningShowsTheBindingScreenAtOnceAndTheReportedAccountLoadsItsRecords) {
    auto query = openQuery();
    ASSERT_TRUE(query);
    auto binding = query->presentedViewController();
    ASSERT_TRUE(binding);
    EXPECT_EQ(binding->className(), "ShuiWuLogViewController");
    EXPECT_EQ(binding->modalTransitionStyle(), ui::ModalTransitionStyle::CrossDissolve);
    EXPECT_TRUE(query->backButton()->isEnabled());
    // The price needs no account; the account pages wait for one.
    EXPECT_EQ(requestsFor(kPricePath).size(), 1u);
    EXPECT_TRUE(requestsFor(kPaymentsPath).empty());
    EXPECT_EQ(query->waterView()->dataArray().size(), 2u);

    report(*query, "1234567");
    EXPECT_FALSE(query->presentedViewController());
    ASSERT_EQ(requestsFor(kPaymentsPath).size(), 1u);
    // The account typed into the binding screen has to arrive unchanged in both requests.
    EXPECT_EQ(requestsFor(kPaymentsPath)[0].body, "uid=1234567");
    EXPECT_EQ(requestsFor(kArrearsPath)[0].body, "uid=1234567");
    auto& payTable = *query->payView()->tableView();
    EXPECT_EQ(query->payView()->numberOfRowsInSection(payTable, 0), 2);
    // A row is one label holding the month, a full-width colon, four spaces and the amount; the
    // spaces are part of the expected text.
    EXPECT_EQ(texts(query->payView()->cellForRowAtIndexPath(payTable, {0, 0})),
              std::vector<std::string>{"2014-05：    36.5"});
    auto& arrearsTable = *query->arrearageView()->tableView();
    EXPECT_EQ(texts(query->arrearageView()->cellForRowAtIndexPath(arrearsTable, {0, 1})),
              std::vector<std::string>{"2014-07：    38.6"});
    EXPECT_TRUE(render::snapshotScreen("water_query_payments", goldenOptions()));

    // "更新用户" asks again; the new account reloads both lists.
    auto update = ui::query::find<ui::Button>(query->view(), "waterUpdateUser");
    ASSERT_TRUE(update);
    ASSERT_TRUE(ui::TouchDriver::tap(*update));
    finish();
    report(*query, "7654321");
    // Two payment requests in total, one for each report, so index 1 is the one sent for the
    // second account.
    ASSERT_EQ(requestsFor(kPaymentsPath).size(), 2u);
    EXPECT_EQ(requestsFor(kPaymentsPath)[1].body, "uid=7654321");
    EXPECT_EQ(requestsFor(kArrearsPath)[1].body, "uid=7654321");
    EXPECT_EQ(query->arrearageView()->userId(), "7654321");
}

// Covers the view being dropped and built again while the binding screen is over it. The rebuilt
// query must show a binding screen again and end with a working back button, although this is no
// longer its first run.
TEST_F(WaterBillQueryTest, AViewLoadedAgainShowsTheBindingScreenFirstAndThenItsBackButtonWorks) {
    auto query = openQuery();
    ASSERT_TRUE(query);
    report(*query, "1234567");
    // Under the binding screen of "更新用户" the query's view goes at a
    // memory warning; it comes back when the binding screen goes.
    auto update = ui::query::find<ui::Button>(query->view(), "waterUpdateUser");
    ASSERT_TRUE(update);
    ASSERT_TRUE(ui::TouchDriver::tap(*update));
    finish();
    ui::ViewController::simulateMemoryWarning();
    // Confirms that the warning really dropped the view; otherwise the dismissal below would not
    // exercise loading it again.
    ASSERT_FALSE(query->isViewLoaded());
    query->dismissViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(query->isViewLoaded());
    // Presented from the appearance that ends the dismissal, not a turn later.
    auto binding = query->presentedViewController();
    // Checked before finish() runs the loop, so a presentation put off to a later turn would fail
    // here. The comparison after finish() shows that the same binding screen stayed and no second
    // one replaced it.
    ASSERT_TRUE(binding);
    finish();
    EXPECT_EQ(query->presentedViewController(), binding);
    EXPECT_EQ(binding->className(), "ShuiWuLogViewController");
    EXPECT_EQ(binding->modalTransitionStyle(), ui::ModalTransitionStyle::CrossDissolve);
    EXPECT_TRUE(query->backButton()->isEnabled());
    EXPECT_FALSE(query->firstRun());
}

TEST_F(WaterBillQueryTest, TappingATabMovesTheUnderlineAndTheContentWithoutPassingTheMiddleTab) {
    auto query = openQuery();
    ASSERT_TRUE(query);
    report(*query, "1234567");
    // Clears the animations recorded while opening, so that the first view block found below
    // belongs to the tap.
    ui::AnimationLog::shared().clear();
    ASSERT_TRUE(ui::TouchDriver::tap(*query->tabButtons()[2]));
    EXPECT_EQ(query->selectBtnTag(), 2);
    // The underline moves 110 points a tab: 120 under the middle tab, as the drag test expects,
    // and 230 here. The content moves a page of 320 a tab, so tab 2 lies at 640.
    EXPECT_EQ(query->buttonBackground()->frame().origin.x, 230);
    EXPECT_EQ(query->contentScrollView()->contentOffset().x, 640);
    EXPECT_FALSE(query->tabButtons()[1]->isSelected());
    EXPECT_TRUE(query->tabButtons()[2]->isSelected());
    const auto blocks = ui::AnimationLog::shared().recordsOf(ui::AnimationRecord::Source::ViewBlock);
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks[0].duration, 0.1);
    finish();
    // Asked again after the scrolling has settled: on the way from 0 to 640 the content crosses
    // the middle page at 320, and that must not change the selection made by the tap.
    EXPECT_EQ(query->selectBtnTag(), 2);
    EXPECT_TRUE(render::snapshotScreen("water_query_price", goldenOptions()));

    // The selected tab again changes nothing.
    ASSERT_TRUE(ui::TouchDriver::tap(*query->tabButtons()[2]));
    EXPECT_EQ(query->selectBtnTag(), 2);

    // Going back by one tab lands on 320, so the target depends on the tab and not on the
    // direction of the move.
    ASSERT_TRUE(ui::TouchDriver::tap(*query->tabButtons()[1]));
    finish();
    EXPECT_EQ(query->contentScrollView()->contentOffset().x, 320);
    EXPECT_TRUE(render::snapshotScreen("water_query_arrears", goldenOptions()));
}

TEST_F(WaterBillQueryTest, DraggingHalfAPageSelectsTheNextTabAndPullingPastTheEndsSelectsNone) {
    auto query = openQuery();
    ASSERT_TRUE(query);
    report(*query, "1234567");
    {
        auto drag = ui::ScrollDriver::beginDrag(query->contentScrollView());
        // A page is 320 wide, so the selection changes at 160: at 159 the first tab is still
        // nearest, at 160 the second takes over.
        drag.moveTo({159, 0});
        EXPECT_EQ(query->selectBtnTag(), 0);
        drag.moveTo({160, 0});
        EXPECT_EQ(query->selectBtnTag(), 1);
        // The underline follows; the page stays under the finger.
        EXPECT_EQ(query->buttonBackground()->frame().origin.x, 120);
        EXPECT_EQ(query->contentScrollView()->contentOffset().x, 160);
        // Pulled before the first page: -60 is nearest to page 0, so the selection goes back from
        // 1 to 0.
        drag.moveTo({-60, 0});
        EXPECT_EQ(query->selectBtnTag(), 0);
        // 720 / 320 is 2.25, still nearest to page 2. The 900 that follows is 2.81, nearest to a
        // page 3 that has no tab, so the selection must stay at 2.
        drag.moveTo({720, 0});
        EXPECT_EQ(query->selectBtnTag(), 2);
        drag.moveTo({900, 0});
        EXPECT_EQ(query->selectBtnTag(), 2);
    }
    finish();
}

// A tap on the selected tab has nowhere to scroll to. It must not leave the tabs cut off from the
// scroll view, so a drag of one whole page afterwards still has to select the next tab.
TEST_F(WaterBillQueryTest, AfterATapOnTheSelectedTabTheTabsStillFollowAHandDrag) {
    auto query = openQuery();
    ASSERT_TRUE(query);
    report(*query, "1234567");
    ASSERT_TRUE(ui::TouchDriver::tap(*query->tabButtons()[0]));
    finish();
    EXPECT_EQ(query->selectBtnTag(), 0);
    {
        // The inner scope destroys the drag object before finish() settles the screen.
        auto drag = ui::ScrollDriver::beginDrag(query->contentScrollView());
        drag.moveTo({320, 0});
        EXPECT_EQ(query->selectBtnTag(), 1);
    }
    finish();
}

TEST_F(WaterBillQueryTest, PriceRowsAreTallerAfterEachGroupsLastLine) {
    auto query = openQuery();
    ASSERT_TRUE(query);
    auto& price = *query->waterView();
    auto& table = *price.waterTableView();
    ASSERT_EQ(price.numberOfSectionsInTableView(table), 2);
    std::vector<double> heights;
    // Collects the heights section by section into one flat list, so the expected values below
    // carry no group borders.
    for (long section = 0; section < 2; ++section) {
        for (long row = 0; row < price.numberOfRowsInSection(table, section); ++row) {
            heights.push_back(*price.heightForRowAtIndexPath(table, {section, row}));
        }
    }
    // With a group's last line at 66 and its other lines at 41, the list reads as a group of three
    // lines followed by a group of one, whose single line is also its last.
    EXPECT_EQ(heights, (std::vector<double>{41, 41, 66, 66}));
    EXPECT_EQ(texts(price.cellForRowAtIndexPath(table, {0, 1})), (std::vector<std::string>{"污水处理费", "0.95"}));
}

TEST_F(WaterBillQueryTest, PriceTextsOfAnotherKindOrMissingShowEmpty) {
    // One price group per kind: a number, a list, an object, null; each
    // group's second line has no fields at all.
    const std::vector<std::string> kinds{"12", R"(["12"])", R"({"a":"b"})", "null"};
    std::string groups;
    for (const auto& v : kinds) {
        if (!groups.empty()) groups += ",";
        // Puts the same raw JSON value in each field: for 12 the group becomes
        // {"name":12,"unit":12,"detail":[{"name":12,"value":12},{}]}.
        groups += R"({"name":)" + v + R"(,"unit":)" + v + R"(,"detail":[{"name":)" + v + R"(,"value":)" + v + "},{}]}";
    }
    // Must be set before the query opens, because the price is requested while opening and not
    // when an account is reported.
    server.route("host.old", "POST", kPricePath, backend::Reply::json(R"({"errorCode":0,"data":[)" + groups + "]}"));
    auto query = openQuery();
    ASSERT_TRUE(query);
    auto& price = *query->waterView();
    auto& table = *price.waterTableView();
    // Unusable texts do not drop a group: all four still make a section.
    ASSERT_EQ(price.numberOfSectionsInTableView(table), static_cast<long>(kinds.size()));
    for (long section = 0; section < static_cast<long>(kinds.size()); ++section) {
        // Names the kind of value in a failure message, since the same checks run for each of
        // them.
        SCOPED_TRACE(kinds[static_cast<std::size_t>(section)]);
        for (long row : {0, 1}) {
            // Row 0 has fields of the wrong kind and row 1 has none; both must leave every label
            // empty, which `texts` gives as an empty list.
            EXPECT_EQ(texts(price.cellForRowAtIndexPath(table, {section, row})), std::vector<std::string>{});
        }
        auto header = price.viewForHeaderInSection(table, section);
        ASSERT_TRUE(header);
        for (const auto& sub : header->subviews()) {
            if (auto label = std::dynamic_pointer_cast<ui::Label>(sub)) {
                // The header's labels are compared one by one, because `texts` reads a cell's
                // content view and a header is not a cell.
                EXPECT_EQ(label->text(), "");
            }
        }
    }
}

// Goes from a payment row to its detail for both kinds of payment, with lines and without, and
// then checks that a row of the second section opens nothing.
TEST_F(WaterBillQueryTest, APaymentOpensItsLinesAndOneWithoutLinesShowsOnlyTheHeaderAndNote) {
    auto query = openQuery();
    ASSERT_TRUE(query);
    report(*query, "1234567");
    auto& payTable = *query->payView()->tableView();
    // Only the payment rows go without a highlight.
    EXPECT_EQ(query->payView()->cellForRowAtIndexPath(payTable, {0, 0})->selectionStyle(),
              ui::CellSelectionStyle::None);
    EXPECT_EQ(query->payView()->cellForRowAtIndexPath(payTable, {1, 0})->selectionStyle(),
              ui::CellSelectionStyle::Blue);
    query->payView()->didSelectRowAtIndexPath(payTable, {0, 0});
    finish();
    auto detail = std::dynamic_pointer_cast<PayFeesOrderDetailViewController>(query->presentedViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->dataArray().size(), 4u);
    // Row 3 is the last of the four lines, so this also shows that the lines keep their name and
    // amount together to the end.
    EXPECT_EQ(texts(detail->cellForRowAtIndexPath(*detail->myTableView(), {0, 3})),
              (std::vector<std::string>{"水资源费", "2.95"}));
    // The first detail has to go before the second payment is opened, so that the presented screen
    // looked at next is the new one.
    detail->dismissViewControllerAnimated(ui::Animated::No);
    finish();

    query->payView()->didSelectRowAtIndexPath(payTable, {0, 1});
    finish();
    detail = std::dynamic_pointer_cast<PayFeesOrderDetailViewController>(query->presentedViewController());
    ASSERT_TRUE(detail);
    // A payment without lines still opens its detail: the table has no rows, but its footer is
    // there.
    EXPECT_EQ(detail->numberOfRowsInSection(*detail->myTableView(), 0), 0);
    EXPECT_TRUE(detail->myTableView()->tableFooterView());
    detail->dismissViewControllerAnimated(ui::Animated::No);
    finish();

    // A tap on the ways-to-pay picture only lets go of the selection.
    ASSERT_TRUE(payTable.userSelectRow({1, 0}));
    finish();
    EXPECT_FALSE(payTable.indexPathForSelectedRow());
    EXPECT_FALSE(query->presentedViewController());
}

TEST_F(WaterBillQueryTest, APaymentWithoutMonthOrAmountShowsNothingInTheirPlace) {
    auto query = openQuery();
    ASSERT_TRUE(query);
    // Replaced after opening but before the report, which is early enough because payments are
    // requested once an account is known.
    server.route("host.old", "POST", kPaymentsPath,
                 backend::Reply::json(R"({"errorCode": 0, "data": [{"skje": "3"}, {"ym": "2014-08", "skje": null}]})"));
    report(*query, "1234567");
    auto& payTable = *query->payView()->tableView();
    ASSERT_EQ(query->payView()->numberOfRowsInSection(payTable, 0), 2);
    // The first payment lacks the month and the second has a null amount. Both rows stay, and so
    // does the separator; the missing part is left blank and no word such as "null" appears.
    EXPECT_EQ(texts(query->payView()->cellForRowAtIndexPath(payTable, {0, 0})), std::vector<std::string>{"：    3"});
    EXPECT_EQ(texts(query->payView()->cellForRowAtIndexPath(payTable, {0, 1})),
              std::vector<std::string>{"2014-08：    "});
}

// Checks that rows belong to the latest account, whatever order the replies come in, and that a
// failed request does not empty the page.
TEST_F(WaterBillQueryTest, AnEarlierAccountsLateReplyNeverReplacesTheCurrentAccountsRows) {
    auto query = openQuery();
    ASSERT_TRUE(query);
    // The earlier account's reply is held back until the current account's
    // rows are on the page.
    backend::testing::ReplyGate gate;
    // Adding "?uid=" to the path gives each account its own reply: the first is held by the gate,
    // the second comes at once.
    server.handle("host.old", "POST", std::string(kPaymentsPath) + "?uid=1111111",
                  gate.handler(backend::Reply{
                      .status = 200, .body = R"({"errorCode": 0, "data": [{"ym": "2013-01", "skje": "1"}]})"}));
    server.route("host.old", "POST", std::string(kPaymentsPath) + "?uid=2222222",
                 backend::Reply::json(R"({"errorCode": 0, "data": [{"ym": "2014-09", "skje": "2"}]})"));
    query->ToUpdateData("1111111");
    query->ToUpdateData("2222222");
    // Waits for both conditions: two requests show that the earlier account's one has reached the
    // server, and the 2014-09 row shows that the current account's reply is on the page. Opening
    // the gate sooner would not prove the late arrival.
    ASSERT_TRUE(loop.runUntil([&] {
        const auto& rows = query->payView()->dataArray();
        return requestsFor(kPaymentsPath).size() == 2 && rows.size() == 1 &&
               rows[0].get("ym").stringValue() == "2014-09";
    }));
    gate.open();
    settleWithPictures();
    // Five requests are one for the price at opening plus payments and arrears for each of the two
    // accounts.
    ASSERT_TRUE(server.waitForRequests(5, std::chrono::seconds(5)));
    settleWithPictures();
    // The late reply also holds exactly one row, so the count alone would not reveal a
    // replacement; the month on the next line does.
    ASSERT_EQ(query->payView()->dataArray().size(), 1u);
    EXPECT_EQ(query->payView()->dataArray()[0].get("ym").stringValue(), "2014-09");

    // A failed reload keeps what the page shows.
    server.route("host.old", "POST", kPaymentsPath, backend::Reply::json("{}", 500));
    query->ToUpdateData("3333333");
    settleWithPictures();
    ASSERT_EQ(query->payView()->dataArray().size(), 1u);
    EXPECT_EQ(query->payView()->dataArray()[0].get("ym").stringValue(), "2014-09");
}
