/*
 * Drives the electricity screens the way a user does, against the scripted server: set an account,
 * show the screen, wait for its query, then read labels, tables and toasts. The arrears and
 * payment lists share ElectrictyBaseViewController, and a tapped row leads on to a detail screen.
 * A small subclass defined here turns on the period picker and turns off the error label, to reach
 * those branches of the base. SetUp fixes the clock and clears the analytics, so the expected
 * months and open pages do not depend on the day or on earlier tests. The closing tests compare
 * whole screens with stored pictures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/util/VekTaAddition.h"
#include "app/utilities/electricity/account/GridSearchViewController.h"
#include "app/utilities/electricity/models/ElectricityModels.h"
#include "app/utilities/electricity/requests/ElectricityRequests.h"
#include "app/utilities/electricity/screens/ElectricityRecordScreens.h"
#include "app/utilities/electricity/screens/ElectrictyBaseViewCell.h"
#include "app/utilities/electricity/screens/GridInfoDetailViewController.h"
#include "app/utilities/electricity/tests/electricity_fixture.h"
#include "backend/testing/ReplyGate.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/flip/FlipTickerView.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Label.h"

namespace {

using electricity_test::ElectricityTest;

// A period query as the report screens make them: the picker above the
// table, no error label (refusals go to a toast), one row per month.
class PeriodQueryScreen : public ElectrictyBaseViewController {
public:
    static std::shared_ptr<PeriodQueryScreen> create() {
        return std::shared_ptr<PeriodQueryScreen>(new PeriodQueryScreen());
    }
    std::string className() const override { return "PeriodQueryScreen"; }
    void viewDidLoad() override {
        ElectrictyBaseViewController::viewDidLoad();
        // The list class set here decides which method is sent and which records come back. The
        // cast in cellForRowAtIndexPath depends on it, so the two have to be changed together.
        setHttpModelObject(ElectricityArrearList::create());
    }
    // The parameters must be in place before the base method runs, since that starts the query
    // with them. A missing account or period end goes out as an empty string, not as a missing
    // pair. The method and appVersion pairs are not set here because the request object adds them
    // itself.
    void searchBtnSelect(ui::Button* = nullptr) override {
        setParams(base::Dictionary{{"user_id", userNumber().value_or("")}, {"from", timeView()->beginValues().value_or("")},
                                   {"to", timeView()->endValues().value_or("")}});
        ElectrictyBaseViewController::searchBtnSelect();
    }
    long numberOfSectionsInTableView(ui::TableView&) override { return gridDateArray().empty() ? 0 : 1; }
    // Counts the same array that cellForRowAtIndexPath indexes, which keeps each row number within
    // its range.
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(gridDateArray().size()); }
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override {
        auto cell = queryRow<ElectrictyBaseViewCell>(table);
        // The cast gives null for records of another class, and the result is used at once, so
        // gridDateArray may hold nothing but arrears records here.
        auto month = std::dynamic_pointer_cast<ElectricityArrearModel>(gridDateArray()[static_cast<std::size_t>(ip.row)]);
        cell->timeLabel()->setText(electricityRowMonth(month->time));
        cell->valueLabel()->setText(std::to_string(month->owe_damage));
        return cell;
    }

protected:
    // With a picker in the layout, timeView() exists, and searchBtnSelect reads the period from
    // it. Without an error label, errorMessageLabel() is null and a refusal is shown as a toast
    // instead.
    bool layoutHasPicker() const override { return true; }
    bool layoutHasErrorLabel() const override { return false; }
    std::string screenTitle() const override { return "月报表"; }
};

class ElectricityScreensTest : public ElectricityTest {
protected:
    void SetUp() override {
        ElectricityTest::SetUp();
        // The picker takes its default period from this date: 14 May 2015 gives 14年5月 to 15年5月,
        // which the slider test expects in the query. Another date here means other values there.
        loop.setNow(*VekTaAddition::dateWithYear(2015, 5, 14, 10));
        // The analytics are reached through the class, not through an object of the test, so pages
        // left open by an earlier test would otherwise turn up in the openPages checks.
        sdk::AppAnalytics::resetForTesting();
    }

    // The account goes in before the screen is shown, because this screen starts its query by
    // itself when it appears. With nullopt it sends nothing, and the wait has to end all the same.
    std::shared_ptr<QianfeiMingxiViewController> showArrears(std::optional<std::string> account) {
        auto screen = QianfeiMingxiViewController::create();
        screen->setUserNumber(std::move(account));
        showInNavigation(screen);
        waitForQuery(*screen);
        return screen;
    }

    // Works in the same order as showArrears. No delegate is set, so a tapped payment row opens
    // nothing until a test sets one.
    std::shared_ptr<JiaofeiJiluViewController> showPayments(std::optional<std::string> account) {
        auto screen = JiaofeiJiluViewController::create();
        screen->setUserNumber(std::move(account));
        showInNavigation(screen);
        waitForQuery(*screen);
        return screen;
    }

    // Runs the screen's query again for another account.
    void searchAgain(ElectrictyBaseViewController& screen, const std::string& account) {
        screen.setUserNumber(account);
        screen.searchBtnSelect();
        waitForQuery(screen);
    }

    // Asks the table, not the screen, so the result is the row on display and not one freshly
    // made. It is null when the cell is of another class, and rows further down have to be
    // scrolled into view first.
    static std::shared_ptr<ElectrictyBaseViewCell> rowAt(ElectrictyBaseViewController& screen, long section, long row) {
        return std::dynamic_pointer_cast<ElectrictyBaseViewCell>(
            screen.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, section)));
    }

    // The detail screen on top of the navigation stack after a row tap.
    std::shared_ptr<GridInfoDetailViewController> tapForDetail(ElectrictyBaseViewController& screen, long section,
                                                                long row) {
        // An EXPECT, because gtest's ASSERT macros can only be used in functions that return void.
        // The second of loop time that follows lets the push animation finish before the top
        // screen is read. The result is null when the tap opened no detail screen, so callers
        // check it.
        EXPECT_TRUE(ui::TableDriver::tapRow(screen.tableView(), ui::IndexPath::forRow(row, section)));
        loop.advance(1.0);
        return std::dynamic_pointer_cast<GridInfoDetailViewController>(navigation->topViewController());
    }

    // Reads the first section as pairs of caption and value in table order. One comparison then
    // covers the captions, the amounts, their order and their number.
    static std::vector<std::pair<std::string, std::string>> detailRows(GridInfoDetailViewController& detail) {
        std::vector<std::pair<std::string, std::string>> rows;
        for (long row = 0; row < detail.detailTableView()->numberOfRowsInSection(0); ++row) {
            auto cell = std::dynamic_pointer_cast<EGInfoDetailTableViewCell>(
                detail.detailTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
            rows.emplace_back(cell->keyLabel()->text(), cell->valueLabel()->text());
        }
        return rows;
    }
};

TEST_F(ElectricityScreensTest, TheArrearsScreenQueriesItsAccountAndShowsAMonthARowUnderTheTotalsHeader) {
    // New rows are the first object of the interface file named after the row class.
    ui::NibRegistry::add(ElectrictyBaseViewCell::kReuseIdentifier, [](ui::Responder*) {
        auto row = ElectrictyBaseViewCell::create();
        // Marks rows made by this registration. A row built directly by the class would lack the
        // name, so the check on name() below shows where the row came from.
        row->setName("rowFromFile");
        return std::vector<std::shared_ptr<ui::View>>{row};
    });
    // The registration outlives the test body, so it is undone in a destructor, which also runs
    // when an ASSERT leaves the test early. Otherwise later tests would get rows from this file as
    // well.
    struct Forget {
        ~Forget() { ui::NibRegistry::remove(ElectrictyBaseViewCell::kReuseIdentifier); }
    } forget;
    auto screen = showArrears("3302001234");
    const auto queries = queriesFor("/Json");
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(*queries[0].findString("user_id"), "3302001234");
    EXPECT_EQ(*queries[0].findString("method"), "GetElectricityArrears");

    auto table = screen->tableView();
    EXPECT_FALSE(table->isHidden());
    EXPECT_FALSE(screen->indicatorView()->isAnimating());
    ASSERT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(screen->titleForHeaderInSection(*table, 0), "欠费总额（元）");
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    // An arrears row ends its month with a full-width colon; the payment rows show the month
    // without one.
    EXPECT_EQ(rowAt(*screen, 0, 0)->timeLabel()->text(), "2015年03月：");
    // 86.4 owed and a penalty of 2 make 88.40; amounts are printed with two decimals.
    EXPECT_EQ(rowAt(*screen, 0, 0)->valueLabel()->text(), "88.40");
    // The month whose total came as 0 shows the fee owed plus the penalty.
    EXPECT_EQ(rowAt(*screen, 0, 1)->valueLabel()->text(), "15.50");
    EXPECT_EQ(rowAt(*screen, 0, 0)->reuseIdentifier(), "ElectrictyBaseViewCell");
    EXPECT_EQ(rowAt(*screen, 0, 0)->name(), "rowFromFile");
    EXPECT_TRUE(ui::NibRegistry::contains(RaskTimePickView::kInterfaceFileName)) << "the picker from its file";
    EXPECT_EQ(rowAt(*screen, 0, 0)->selectedBackgroundView()->backgroundColor(), ui::Color::rgb255(87, 189, 235));
    // One appearance opens two pages, first the screen's own and then the base class's. A screen
    // that skipped the base class's appearance code would lose the second.
    EXPECT_EQ(sdk::AppAnalytics::openPages(),
              (std::vector<std::string>{"QianfeiMingxiViewController", "ElectrictyBaseViewController"}));
}

TEST_F(ElectricityScreensTest, WithoutAnAccountNumberNothingIsSentAndTheTableHasNoSections) {
    auto screen = showArrears(std::nullopt);
    EXPECT_TRUE(requestsFor("/Json").empty());
    // Zero sections, not one empty section, so the totals header does not stand over an empty
    // table.
    EXPECT_EQ(screen->tableView()->numberOfSections(), 0);
}

TEST_F(ElectricityScreensTest, ARefusalShowsTheServersReasonOrTheServerErrorTextInTheLabel) {
    server.route("host.grid", "GET", "/Json?user_id=blankreason",
                 backend::Reply::json(R"({"errorMessage":"","list":[]})", 500));
    server.route("host.grid", "GET", "/Json?user_id=numberreason",
                 backend::Reply::json(R"({"errorMessage":404,"list":[]})"));
    server.route("host.grid", "GET", "/Json?user_id=notjson", backend::Reply::html("<h1>Bad Gateway</h1>", 502));
    struct Case {
        std::string account;
        std::string message;
    };
    // The server's reason is shown when errorMessage is a string with text in it. An empty string,
    // a number, a missing key or a body that is no JSON falls back to the general text. The status
    // does not decide it: blankreason comes with 500, while numberreason is sent without an error
    // status.
    const std::vector<Case> cases = {
        {"refused", "户号不存在，请核对后再查询"},
        {"empty", ElectrictyBaseViewController::kServerErrorText},
        {"blankreason", ElectrictyBaseViewController::kServerErrorText},
        {"numberreason", ElectrictyBaseViewController::kServerErrorText},
        {"notjson", ElectrictyBaseViewController::kServerErrorText},
    };
    // Starts with three rows on show, so the first refusal has something to hide and to clear. The
    // same screen then goes through all the cases, and each new message has to replace the last
    // one.
    auto screen = showArrears("3302001234");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        searchAgain(*screen, c.account);
        EXPECT_EQ(screen->errorMessageLabel()->text(), c.message);
        EXPECT_TRUE(screen->tableView()->isHidden());
        EXPECT_TRUE(screen->gridDateArray().empty());
        EXPECT_EQ(screen->tableView()->numberOfSections(), 0);
        EXPECT_FALSE(screen->indicatorView()->isAnimating());
    }
    // A screen with an error label puts refusals there and nowhere else; a toast as well would
    // tell the user twice.
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());

    // The screen stays usable: the next search brings the rows back.
    searchAgain(*screen, "3302001234");
    EXPECT_FALSE(screen->tableView()->isHidden());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
}

TEST_F(ElectricityScreensTest, ATransportFailureShowsTheNetworkToastAndKeepsTheLabelsText) {
    server.route("host.grid", "GET", "/Json?user_id=dropped", backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    // Begins with a refusal so that the label already holds a text. Only then can the test show
    // that the transport failure leaves the label alone and speaks through the toast.
    auto screen = showArrears("refused");
    ASSERT_EQ(screen->errorMessageLabel()->text(), "户号不存在，请核对后再查询");
    searchAgain(*screen, "dropped");
    EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{ElectrictyBaseViewController::kNetworkErrorText});
    ASSERT_NE(sdk::Toast::currentToast(screen->view()), nullptr);
    EXPECT_EQ(screen->errorMessageLabel()->text(), "户号不存在，请核对后再查询");
    EXPECT_TRUE(screen->tableView()->isHidden());
    // Runs past the toast's full time on screen and its fade, with a tenth of a second to spare so
    // that the check does not fall on the very end of the fade.
    loop.advance(sdk::Toast::kDefaultDuration + sdk::Toast::kFadeDuration + 0.1);
    EXPECT_EQ(sdk::Toast::currentToast(screen->view()), nullptr);
}

TEST_F(ElectricityScreensTest, WithoutAnErrorLabelARefusalIsAToast) {
    auto screen = PeriodQueryScreen::create();
    screen->setUserNumber("refused");
    showInNavigation(screen);
    // This screen does not query when it appears, unlike the arrears and payment lists, so the
    // search has to be started by hand.
    screen->searchBtnSelect();
    waitForQuery(*screen);
    EXPECT_EQ(screen->errorMessageLabel(), nullptr);
    EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{"户号不存在，请核对后再查询"});
}

TEST_F(ElectricityScreensTest, TheTableMakesWayForTheSliderAndReturnsWhenItClosesAndIsTallerOnTheTallScreen) {
    auto screen = PeriodQueryScreen::create();
    screen->setUserNumber("3302001234");
    showInNavigation(screen);
    const double viewHeight = screen->view()->bounds().size.height;
    const ui::Rect start = screen->tableView()->frame();
    // On the tall screen the table reaches 30 points past the view's own height; the small-screen
    // test below expects exactly the view's height.
    EXPECT_EQ(start, ui::Rect(0, 0, 320, viewHeight + 30));
    ASSERT_NE(screen->timeView(), nullptr);
    // slideView() only marks the place in the layout. The picker has to fill the same frame, or
    // the taps below would miss its ticker area.
    EXPECT_EQ(screen->timeView()->frame(), screen->slideView()->frame());

    ASSERT_TRUE(ui::TouchDriver::tap(*screen->timeView()->tickerArea()));
    loop.advance(1.0);
    // The open slider takes 55 points at the top: the table moves from y 0 to 55 and loses the
    // same 55 in height. Its lower edge stays at viewHeight + 30, so the rows do not slip off the
    // bottom.
    EXPECT_EQ(screen->tableView()->frame(), ui::Rect(0, 55, 320, viewHeight + 30 - 55));
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->timeView()->tickerArea()));
    loop.advance(1.0);
    // Closing must restore the frame exactly; a shift that added up over several openings would be
    // caught here.
    EXPECT_EQ(screen->tableView()->frame(), start);

    // The layout's search button, the picker's own query button, runs the
    // query with the chosen period.
    ASSERT_EQ(screen->searchBtn(), screen->timeView()->searchButton());
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->searchBtn()));
    waitForQuery(*screen);
    const auto queries = queriesFor("/Json");
    // The single query is the one from the button, which also shows that putting the screen up
    // sent nothing.
    ASSERT_EQ(queries.size(), 1u);
    // Nothing was picked by hand, so this is the picker's default: the month of the fixed clock
    // and the same month a year earlier, with two-digit years.
    EXPECT_EQ(*queries[0].findString("from"), "14年5月");
    EXPECT_EQ(*queries[0].findString("to"), "15年5月");
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
}

TEST_F(ElectricityScreensTest, OnTheSmallScreenTheTableIsTheViewsHeightAndTheQueryScreensKeepTheirOwnLayouts) {
    // The layout is chosen when a screen is created, so the device has to be switched before each
    // group of create() calls.
    useDevice(ui::DeviceProfile::iPhone35Inch());
    auto period = PeriodQueryScreen::create();
    showInNavigation(period);
    EXPECT_EQ(period->tableView()->frame().size.height, period->view()->bounds().size.height);
    EXPECT_EQ(QianfeiMingxiViewController::create()->nibName(), "QianfeiMingxiViewController");
    EXPECT_EQ(JiaofeiJiluViewController::create()->nibName(), "JiaofeiJiluViewController");
    EXPECT_EQ(GridSearchViewController::create()->nibName(), "GridSearchViewController");
    // On the small screen a layout name passed in is kept. Only the tall screen, further down,
    // puts the class's own name in its place.
    EXPECT_EQ(QianfeiMingxiViewController::initWithNibName("ArrearsLayout")->nibName(), "ArrearsLayout");
    EXPECT_EQ(JiaofeiJiluViewController::initWithNibName("PaymentsLayout")->nibName(), "PaymentsLayout");

    useDevice(ui::DeviceProfile::iPhone4Inch());
    EXPECT_EQ(QianfeiMingxiViewController::create()->nibName(), "QianfeiMingxiNextViewController");
    EXPECT_EQ(JiaofeiJiluViewController::create()->nibName(), "JiaofeiJiluNextViewController");
    EXPECT_EQ(GridSearchViewController::create()->nibName(), "GridSearchNextViewController");
    // The tall layout is the class's own, whatever name was asked for.
    EXPECT_EQ(QianfeiMingxiViewController::initWithNibName("ArrearsLayout")->nibName(),
              "QianfeiMingxiNextViewController");
    EXPECT_EQ(JiaofeiJiluViewController::initWithNibName("PaymentsLayout")->nibName(),
              "JiaofeiJiluNextViewController");
}

TEST_F(ElectricityScreensTest, ThePaymentScreenListsPaymentsAndTheSevenWaysSplitAtTheDash) {
    auto screen = showPayments("3302001234");
    EXPECT_EQ(*queriesFor("/Json")[0].findString("method"), "GetElectricityBillRecord");
    auto table = screen->tableView();
    // Section 0 holds the payments and section 1 the ways to pay, each with a title, row class and
    // height of its own. Code that handles a row therefore has to look at the section before the
    // row number.
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(screen->titleForHeaderInSection(*table, 0), "收款金额（元）");
    EXPECT_EQ(screen->titleForHeaderInSection(*table, 1), "您可以选择以下方式进行缴费");
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table->numberOfRowsInSection(1), 7);
    EXPECT_EQ(rowAt(*screen, 0, 0)->timeLabel()->text(), "2015年02月");
    EXPECT_EQ(rowAt(*screen, 0, 1)->valueLabel()->text(), "99.20");
    EXPECT_EQ(screen->heightForRowAtIndexPath(*table, ui::IndexPath::forRow(0, 0)), 44);
    EXPECT_EQ(screen->heightForRowAtIndexPath(*table, ui::IndexPath::forRow(0, 1)), 75);

    // At least 3 × 44 + 5 × 75 = 507 points of rows lie above this one, so it has no cell until it
    // is scrolled into view. The layout is then forced, because the table would otherwise make the
    // cell only at its next layout pass.
    table->scrollToRowAtIndexPath(ui::IndexPath::forRow(5, 1), ui::TableScrollPosition::Middle, ui::Animated::No);
    table->layoutIfNeeded();
    auto cash = std::dynamic_pointer_cast<QianfeiTableViewCell>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(5, 1)));
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->reuseIdentifier(), "QianfeiTableViewCell");
    EXPECT_TRUE(ui::NibRegistry::contains("QianfeiTableViewCell")) << "loaded from its interface file";
    // Each way is one text cut at its dash: the part before it becomes the caption, the part after
    // it the explanation.
    EXPECT_EQ(cash->timeLabel()->text(), "现金交费");
    EXPECT_EQ(cash->valueLabel()->text(), "客户可至供电公司营业厅或代收电费银行的现金收费网点交费");
    EXPECT_EQ(cash->timeLabel()->layer().cornerRadius(), 6);

    // Without rows there are no ways either.
    server.route("host.grid", "GET", "/Json?method=GetElectricityBillRecord&user_id=empty",
                 backend::Reply::json(R"({"list":[]})"));
    searchAgain(*screen, "empty");
    // The ways are fixed, yet they disappear with the payments: the count drops from 2 to 0, not
    // to 1.
    EXPECT_EQ(table->numberOfSections(), 0);
}

TEST_F(ElectricityScreensTest, AnArrearsRowOpensItsDetailWithTheSumRuleAndTheNote) {
    auto screen = showArrears("3302001234");
    // Row 1 is the month whose total came as 0, so the detail has to work out the sum itself:
    // 12.50 + 3.00 = 15.50, the same figure the list shows.
    auto detail = tapForDetail(*screen, 0, 1);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->channelTitleLabel()->text(), "欠费明细");
    EXPECT_EQ(detail->titleForHeaderInSection(*detail->detailTableView(), 0), "电费单位（元）");
    EXPECT_EQ(detailRows(*detail), (std::vector<std::pair<std::string, std::string>>{
                                       {"应缴电费", "12.50"}, {"违约金", "3.00"}, {"欠费合计", "15.50"}}));
    EXPECT_TRUE(ui::NibRegistry::contains("EGInfoDetailTableViewCell")) << "rows loaded from their interface file";
    auto footer = detail->detailTableView()->tableFooterView();
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(footer->subviews().at(0))->text(),
              GridInfoDetailViewController::kArrearsNote);
    EXPECT_EQ(sdk::AppAnalytics::openPages().back(), "GridInfoDetailViewController");

    ASSERT_TRUE(ui::TouchDriver::tap(*detail->backBtn()));
    loop.advance(1.0);
    // Compares with the very screen the tap came from: going back must uncover it with its rows,
    // not build another.
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(ElectricityScreensTest, APaymentRowOpensItsDetailOnTheEmbeddingScreenWithTheWayAsItCame) {
    auto screen = showPayments("3302001234");
    // Alone, with no embedding screen, a payment row opens nothing.
    ASSERT_TRUE(ui::TableDriver::tapRow(screen->tableView(), ui::IndexPath::forRow(1, 0)));
    loop.advance(1.0);
    EXPECT_EQ(navigation->topViewController(), screen);

    // The detail is opened by way of the delegate, the screen in which the payment list is
    // embedded. Here the list plays both parts, so the detail lands on the navigation stack it is
    // already in.
    screen->setDelegate(screen);
    auto detail = tapForDetail(*screen, 0, 1);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->channelTitleLabel()->text(), "缴费记录");
    // 98.00 plus a late fee of 1.20 gives 99.20. The way of payment is a text and is passed on
    // unchanged, with no number formatting.
    EXPECT_EQ(detailRows(*detail), (std::vector<std::pair<std::string, std::string>>{
                                       {"电费", "98.00"}, {"滞纳金", "1.20"}, {"实收金额", "99.20"}, {"缴费方式", "支付宝交费"}}));
    EXPECT_EQ(detail->detailTableView()->tableFooterView(), nullptr);
}

// The second key has neither a caption nor a field in the record. Its row still appears, with both
// texts empty, so the rows match the given keys one for one.
TEST_F(ElectricityScreensTest, TheDetailShowsAnEmptyCaptionOrValueForWhatItDoesNotKnow) {
    auto record = ElectricityPayRecordModel::create();
    record->pay_type = "柜台";
    auto detail = GridInfoDetailViewController::create();
    detail->setChannelTitle("季报表");
    detail->setDetailKeys({"pay_type", "no_caption_key"});
    detail->setDetailKeyValue(record);
    showInNavigation(detail);
    EXPECT_EQ(detailRows(*detail), (std::vector<std::pair<std::string, std::string>>{{"缴费方式", "柜台"}, {"", ""}}));
    // The arrears note belongs to the arrears detail only.
    EXPECT_EQ(detail->detailTableView()->tableFooterView(), nullptr);
    // Pins the size of the table that turns field names into captions; adding or removing a
    // caption means changing this number too.
    EXPECT_EQ(detail->detailKeyName().size(), 13u);
}

// The month is cut from the converted date, not from the raw one: 2015-03-01 becomes 2015年03月01日,
// and dropping the day leaves 2015年03月. With slashes the conversion gives nullopt, and the row
// shows an empty text rather than a piece of the raw date.
TEST_F(ElectricityScreensTest, RowDatesAreCutFromTheConvertedDateAndADateThatDoesNotConvertShowsNothing) {
    struct Case {
        std::string date;
        std::optional<std::string> converted;
        std::string month;
    };
    const std::vector<Case> cases = {
        {"2015-03-01", "2015年03月01日", "2015年03月"},
        {"2009-12-31", "2009年12月31日", "2009年12月"},
        {"2015/03/01", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ElectrictyBaseViewController::changeTimeFormatWithTime(c.date), c.converted) << c.date;
        EXPECT_EQ(electricityRowMonth(c.date), c.month) << c.date;
    }
}

TEST_F(ElectricityScreensTest, AReplyAfterTheScreenHasGoneIsDropped) {
    backend::testing::ReplyGate gate;
    server.handle("host.grid", "GET", "/Json?user_id=slow",
                  gate.handler(backend::Reply{.contentType = "application/json",
                                              .body = R"({"list":[{"time":"2015-01-01"}]})"}));
    // Put together by hand instead of through showArrears, which waits for the answer; that cannot
    // come while the gate is shut.
    auto screen = QianfeiMingxiViewController::create();
    screen->setUserNumber("slow");
    std::weak_ptr<QianfeiMingxiViewController> weak = screen;
    navigation = ui::NavigationController::create(screen);
    navigation->setNavigationBarHidden(true);
    window->setRootViewController(navigation);
    // Lets the loop settle with one item still open, the query whose reply is held back. A full
    // settle would have to wait for that reply.
    ASSERT_TRUE(loop.settleLeaving(1));
    ASSERT_TRUE(screen->indicatorView()->isAnimating());
    // The request is on the server, its reply held back, before the screen
    // goes.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    window->setRootViewController(ui::ViewController::create());
    // The window, the navigation controller and the local pointer each keep the screen alive, so
    // all three have to let go. If the screen has still not expired after that, something else
    // holds it, such as a callback of the running query.
    navigation.reset();
    screen.reset();
    ASSERT_TRUE(loop.settleLeaving(1));
    EXPECT_TRUE(weak.expired());
    gate.open();
    // There is nothing left to compare: the reply now arrives with no screen to take it, and the
    // test passes if that goes by without touching the one that was released.
    ASSERT_TRUE(loop.settle());
}

TEST_F(ElectricityScreensTest, AnUnloadedScreenLetsItsLayoutViewsGoAndShowsTheRowsInANewTableWhenShown) {
    backend::testing::ReplyGate gate;
    server.handle("host.grid", "GET", "/Json?user_id=slow",
                  gate.handler(backend::Reply{.contentType = "application/json",
                                              .body = R"({"list":[{"time":"2015-01-01"}]})"}));
    auto screen = QianfeiMingxiViewController::create();
    screen->setUserNumber("slow");
    navigation = ui::NavigationController::create(screen);
    navigation->setNavigationBarHidden(true);
    window->setRootViewController(navigation);
    ASSERT_TRUE(loop.settleLeaving(1));
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    // Keeping the old table alive also keeps its address in use. Without this reference a new
    // table could be created at the same address, and the comparison further down would fail by
    // chance.
    const auto oldTable = screen->tableView();

    // Covered by another screen with its query on the way, the screen's
    // view goes at a memory warning.
    screen->presentViewController(ui::ViewController::create(), ui::Animated::No);
    // A memory warning unloads only a view that is not on display, which is why the screen was
    // covered first. The screen object itself stays, together with its query.
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    EXPECT_FALSE(screen->tableView());
    EXPECT_FALSE(screen->indicatorView());
    EXPECT_FALSE(screen->errorMessageLabel());
    gate.open();
    ASSERT_TRUE(loop.settle());
    // The reply arrives while there is no table to fill. The records are stored on the screen
    // itself, so they are ready when a view is loaded again.
    EXPECT_EQ(screen->gridDateArray().size(), 1u) << "the rows are kept";
    EXPECT_FALSE(screen->isViewLoaded()) << "the reply loads no view";

    // Uncovering the screen loads its layout a second time. The new table has to be filled from
    // the stored state, so setting up the view must not assume that it happens once in a screen's
    // life.
    screen->dismissViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(screen->isViewLoaded());
    ASSERT_TRUE(screen->tableView());
    EXPECT_NE(screen->tableView(), oldTable);
    waitForQuery(*screen);
    EXPECT_FALSE(screen->tableView()->isHidden());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1);
}

TEST_F(ElectricityScreensTest, GoldenThePeriodPickerWithItsSliderOpenOverTheRows) {
    auto screen = PeriodQueryScreen::create();
    screen->setUserNumber("3302001234");
    showInNavigation(screen);
    screen->searchBtnSelect();
    waitForQuery(*screen);
    // Opened after the rows have arrived, so that the picture shows a filled table already pushed
    // down by the slider.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->timeView()->tickerArea()));
    loop.advance(1.0);
    EXPECT_TRUE(render::snapshotScreen("electricity_period_picker", goldenOptions()));
}

TEST_F(ElectricityScreensTest, GoldenTheArrearsList) {
    // The returned pointer can be dropped, since the navigation stack keeps the screen alive for
    // the picture.
    showArrears("3302001234");
    EXPECT_TRUE(render::snapshotScreen("electricity_arrears", goldenOptions()));
}

TEST_F(ElectricityScreensTest, GoldenThePaymentListWithItsWays) {
    showPayments("3302001234");
    EXPECT_TRUE(render::snapshotScreen("electricity_payments", goldenOptions()));
}

TEST_F(ElectricityScreensTest, GoldenTheArrearsDetail) {
    auto screen = showArrears("3302001234");
    ASSERT_NE(tapForDetail(*screen, 0, 1), nullptr);
    // Taken only once nothing is moving any more; a picture from the middle of a transition would
    // differ from run to run.
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(render::snapshotScreen("electricity_arrears_detail", goldenOptions()));
}

}  // namespace
