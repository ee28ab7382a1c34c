// The public utilities' screens against the backend: the screen the home
// module "plus" opens with its tiles and notices, the water, electricity and
// gas company lists, and the joint-payment pages from the bundle.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/nav/ModalNavigation.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/backend_screen_fixture.h"
#include "app/utilities/screens/UtilitiesScreens.h"
#include "app/utilities/screens/public/QVCauseDetailTableViewCell.h"
#include "app/utilities/screens/public/QVCompanyListViewController.h"
#include "app/utilities/screens/public/QVPublicCauseDetailViewController.h"
#include "app/utilities/screens/public/QVPublicCauseViewController.h"
#include "backend/Envelope.h"
#include "backend/testing/ReplyGate.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/analytics/EventAnalytics.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"

namespace {

constexpr const char* kNoticePath = "/systemapi_v38/news/notice";
// Named as pageFor's resources with the "htm" extension added; a page renamed there has to be
// renamed here and in the cases below.
const char* const kPages[] = {"1.htm", "2.htm", "联合缴费标准1.htm"};

// Runs the screens against the test backend. openPlus gives the whole path from the home screen,
// show puts a single screen at the root of a stack, and both leave the stack in navigation, where
// top and popToRoot find it. Both also wait for the replies, so a test that holds a reply back has
// to build its stack itself.
class PublicCauseTest : public kit_test::BackendScreenTest {
protected:
    // The application's pictures and the three joint-payment pages, in a
    // bundle of the test's own (a test removes a page).
    std::optional<std::string> appBundle() override {
        makeAppPicturesFolder(QV_RESOURCES_DIR);
        for (const char* page : kPages) {
            // copy_file fails when the target already exists, so the bundle folder has to be free
            // of these pages at this point.
            std::filesystem::copy_file(std::filesystem::path(QV_RESOURCES_DIR) / page,
                                       std::filesystem::path(bundlePath) / page);
        }
        return bundlePath;
    }

    void resetState() override {
        kit_test::BackendScreenTest::resetState();
        // Registered makers and recorded events belong to the process, not to the fixture, so they
        // would otherwise carry over between tests.
        ScreenTable::resetForTesting();
        sdk::EventAnalytics::resetForTesting();
    }

    // Moves the clock on so that a running push, pop or dismissal can end, then waits until the
    // loop has nothing left. It doesn't suit a test with a held request, whose loop can't settle
    // until the gate opens.
    void finishTransitions() {
        loop.advance(1);
        ASSERT_TRUE(loop.settle());
    }

    // The screen as the home page opens it for "plus": by class name, in its
    // own navigation stack with a hidden bar, presented over the home screen.
    std::shared_ptr<QVPublicCauseViewController> openPlus() {
        // Has to come first: makeScreen below finds the screen by its class name among the
        // registered makers.
        registerUtilitiesScreens();
        home = ui::ViewController::create();
        // The home screen has to be in the window before something can be presented over it.
        window->setRootViewController(home);
        EXPECT_TRUE(loop.settle());
        auto screen = std::dynamic_pointer_cast<QVPublicCauseViewController>(
            ScreenTable::makeScreen("QVPublicCauseViewController", {}));
        // Reported without ending the test, since a function with a result can't use ASSERT; the
        // null returned below makes the caller's own ASSERT stop it.
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        // Kept in the fixture because top and popToRoot work on this stack.
        navigation = std::dynamic_pointer_cast<ui::NavigationController>(
            kit::presentInNavigation(screen, home, kit::HiddenBar::ByController));
        finishTransitions();
        settleWithPictures();
        return screen;
    }

    // A screen pushed alone as the root of a stack, its replies in.
    template <class Screen>
    std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
        showInNavigation(screen);
        settleWithPictures();
        return screen;
    }

    std::shared_ptr<ui::ViewController> top() const { return navigation ? navigation->topViewController() : nullptr; }

    // Pops without animation and settles, so the root is on top again and can take the next tap.
    void popToRoot() {
        navigation->popToRootViewControllerAnimated(ui::Animated::No);
        finishTransitions();
    }

    // The caption and value of every row of a company list, section by
    // section, as the table draws them.
    static std::vector<std::vector<std::string>> drawnRows(QVCompanyListViewController& list) {
        std::vector<std::vector<std::string>> sections;
        auto& table = *list.causeDetailT();
        for (long s = 0; s < list.numberOfSectionsInTableView(table); ++s) {
            std::vector<std::string> rows;
            for (long r = 0; r < list.numberOfRowsInSection(table, s); ++r) {
                // Asks the data source itself instead of the table's visible cells, so rows below
                // the screen's edge are covered too.
                auto cell = std::dynamic_pointer_cast<QVCauseDetailTableViewCell>(
                    list.cellForRowAtIndexPath(table, ui::IndexPath{s, r}));
                // Caption and value are joined with nothing between them. A cell of another class
                // becomes "?", which shows up as a plain mismatch in the comparison instead of a
                // null access here.
                rows.push_back(cell ? cell->waterPriceLabel()->text() + cell->waterContentLabel()->text() : "?");
            }
            sections.push_back(rows);
        }
        return sections;
    }

    // Set by openPlus and by the test that presents the screen itself; it stays null in tests that
    // use show.
    std::shared_ptr<ui::ViewController> home;
};

TEST_F(PublicCauseTest, PlusOpensTheTilesAndTheNoticesInReplyOrder) {
    auto screen = openPlus();
    ASSERT_TRUE(screen);
    EXPECT_EQ(home->presentedViewController(), navigation);
    EXPECT_EQ(screen->titleLabel()->text(), "公共事业");
    // The tag initNav sets from BackTag::Dismiss. The pushed screens carry 0, the Pop tag, so a
    // mix-up of the two kinds of back button fails here.
    EXPECT_EQ(screen->leftButton()->tag(), 1);
    EXPECT_FALSE(screen->leftButton()->isHidden());

    // Every notice of the service has its text; a missing type is the empty text.
    std::vector<std::string> contents, types;
    for (const auto& notice : screen->dataArry()) {
        contents.push_back(notice.content);
        types.push_back(notice.type);
    }
    // The whole list is compared at once, so a changed order fails as well as a lost or doubled
    // notice.
    EXPECT_EQ(contents, (std::vector<std::string>{"宁波市居民生活用水价格调整公告", "居民阶梯电价执行说明",
                                                  "管道燃气冬季安全用气提示", "供电营业厅双休日照常营业",
                                                  "燃气缴费网点调整通知"}));
    EXPECT_EQ(types, (std::vector<std::string>{"1", "3", "2", "3", ""}));
    EXPECT_EQ(screen->numberOfRowsInSection(*screen->publicCauseT(), 0), 5);
    const auto requests = requestsFor(kNoticePath);
    // An assertion that stops the test, because the next lines index the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_TRUE(queriesFor(kNoticePath)[0].empty());
    EXPECT_TRUE(render::snapshotScreen("public_cause", goldenOptions()));

    // Back dismisses the whole stack.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->leftButton()));
    finishTransitions();
    // The stack is gone from the home screen, not merely popped by one page.
    EXPECT_FALSE(home->presentedViewController());
}

TEST_F(PublicCauseTest, EachTileRecordsItsEventAndPushesItsPage) {
    auto screen = openPlus();
    ASSERT_TRUE(screen);
    // One row per tile: its index in tiles(), the event it records, and the title and file of the
    // page it pushes.
    struct Case {
        std::size_t tile;
        const char* event;
        const char* title;
        const char* page;
    };
    // The event is the short name without the "联合" that the tile's label carries; it happens to
    // equal the page's title.
    const Case cases[] = {{0, "缴费标准", "缴费标准", "联合缴费标准1.htm"},
                          {1, "缴费方法", "缴费方法", "2.htm"},
                          {2, "缴费地址", "缴费地址", "1.htm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Starts the record afresh so that the comparison below proves one event for one tap.
        sdk::EventAnalytics::resetForTesting();
        ASSERT_TRUE(ui::TouchDriver::tap(*screen->tiles().at(c.tile)));
        // Checked before the transition has run: the event is recorded by the tap itself, not by
        // the page's arrival.
        EXPECT_EQ(sdk::EventAnalytics::events(),
                  (std::vector<sdk::EventAnalytics::Event>{{c.event, "公共事务", ""}}));
        finishTransitions();
        auto page = std::dynamic_pointer_cast<QVPublicCauseDetailViewController>(top());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->titleLabel()->text(), c.title);
        const auto request = page->webView()->request();
        ASSERT_TRUE(request && request->url());
        // Only the file name is compared, because the folder is the test's own bundle and differs
        // from the application's.
        EXPECT_EQ(std::filesystem::path(request->url()->path()).filename(), c.page);
        // Waits for the page to load before it is popped, so that no loading web view is left to
        // the next round.
        ASSERT_TRUE(loop.runUntil([&] { return !page->webView()->isLoading(); }));
        popToRoot();
    }
}

TEST_F(PublicCauseTest, ANoticeOpensTheCompanyListOfItsType) {
    auto screen = openPlus();
    ASSERT_TRUE(screen);
    // Stops the test on another count, since the expected names below are matched to the notices
    // by row.
    ASSERT_EQ(screen->dataArry().size(), 5u);
    // Types "1", "3", "2", "3" and missing, in reply order.
    const char* const expected[] = {"QVCauseDetailViewController", "QVWireViewController", "QVGSViewController",
                                    "QVWireViewController", "QVGSViewController"};
    for (long row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        // Calls the delegate method directly, so the loop does not depend on each row being on the
        // screen; the tap after the loop covers the way through the table.
        screen->didSelectRowAtIndexPath(*screen->publicCauseT(), ui::IndexPath{0, row});
        finishTransitions();
        ASSERT_TRUE(top());
        // Rows 1 and 3 share type "3" and rows 2 and 4 both end in the gas list, the last through
        // its missing type.
        EXPECT_EQ(top()->className(), expected[row]);
        popToRoot();
    }
    // A real tap on the first row as well.
    auto cell = screen->publicCauseT()->cellForRowAtIndexPath(ui::IndexPath{0, 0});
    ASSERT_TRUE(cell);
    ASSERT_TRUE(ui::TouchDriver::tap(*cell));
    finishTransitions();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVCauseDetailViewController>(top()));
}

// A notice whose content is a number shows that number's text, a null
// content the empty text; an empty or missing type opens the gas companies.
TEST_F(PublicCauseTest, ANumberOrNullInANoticeIsReadAsTextAndOddTypesChooseGas) {
    // The route has to be in place before openPlus, because the screen sends its request as soon
    // as its view loads.
    server.route("host.new", "GET", kNoticePath,
                 backend::Reply::json(R"({"errorCode": 0, "errorMsg": "", "data": [
                     {"title": "编号公告", "content": 20261110, "type": ""},
                     {"title": "空公告", "content": null}]})"));
    auto screen = openPlus();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->dataArry().size(), 2u);
    // The JSON number 20261110 arrives as its digits, with no decimal point or exponent.
    EXPECT_EQ(screen->dataArry()[0].content, "20261110");
    EXPECT_EQ(screen->dataArry()[1].content, "");
    for (long row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        screen->didSelectRowAtIndexPath(*screen->publicCauseT(), ui::IndexPath{0, row});
        finishTransitions();
        ASSERT_TRUE(top());
        // Row 0 has an empty type and row 1 has none; neither equals "1" or "3", so both take the
        // fallback.
        EXPECT_EQ(top()->className(), "QVGSViewController");
        popToRoot();
    }
}

TEST_F(PublicCauseTest, AFailedOrRefusedNoticeRequestLeavesTheListEmptyAndTheTilesUsable) {
    // Three ways to fail: an HTTP error, an error code in the envelope, and an errorCode of 0 with
    // an unexpected message. The last one carries a notice in its data, which must still not be
    // listed.
    const backend::Reply failures[] = {
        backend::Reply::json("{}", 500),
        backend::Reply::json(backend::errorEnvelope(3, "服务器错误")),
        backend::Reply::json(R"({"errorCode": 0, "errorMsg": "别的消息", "data": [{"content": "x"}]})"),
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.body);
        server.route("host.new", "GET", kNoticePath, failure);
        auto screen = openPlus();
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->dataArry().empty());
        EXPECT_EQ(screen->numberOfRowsInSection(*screen->publicCauseT(), 0), 0);
        // The tiles come from the table's header and not from the reply, so they have to work
        // without a single notice.
        ASSERT_TRUE(ui::TouchDriver::tap(*screen->tiles().at(0)));
        finishTransitions();
        EXPECT_TRUE(std::dynamic_pointer_cast<QVPublicCauseDetailViewController>(top()));
        // Takes the stack down before the next round, in which openPlus sets up a new home screen.
        home->dismissViewControllerAnimated(ui::Animated::No, nullptr);
        finishTransitions();
    }
}

TEST_F(PublicCauseTest, EachOpeningAsksForTheNoticesAgain) {
    ASSERT_TRUE(openPlus());
    home->dismissViewControllerAnimated(ui::Animated::No, nullptr);
    finishTransitions();
    ASSERT_TRUE(openPlus());
    // One request for each opening: the second screen is a new object and does not reuse the first
    // one's notices.
    EXPECT_EQ(requestsFor(kNoticePath).size(), 2u);
}

TEST_F(PublicCauseTest, AViewLoadedAgainListsTheNoticesOnceMore) {
    auto screen = openPlus();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->dataArry().size(), 5u);
    // Covered by a pushed page, the screen's view goes at a memory warning;
    // coming back loads it and asks for the notices again.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->tiles()[0]));
    finishTransitions();
    // The view is given up only while it is off the screen, which is why a page is pushed over it
    // first.
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    popToRoot();
    settleWithPictures();
    ASSERT_TRUE(screen->isViewLoaded());
    EXPECT_EQ(requestsFor(kNoticePath).size(), 2u);
    // Five and not ten: viewDidLoad empties the list, and the second reply fills it again.
    EXPECT_EQ(screen->dataArry().size(), 5u);
    EXPECT_EQ(screen->numberOfRowsInSection(*screen->publicCauseT(), 0), 5);
    // Three and not six, since createHeaderV drops the old buttons before it makes new ones.
    EXPECT_EQ(screen->tiles().size(), 3u);
}

TEST_F(PublicCauseTest, ANoticeReplyForAViewSinceUnloadedAddsNothing) {
    // The first notice request is held back until the view has been
    // unloaded and loaded again and the second request has been answered.
    backend::testing::ReplyGate gate;
    // Shared and atomic because the server's handler keeps its own copy and may run for two
    // requests at the same time.
    auto calls = std::make_shared<std::atomic<int>>(0);
    const backend::Reply notices = backend::Reply::json(R"({"errorCode": 0, "errorMsg": "", "data": [
        {"title": "甲", "content": "停水通知", "type": "1"}, {"title": "乙", "content": "停电通知", "type": "3"}]})");
    server.handle("host.new", "GET", kNoticePath,
                  [calls, future = gate.future(), notices](const backend::RecordedRequest&) {
                      // The first request finds 0 and waits for the gate; the second finds 1 and
                      // is answered at once, so the replies arrive in the reverse order of the
                      // requests.
                      if (calls->fetch_add(1) == 0) future.wait();
                      return notices;
                  });
    registerUtilitiesScreens();
    home = ui::ViewController::create();
    window->setRootViewController(home);
    ASSERT_TRUE(loop.settle());
    // Built by hand instead of through openPlus, which waits for the loop to settle and would not
    // get there while the request is held.
    auto screen = QVPublicCauseViewController::create();
    navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        kit::presentInNavigation(screen, home, kit::HiddenBar::ByController));
    // A held request counts twice: its connection and its operation.
    loop.advance(1);
    ASSERT_TRUE(loop.settleLeaving(2));
    // Proves that the first reply is really being held; otherwise the rest of the test would show
    // nothing.
    ASSERT_TRUE(screen->dataArry().empty());

    ASSERT_TRUE(ui::TouchDriver::tap(*screen->tiles()[0]));
    loop.advance(1);
    ASSERT_TRUE(loop.settleLeaving(2));
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    // Does the pop in single steps, because popToRoot ends in a full settle, which the held
    // request prevents.
    navigation->popToRootViewControllerAnimated(ui::Animated::No);
    loop.advance(1);
    ASSERT_TRUE(loop.settleLeaving(2));
    ASSERT_TRUE(screen->isViewLoaded());
    ASSERT_EQ(requestsFor(kNoticePath).size(), 2u);
    // These two come from the second request, while the first is still waiting at the gate.
    ASSERT_EQ(screen->dataArry().size(), 2u);

    // The first view's reply comes last and lists nothing twice.
    gate.open();
    ASSERT_TRUE(loop.settle());
    // Two and not four: the late reply carries load number 1 while the screen is at 2, so it is
    // dropped before it reaches the list.
    EXPECT_EQ(screen->dataArry().size(), 2u);
    EXPECT_EQ(screen->numberOfRowsInSection(*screen->publicCauseT(), 0), 2);
}

TEST_F(PublicCauseTest, ANoticeReplyAfterTheScreenHasGoneIsDropped) {
    // The reply is held back until the screen has gone.
    backend::testing::ReplyGate gate;
    server.handle("host.new", "GET", kNoticePath, gate.handler(backend::Reply{.status = 200, .body = "{}"}));
    // Watches the screen without keeping it alive.
    std::weak_ptr<QVPublicCauseViewController> gone;
    {
        auto screen = QVPublicCauseViewController::create();
        gone = screen;
        screen->view();  // loads and asks
    }
    // The screen goes at the end of the block although its request is still open, which shows that
    // neither the request nor the screen's own views hold a strong reference to it.
    EXPECT_TRUE(gone.expired());
    gate.open();
    // The request may reach the server later than the screen's end, so the test waits for it to be
    // recorded before letting the loop settle.
    ASSERT_TRUE(loop.runUntil([&] { return requestsFor(kNoticePath).size() == 1; }));
    EXPECT_TRUE(loop.settle());
}

// ---- company lists ----

TEST_F(PublicCauseTest, EachCompanyHasItsOwnSectionWithItsOwnValues) {
    auto water = show(QVCauseDetailViewController::create());
    EXPECT_EQ(water->titleLabel()->text(), "公共事业");
    // The Pop tag: a company list is pushed on the notices' stack, so its back button leaves one
    // page and not the whole stack.
    EXPECT_EQ(water->leftButton()->tag(), 0);
    // Two companies with three rows each. The differing prices, numbers and addresses show that a
    // section reads its own company's record.
    EXPECT_EQ(drawnRows(*water),
              (std::vector<std::vector<std::string>>{
                  {"实时水价:3.40元/立方米", "联系方式:0574-87361234", "公司位置:宁波市海曙区永丰路 100 号"},
                  {"实时水价:3.20元/立方米", "联系方式:0574-86881234", "公司位置:宁波市北仑区明州路 8 号"}}));
    EXPECT_EQ(water->dataArry().at(1).company, "宁波市北仑区自来水公司");
    EXPECT_EQ(requestsFor("/systemapi_v38/news/water").size(), 1u);
    EXPECT_TRUE(render::snapshotScreen("public_water_companies", goldenOptions()));

    // Electricity: the price description only, no contact row.
    auto wire = show(QVWireViewController::create());
    // A single section with a single row, since this list has no caption for a contact or an
    // address.
    EXPECT_EQ(drawnRows(*wire), (std::vector<std::vector<std::string>>{
                                    {"电力价格:一档 0.538元/千瓦时，二档 0.588元/千瓦时"}}));

    // Gas: a null price shows the caption with an empty value.
    auto gas = show(QVGSViewController::create());
    // The second company's null price keeps its row, so its service line stays at row 1 as in the
    // first section.
    EXPECT_EQ(drawnRows(*gas), (std::vector<std::vector<std::string>>{{"燃气价格:3.40元/立方米", "服务热线:0574-87181234"},
                                                                       {"燃气价格:", "服务热线:0574-87651234"}}));
}

TEST_F(PublicCauseTest, AFailedOrEmptyCompanyListShowsNoSections) {
    // Two failures and two replies that succeed or look usable but bring no companies: a null data
    // field and an empty array. They have to look the same on the screen.
    const backend::Reply replies[] = {
        backend::Reply::json("{}", 500),
        backend::Reply::json(backend::errorEnvelope(1, "失败")),
        backend::Reply::json(R"({"errorCode": 0, "errorMsg": "", "data": null})"),
        backend::Reply::json(R"({"errorCode": 0, "errorMsg": "获取成功", "data": []})"),
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.body);
        // Replaces the previous round's reply and has to come before the screen is made, since
        // loading the view sends the request.
        server.route("host.new", "GET", "/systemapi_v38/news/gas", reply);
        auto gas = show(QVGSViewController::create());
        EXPECT_EQ(gas->numberOfSectionsInTableView(*gas->causeDetailT()), 0);
        // The bar is set up apart from the reply, so the title has to stand even with an empty
        // table.
        EXPECT_EQ(gas->titleLabel()->text(), "公共事业");
    }
}

TEST_F(PublicCauseTest, ACompanyListLoadedAgainListsItsCompaniesOnceMore) {
    auto water = show(QVCauseDetailViewController::create());
    ASSERT_EQ(water->dataArry().size(), 2u);
    // Covered by another screen, the list's view goes at a memory warning;
    // coming back loads it and asks for the companies again.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    finishTransitions();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(water->isViewLoaded());
    popToRoot();
    settleWithPictures();
    ASSERT_TRUE(water->isViewLoaded());
    EXPECT_EQ(requestsFor("/systemapi_v38/news/water").size(), 2u);
    // Two and not four: the companies of the first load are let go when the view loads again.
    EXPECT_EQ(water->dataArry().size(), 2u);
    EXPECT_EQ(drawnRows(*water).size(), 2u);
}

TEST_F(PublicCauseTest, ACompanyReplyForAViewSinceUnloadedAddsNothing) {
    // The first water request is held back until the view has been
    // unloaded and loaded again and the second request has been answered.
    backend::testing::ReplyGate gate;
    auto calls = std::make_shared<std::atomic<int>>(0);
    const backend::Reply companies = backend::Reply::json(R"({"errorCode": 0, "errorMsg": "", "data": [
        {"company": "甲水务", "price": "3.40", "contact": "0574-1", "address": "甲路"},
        {"company": "乙水务", "price": "3.20", "contact": "0574-2", "address": "乙路"}]})");
    server.handle("host.new", "GET", "/systemapi_v38/news/water",
                  [calls, future = gate.future(), companies](const backend::RecordedRequest&) {
                      // As in the notices' test, only the first request waits, so the answer to
                      // the second overtakes it.
                      if (calls->fetch_add(1) == 0) future.wait();
                      return companies;
                  });
    auto water = QVCauseDetailViewController::create();
    // show would wait for the replies, so the stack is put together here and the loop is run in
    // steps that leave the held request open.
    navigation = ui::NavigationController::create(water);
    navigation->setNavigationBarHidden(true);
    window->setRootViewController(navigation);
    // A held request counts twice: its connection and its operation.
    loop.advance(1);
    ASSERT_TRUE(loop.settleLeaving(2));
    // The first request is still waiting, so the two companies seen later can only come from the
    // second.
    ASSERT_TRUE(water->dataArry().empty());

    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    loop.advance(1);
    ASSERT_TRUE(loop.settleLeaving(2));
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(water->isViewLoaded());
    navigation->popToRootViewControllerAnimated(ui::Animated::No);
    loop.advance(1);
    ASSERT_TRUE(loop.settleLeaving(2));
    ASSERT_TRUE(water->isViewLoaded());
    ASSERT_EQ(requestsFor("/systemapi_v38/news/water").size(), 2u);
    // The second view's own reply is in at this point, before the gate opens.
    ASSERT_EQ(water->dataArry().size(), 2u);

    // The first view's reply comes last and lists no company twice.
    gate.open();
    ASSERT_TRUE(loop.settle());
    // Both the kept records and the drawn sections are checked, because the base class holds the
    // sections and the subclass the companies, and a late reply could double either.
    EXPECT_EQ(water->dataArry().size(), 2u);
    EXPECT_EQ(drawnRows(*water).size(), 2u);
}

// ---- joint-payment pages ----

TEST_F(PublicCauseTest, TheSelectorChoosesThePageAndItsTitle) {
    // One row per selector: the text or its absence, then the title and the file it has to lead
    // to.
    struct Case {
        std::optional<std::string> source;
        const char* title;
        const char* page;
    };
    // The last three rows share one result: "3" has no branch of its own in pageFor and takes the
    // same fallback as an empty or absent selector.
    const Case cases[] = {{"1", "缴费地址", "1.htm"},
                          {"2", "缴费方法", "2.htm"},
                          {"3", "缴费标准", "联合缴费标准1.htm"},
                          {"", "缴费标准", "联合缴费标准1.htm"},
                          {std::nullopt, "缴费标准", "联合缴费标准1.htm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.value_or("none"));
        auto page = QVPublicCauseDetailViewController::create();
        // Has to precede show, because the title and the file are chosen while the view loads and
        // a later change would not reach them.
        page->setSourceStr(c.source);
        show(page);
        EXPECT_EQ(page->titleLabel()->text(), c.title);
        EXPECT_EQ(page->leftButton()->tag(), 0);
        const auto request = page->webView()->request();
        ASSERT_TRUE(request && request->url());
        EXPECT_EQ(std::filesystem::path(request->url()->path()).filename(), c.page);
        ASSERT_TRUE(loop.runUntil([&] { return !page->webView()->isLoading(); }));
        // Shows that the file was really read, while the request alone proves just that its path
        // was found.
        EXPECT_TRUE(page->webView()->document());
    }
    // Pictures the screen of the last round, the one without a selector, which is why the golden
    // shows the standards.
    EXPECT_TRUE(render::snapshotScreen("public_payment_standards", goldenOptions()));
}

TEST_F(PublicCauseTest, AMissingPageLeavesTheWebViewBlank) {
    // Removes the page from the test's own copy of the bundle, so the resources folder it was
    // copied from keeps it.
    std::filesystem::remove(std::filesystem::path(bundlePath) / "2.htm");
    auto page = QVPublicCauseDetailViewController::create();
    page->setSourceStr("2");
    show(page);
    // The title comes from the selector and not from the file, so it is right even without the
    // page.
    EXPECT_EQ(page->titleLabel()->text(), "缴费方法");
    // loadDataFile returns before it gives the web view a request, so there is no failed load
    // either.
    EXPECT_FALSE(page->webView()->request());
}

}  // namespace
