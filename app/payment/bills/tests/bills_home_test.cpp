// The bill payment home: the module grid by the number of modules, the
// advert banner and its stamp, the account rows, the taps that go to the
// dispatcher, the "账单" button, the home data at every appearance, swipe
// deletes, leaving, and one golden picture.

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/banners/LifeAdScrollView.h"
#include "app/payment/bills/BillScreens.h"
#include "app/payment/bills/LifeMainTableViewCell.h"
#include "app/shell/home/SingleHomeModelView.h"
#include "app/shell/web/QVNewWebViewController.h"
#include "backend/testing/ReplyGate.h"
#include "bills_fixture.h"
#include "platform/base/Json.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace bills_test {
namespace {

// These paths repeat the screen's own constants instead of reading them, so a path changed in the
// screen makes the request counts below fail.
constexpr const char* kAdvertPath = "/systemapi_v38/ad/info/";
constexpr const char* kHomePath = "/payment_v38/main/index";
constexpr const char* kDeletePath = "/payment_v38/main/del_userlog";
constexpr const char* kStatisticPath = "/systemapi_v38/stat/module";

// Keeps the list's order, so comparing the result checks the order of the rows as well as which
// accounts are left.
std::vector<std::string> accountIds(const LifePayMainViewController& home) {
    std::vector<std::string> ids;
    for (const auto& record : home.userlogArray()) ids.push_back(record.get("id").stringValue());
    return ids;
}

class BillsHomeTest : public BillsTest {
protected:
    // The module ids the dispatcher reported to the statistics, in order.
    std::vector<std::string> reportedModules() const {
        std::vector<std::string> ids;
        for (const auto& request : requestsFor(kStatisticPath)) {
            auto body = base::json::parse(request.body);
            // A body that does not parse still adds an empty string, so the result stays one entry
            // per request and a broken report shows up in the comparison.
            ids.push_back(body ? body->get("module").stringValue() : std::string());
        }
        return ids;
    }

    // What the home presented: the platform presents over the root-most
    // ancestor, the home's navigation controller.
    std::shared_ptr<ui::ViewController> presentedOverHome() const { return navigation->presentedViewController(); }
    // Null both when nothing is presented and when the presented screen is of another type, so one
    // ASSERT_TRUE on the result covers both cases.
    std::shared_ptr<QVNewWebViewController> presentedWebPage() const {
        return std::dynamic_pointer_cast<QVNewWebViewController>(presentedOverHome());
    }
    // Closes what the home presented (the presenter dismisses it).
    void closePresented() {
        // Must run before the next tap is checked: until then presentedOverHome() would still
        // return the earlier screen.
        navigation->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }
};

// Five modules need (5 + 3) / 4 = 2 rows and a height of 90 + 70 = 160; nine need (9 + 3) / 4 = 3
// rows and 160 + 70 = 230. The home is opened anew for each user, since the user decides which
// modules the backend lists.
TEST_F(BillsHomeTest, the_grid_grows_by_rows_of_four_with_its_separators) {
    struct Case {
        const char* user;
        std::vector<double> rowTops;
        double gridHeight;
        std::vector<double> horizontalLines;
    };
    for (const Case& c : {Case{kUser, {10, 90}, 160, {80}}, Case{kNineModulesUser, {10, 90, 160}, 230, {80, 160}}}) {
        SCOPED_TRACE(c.user);
        signInUser(c.user);
        auto home = openHome();
        const auto& grid = home->modulView();
        auto tiles = ui::query::findAll<SingleHomeModelView>(grid);
        std::vector<double> tops;
        for (const auto& tile : tiles) {
            // Records a top when it differs from the one before, which gives one entry per row as
            // long as the tiles come row by row.
            if (tops.empty() || tops.back() != tile->frame().origin.y) tops.push_back(tile->frame().origin.y);
            EXPECT_EQ(tile->frame().size, ui::Size(60, 70));
        }
        EXPECT_EQ(tops, c.rowTops);
        EXPECT_EQ(tiles[0]->frame().origin.x, 16);
        // The fourth tile is the last of its row, at 16 + 3 * 76 = 244; the fifth wraps back to x
        // 16.
        EXPECT_EQ(tiles[3]->frame().origin.x, 244);
        EXPECT_EQ(tiles[4]->frame().origin.x, 16);
        // The grid starts at y 160 because the banner takes the first 160 points of the header.
        EXPECT_EQ(grid->frame(), ui::Rect(0, 160, 320, c.gridHeight));

        std::vector<double> verticals, horizontals;
        for (const auto& line : framesNamed(grid, "separator")) {
            // Both kinds of line carry the same view name; a width of 1 tells the vertical ones,
            // which span the grid's height, from the horizontal ones, which span its width.
            if (line.size.width == 1) {
                verticals.push_back(line.origin.x);
                EXPECT_EQ(line.size.height, c.gridHeight);
            } else {
                horizontals.push_back(line.origin.y);
                EXPECT_EQ(line.size.width, 320);
            }
        }
        EXPECT_EQ(verticals, (std::vector<double>{84, 160, 236}));
        EXPECT_EQ(horizontals, c.horizontalLines);
        EXPECT_EQ(home->headerLineLabel()->frame(), ui::Rect(0, 160 + c.gridHeight, 320, 5));
        // Banner, grid and line stacked: 160 + 160 + 5 = 325 for five modules, 160 + 230 + 5 = 395
        // for nine.
        EXPECT_EQ(home->headerView()->frame().size.height, 160 + c.gridHeight + 5);
        EXPECT_EQ(home->lifeTabelView()->tableHeaderView(), home->headerView());
        // openHome() presents from the same presenter again on the next round, so this home has to
        // be gone first.
        navigation->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }
}

TEST_F(BillsHomeTest, the_home_with_banner_grid_and_two_accounts_matches_its_golden) {
    auto home = openHome();
    // These checks come before the picture so that a missing banner, a missing account or a HUD
    // still showing is reported by name and not just as a picture that differs.
    ASSERT_TRUE(home->adScrollView());
    ASSERT_EQ(home->userlogArray().size(), 2u);
    EXPECT_FALSE(home->requestProgress()->isShowing());
    EXPECT_TRUE(render::snapshotScreen("bills_home", goldenOptions()));
}

// The stamp lives in HomeAdJumpSingleton, not in the screen, so it outlasts the first home and is
// sent by the second. The fixture sets it to 0 beforehand, which is what makes the first request a
// request without a stamp.
TEST_F(BillsHomeTest, the_adverts_send_their_stamp_only_once_known_and_an_unchanged_stamp_changes_nothing) {
    auto first = openHome();
    ASSERT_EQ(requestsFor(kAdvertPath).size(), 1u);
    auto body = base::json::parse(requestsFor(kAdvertPath)[0].body);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->get("mid").stringValue(), "14");
    // With a stamp of 0 the key is left out altogether; it is not sent as "0".
    EXPECT_FALSE(body->asDictionary()->contains("lastTime"));
    ASSERT_TRUE(first->adScrollView());
    EXPECT_EQ(first->adScrollView()->advertCount(), 2u);
    EXPECT_EQ(first->adScrollView()->frame(), ui::Rect(0, 0, 320, 160));
    // The reply's "lastTime" has replaced the 0, and this is the value the second request must
    // carry.
    EXPECT_EQ(HomeAdJumpSingleton::getInstance().liveAdTime(), 1500000400);
    const auto dots = first->adScrollView()->pageControl();
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->currentPageIndicatorTintColor(), ui::Color::rgb255(87, 189, 235));

    // A second home in the same run: the stamp goes out, the server answers
    // with the same one, and the header keeps the banner's place unfilled.
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    auto second = openHome();
    ASSERT_EQ(requestsFor(kAdvertPath).size(), 2u);
    body = base::json::parse(requestsFor(kAdvertPath)[1].body);
    EXPECT_EQ(body->get("lastTime").stringValue(), "1500000400");
    EXPECT_FALSE(second->adScrollView());
    // An unchanged stamp leaves the grid at y 160 under the empty banner place. That differs from
    // a new stamp with no adverts, where the grid moves up to y 0.
    EXPECT_EQ(second->modulView()->frame().origin.y, 160);
    // The second screen starts with no adverts of its own, and the unchanged reply gives it none.
    EXPECT_TRUE(second->lifeAdDic().empty());
}

// The advert data belongs to the controller and survives the unloading of its view, while the
// banner belongs to the view and has to be built again. The reply with the same stamp brings no
// new data, so the banner after the reload can come only from the held adverts.
TEST_F(BillsHomeTest, a_view_loaded_again_shows_the_held_adverts_in_a_banner_of_its_own_header) {
    SystemConfiguration::getInstance().setLife_AdTime("4");
    auto home = openHome();
    const auto unloaded = home->adScrollView();
    ASSERT_TRUE(unloaded);
    // Covering the home takes its view off the screen, so that the memory warning below can unload
    // it; the ASSERT_FALSE after it confirms that this happened.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    finish();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(home->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    finish();
    ASSERT_TRUE(home->isViewLoaded());
    ASSERT_EQ(requestsFor(kAdvertPath).size(), 2u) << "the reload asks again and hears the same stamp";

    const auto banner = home->adScrollView();
    ASSERT_TRUE(banner);
    // The test still holds the old banner, so its address cannot have been reused and different
    // pointers do mean different banners.
    EXPECT_NE(banner.get(), unloaded.get());
    // The parent must be the header that the reload built, not the one that went with the unloaded
    // view.
    EXPECT_EQ(banner->superview().get(), home->headerView().get());
    EXPECT_EQ(banner->advertCount(), 2u);
    EXPECT_EQ(banner->frame(), ui::Rect(0, 0, 320, 160));
    EXPECT_TRUE(banner->moveTime());
    // Holding the pointer keeps the old banner alive, so its timer has to be stopped explicitly
    // and cannot just end with the object.
    EXPECT_FALSE(unloaded->moveTime()) << "the unloaded banner stops turning";
}

TEST_F(BillsHomeTest, no_adverts_move_the_grid_up_and_offline_none_are_asked_for) {
    // The stamp is new but the list is empty, so the reply counts as a change and takes the path
    // for a header without adverts.
    server.route("host.new", "POST", kAdvertPath,
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"lastTime":1500000500,"dataList":{}}})"));
    signInUser(kRefusedHomeUser);
    auto home = openHome();
    EXPECT_FALSE(home->adScrollView());
    // Without a banner the grid sits at y 0. With no modules laid out it is 160 high, not the 80
    // that gridHeight(0) would give.
    EXPECT_EQ(home->modulView()->frame(), ui::Rect(0, 0, 320, 160));
    EXPECT_EQ(home->headerView()->frame(), ui::Rect(0, 0, 320, 160));
    EXPECT_EQ(home->headerLineLabel()->frame().origin.y, 160);
    // The refused home data leaves the grid and the table empty, the HUD gone.
    EXPECT_TRUE(home->modelAllArray().empty());
    EXPECT_EQ(home->lifeTabelView()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(home->requestProgress()->isShowing());

    navigation->dismissViewControllerAnimated(ui::Animated::No);
    // The network goes down before the second home is created, since the adverts are asked for
    // while the screen loads.
    ReachabilityManager::sharedInstance()->setStatus(false);
    home = openHome();
    // Still the one request of the first home; the offline home added none.
    EXPECT_EQ(requestsFor(kAdvertPath).size(), 1u);
    // No advert reply arrives to move the grid up, so the header keeps the banner's place: 160 +
    // 160 = 320.
    EXPECT_EQ(home->headerView()->frame().size.height, 320);
}

TEST_F(BillsHomeTest, one_advert_stays_put_and_two_turn_every_configured_interval) {
    // Set before the home opens, because the banner takes its interval when it is built; the text
    // "4" becomes a run time of 4 seconds.
    SystemConfiguration::getInstance().setLife_AdTime("4");
    auto home = openHome();
    auto banner = home->adScrollView();
    ASSERT_TRUE(banner);
    ASSERT_TRUE(banner->moveTime());
    EXPECT_EQ(banner->runTime(), 4);
    const auto before = banner->currentIndex();
    // Half a second beyond the 4 second interval: enough for one turn and short of the second at
    // 8.
    loop.advance(4.5);
    EXPECT_NE(banner->currentIndex(), before);

    // The stamp differs from the one the first home stored, so this reply is taken as new and its
    // single advert is shown.
    server.route("host.new", "POST", kAdvertPath,
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"lastTime":1500000600,"dataList":)"
                                      R"({"pos1":[{"id":"11","img":["http://static.broadcaster.test/ad/banner1.png"]}]}}})"));
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    home = openHome();
    ASSERT_TRUE(home->adScrollView());
    EXPECT_EQ(home->adScrollView()->advertCount(), 1u);
    // A single advert has nothing to turn to, so no timer is made.
    EXPECT_FALSE(home->adScrollView()->moveTime());
}

TEST_F(BillsHomeTest, an_account_row_shows_its_company_tag_and_number_with_the_module_icon) {
    auto home = openHome();
    auto rows = ui::query::findAll<LifeMainTableViewCell>(home->lifeTabelView());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->cellTitleLabel()->text(), "城市水务集团");
    EXPECT_EQ(rows[0]->cellContentLabel()->text(), "水费-0101234567");
    EXPECT_EQ(rows[1]->cellContentLabel()->text(), "电费-8800112233");
    ASSERT_TRUE(rows[0]->markImage()->image());
    // The picture must be the downloaded one, which holds because openHome() returns after the
    // pictures are in. Checking just that an image exists would also pass with the placeholder.
    EXPECT_NE(rows[0]->markImage()->image(), ui::Image::imageNamed(LifeMainTableViewCell::kPlaceholderIcon));
    // A number sent as an integer is joined to the tag just like one sent as text.
    EXPECT_EQ(LifeMainTableViewCell::contentOf(base::Dictionary{{"tag", "T"}, {"unum", std::int64_t{7}}}), "T-7");
}

// Three kinds of tap run in one home. The statistics list keeps growing across them, so the second
// comparison holds the module of the tile and that of the row, in the order of the taps.
TEST_F(BillsHomeTest, tiles_adverts_and_rows_hand_their_records_to_the_dispatcher) {
    auto home = openHome();
    auto tiles = ui::query::findAll<SingleHomeModelView>(home->modulView());
    ASSERT_EQ(tiles.size(), 5u);
    // The third tile is module "303", the gas page.
    ASSERT_TRUE(ui::TouchDriver::tap(*tiles[2]->modelButton()));
    finish();
    EXPECT_EQ(reportedModules(), (std::vector<std::string>{"303"}));
    auto page = presentedWebPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->requestUrl(), "http://pay.quvimarsk.test:8092/life/gas");
    closePresented();

    // The second account is the electricity one, and its row opens module "302": a row leads to
    // the module its account belongs to.
    ASSERT_TRUE(ui::TableDriver::tapRow(home->lifeTabelView(), {0, 1}));
    finish();
    EXPECT_EQ(reportedModules(), (std::vector<std::string>{"303", "302"}));
    page = presentedWebPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->requestUrl(), "http://pay.quvimarsk.test:8092/life/power");
    closePresented();

    ASSERT_TRUE(ui::TouchDriver::tap(*home->adScrollView()->centerButton()));
    finish();
    // The fixture records just the sign-in and news detail screens, so the two web pages opened
    // before left this list empty and the advert's screen is its first entry.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].className, "NewsDetailViewController");
    EXPECT_EQ(made[0].properties.get("news").get("newsId").stringValue(), "31");
}

TEST_F(BillsHomeTest, the_bills_button_does_nothing_offline_asks_a_signed_out_user_to_sign_in_and_opens_the_bill_page) {
    auto home = openHome();
    // Taken down after the home has loaded, so the tap meets a complete screen and the network
    // state is the one thing that stops it.
    ReachabilityManager::sharedInstance()->setStatus(false);
    ASSERT_TRUE(ui::TouchDriver::tap(*home->rightButton()));
    finish();
    EXPECT_FALSE(presentedOverHome());
    EXPECT_TRUE(made.empty());

    ReachabilityManager::sharedInstance()->setStatus(true);
    ASSERT_TRUE(ui::TouchDriver::tap(*home->rightButton()));
    finish();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].className, "NewLoginViewController");
    // The sign-in screen is made by name and receives its settings as properties, so the values
    // are checked on what the maker was given.
    EXPECT_EQ(made[0].properties.get("backType").intValue(), 0);
    EXPECT_TRUE(made[0].properties.get("isComeFromTraffic").boolValue());
    // The sign-in screen is presented inside a navigation controller of its own, so the screen to
    // compare is the top of that stack.
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(presentedOverHome());
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->topViewController(), made[0].screen);
    closePresented();

    // The user signs in while the home is already open, and the next tap opens the bill page: the
    // button looks up the user at the tap and not when the screen loads.
    signInUser(kUser);
    ASSERT_TRUE(ui::TouchDriver::tap(*home->rightButton()));
    finish();
    auto page = presentedWebPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->requestUrl(), kBillPage);
}

// The count covers two appearances, the first opening and the return from a pushed screen; the
// last request is made by a direct call.
TEST_F(BillsHomeTest, the_home_data_is_asked_for_at_every_appearance_with_the_signed_user) {
    signInUser(kUser);
    auto home = openHome();
    ASSERT_EQ(queriesFor(kHomePath).size(), 1u);
    EXPECT_EQ(queriesFor(kHomePath)[0].get("uid").stringValue(), kUser);
    // The test asks for a signature to be present and does not pin its value.
    EXPECT_FALSE(queriesFor(kHomePath)[0].get("sign").stringValue().empty());
    EXPECT_EQ(home->requestProgress()->labelText(), "努力加载...");
    // The HUD lies over the whole table, above it in the same view.
    EXPECT_EQ(home->requestProgress()->superview(), home->lifeTabelView()->superview());
    EXPECT_EQ(home->requestProgress()->frame(), home->lifeTabelView()->frame());

    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    finish();
    // Popping makes the home appear again without loading a new one, so the second request comes
    // from the appearance alone.
    navigation->popViewControllerAnimated(ui::Animated::No);
    finish();
    EXPECT_EQ(queriesFor(kHomePath).size(), 2u);

    InforResource::logOut();
    home->requestInformationData();
    finish();
    // A signed-out user is sent as uid "0"; the key is not dropped. The last query is the one made
    // after logging out.
    EXPECT_EQ(queriesFor(kHomePath).back().get("uid").stringValue(), "0");
}

// The first delete goes through the table's swipe and confirmation, the failing ones call
// deleteHistoryData() directly. Both failures must leave the list as it was and show the same
// text.
TEST_F(BillsHomeTest, a_swipe_delete_removes_the_account_once_the_server_accepts_and_keeps_it_otherwise) {
    signInUser(kUser);
    auto home = openHome();
    ASSERT_TRUE(ui::TableDriver::swipeToDelete(home->lifeTabelView(), {0, 0}));
    ASSERT_TRUE(ui::TableDriver::confirmDelete(home->lifeTabelView()));
    finish();
    ASSERT_EQ(queriesFor(kDeletePath).size(), 1u);
    const auto sent = queriesFor(kDeletePath)[0];
    EXPECT_EQ(sent.get("id").stringValue(), "9001");
    EXPECT_EQ(sent.get("uid").stringValue(), kUser);
    EXPECT_FALSE(sent.get("sign").stringValue().empty());
    // The row is gone without the home data being asked for again: the screen takes the record out
    // of its own list.
    EXPECT_EQ(accountIds(*home), (std::vector<std::string>{"9002"}));
    EXPECT_EQ(home->lifeTabelView()->numberOfRowsInSection(0), 1);
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());

    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const std::vector<Case> failures{
        {"refused", [] { signInUser(kRefusedDeleteUser); }},
        {"failed", [this] { server.route("host.old", "GET", kDeletePath, backend::Reply::text("", 500)); }},
    };
    // Neither failure removes anything, so row 0 is still "9002" for the second round and the
    // index stays valid.
    for (const auto& c : failures) {
        SCOPED_TRACE(c.name);
        // Clears the text of the round before, so the comparison sees one message per failure.
        sdk::Toast::clearRecord();
        c.prepare();
        home->deleteHistoryData(0);
        finish();
        EXPECT_EQ(accountIds(*home), (std::vector<std::string>{"9002"}));
        EXPECT_EQ(sdk::Toast::shownTexts(), (std::vector<std::string>{"删除失败！"}));
        // The HUD has to go after a failure too, or it would stay over the table.
        EXPECT_FALSE(home->requestProgress()->isShowing());
    }
}

// The delete is still waiting for its reply when new home data swaps the rows. Row 0 was "9001"
// when the delete was sent and is "9002" when the reply arrives, so removing by the old row would
// take out the wrong account.
TEST_F(BillsHomeTest, a_delete_removes_the_deleted_account_even_when_new_home_data_reordered_the_rows) {
    signInUser(kUser);
    auto home = openHome();
    backend::testing::ReplyGate gate;
    server.handle("host.old", "GET", kDeletePath, [future = gate.future()](const backend::RecordedRequest&) {
        // Holds back the delete's reply alone; the home request below is still answered meanwhile.
        future.wait();
        return backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{}})");
    });
    home->deleteHistoryData(0);  // "9001"
    // Waits until the server has the delete, so it is certain to have been sent for the old order
    // of the rows.
    ASSERT_TRUE(loop.runUntil([&] { return requestsFor(kDeletePath).size() == 1; }));

    server.route("host.old", "GET", kHomePath,
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"dataList":{"modules":[],)"
                                      R"("userlog":[{"id":"9002","company":"B"},{"id":"9001","company":"A"}]}}})"));
    home->requestInformationData();
    // The gate may open only after the swapped list is in place; opened earlier, the delete could
    // finish against the old order and the test would prove nothing.
    ASSERT_TRUE(loop.runUntil([&] { return accountIds(*home) == std::vector<std::string>{"9002", "9001"}; }));
    gate.open();
    ASSERT_TRUE(loop.runUntil([&] { return accountIds(*home).size() == 1; }));
    EXPECT_EQ(accountIds(*home), (std::vector<std::string>{"9002"}));
}

// The id alone cannot tell these two records apart, so the row decides. Removing the first record
// with a matching id would leave "B", and removing all matches would leave an empty list; the
// right result is "A".
TEST_F(BillsHomeTest, a_delete_removes_the_record_at_its_row_when_two_records_share_an_id) {
    signInUser(kUser);
    server.route("host.old", "GET", kHomePath,
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"dataList":{"modules":[],)"
                                      R"("userlog":[{"id":"9001","company":"A"},{"id":"9001","company":"B"}]}}})"));
    auto home = openHome();
    ASSERT_EQ(home->userlogArray().size(), 2u);
    home->deleteHistoryData(1);
    finish();
    ASSERT_EQ(home->userlogArray().size(), 1u);
    EXPECT_EQ(home->userlogArray()[0].get("company").stringValue(), "A");
}

// The same button is tried in both situations: as the first screen of a presented stack, where the
// whole stack is dismissed, and above another screen, where one pop returns to that screen.
TEST_F(BillsHomeTest, back_dismisses_a_presented_home_and_pops_a_pushed_one) {
    auto home = openHome();
    EXPECT_EQ(home->leftButton()->tag(), LifePayMainViewController::kBackTag);
    EXPECT_FALSE(home->leftButton()->isHidden());
    ASSERT_TRUE(ui::TouchDriver::tap(*home->leftButton()));
    finish();
    EXPECT_FALSE(presenter->presentedViewController());

    // The new stack becomes the window's root with a plain screen at its bottom, so this home is
    // not the first of its stack and was not presented.
    auto root = ui::ViewController::create();
    navigation = ui::NavigationController::create(root);
    navigation->setNavigationBarHidden(true);
    window->setRootViewController(navigation);
    auto pushed = LifePayMainViewController::create();
    navigation->pushViewController(pushed, ui::Animated::No);
    finish();
    ASSERT_TRUE(ui::TouchDriver::tap(*pushed->leftButton()));
    finish();
    // Comparing the whole stack shows that the home is gone and that the root below it was left in
    // place.
    EXPECT_EQ(navigation->viewControllers(), (std::vector<ui::ViewControllerPtr>{root}));
}

TEST_F(BillsHomeTest, the_screen_table_makes_the_home_by_name) {
    // The fixture resets the screen table and then adds two recording makers, so the bill screens
    // have to be registered here before one can be made by name.
    registerBillScreens();
    EXPECT_TRUE(std::dynamic_pointer_cast<LifePayMainViewController>(
        ScreenTable::makeScreen("LifePayMainViewController")));
}

}  // namespace
}  // namespace bills_test
