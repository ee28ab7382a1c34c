// The all-modules screen: scripted long-press drags that reorder the home
// modules and trade further ones in, the reorder guard, re-tagging by name,
// saving to the cache and the server, the home page's next appearance, and
// a save the server did not take.

#include <gtest/gtest.h>

#include "app/shell/ShellScreens.h"
#include "app/shell/home/HomeAllModelViewController.h"
#include "app/shell/home/HomeModuleSave.h"
#include "app/shell/tests/shell_fixture.h"
#include "app/util/Util.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/testing/FullDisk.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

using shell_test::envelopeReply;

namespace {

constexpr const char* kSavePath = "/systemapi_v38/ucmodule/savemodule/";
constexpr const char* kModuleListPath = "/systemapi_v38/ucmodule/getmymodule/";

base::Dictionary moduleRecord(int id, const std::string& name, const std::string& icon) {
    return base::Dictionary{{"id", std::to_string(id)},
                            {"name", name},
                            {"ios_ico", "http://static.broadcaster.test/module/" + icon + ".png"},
                            {"opentype", "0"},
                            {"openlink", icon}};
}

// Eight home modules (so the eighth slot exists) and three further ones.
base::Dictionary moduleLists() {
    const char* home[][2] = {{"新闻", "news"},   {"直播", "live"},    {"点播", "dianbo"}, {"路况", "traffic"},
                             {"地铁", "subway"}, {"天气", "weather"}, {"爆料", "disclose"}, {"投票", "vote"}};
    const char* further[][2] = {{"汽车票", "coach"}, {"影讯", "movie"}, {"游戏", "game"}};
    base::Array homeList, furtherList;
    int id = 1;
    for (const auto& m : home) homeList.push_back(base::Value(moduleRecord(id++, m[0], m[1])));
    for (const auto& m : further) furtherList.push_back(base::Value(moduleRecord(id++, m[0], m[1])));
    return base::Dictionary{{"com_app", homeList}, {"other_app", furtherList}};
}

// The home page's module list for the tests that go through it: seven home
// modules and two further ones, apart from the backend's seed list.
backend::Reply homeModuleListReply() {
    const char* home[][2] = {{"新闻资讯", "news"}, {"直播", "live"},    {"点播", "dianbo"}, {"路况", "traffic"},
                             {"地铁", "subway"},   {"天气", "weather"}, {"爆料", "disclose"}};
    const char* further[][2] = {{"汽车票", "coach"}, {"投票", "vote"}};
    base::Array homeList, furtherList;
    int id = 1;
    for (const auto& m : home) homeList.push_back(base::Value(moduleRecord(id++, m[0], m[1])));
    for (const auto& m : further) furtherList.push_back(base::Value(moduleRecord(id++, m[0], m[1])));
    const base::Dictionary data{{"lastTime", std::int64_t{1500000100}},
                                {"dataList", base::Dictionary{{"com_app", homeList}, {"other_app", furtherList}}}};
    return envelopeReply(base::json::write(base::Value(data)).value_or("{}"));
}

std::vector<std::string> namesOf(const base::Array& records) {
    std::vector<std::string> names;
    for (const auto& record : records) names.push_back(*record.asDictionary()->findString("name"));
    return names;
}

std::vector<std::string> arrangedNames(std::initializer_list<int> order, bool further = false) {
    static const std::vector<std::string> home = {"新闻", "直播", "点播", "路况", "地铁", "天气", "爆料", "投票"};
    static const std::vector<std::string> others = {"汽车票", "影讯", "游戏"};
    std::vector<std::string> out;
    for (int i : order) out.push_back((further ? others : home)[static_cast<std::size_t>(i)]);
    return out;
}

// One step of a scripted finger.
struct Step {
    enum Kind { Press, Move, Wait, Release } kind;
    ui::Point point{};  // in the arrangement view, for Press and Move
    double seconds = 0;  // for Wait
};
Step press(double x, double y) { return {Step::Press, {x, y}}; }
Step moveTo(double x, double y) { return {Step::Move, {x, y}}; }
Step waitFor(double seconds) { return {Step::Wait, {}, seconds}; }
Step lift() { return {Step::Release}; }

// Slot centres of the arrangement view with eight home modules: home slots
// in rows at y 75 and 155, further slots at y 265 (45 in the scroll view).
ui::Point homeSlot(int i) { return {46 + 76.0 * (i % 4), 75 + 80.0 * (i / 4)}; }
ui::Point furtherSlot(int j) { return {46 + 76.0 * (j % 4), 265 + 80.0 * (j / 4)}; }

class ArrangementTest : public shell_test::ShellTest {
protected:
    std::shared_ptr<HomeAllModelViewController> openArrangement(const base::Dictionary& lists = moduleLists()) {
        openPresenter();
        auto screen = HomeAllModelViewController::create();
        screen->setAllModeDic(lists);
        presenter->presentViewController(screen, ui::Animated::No);
        settle();
        return screen;
    }

    // Plays the steps with one finger on the screen; a press becomes long
    // after a wait of half a second.
    void play(HomeModelMovingView& view, const std::vector<Step>& steps) {
        auto& finger = finger_;
        auto onScreen = [&](ui::Point p) { return view.convertPointToView(p, nullptr); };
        for (const auto& step : steps) {
            switch (step.kind) {
                case Step::Press:
                    finger = ui::TouchDriver::down(onScreen(step.point));
                    break;
                case Step::Move:
                    ui::TouchDriver::move(finger, onScreen(step.point));
                    loop.runUntilIdle();
                    break;
                case Step::Wait:
                    loop.advance(step.seconds);
                    break;
                case Step::Release:
                    ui::TouchDriver::up(finger);
                    break;
            }
        }
    }

    // A long press on `from`, a small move, a move onto `to`, the reorder's
    // time, then the release and its landing.
    static std::vector<Step> drag(ui::Point from, ui::Point to) {
        return {press(from.x, from.y), waitFor(0.6),        moveTo(from.x + 2, from.y), moveTo(to.x, to.y),
                waitFor(0.3),             lift(),        waitFor(0.6)};
    }

    std::shared_ptr<ui::Touch> finger_;

    // Every home tile sits in the slot of its tag, in modelArray order, and
    // shows the record at its place.
    static void expectTilesMatchTheLists(const HomeModelMovingView& view) {
        const auto& tiles = view.modelArray();
        ASSERT_EQ(tiles.size(), view.dataArray().size() + view.otherArray().size());
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            SCOPED_TRACE(i);
            const bool home = i < view.dataArray().size();
            const base::Value& record = home ? view.dataArray()[i] : view.otherArray()[i - view.dataArray().size()];
            EXPECT_EQ(tiles[i]->tag(), static_cast<long>(i));
            EXPECT_EQ(tiles[i]->modelTitle(), *record.asDictionary()->findString("name"));
            EXPECT_FALSE(tiles[i]->isHidden());
            EXPECT_EQ(tiles[i]->center(), view.viewCenterArray()[i]);
            EXPECT_EQ(tiles[i]->superview().get(),
                      home ? static_cast<const ui::View*>(&view) : view.downScrollerView().get());
        }
        // No floating copy shows: hidden after a release, and without a size
        // before any tile was grabbed.
        EXPECT_TRUE(view.touchImage()->isHidden() || view.touchImage()->frame().size.width == 0);
    }
};

TEST_F(ArrangementTest, the_screen_lays_out_both_sections_with_their_slots_and_lines) {
    auto screen = openArrangement();
    auto& view = *screen->modelView();
    EXPECT_EQ(screen->titleLabel()->text(), "全部分类");
    EXPECT_FALSE(screen->leftButton()->isHidden());
    EXPECT_EQ(view.headerView()->frame(), ui::Rect(0, 30, 320, 160));
    EXPECT_EQ(view.downScrollerView()->frame().origin.y, 220);
    EXPECT_EQ(view.downScrollerView()->contentSize(), ui::Size(320, 80));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(view.viewCenterArray()[static_cast<std::size_t>(i)], homeSlot(i)) << i;
    EXPECT_EQ(view.viewCenterArray()[8], ui::Point(46, 45));
    EXPECT_EQ(view.longPress()->allowableMovement(), 30);
    expectTilesMatchTheLists(view);

    // Five home modules: a home section 160 high with one line across at 80.
    base::Dictionary five = moduleLists();
    base::Array homeList = *five.findArray("com_app");
    homeList.resize(5);
    five.set("com_app", homeList);
    auto small = openArrangement(five);
    auto& header = *small->modelView()->headerView();
    EXPECT_EQ(header.frame().size.height, 160);
    std::vector<ui::Rect> lines;
    for (const auto& line : header.subviews()) lines.push_back(line->frame());
    EXPECT_EQ(lines, (std::vector<ui::Rect>{{84, 0, 1, 160}, {160, 0, 1, 160}, {236, 0, 1, 160}, {0, 80, 320, 1}}));
}

TEST_F(ArrangementTest, scripted_drags_reorder_the_home_modules_and_trade_further_ones_in) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> home;
        std::vector<std::string> further;
    };
    const std::vector<Case> cases = {
        {"home 0 onto slot 2", drag(homeSlot(0), homeSlot(2)), arrangedNames({1, 2, 0, 3, 4, 5, 6, 7}), arrangedNames({0, 1, 2}, true)},
        {"home 3 onto slot 1", drag(homeSlot(3), homeSlot(1)), arrangedNames({0, 3, 1, 2, 4, 5, 6, 7}), arrangedNames({0, 1, 2}, true)},
        {"home 6 onto slot 7, never a target", drag(homeSlot(6), homeSlot(7)), arrangedNames({0, 1, 2, 3, 4, 5, 6, 7}),
         arrangedNames({0, 1, 2}, true)},
        {"home 7 onto slot 5 shifts a module into slot 7", drag(homeSlot(7), homeSlot(5)),
         arrangedNames({0, 1, 2, 3, 4, 7, 5, 6}), arrangedNames({0, 1, 2}, true)},
        {"a still press", {press(122, 75), waitFor(0.6), lift(), waitFor(0.6)}, arrangedNames({0, 1, 2, 3, 4, 5, 6, 7}),
         arrangedNames({0, 1, 2}, true)},
        {"a press beside every tile", {press(160, 20), waitFor(0.6), moveTo(161, 20), moveTo(46, 75), lift(), waitFor(0.6)},
         arrangedNames({0, 1, 2, 3, 4, 5, 6, 7}), arrangedNames({0, 1, 2}, true)},
        {"further 0 onto home 5 trades after the shake", drag(furtherSlot(0), homeSlot(5)),
         {"新闻", "直播", "点播", "路况", "地铁", "汽车票", "爆料", "投票"}, {"天气", "影讯", "游戏"}},
        {"the candidate stays when the finger moves away",
         {press(furtherSlot(1).x, furtherSlot(1).y), waitFor(0.6), moveTo(furtherSlot(1).x, 263), moveTo(46, 150),
          waitFor(0.1), moveTo(200, 300), lift(), waitFor(0.6)},
         {"新闻", "直播", "点播", "路况", "影讯", "天气", "爆料", "投票"}, {"汽车票", "地铁", "游戏"}},
        {"further 2 onto slot 7 finds no candidate", drag(furtherSlot(2), homeSlot(7)),
         arrangedNames({0, 1, 2, 3, 4, 5, 6, 7}), arrangedNames({0, 1, 2}, true)},
        {"a release without a candidate", drag(furtherSlot(0), ui::Point(160, 300)), arrangedNames({0, 1, 2, 3, 4, 5, 6, 7}),
         arrangedNames({0, 1, 2}, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = openArrangement();
        auto& view = *screen->modelView();
        play(view, c.steps);
        EXPECT_EQ(namesOf(view.dataArray()), c.home);
        EXPECT_EQ(namesOf(view.otherArray()), c.further);
        EXPECT_EQ(view.dataArray().size(), 8u);
        EXPECT_FALSE(view.getIsYesMovingBool());
        EXPECT_FALSE(view.isShake());
        expectTilesMatchTheLists(view);
    }
}

TEST_F(ArrangementTest, a_drag_goes_from_grabbed_to_moving_to_released_and_idle) {
    auto screen = openArrangement();
    auto& view = *screen->modelView();
    const auto tile = view.modelArray()[1];
    // Grabbed: the tile hides under its floating copy, centred on the finger.
    play(view, {press(120, 76), waitFor(0.6)});
    EXPECT_TRUE(view.moveBool());
    EXPECT_EQ(view.moveModelView(), tile);
    EXPECT_TRUE(tile->isHidden());
    EXPECT_FALSE(view.touchImage()->isHidden());
    EXPECT_EQ(view.touchImage()->tag(), 1);
    EXPECT_EQ(view.touchImage()->center(), ui::Point(120, 76));
    EXPECT_EQ(view.currentPoint(), ui::Point(120, 76));
    EXPECT_FALSE(view.getIsYesMovingBool());
    // The first move only aims the landing at the tile's own slot.
    play(view, {moveTo(124, 76)});
    EXPECT_TRUE(view.getIsYesMovingBool());
    EXPECT_EQ(view.runNum(), 1);
    EXPECT_EQ(view.currentPoint(), homeSlot(1));
    EXPECT_EQ(view.touchImage()->center(), ui::Point(120, 76));
    // Later moves carry the copy and the hidden tile.
    play(view, {moveTo(130, 90)});
    EXPECT_EQ(view.runNum(), 2);
    EXPECT_EQ(view.touchImage()->center(), ui::Point(130, 90));
    EXPECT_EQ(tile->center(), ui::Point(130, 90));
    // Released: the tile lands in its slot and the drag is idle again.
    play(view, {lift(), waitFor(0.6)});
    EXPECT_FALSE(view.moveBool());
    EXPECT_FALSE(view.getIsYesMovingBool());
    EXPECT_EQ(view.runNum(), 0);
    EXPECT_FALSE(view.waiteImage());
    expectTilesMatchTheLists(view);
}

TEST_F(ArrangementTest, a_reorder_takes_a_fifth_of_a_second_during_which_moves_only_carry_the_copy) {
    auto screen = openArrangement();
    auto& view = *screen->modelView();
    play(view, {press(46, 75), waitFor(0.6), moveTo(48, 75), moveTo(198, 75)});
    EXPECT_TRUE(view.moveBool_Son());
    EXPECT_EQ(namesOf(view.dataArray()), arrangedNames({1, 2, 0, 3, 4, 5, 6, 7}));
    // Onto slot 3 at once: only the floating copy follows.
    play(view, {moveTo(274, 75)});
    EXPECT_EQ(view.touchImage()->center(), ui::Point(274, 75));
    EXPECT_EQ(namesOf(view.dataArray()), arrangedNames({1, 2, 0, 3, 4, 5, 6, 7}));
    // After the guard the same move reorders again; tags follow the names.
    loop.advance(0.25);
    EXPECT_FALSE(view.moveBool_Son());
    EXPECT_EQ(view.modelArray()[2]->modelTitle(), "新闻");
    EXPECT_EQ(view.modelArray()[2]->tag(), 2);
    play(view, {moveTo(275, 75), waitFor(0.3), lift(), waitFor(0.6)});
    EXPECT_EQ(namesOf(view.dataArray()), arrangedNames({1, 2, 3, 0, 4, 5, 6, 7}));
    expectTilesMatchTheLists(view);
}

TEST_F(ArrangementTest, a_plain_tap_opens_the_module_but_not_during_a_drag) {
    auto screen = openArrangement();
    auto& view = *screen->modelView();
    const auto tile = view.modelArray()[8];
    EXPECT_EQ(tile->superPushView().get(), &view);
    // While another tile is dragged, the tile's button does nothing.
    play(view, {press(120, 76), waitFor(0.6), moveTo(124, 76)});
    ASSERT_TRUE(view.getIsYesMovingBool());
    tile->modelButtonClick();
    finishTransitions();
    EXPECT_FALSE(screen->presentedViewController());
    play(view, {lift(), waitFor(0.6)});
    ASSERT_FALSE(view.getIsYesMovingBool());
    ASSERT_TRUE(ui::TouchDriver::tap(*tile->modelButton()));
    finishTransitions();
    ASSERT_TRUE(screen->presentedViewController());
    screen->dismissViewControllerAnimated(ui::Animated::No);
    settle();
}

TEST_F(ArrangementTest, closing_writes_the_cache_then_posts_the_ids_in_order_and_the_home_page_shows_them) {
    registerShellScreens();
    server.route("host.new", "POST", kModuleListPath, homeModuleListReply());
    auto home = openHome();
    settle();
    ASSERT_EQ(requestsFor(kModuleListPath).size(), 1u);
    // Seven home modules and the "more" tile last.
    auto more = std::dynamic_pointer_cast<SingleHomeModelView>(home->modulView()->subviews()[7]);
    ASSERT_TRUE(more);
    ASSERT_TRUE(ui::TouchDriver::tap(*more->modelButton()));
    finishTransitions();
    auto screen = std::dynamic_pointer_cast<HomeAllModelViewController>(navigation->presentedViewController());
    ASSERT_TRUE(screen);
    play(*screen->modelView(), drag(homeSlot(0), homeSlot(2)));
    play(*screen->modelView(), drag(furtherSlot(1), homeSlot(4)));

    ASSERT_TRUE(ui::TouchDriver::tap(*screen->leftButton()));
    finishTransitions();
    EXPECT_FALSE(navigation->presentedViewController());
    auto cache = fnd::dictionaryWithContentsOfFile(*Util::documentFilePath("HomeModeData.plist"));
    ASSERT_TRUE(cache);
    const base::Dictionary* stored = cache->findDictionary("storageDic");
    ASSERT_TRUE(stored);
    EXPECT_EQ(namesOf(*stored->findArray("com_app")),
              (std::vector<std::string>{"直播", "点播", "新闻资讯", "路况", "投票", "天气", "爆料"}));
    EXPECT_EQ(namesOf(*stored->findArray("other_app")), (std::vector<std::string>{"汽车票", "地铁"}));
    auto saves = requestsFor(kSavePath);
    ASSERT_EQ(saves.size(), 1u);
    const base::Dictionary body = bodyOf(saves[0]);
    EXPECT_EQ(*body.findString("ico_data"), "2,3,1,4,9,6,7,8,5");
    EXPECT_EQ(*body.findString("uid"), "0");
    EXPECT_FALSE(body.findString("sign")->empty());
    EXPECT_FALSE(HomeModuleSave::pending());

    // The home page shows the arrangement from the cache, without asking.
    EXPECT_EQ(requestsFor(kModuleListPath).size(), 1u);
    std::vector<std::string> titles;
    for (const auto& view : home->modulView()->subviews()) {
        if (auto tile = std::dynamic_pointer_cast<SingleHomeModelView>(view)) titles.push_back(tile->modelTitle());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"直播", "点播", "新闻资讯", "路况", "投票", "天气", "爆料", "更多"}));
}

TEST_F(ArrangementTest, a_save_the_server_did_not_take_goes_again_before_the_next_module_request) {
    server.route("host.new", "POST", kSavePath, backend::Reply::json("{}", 500));
    auto screen = openArrangement();
    play(*screen->modelView(), drag(homeSlot(0), homeSlot(2)));
    screen->leftButtonPressed(*screen->leftButton());
    settle();
    ASSERT_EQ(HomeModuleSave::pending(), "2,3,1,4,5,6,7,8,9,10,11");

    // Next launch, the server still failing: no module request, and the
    // grid shows the user's arrangement from the cache.
    server.clearLog();
    auto home = openHome();
    settle();
    EXPECT_EQ(requestsFor(kSavePath).size(), 1u);
    EXPECT_TRUE(requestsFor(kModuleListPath).empty());
    auto first = std::dynamic_pointer_cast<SingleHomeModelView>(home->modulView()->subviews()[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->modelTitle(), "直播");
    EXPECT_EQ(HomeModuleSave::pending(), "2,3,1,4,5,6,7,8,9,10,11");

    // The launch after: the save goes first, then the module list.
    server.clearRoutes();
    server.clearLog();
    openHome();
    settle();
    std::vector<std::string> paths;
    for (const auto& request : server.requests()) {
        if (request.path() == kSavePath || request.path() == kModuleListPath) paths.emplace_back(request.path());
    }
    EXPECT_EQ(paths, (std::vector<std::string>{kSavePath, kModuleListPath}));
    EXPECT_EQ(*bodyOf(requestsFor(kSavePath)[0]).findString("ico_data"), "2,3,1,4,5,6,7,8,9,10,11");
    EXPECT_FALSE(HomeModuleSave::pending());
}

TEST_F(ArrangementTest, a_cache_that_cannot_be_written_says_so_and_the_server_still_gets_the_arrangement) {
    auto screen = openArrangement();
    play(*screen->modelView(), drag(homeSlot(0), homeSlot(2)));
    sdk::Toast::clearRecord();
    {
        fnd::testing::FullDisk full;
        screen->leftButtonPressed(*screen->leftButton());
        settle();
    }
    EXPECT_EQ(sdk::Toast::lastText(), HomeAllModelViewController::kNotSavedToast);
    EXPECT_FALSE(fnd::FileManager::defaultManager().fileExistsAtPath(*Util::documentFilePath("HomeModeData.plist")));
    EXPECT_FALSE(presenter->presentedViewController()) << "closed";
    const auto saves = requestsFor(kSavePath);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(*bodyOf(saves[0]).findString("ico_data"), "2,3,1,4,5,6,7,8,9,10,11");

    // Written, nothing is said.
    screen = openArrangement();
    sdk::Toast::clearRecord();
    screen->leftButtonPressed(*screen->leftButton());
    settle();
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
    EXPECT_TRUE(fnd::FileManager::defaultManager().fileExistsAtPath(*Util::documentFilePath("HomeModeData.plist")));
}

TEST_F(ArrangementTest, ids_leave_out_records_without_one) {
    const base::Array records{base::Value(base::Dictionary{{"id", "3"}}), base::Value(base::Dictionary{{"name", "x"}}),
                              base::Value(base::Dictionary{{"id", 12}})};
    EXPECT_EQ(HomeModuleSave::icoDataOf(records), "3,12");
    // An empty first id keeps its place before the others.
    const base::Array emptyFirst{base::Value(base::Dictionary{{"id", ""}}), base::Value(base::Dictionary{{"id", "5"}})};
    EXPECT_EQ(HomeModuleSave::icoDataOf(emptyFirst), ",5");
}

// The user's last arrangement over a module list from the server: the same
// modules take its order (the home list keeping the server's length);
// other modules, or a repeated id, leave the list as the server sent it.
TEST_F(ArrangementTest, a_server_list_of_the_arranged_modules_takes_the_users_order) {
    const base::Dictionary served = moduleLists();  // home ids 1 to 8, further 9 to 11
    EXPECT_EQ(base::Value(HomeModuleSave::arranged(served)), base::Value(served)) << "nothing arranged yet";
    struct Case {
        const char* name;
        std::string arrangement;
        std::vector<std::string> home, further;  // empty: the list as served
    };
    const std::vector<Case> cases = {
        {"reordered, one traded in", "9,2,3,4,5,6,7,8,1,10,11",
         {"汽车票", "直播", "点播", "路况", "地铁", "天气", "爆料", "投票"}, {"新闻", "影讯", "游戏"}},
        {"a module the server no longer lists", "12,2,3,4,5,6,7,8,1,10,11", {}, {}},
        {"a module left out", "2,3,4,5,6,7,8,1,10,11", {}, {}},
        {"an id twice", "1,1,2,3,4,5,6,7,8,9,10", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fnd::UserDefaults::standardUserDefaults()->setObject(base::Value(c.arrangement), HomeModuleSave::kArrangementKey);
        const base::Dictionary lists = HomeModuleSave::arranged(served);
        if (c.home.empty()) {
            EXPECT_EQ(base::Value(lists), base::Value(served));
            continue;
        }
        EXPECT_EQ(namesOf(*lists.findArray("com_app")), c.home);
        EXPECT_EQ(namesOf(*lists.findArray("other_app")), c.further);
    }
}

TEST_F(ArrangementTest, the_arrangement_screen_mid_trade) {
    auto screen = openArrangement();
    play(*screen->modelView(), {press(furtherSlot(0).x, furtherSlot(0).y), waitFor(0.6), moveTo(47, 265),
                                moveTo(homeSlot(5).x + 6, homeSlot(5).y + 10), waitFor(0.105)});
    settle();
    EXPECT_TRUE(screen->modelView()->isShake());
    const auto result = render::snapshotScreen("arrangement_mid_trade", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
    play(*screen->modelView(), {lift(), waitFor(0.6)});
}

}  // namespace
