// The monthly statement: the chart's slices and legend by month (both
// kinds, coach only, no spending), the section heads and rows, paging
// through the months, the failed loads, the two-stage scroll, closing, and
// the golden of the chart.

#include <gtest/gtest.h>

#include "app/tickets/bills/CheckingOrder.h"
#include "app/tickets/bills/DrawView.h"
#include "app/tickets/bills/MyOrderCell.h"
#include "app/tickets/bills/tests/bills_fixture.h"
#include "backend/Envelope.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

using namespace bills_test;

namespace {

// Helpers shared by the tests below. The statement sends its request as it opens, so a test that
// needs another user or another reply calls signIn or server.route before present(); after it, the
// default reply has already been shown.
class StatementTest : public BillsTest {
protected:
    // The statement presented over a plain screen, loaded.
    std::shared_ptr<CheckingOrder> present() {
        // The plain screen gives the navigation something to present over, and the tests later ask
        // navigation->presentedViewController() whether the statement is still up.
        showInNavigation(ui::ViewController::create());
        auto statement = CheckingOrder::init();
        navigation->presentViewController(statement, ui::Animated::No);
        // An ASSERT that fails inside finish() returns from finish() alone, so present() still
        // hands back the statement and the test goes on with the failure recorded.
        finish();
        return statement;
    }

    static std::string sectionShare(const CheckingOrder& screen, long section) {
        auto head = screen.myTableView()->headerViewForSection(section);
        auto label = head ? ui::query::find<ui::Label>(head, "share") : nullptr;
        return label ? label->text() : "<none>";
    }

    // Takes the section first and the index second, the reverse of forRow. The result is null both
    // when the table has no cell there and when the cell is of another class, so callers check it
    // before reading a cell that may be missing.
    static std::shared_ptr<MyOrderCell> row(const CheckingOrder& screen, long section, long index) {
        return std::dynamic_pointer_cast<MyOrderCell>(
            screen.myTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, section)));
    }

    // Taps and then waits until the replies and animations are done, so the caller can check the
    // new state at once. Its assertions end this helper, not the calling test.
    void tapButton(const std::shared_ptr<ui::Button>& button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(ui::TouchDriver::tap(*button));
        finish();
    }

    // The panel object can outlive its display, so being shown is judged by its superview. The
    // result is nullopt when no panel is on screen, otherwise the panel's message.
    static std::optional<std::string> shownError(const CheckingOrder& screen) {
        auto panel = screen.errorView();
        if (!panel || !panel->superview()) return std::nullopt;
        return panel->content()->text();
    }
};

TEST_F(StatementTest, the_first_month_splits_film_30_of_120_at_90_degrees_and_lists_film_first) {
    auto screen = present();
    const auto bodies = bodiesFor(kStatementPath);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(memberOf(bodies[0], "uid"), kUser);
    EXPECT_FALSE(screen->progress()->isShowing());

    EXPECT_EQ(screen->data_Label()->text(), "2014年12月");
    // The newest month comes first, so there is no later month to step to and no button for it;
    // the button to the older month is there.
    EXPECT_EQ(screen->data_formatButton(), nullptr);
    ASSERT_TRUE(screen->data_backButton());
    EXPECT_EQ(screen->data_backButton()->frame(), ui::Rect(0, 70, 50, 40));

    auto chart = screen->drawView();
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->num(), 2);
    // The values are the angles at which the slices end, added up, not their sizes: film is 30 /
    // 120 * 360 = 90, and coach runs from there to 360. The second slice therefore starts at 90.
    EXPECT_EQ(chart->arr_percentage(), (std::vector<std::string>{"90", "360"}));
    EXPECT_EQ(chart->sliceStartDegrees(1), 90);
    EXPECT_EQ(chart->sliceColour(0), DrawView::filmColour());
    EXPECT_EQ(chart->sliceColour(1), DrawView::coachColour());
    EXPECT_EQ(screen->totalLabel()->text(), "120.0");

    // The freshly loaded month lists film first. This order also decides the section numbers used
    // below: 0 is film, 1 is coach.
    EXPECT_EQ(screen->arr_for_type(), (std::vector<std::string>{"movie", "coach"}));
    EXPECT_EQ(sectionShare(*screen, 0), "电影  25%");
    EXPECT_EQ(sectionShare(*screen, 1), "汽车票  75%");
    auto head = screen->myTableView()->headerViewForSection(0);
    EXPECT_EQ(ui::query::find<ui::Label>(head, "count")->text(), "2笔消费");
    EXPECT_EQ(ui::query::find<ui::Label>(head, "expense")->text(), "支出:30.0");

    // Rows: the statement's own state texts; a coach order in state 1 has none.
    struct Expected {
        long section, row;
        const char* state;
        const char* icon;
    };
    for (const Expected& e : {Expected{0, 0, "待支付", "MyOrderCell_image_0.png"}, Expected{0, 1, "已出票", "MyOrderCell_image_0.png"},
                              Expected{1, 0, "", "MyOrderCell_image_1.png"}}) {
        SCOPED_TRACE(e.state);
        auto cell = row(*screen, e.section, e.row);
        // An assertion rather than an expectation, because the next lines dereference the cell.
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->order_type()->text(), e.state);
        EXPECT_EQ(cell->image_type()->image()->name(), e.icon);
    }
}

TEST_F(StatementTest, months_reached_by_the_buttons_list_coach_first_and_the_ends_have_no_button) {
    auto screen = present();
    tapButton(screen->data_backButton());
    // The page counts months back from the newest: 0 is December, 1 November, 2 October.
    EXPECT_EQ(screen->show_page(), 1);
    EXPECT_EQ(screen->data_Label()->text(), "2014年11月");
    // The sections have swapped places after the step, so section 0 is now coach. The chart does
    // not follow the list: film's 60% still makes the first slice, ending at 0.6 * 360 = 216.
    EXPECT_EQ(screen->arr_for_type(), (std::vector<std::string>{"coach", "movie"}));
    EXPECT_EQ(sectionShare(*screen, 0), "汽车票  40%");
    EXPECT_EQ(sectionShare(*screen, 1), "电影  60%");
    // The chart stays film first.
    EXPECT_EQ(screen->drawView()->arr_percentage(), (std::vector<std::string>{"216", "360"}));
    ASSERT_TRUE(screen->data_formatButton());
    EXPECT_EQ(row(*screen, 0, 0)->order_type()->text(), "已取票");

    // The last month (a numeric "month") has no previous button.
    tapButton(screen->data_backButton());
    EXPECT_EQ(screen->show_page(), 2);
    EXPECT_EQ(screen->data_Label()->text(), "2014年10月");
    EXPECT_EQ(screen->data_backButton(), nullptr);
    EXPECT_EQ(screen->drawView()->num(), 1);
    // With a single slice, this value tells which kind it stands for: 0 here, against 1 in the
    // coach-only month below.
    EXPECT_EQ(screen->drawView()->witch_color(), 0);
    // A step past the last month changes nothing: its section and strip stay.
    screen->changeData_back(*screen->data_formatButton());
    EXPECT_EQ(screen->show_page(), 2);
    EXPECT_EQ(screen->section_num(), 1);
    EXPECT_TRUE(screen->data_formatButton()->superview());
    EXPECT_TRUE(row(*screen, 0, 0));

    // Back to the first month: film after coach now, and no next button.
    tapButton(screen->data_formatButton());
    // The button is fetched again for each tap rather than kept, as each step lays out the month's
    // buttons anew. The two taps go from page 2 to 1 and from 1 to 0.
    tapButton(screen->data_formatButton());
    EXPECT_EQ(screen->show_page(), 0);
    EXPECT_EQ(screen->data_formatButton(), nullptr);
    // This is the same month that opened with film first, so the order depends on how the month
    // was reached, not on its data.
    EXPECT_EQ(screen->arr_for_type(), (std::vector<std::string>{"coach", "movie"}));
    // Nor does a step past the first month: the kinds and the previous button stay.
    screen->changeData_formt(*screen->data_backButton());
    EXPECT_EQ(screen->show_page(), 0);
    EXPECT_EQ(screen->arr_for_type(), (std::vector<std::string>{"coach", "movie"}));
    EXPECT_TRUE(screen->data_backButton()->superview());
    // Only one chart and one month title at a time.
    EXPECT_EQ(ui::query::findAll<DrawView>(screen->view()).size(), 1u);
    std::size_t titles = 0;
    // Each comparison adds 1 or 0, so the sum is the number of labels with that name. A title left
    // behind by an earlier month would make it more than 1.
    for (const auto& label : ui::query::findAll<ui::Label>(screen->view())) titles += label->name() == "data_Label";
    EXPECT_EQ(titles, 1u);
    // The reply was loaded once.
    EXPECT_EQ(requestsFor(kStatementPath).size(), 1u);
}

TEST_F(StatementTest, a_statement_loaded_again_lays_its_strip_and_its_separator_line_again) {
    auto screen = present();
    // Another screen covers the statement first, so that the memory warning finds its view off
    // screen and drops it.
    screen->presentViewController(ui::ViewController::create(), ui::Animated::No);
    finish();
    ui::ViewController::simulateMemoryWarning();
    // Without a dropped view the rest of the test would prove nothing, so it stops here.
    ASSERT_FALSE(screen->isViewLoaded());
    screen->dismissViewControllerAnimated(ui::Animated::No);
    finish();
    ASSERT_TRUE(screen->isViewLoaded());
    ASSERT_TRUE(screen->data_Label());
    // The label must hang in the new view; one left over from the dropped view would still be
    // non-null.
    EXPECT_EQ(screen->data_Label()->superview(), screen->view());
    std::size_t lines = 0;
    for (const auto& view : ui::query::findAll<ui::View>(screen->view())) lines += view->name() == "stripLine";
    // Zero would mean the line was not laid again, two that it was laid twice.
    EXPECT_EQ(lines, 1u);
}

TEST_F(StatementTest, a_coach_only_month_is_one_full_circle_with_the_coach_legend) {
    // Replaces the user signed in by SetUp. It comes before present() because the request carries
    // the uid that selects the reply.
    signIn(kCoachOnlyUser);
    auto screen = present();
    auto chart = screen->drawView();
    EXPECT_EQ(chart->num(), 1);
    EXPECT_EQ(chart->witch_color(), 1);
    EXPECT_EQ(chart->arr_percentage(), (std::vector<std::string>{"360"}));
    EXPECT_EQ(chart->sliceColour(0), DrawView::coachColour());
    EXPECT_EQ(screen->arr_for_type(), (std::vector<std::string>{"coach"}));
    EXPECT_EQ(sectionShare(*screen, 0), "汽车票  100%");
    EXPECT_EQ(row(*screen, 0, 0)->order_type()->text(), "待支付");
    // One month: neither button.
    EXPECT_EQ(screen->data_backButton(), nullptr);
    EXPECT_EQ(screen->data_formatButton(), nullptr);
}

TEST_F(StatementTest, a_month_without_spending_shows_no_shares_and_a_short_month_as_it_is) {
    signIn(kNoSpendingUser);
    auto screen = present();
    // This key has four characters, too few to split into year and month, so it appears unchanged.
    EXPECT_EQ(screen->data_Label()->text(), "1412");
    // With a total of 0 film ends at 0 degrees, and the last slice still closes the circle at 360
    // although both heads read 0%.
    EXPECT_EQ(screen->drawView()->arr_percentage(), (std::vector<std::string>{"0", "360"}));
    EXPECT_EQ(sectionShare(*screen, 0), "电影  0%");
    EXPECT_EQ(sectionShare(*screen, 1), "汽车票  0%");
    EXPECT_EQ(screen->totalLabel()->text(), "0.0");
}

TEST_F(StatementTest, a_month_of_one_kind_without_a_total_shows_a_share_of_0_in_its_head) {
    struct Case {
        const char* kind;  // the one kind the month holds
        const char* expense;
        const char* share;
    };
    // Spending over a total of 0 would read "nan%" (0 / 0) or "inf%".
    const Case cases[] = {
        {"movie", "0", "电影  0%"},
        {"coach", "0", "汽车票  0%"},
        {"movie", "5", "电影  0%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.expense);
        // Replaces the reply for the path before each round's screen opens. The kind's name is
        // spliced in as the key, so the month holds just that one section.
        server.route("host.old", "POST", kStatementPath,
                     backend::Reply::json(std::string(R"({"errorCode":0,"errorMsg":"","data":[{"month":"201501",)") +
                                          R"("total_expense":"0",")" + c.kind + R"(":{"ct":"1","expense":")" +
                                          c.expense + R"(","list":[]}}]})"));
        auto screen = present();
        EXPECT_EQ(screen->section_num(), 1);
        // A lone slice is the full circle even when the total is 0; the missing total affects the
        // head's share, not the chart.
        EXPECT_EQ(screen->drawView()->arr_percentage(), (std::vector<std::string>{"360"}));
        EXPECT_EQ(sectionShare(*screen, 0), c.share);
        // Dismisses this round's statement before the next round presents its own.
        navigation->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }
}

TEST_F(StatementTest, the_month_title_counts_the_keys_characters) {
    struct Case {
        const char* month;  // as the reply writes it
        const char* title;
    };
    // A key of fewer than six characters is shown as it is, however many
    // bytes it takes; a longer one is cut between characters; a number is
    // cut as its text; a null is no text.
    const Case cases[] = {
        {R"("201412")", "2014年12月"},
        {R"("十二月")", "十二月"},
        {R"("二〇一四一二")", "二〇一四年一二月"},
        {"201410", "2014年10月"},
        {"null", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        server.route("host.old", "POST", kStatementPath,
                     backend::Reply::json(std::string(R"({"errorCode":0,"errorMsg":"","data":[{"month":)") + c.month +
                                          R"(,"total_expense":"0","movie":{"ct":"0","expense":"0","list":[]}}]})"));
        auto screen = present();
        ASSERT_TRUE(screen->data_Label());
        // The six-character Chinese key takes 18 bytes in UTF-8 and is split after its fourth
        // character, giving "二〇一四" and "一二". The three-character key takes nine bytes, so a test
        // on bytes would wrongly treat it as long enough to split.
        EXPECT_EQ(screen->data_Label()->text(), c.title);
        navigation->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }
}

TEST_F(StatementTest, the_spending_is_read_and_shown_as_a_32_bit_float) {
    // 12.35 as a float lies just above 12.35 and shows as 12.4 (as a double,
    // just below: 12.3).
    server.route("host.old", "POST", kStatementPath,
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":[{"month":"201501",
                   "total_expense":"37.05","movie":{"ct":"1","expense":"12.35","list":[]},
                   "coach":{"ct":"2","expense":"24.70","list":[]}}]})"));
    auto screen = present();
    auto film = screen->myTableView()->headerViewForSection(0);
    ASSERT_TRUE(film);
    EXPECT_EQ(ui::query::find<ui::Label>(film, "expense")->text(), "支出:12.4");
    // 12.35 of 37.05 is one third: 33% in the head and 120 degrees in the chart.
    EXPECT_EQ(sectionShare(*screen, 0), "电影  33%");
    EXPECT_EQ(screen->totalLabel()->text(), "37.0") << "37.05 as a float lies just below";
    EXPECT_EQ(screen->drawView()->arr_percentage(), (std::vector<std::string>{"120", "360"}));
}

TEST_F(StatementTest, an_empty_refused_or_missing_statement_shows_its_message_titled_result) {
    struct Case {
        backend::Reply reply;
        const char* message;
    };
    // An empty list has a message of its own. The second reply carries errorCode 0 but a non-empty
    // errorMsg, and it shows the same general text as a dropped connection, not the server's
    // wording.
    const Case cases[] = {
        {backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":[]})"), "暂无汽车票、电影票数据"},
        {backend::Reply::json(R"({"errorCode":0,"errorMsg":"忙","data":[{"month":"201412"}]})"), "网络请求失败,请重试"},
        {backend::Reply{.fault = backend::Fault::CloseWithoutReply}, "网络请求失败,请重试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        server.route("host.old", "POST", kStatementPath, c.reply);
        auto screen = present();
        EXPECT_EQ(shownError(*screen), c.message);
        EXPECT_EQ(screen->errorView()->title()->text(), "结果");
        EXPECT_FALSE(screen->progress()->isShowing());
        // The scroll view is not built when there is no month to show.
        EXPECT_EQ(screen->myScrollView(), nullptr);
        ASSERT_TRUE(ui::TouchDriver::tap(*screen->errorView()->btn_ok()));
        finish();
        // The panel's button takes away the panel alone; the statement stays presented.
        EXPECT_FALSE(shownError(*screen));
        EXPECT_EQ(navigation->presentedViewController(), screen);
    }
}

TEST_F(StatementTest, past_99_points_the_list_takes_the_screen_and_a_pull_down_brings_the_chart_back) {
    auto screen = present();
    auto scroll = screen->myScrollView();
    auto table = screen->myTableView();
    EXPECT_FALSE(table->isScrollEnabled());
    // Coming to rest short of the mark changes nothing.
    scroll->setContentOffset(ui::Point(0, 80));
    // Setting the offset in code involves no gesture, so the end of the scroll is reported by
    // hand. 80 is short of 99 and stays; the 120 below is past it and snaps to kListOffset.
    screen->scrollViewDidEndDecelerating(*scroll);
    EXPECT_EQ(scroll->contentOffset().y, 80);
    EXPECT_TRUE(scroll->isScrollEnabled());

    scroll->setContentOffset(ui::Point(0, 120));
    screen->scrollViewDidEndDecelerating(*scroll);
    EXPECT_EQ(scroll->contentOffset().y, CheckingOrder::kListOffset);
    // Scrolling is handed over from the outer view to the table, so that one of the two moves at a
    // time. The pull below hands it back.
    EXPECT_FALSE(scroll->isScrollEnabled());
    EXPECT_TRUE(table->isScrollEnabled());

    ui::ScrollDriver::pull(table, -40);
    finish();
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_TRUE(scroll->isScrollEnabled());
    EXPECT_FALSE(table->isScrollEnabled());

    // A tap on the chart area does the same.
    scroll->setContentOffset(ui::Point(0, 150));
    screen->scrollViewDidEndDecelerating(*scroll);
    // The tap is aimed at a point of the screen, not at a view, so it reaches whatever lies there
    // once the list has taken over.
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(160, 115)));
    finish();
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(StatementTest, the_close_button_dismisses_the_statement) {
    auto screen = present();
    // Makes sure the statement is up first, so that the null afterwards is the work of the tap.
    ASSERT_EQ(navigation->presentedViewController(), screen);
    tapButton(ui::query::find<ui::Button>(screen->view(), "close"));
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_F(StatementTest, the_close_button_closes_the_statement_while_the_error_panel_shows) {
    server.route("host.old", "POST", kStatementPath, backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":[]})"));
    auto screen = present();
    // The panel has to be showing, or this would merely repeat the test above.
    ASSERT_TRUE(shownError(*screen));
    // The screen beneath the panel still answers touches.
    tapButton(ui::query::find<ui::Button>(screen->view(), "close"));
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_F(StatementTest, golden_of_the_chart) {
    // The returned screen is not needed, as the snapshot takes the whole screen. present() has
    // already let the animations end, so the picture is a settled one of the default user's first
    // month.
    present();
    EXPECT_TRUE(render::snapshotScreen("statement_chart", goldenOptions()));
}

}  // namespace
