// The home page on the virtual clock against the local backend: first
// start, caches, versioned replies in either order, the header's layout and
// strip rotation, rows, the bar, the user button, and where taps go.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountScreens.h"
#include "app/account/signin/NewLoginViewController.h"
#include "app/account/signin/UserCenterViewController.h"
#include "app/kit/banners/QV_LoopScrollerView.h"
#include "app/kit/frame/QV_KT_ErrorView.h"
#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/shell/home/HomeAdCells.h"
#include "app/shell/tests/shell_fixture.h"
#include "app/util/Util.h"
#include "platform/foundation/PropertyList.h"
#include "platform/runloop/Timer.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using shell_test::envelopeReply;

namespace {

// Both paths are kept without their closing slash. The tests add it as std::string("/") when they
// look up requests, which gives the form the routes are registered under and also makes the + a
// string concatenation rather than pointer arithmetic.
constexpr const char* kModulePath = "/systemapi_v38/ucmodule/getmymodule";
constexpr const char* kAdvertPath = "/systemapi_v38/ad/info";

// advertJson(2, "b") gives id "2", title "b", one picture and link "l2". The title is pasted in
// unescaped, so it must hold no quote or backslash. Two tests edit the returned text: one inserts
// before the closing brace, which has to stay the last character, and one searches for the link
// member.
std::string advertJson(int id, const std::string& title) {
    return R"({"id":")" + std::to_string(id) + R"(","title":")" + title +
           R"(","img":["http://static.broadcaster.test/ad/ad31.png"],"link":"l)" + std::to_string(id) + R"("})";
}

// Holds the steps the tests share: setting the advert reply, opening the page, reaching what it
// presents and reading its grid. Screens are presented by the navigation controller around the
// home page, so the helpers look there and not at the page itself.
class HomePageTest : public shell_test::ShellTest {
protected:
    // The advert reply with these blocks (JSON of the dataList's entries).
    void answerAdverts(const std::string& entries, int lastTime = 700) {
        // Routing the same path again replaces the earlier answer, so this is called just before
        // the request it is meant for. The page drops a reply whose lastTime equals the stamp it
        // has accepted, so a second reply within one test needs a number of its own. The entries
        // are bare members: "pos6":[] becomes "dataList":{"pos6":[]}.
        server.route("host.new", "POST", "/systemapi_v38/ad/info/",
                     envelopeReply(R"({"lastTime":)" + std::to_string(lastTime) + R"(,"dataList":{)" + entries + "}}"));
    }

    // Opening only starts the page's requests. Settling lets the replies arrive and the header and
    // rows be built, so a test that checks content has to start from here or settle by itself.
    std::shared_ptr<QVHomePageViewController> openSettled() {
        auto home = openHome();
        settle();
        return home;
    }

    // The home page with three adverts in its banner, turning every 5 s.
    std::shared_ptr<QVHomePageViewController> openWithThreeBannerAdverts() {
        // Set before the page opens, so the value is in place when the first reply builds the
        // banner. The setting is text, not a number.
        SystemConfiguration::getInstance().setHome_Ad1Time("5");
        answerAdverts(R"("pos1":[)" + advertJson(1, "a") + "," + advertJson(2, "b") + "," + advertJson(3, "c") + "]",
                      700);
        return openSettled();
    }

    // What the front-most presented screen stands for: the root of the
    // navigation controller the home page presented.
    std::shared_ptr<NotBuiltYetViewController> presentedPlaceholder(QVHomePageViewController&) {
        // The home page is in a navigation stack: the stack presents.
        auto presented = navigation->presentedViewController();
        // Unwraps the navigation controller to its first screen, the one the home page asked for,
        // and checks on the way that its bar is hidden. An empty stack gives null.
        if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(presented)) {
            EXPECT_TRUE(nav->isNavigationBarHidden());
            presented = nav->viewControllers().empty() ? nullptr : nav->viewControllers().front();
        }
        // Null both when nothing is presented and when the screen is a real one instead of a
        // placeholder, so callers check the result before they read its class name or properties.
        return std::dynamic_pointer_cast<NotBuiltYetViewController>(presented);
    }

    // Scrolls the table so the view is on screen, then taps it.
    void tapInTable(QVHomePageViewController& home, const ui::View& view) {
        // Gives the view's place in the table's content. The offset then leaves it 100 points
        // below the table's top, clear of the 64-point bar: a view at y 440 scrolls to 340, while
        // one at y 64 would give -36 and stays at 0.
        const ui::Rect inTable = view.convertRectToView(view.bounds(), home.homeTableView().get());
        home.homeTableView()->setContentOffset(ui::Point(0, std::max(0.0, inTable.origin.y - 100)));
        loop.runUntilIdle();
        // A tap at the view's centre: the block's plain button over it takes it.
        const ui::Rect onScreen = view.convertRectToView(view.bounds(), nullptr);
        // The point is worked out after the scroll has been carried out, since the rectangle on
        // screen moves with the content. A point taken earlier would hit whatever has scrolled
        // into that place.
        ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(onScreen.midX(), onScreen.midY()))) << view.name();
        finishTransitions();
    }

    // Taps the user button; the screen it presents as the root of a
    // navigation controller whose bar is hidden.
    std::shared_ptr<ui::ViewController> screenTheUserButtonPresents(QVHomePageViewController& home) {
        // EXPECT and not ASSERT, because a fatal assertion can be used only in a function that
        // returns void and this one returns the screen.
        EXPECT_TRUE(ui::TouchDriver::tap(*home.userButton()));
        finishTransitions();
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
        // Null tells the caller that nothing, or something other than a navigation controller, was
        // presented. The callers cast the result to the screen class they expect, and a null
        // pointer passes through that cast as null.
        if (!stack) return nullptr;
        EXPECT_TRUE(stack->isNavigationBarHidden());
        return stack->topViewController();
    }

    // The screen's back button takes the presented stack away again.
    void leaveByBackButton(ui::ViewController& screen) {
        // The button is looked up by its view name within the screen, so this works for any screen
        // that names its button "back". The transition has to finish before the check that nothing
        // is presented any more.
        auto back = ui::query::find<ui::Button>(screen.view(), "back");
        ASSERT_TRUE(back);
        ASSERT_TRUE(ui::TouchDriver::tap(*back));
        finishTransitions();
        EXPECT_EQ(navigation->presentedViewController(), nullptr);
    }

    void closePresented(QVHomePageViewController&) {
        // Dismissed without animation and settled, so that the next tap lands on the home page
        // again. A screen left up would be found by the next presentedPlaceholder call and pass
        // for the result of a later tap.
        navigation->dismissViewControllerAnimated(ui::Animated::No);
        settle();
    }

    // Titles in the order of the subviews. Views that are not tiles are skipped by the cast: a
    // grid of three modules has five subviews, namely four tiles and a thin line, and gives four
    // titles. A grid that is not built yet gives an empty list.
    static std::vector<std::string> tileTitles(const QVHomePageViewController& home) {
        std::vector<std::string> titles;
        if (!home.modulView()) return titles;
        for (const auto& view : home.modulView()->subviews()) {
            if (auto tile = std::dynamic_pointer_cast<SingleHomeModelView>(view)) titles.push_back(tile->modelTitle());
        }
        return titles;
    }
};

TEST_F(HomePageTest, an_offline_first_start_shows_the_error_view_and_retry_fills_the_page) {
    // Set before the page opens, so that its first load already finds no network. Otherwise the
    // requests would go out and fill the page.
    ReachabilityManager::sharedInstance()->setStatus(false);
    auto home = openSettled();
    auto error = ui::query::find<QV_KT_ErrorView>(home->view());
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->isHidden());
    EXPECT_TRUE(requestsFor(kModulePath + std::string("/")).empty());
    // The header is not attached to the table until there is something to show. After the retry
    // the same check finds the page's own header there.
    EXPECT_EQ(home->homeTableView()->tableHeaderView(), nullptr);

    ReachabilityManager::sharedInstance()->setStatus(true);
    // The network has to be back before this tap, because the retry asks for the modules and
    // adverts at once.
    ASSERT_TRUE(ui::TouchDriver::tap(*error->refreshButton()));
    settle();
    EXPECT_TRUE(error->isHidden());
    EXPECT_EQ(home->homeTableView()->tableHeaderView(), home->tableHeaderView());
    EXPECT_FALSE(home->adScrollView()->isHidden());
    // Seven module titles followed by the "more" tile, which the page puts after the modules by
    // itself.
    EXPECT_EQ(tileTitles(*home), (std::vector<std::string>{"新闻资讯", "直播", "点播", "路况", "地铁", "天气", "爆料", "更多"}));
    // The seed's eleven news-block rows and the "more" row.
    EXPECT_EQ(home->homeTableView()->numberOfRowsInSection(0), 12);
    // Both replies are cached for the next start.
    EXPECT_TRUE(Util::documentFilePath("HomeModeData.plist").has_value());
    // Reading the file shows that it was written and can be parsed. The list sits under
    // "storageDic", the same form the page reads at an offline start.
    auto modules = fnd::dictionaryWithContentsOfFile(*Util::documentFilePath("HomeModeData.plist"));
    ASSERT_TRUE(modules);
    EXPECT_TRUE(modules->findDictionary("storageDic")->findArray("com_app"));
    auto adverts = fnd::dictionaryWithContentsOfFile(*Util::documentFilePath("HomeInformationData.plist"));
    ASSERT_TRUE(adverts);
    // The stamp came as a number in the reply and is stored as text beside the blocks.
    EXPECT_EQ(*adverts->findString("storageTime"), "1500000200");
}

TEST_F(HomePageTest, the_bar_shows_the_logo_with_the_name_in_words) {
    auto home = openSettled();
    auto logo = ui::query::find<ui::ImageView>(home->view(), "logo");
    ASSERT_TRUE(logo);
    ASSERT_TRUE(logo->image());
    EXPECT_EQ(logo->image()->size(), ui::Size(143, 44));
    // Right of the mark: the name and the line under it, not blank bars.
    EXPECT_GE(kit_test::inkCrossings(*logo->image(), {46, 6, 97, 16}), 6);
    // Both areas end at the picture's right edge, 46 + 97 = 143. This one covers y 27 to 38, and
    // the one above covers y 6 to 22. The counts are lower bounds, not exact values.
    EXPECT_GE(kit_test::inkCrossings(*logo->image(), {46, 27, 97, 11}), 4);
}

TEST_F(HomePageTest, the_caches_fill_the_page_offline_and_the_banner_waits_for_the_first_advert_request) {
    // Both files take the form the page itself writes, with the lists under "storageDic". They
    // have to be on disk before the page opens, as an offline start has no other source. The
    // module cache carries no stamp here and still fills the grid.
    const base::Dictionary modules{{"storageDic", base::Dictionary{{"com_app", base::Array{base::Value(base::Dictionary{
                                                                                   {"name", "缓存模块"}, {"id", "9"}})}}}}};
    const base::Dictionary adverts{
        {"storageTime", "5"},
        {"storageDic", base::Dictionary{{"pos1", *base::json::parse("[" + advertJson(1, "a") + "," + advertJson(2, "b") + "]")}}}};
    fnd::writePropertyListToFile(base::Value(modules), *Util::documentFilePath("HomeModeData.plist"), fnd::Atomically::Yes);
    fnd::writePropertyListToFile(base::Value(adverts), *Util::documentFilePath("HomeInformationData.plist"),
                                 fnd::Atomically::Yes);
    ReachabilityManager::sharedInstance()->setStatus(false);

    auto home = openSettled();
    EXPECT_FALSE(ui::query::find<QV_KT_ErrorView>(home->view()));
    EXPECT_EQ(tileTitles(*home), (std::vector<std::string>{"缓存模块", "更多"}));
    EXPECT_EQ(home->adScrollView()->advertCount(), 2u);
    // moveTime() is the banner's rotation timer, and null means that none was started. Two adverts
    // are enough to rotate, so the count is not what holds it back.
    EXPECT_FALSE(home->adScrollView()->moveTime()) << "no rotation before the run's first advert request";
    EXPECT_TRUE(requestsFor(kAdvertPath + std::string("/")).empty());
    EXPECT_TRUE(requestsFor(kModulePath + std::string("/")).empty());

    // A failed advert request re-reads the cache and keeps the page.
    ReachabilityManager::sharedInstance()->setStatus(true);
    // The connection is closed without an answer, so the request has been sent and still fails.
    // That separates the two rules checked below: sending is what lets the banner rotate, and
    // failing is what leads back to the cache.
    server.route("host.new", "POST", "/systemapi_v38/ad/info/", backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    home->requestInformationData();
    settle();
    EXPECT_EQ(home->adScrollView()->advertCount(), 2u);
    EXPECT_TRUE(home->adScrollView()->moveTime()) << "the banner rotates once a request was sent";
}

// Reading a cache back: an existing file replaces the lists in memory with
// what it holds, a damaged one empties them; a missing file keeps them.
TEST_F(HomePageTest, reading_a_cache_back_takes_what_an_existing_file_holds) {
    // Opened online first, so that memory and both files are filled. Without that, lists that stay
    // and lists that were empty all along would look the same.
    auto home = openSettled();
    ASSERT_FALSE(home->modelAllDic().empty());
    ASSERT_FALSE(home->inforDic().empty());
    const std::string modules = *Util::documentFilePath("HomeModeData.plist");
    const std::string adverts = *Util::documentFilePath("HomeInformationData.plist");

    // A copy taken before the call, so the later comparison is with the earlier state and not with
    // the page's own dictionary.
    const base::Dictionary modulesBefore = home->modelAllDic();
    std::filesystem::remove(modules);
    // Given null, this method reads the file back into memory in spite of its name. Here the file
    // has just been removed.
    home->writeFileHomeModelData(nullptr);
    EXPECT_EQ(home->modelAllDic(), modulesBefore) << "no file: the lists stay";

    const base::Dictionary saved{{"com_app", base::Array{base::Value(base::Dictionary{{"name", "甲"}})}}};
    fnd::writePropertyListToFile(base::Value(base::Dictionary{{"storageDic", saved}}), modules, fnd::Atomically::Yes);
    // The file wraps the lists in "storageDic". Memory takes what is inside, so the result equals
    // the saved dictionary without the wrapper.
    home->writeFileHomeModelData(nullptr);
    EXPECT_EQ(home->modelAllDic(), saved);

    // Asserted because a failed write would leave the good file from the opening in place, and the
    // check below would then test the wrong content.
    ASSERT_TRUE(fnd::writeDataToFile(std::string_view("not a property list"), adverts, fnd::Atomically::Yes));
    home->writeFileHomeInformationData(nullptr);
    EXPECT_TRUE(home->inforDic().empty()) << "a damaged file holds no blocks";
}

// Follows the stamps through a run. A request carries no lastTime until a reply has been accepted,
// then it carries the accepted stamp, and a reply with that same stamp is dropped.
TEST_F(HomePageTest, last_time_goes_back_only_once_accepted_and_an_equal_stamp_changes_nothing) {
    auto home = openSettled();
    ASSERT_EQ(requestsFor(kAdvertPath + std::string("/")).size(), 1u);
    const auto firstAdvert = bodyOf(requestsFor(kAdvertPath + std::string("/"))[0]);
    EXPECT_EQ(*firstAdvert.findString("mid"), "1");
    EXPECT_FALSE(firstAdvert.contains("lastTime"));
    const auto firstModule = bodyOf(requestsFor(kModulePath + std::string("/"))[0]);
    EXPECT_FALSE(firstModule.contains("lastTime"));
    // With nobody signed in, the user id goes out as "0" instead of being left out.
    EXPECT_EQ(*firstModule.findString("uid"), "0");
    EXPECT_TRUE(firstModule.contains("deviceid"));
    // The page keeps one stamp for the adverts and another for the modules, so accepting one list
    // says nothing about the other.
    EXPECT_EQ(home->informaitionTime(), 1500000200);
    EXPECT_EQ(home->modelTime(), 1500000100);

    // The next appearance: the advert stamp goes back, the module list is
    // not asked again in this run.
    home->viewWillAppear(false);
    // The second advert request is sent by the appearance itself, and settling lets it reach the
    // server before the requests are counted.
    settle();
    const auto adverts = requestsFor(kAdvertPath + std::string("/"));
    ASSERT_EQ(adverts.size(), 2u);
    EXPECT_EQ(*bodyOf(adverts[1]).findString("lastTime"), "1500000200");
    EXPECT_EQ(requestsFor(kModulePath + std::string("/")).size(), 1u);

    // A reply with the accepted stamp leaves the blocks as they are.
    answerAdverts(R"("pos4":[)" + advertJson(4, "new") + "]", 1500000200);
    home->requestInformationData();
    settle();
    // The dropped reply holds only "pos4", with the title "new". Had it been taken, "pos1" would
    // be gone and the label below would read "new" instead of the seed's title.
    EXPECT_TRUE(home->inforDic().contains("pos1"));
    EXPECT_FALSE(home->adView_four()->isHidden());
    EXPECT_EQ(home->adView_four()->adTitleLabel()->text(), "滨江步道改造完成，市民可全天通行");
}

TEST_F(HomePageTest, an_advert_data_list_that_is_no_dictionary_takes_the_blocks_and_rows_away) {
    answerAdverts(R"("pos1":[)" + advertJson(1, "a") + "," + advertJson(2, "b") + R"(],"pos6":[)" + advertJson(6, "n") +
                      "]",
                  700);
    auto home = openSettled();
    ASSERT_TRUE(home->adScrollView());
    ASSERT_FALSE(home->adScrollView()->isHidden());
    // Two rows for a single news record: the record itself and the "more" row after it.
    ASSERT_EQ(home->homeTableView()->numberOfRowsInSection(0), 2);

    // A later reply whose list is no dictionary holds no blocks: the banner
    // hides and the news rows go.
    server.route("host.new", "POST", "/systemapi_v38/ad/info/",
                 envelopeReply(R"({"lastTime":800,"dataList":[)" + advertJson(7, "x") + "]}"));
    // The stamp 800 differs from the accepted 700, so this reply is taken. With 700 again it would
    // be dropped and the blocks would stay.
    home->requestInformationData();
    settle();
    EXPECT_TRUE(home->inforDic().empty());
    EXPECT_TRUE(home->adScrollView()->isHidden());
    // Zero and not one, because the "more" row goes away together with the last news record.
    EXPECT_EQ(home->homeTableView()->numberOfRowsInSection(0), 0);
    // The stamp is accepted even though the list held no blocks, so the next request would carry
    // 800.
    EXPECT_EQ(home->informaitionTime(), 800);
}

TEST_F(HomePageTest, the_banner_turns_on_again_when_the_home_page_comes_back) {
    auto home = openWithThreeBannerAdverts();
    auto banner = home->adScrollView();
    ASSERT_TRUE(banner);
    ASSERT_EQ(banner->advertCount(), 3u);
    // Half a second past the 5 s turn, which leaves the move time to end. The banner then shows
    // index 1, the second of three.
    loop.advance(5.5);
    EXPECT_EQ(banner->currentImage(), 1u);

    // A screen over the home page and back, as a tapped advert or tile does.
    home->presentViewController(ui::ViewController::create(), ui::Animated::No);
    settle();
    home->dismissViewControllerAnimated(ui::Animated::No);
    settle();
    const std::uint64_t shown = banner->currentImage();
    // Twelve seconds hold two turns of 5 s when the rotation starts afresh on return, and two
    // turns in a ring of three end on another advert, as in 1, 2, 0. A wait of exactly three turns
    // would come round to the same advert and look like standing still.
    loop.advance(12);
    EXPECT_NE(banner->currentImage(), shown) << "the banner stopped rotating";
}

namespace {

// The main loop's mode as the window runs it: tracking while a scroll view
// is dragged, default otherwise.
void runAsTheWindowDoes(testkit::MainLoop& loop, double seconds) {
    // The mode is read once, at the start of the step. Time during a drag and time after it
    // therefore have to be run in separate calls, as swipeBanner does.
    loop.advance(seconds, ui::Application::shared().runLoopMode());
}

// A finger goes down on the banner's centre, moves sideways through the
// offsets of `path` (points from where it went down) at a person's pace,
// the main loop running between the moves as in the window, and lifts;
// then the page glides to rest.
void swipeBanner(testkit::MainLoop& loop, const ui::View& banner, const std::vector<double>& path) {
    // The starting point is kept, and each offset is added to it and not to the last position. A
    // path of -40, -80 moves the finger 40 points left and then 40 more.
    const ui::Point from = ui::TouchDriver::centerOf(banner);
    auto finger = ui::TouchDriver::down(from);
    ASSERT_TRUE(finger);
    for (double dx : path) {
        // Time passes before each move, so the moves do not all fall on one instant. Five moves
        // take 0.15 s.
        runAsTheWindowDoes(loop, 0.03);
        ui::TouchDriver::move(finger, ui::Point(from.x + dx, from.y));
    }
    ui::TouchDriver::up(finger);
    // The second after the lift belongs to the glide. Checking at once would find the page between
    // two adverts.
    runAsTheWindowDoes(loop, 1);
}

// Whether the banner shows another advert within the seconds.
bool turnsWithin(testkit::MainLoop& loop, const QV_LoopScrollerView& banner, int seconds) {
    // Looks once a second instead of comparing only at the end, since a ring of three shows the
    // same advert again after three turns. It returns as soon as a change is seen, so a passing
    // check seldom uses the whole time.
    const std::uint64_t shown = banner.currentImage();
    for (int second = 0; second < seconds; ++second) {
        runAsTheWindowDoes(loop, 1);
        if (banner.currentImage() != shown) return true;
    }
    return false;
}

}  // namespace

TEST_F(HomePageTest, the_banner_turns_on_again_after_a_person_has_swiped_it) {
    auto home = openWithThreeBannerAdverts();
    auto banner = home->adScrollView();
    ASSERT_TRUE(banner);
    ASSERT_EQ(banner->advertCount(), 3u);

    struct Case {
        const char* name;
        std::vector<double> path;
        std::uint64_t shownAfter;
    };
    // The cases run on one banner, and each starts from the advert the one before ended on: 0 to
    // 1, back to 0, back over the start to 2, and a drag that leaves it at 2. Changing their order
    // changes the expected numbers.
    const std::vector<Case> cases = {
        {"a swipe to the next advert", {-40, -80, -120, -160, -200}, 1},
        {"a swipe back to the one before", {40, 80, 120, 160, 200}, 0},
        {"a swipe back over the start of the ring", {40, 80, 120, 160, 200}, 2},
        {"a drag out and back that springs back", {-40, -80, -120, -90, -60}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        swipeBanner(loop, *banner, c.path);
        EXPECT_EQ(banner->currentImage(), c.shownAfter);
        // The banner rests one page width in, on its middle page, whichever advert it shows. Any
        // other offset here means a page stopped halfway or not put back to the middle.
        EXPECT_EQ(banner->contentOffset(), ui::Point(banner->bounds().size.width, 0));
        // The mode has to be back to default once the finger is up. Otherwise the wait below would
        // still run the loop as if a drag were going on.
        EXPECT_EQ(ui::Application::shared().runLoopMode(), rt::kDefaultMode);
        EXPECT_TRUE(turnsWithin(loop, *banner, 12)) << "the banner stopped rotating";
        // Back to the advert the case ended on, for the next one.
        for (int step = 0; step < 3 && banner->currentImage() != c.shownAfter; ++step) {
            // Turns the banner by hand and waits until the move has settled before looking again.
            // Three tries are enough, because a ring of three reaches any advert in two turns.
            banner->animalMoveImage();
            loop.advance(AdvertLoopBanner::kSettleDelay + 0.1);
        }
    }
}

// Swipes at any moment of the rotation (while a move runs, held past a
// move's time, several in a row, lifted or cancelled, or a tap that opens
// the advert and comes back) never leave the banner stopped: a seeded run
// of many, each followed by 12 s of watching.
TEST_F(HomePageTest, swipes_at_any_moment_of_the_rotation_never_stop_the_banner) {
    SystemConfiguration::getInstance().setHome_Ad1Time("5");
    // Adverts that open the news list when tapped.
    auto opening = [](int id) {
        // The member goes in just before the closing brace, at size() - 1, so the text stays one
        // JSON object with "link_data" as its last entry.
        std::string advert = advertJson(id, "a" + std::to_string(id));
        advert.insert(advert.size() - 1, R"(,"link_data":{"module":"news","action":"list"})");
        return advert;
    };
    answerAdverts(R"("pos1":[)" + opening(1) + "," + opening(2) + "," + opening(3) + "]", 700);
    auto home = openSettled();
    auto banner = home->adScrollView();
    ASSERT_TRUE(banner);
    // A fixed seed gives the same sequence of draws on the next run, so a failing trial, named by
    // the trace, comes up again. Adding or removing a draw anywhere shifts the trials that follow
    // it.
    std::mt19937 random(7);
    auto between = [&random](double low, double high) {
        // generate_canonical gives a number from 0 up to 1, which is stretched to the range: a
        // draw of 0.5 in between(-80, 80) gives 0.
        return low + (high - low) * std::generate_canonical<double, 32>(random);
    };
    auto oneIn = [&random](int n) { return random() % n == 0; };
    int opened = 0;
    for (int trial = 0; trial < 120; ++trial) {
        SCOPED_TRACE(trial);
        // Up to 5.5 s against a turn time of 5 s, so the finger can come down well before a move,
        // during one or just after it.
        runAsTheWindowDoes(loop, between(0, 5.5));
        const int swipes = 1 + static_cast<int>(random() % 3);
        for (int swipe = 0; swipe < swipes; ++swipe) {
            // The touch starts up to 100 points beside the centre and 40 above or below it,
            // measured afresh for each swipe.
            ui::Point at = ui::TouchDriver::centerOf(*banner) + ui::Point(between(-100, 100), between(-40, 40));
            auto finger = ui::TouchDriver::down(at);
            ASSERT_TRUE(finger);
            // One time in four the finger rests for up to 6 s. That is longer than a turn, so a
            // move can fall due while the banner is held.
            if (oneIn(4)) runAsTheWindowDoes(loop, between(0, 6));
            // No move at all is a tap, which opens the advert.
            const int moves = static_cast<int>(random() % 8);
            for (int move = 0; move < moves; ++move) {
                runAsTheWindowDoes(loop, between(0, 0.3));
                // The position adds up from move to move, unlike in swipeBanner, so the finger can
                // wander back and forth within one swipe.
                at = at + ui::Point(between(-80, 80), between(-10, 10));
                ui::TouchDriver::move(finger, at);
            }
            // A second rest, this time after the moves, so the page can be held partly dragged
            // past the time of a turn.
            if (oneIn(4)) runAsTheWindowDoes(loop, between(0, 6));
            if (oneIn(10)) {
                // A cancelled touch ends without a lift, and the banner has to recover from that
                // ending as well.
                ui::TouchDriver::cancel(finger);
            } else {
                ui::TouchDriver::up(finger);
            }
            // At most 0.6 s, so the next finger can come down while the page is still gliding from
            // the last swipe.
            runAsTheWindowDoes(loop, between(0, 0.6));
        }
        // A swipe that ended as a tap opened the advert: back to the home page.
        if (navigation->presentedViewController()) {
            ++opened;
            // The presentation has to end before the dismissal starts. Both run with their
            // transitions, so the home page goes away and comes back as it does for a person.
            finishTransitions();
            navigation->dismissViewControllerAnimated(ui::Animated::Yes);
            finishTransitions();
        }
        // Lets the last glide come to rest first. Otherwise its change of advert could count as a
        // turn in the check below, although the timer was gone.
        runAsTheWindowDoes(loop, 1.5);
        // Fatal, because the trials share one banner and each later one would fail for the same
        // reason. The message gives the resting offset and whether the timer is still valid.
        ASSERT_TRUE(turnsWithin(loop, *banner, 12))
            << "the banner stopped at offset " << banner->contentOffset().x << ", its timer "
            << (banner->moveTime() && banner->moveTime()->isValid() ? "valid" : "gone");
    }
    // Makes sure the draws really included taps. Without one, the way out to another screen and
    // back would have gone untested while the test passed.
    EXPECT_GT(opened, 0) << "no tap opened an advert";
}

TEST_F(HomePageTest, a_changed_banner_list_starts_again_at_its_first_advert_and_an_equal_one_stays_put) {
    // No automatic moves: the test turns the banner itself.
    SystemConfiguration::getInstance().setHome_Ad1Time("0");
    const std::string a = advertJson(1, "a");
    const std::string b = advertJson(2, "b");
    std::string bOtherLink = b;
    // The 11 characters of "link":"l2" are swapped for as many with l9. Id, title and picture stay
    // equal, so the link alone makes this list a different one.
    bOtherLink.replace(bOtherLink.find(R"("link":"l2")"), 11, R"("link":"l9")");
    answerAdverts(R"("pos1":[)" + a + "," + b + "]", 800);
    auto home = openSettled();
    auto banner = home->adScrollView();
    ASSERT_TRUE(banner);
    ASSERT_EQ(banner->advertCount(), 2u);

    struct Case {
        const char* name;
        std::string entries;
        std::size_t count;
        std::uint64_t shownAfter;  // the advert shown after the reply
    };
    // Each list is compared with the one the case before left in the banner, so the order matters.
    // The first case has to come while the opening list is still shown.
    const std::vector<Case> cases = {
        {"the same list keeps the advert shown", R"("pos1":[)" + a + "," + b + "]", 2, 1},
        {"another link in one item", R"("pos1":[)" + a + "," + bOtherLink + "]", 2, 0},
        {"another count", R"("pos1":[)" + a + "," + b + "," + advertJson(3, "c") + "]", 3, 0},
    };
    // Starts one past the opening reply's 800 and rises with each reply, up to 804 for the last
    // one. A repeated stamp would get the reply dropped, and the first case would pass without any
    // lists being compared.
    int stamp = 801;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second advert showing.
        for (int step = 0; step < 3 && banner->currentImage() != 1; ++step) {
            // Turned by hand, since rotation is off. After a case that went back to advert 0, one
            // step brings up advert 1, and the case that stayed put needs none.
            banner->animalMoveImage();
            loop.advance(AdvertLoopBanner::kSettleDelay + 0.1);
        }
        ASSERT_EQ(banner->currentImage(), 1u);
        answerAdverts(c.entries, stamp++);
        home->requestInformationData();
        settle();
        EXPECT_FALSE(banner->isHidden());
        EXPECT_EQ(banner->advertCount(), c.count);
        EXPECT_EQ(banner->currentImage(), c.shownAfter);
    }

    // Without "pos1" the banner goes and stops.
    answerAdverts(R"("pos4":[)" + advertJson(4, "d") + "]", stamp);
    home->requestInformationData();
    settle();
    EXPECT_TRUE(banner->isHidden());
    // Hiding the banner is not enough: its timer must be gone as well.
    EXPECT_FALSE(banner->moveTime());
}

TEST_F(HomePageTest, a_grid_built_before_the_first_header_moves_up_under_the_bar_when_no_banner_comes) {
    ReachabilityManager::sharedInstance()->setStatus(false);
    auto home = openSettled();
    ReachabilityManager::sharedInstance()->setStatus(true);

    // Only the modules are asked for, so the grid is built while nothing is known about the
    // adverts yet.
    home->requestHomeModelData();
    settle();
    // The grid leaves 240 points above it for a banner that may still come. The advert reply below
    // shows that there is none.
    EXPECT_EQ(home->modulView()->frame(), ui::Rect(0, 240, 320, 160));

    answerAdverts(R"("pos2":[)" + advertJson(2, "strip") + R"(],"pos6":[)" + advertJson(6, "row") + "]");
    home->requestInformationData();
    settle();
    // The grid starts right below the bar (20 + 44), the blocks follow it.
    EXPECT_TRUE(home->adScrollView()->isHidden());
    EXPECT_EQ(home->modulView()->frame(), ui::Rect(0, 64, 320, 160));
    // Each block starts where the one before ends: the grid at 64 + 160 = 224, the strip at 224 +
    // 40 = 264, and the heading at 264 + 40 = 304, which is the header's height.
    EXPECT_EQ(home->adView_Two()->frame(), ui::Rect(0, 224, 320, 40));
    EXPECT_EQ(home->adView_five()->frame(), ui::Rect(0, 264, 320, 40));
    EXPECT_EQ(home->tableHeaderView()->frame().size.height, 304);
    // The grid is moved, not built anew without its modules: the tiles are still there although
    // this reply brought none.
    EXPECT_EQ(tileTitles(*home).size(), 8u);
}

TEST_F(HomePageTest, an_empty_banner_list_keeps_the_banner_shown_above_the_grid) {
    // First build and a later one: "pos1" holding an empty list is a banner.
    answerAdverts(R"("pos1":[],"pos4":[)" + advertJson(4, "four") + "]");
    auto home = openSettled();
    ASSERT_TRUE(home->adScrollView());
    EXPECT_FALSE(home->adScrollView()->isHidden());
    // What counts is that "pos1" is there, not what it holds: the empty list still takes the
    // banner's 240 points above the grid.
    EXPECT_EQ(home->modulView()->frame(), ui::Rect(0, 240, 320, 160));
    EXPECT_EQ(home->adView_four()->frame(), ui::Rect(0, 400, 320, 145));

    answerAdverts(R"("pos1":[],"pos4":[)" + advertJson(4, "four") + "]", 701);
    home->requestInformationData();
    settle();
    EXPECT_FALSE(home->adScrollView()->isHidden());
    EXPECT_EQ(home->modulView()->frame(), ui::Rect(0, 240, 320, 160));
    // 240 for the banner, 160 for the grid and 145 for the single block. The second pass must give
    // the same layout as the first build.
    EXPECT_EQ(home->tableHeaderView()->frame().size.height, 545);

    // A banner hidden by a reply without "pos1" keeps its last adverts; an
    // empty list coming next must not show them again.
    answerAdverts(R"("pos1":[)" + advertJson(1, "a") + "]", 702);
    home->requestInformationData();
    settle();
    // Makes sure an advert is in the banner before it is hidden, so that a leftover could show up
    // at the end.
    ASSERT_EQ(home->adScrollView()->advertCount(), 1u);
    answerAdverts(R"("pos4":[)" + advertJson(4, "four") + "]", 703);
    home->requestInformationData();
    settle();
    EXPECT_TRUE(home->adScrollView()->isHidden());
    answerAdverts(R"("pos1":[],"pos4":[)" + advertJson(4, "four") + "]", 704);
    home->requestInformationData();
    settle();
    EXPECT_FALSE(home->adScrollView()->isHidden());
    // The banner is visible again and empty. The advert from the reply stamped 702 must not come
    // back with it.
    EXPECT_EQ(home->adScrollView()->advertCount(), 0u);
}

TEST_F(HomePageTest, adverts_first_then_modules_fill_the_grid_under_the_banner) {
    ReachabilityManager::sharedInstance()->setStatus(false);
    auto home = openSettled();
    ReachabilityManager::sharedInstance()->setStatus(true);
    home->requestInformationData();
    settle();
    // The grid's place is already set by the adverts, so the modules arriving later fill it
    // without moving the blocks below.
    EXPECT_EQ(home->modulView()->frame(), ui::Rect(0, 240, 320, 160));
    // Not even the "more" tile is there until a module list has come.
    EXPECT_TRUE(tileTitles(*home).empty());
    home->requestHomeModelData();
    settle();
    EXPECT_EQ(home->modulView()->frame(), ui::Rect(0, 240, 320, 160));
    EXPECT_EQ(tileTitles(*home).size(), 8u);
}

TEST_F(HomePageTest, three_modules_give_four_tiles_in_one_row_and_a_repeated_stamp_keeps_the_grid) {
    // The stamp comes as the text "41" here and is read as a number all the same. The second list,
    // "other_app", must add no tile to the grid.
    server.route("host.new", "POST", "/systemapi_v38/ucmodule/getmymodule/",
                 envelopeReply(R"({"lastTime":"41","dataList":{"com_app":[{"name":"甲"},{"name":"乙"},{"name":"丙"}],)"
                               R"("other_app":[{"name":"丁"}]}})"));
    auto home = openSettled();
    std::vector<ui::Rect> frames;
    for (const auto& view : home->modulView()->subviews()) frames.push_back(view->frame());
    // Four tiles of 60 points with 16 between them and at both edges: 16, 92, 168 and 244, ending
    // at 304 of 320. The last frame is the thin line at the bottom of the grid, not a tile.
    EXPECT_EQ(frames, (std::vector<ui::Rect>{{16, 14, 60, 70}, {92, 14, 60, 70}, {168, 14, 60, 70}, {244, 14, 60, 70},
                                             {0, 159, 320, 0.5}}));
    EXPECT_EQ(tileTitles(*home), (std::vector<std::string>{"甲", "乙", "丙", "更多"}));
    EXPECT_EQ(home->modelTime(), 41);

}

TEST_F(HomePageTest, a_module_reply_with_the_stamp_in_memory_changes_nothing) {
    // The stamp in memory starts at 0: a reply stamped 0 is not taken.
    server.route("host.new", "POST", "/systemapi_v38/ucmodule/getmymodule/",
                 envelopeReply(R"({"lastTime":0,"dataList":{"com_app":[{"name":"甲"}]}})"));
    auto home = openSettled();
    // The request counts as successful although its list was dropped. The flag tells that an
    // answer came, not that the grid changed.
    EXPECT_TRUE(home->requestSuccuss());
    EXPECT_TRUE(home->modelAllDic().empty());
    EXPECT_TRUE(tileTitles(*home).empty());
    // A dropped reply must not reach the cache either. The path is an optional, so it is tested
    // before it is used.
    EXPECT_FALSE(Util::documentFilePath("HomeModeData.plist") &&
                 std::filesystem::exists(*Util::documentFilePath("HomeModeData.plist")));
}

TEST_F(HomePageTest, banner_strip_single_block_and_news_rows_make_a_625_point_header_with_the_heading_last) {
    answerAdverts(R"("pos1":[)" + advertJson(1, "banner") + R"(],"pos2":[)" + advertJson(2, "strip") +
                  R"(],"pos4":[)" + advertJson(4, "four") + R"(],"pos6":[)" + advertJson(6, "row") + "]");
    auto home = openSettled();
    // 240 for the banner, 160 for the grid, 40 for the strip, 145 for the single block and 40 for
    // the heading make 625. The missing "pos3" block is hidden and takes up no height.
    EXPECT_EQ(home->tableHeaderView()->frame().size.height, 625);
    EXPECT_EQ(home->adView_Two()->frame(), ui::Rect(0, 400, 320, 40));
    EXPECT_TRUE(home->adView_three()->isHidden());
    EXPECT_EQ(home->adView_four()->frame(), ui::Rect(0, 440, 320, 145));
    EXPECT_EQ(home->adView_five()->frame(), ui::Rect(0, 585, 320, 40));
    EXPECT_EQ(home->adView_five()->headingLabel()->text(), "新闻汇");
    // Without "pos5" the news block still appears, because there are news rows for its heading to
    // stand over. It shrinks to the 40-point heading and hides its advert texts.
    EXPECT_TRUE(home->adView_five()->adTitleLabel()->isHidden());
}

TEST_F(HomePageTest, the_strip_flips_every_rotation_time_and_never_at_zero_or_with_one_item) {
    const std::string three = R"("pos2":[)" + advertJson(1, "一") + "," + advertJson(2, "二") + "," + advertJson(3, "三") + "]";
    answerAdverts(three);
    auto home = openSettled();
    EXPECT_EQ(home->sonView()->rightLabel()->text(), "一");
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        // No rotation time is set in this part of the test, and the strip flips every 3 s. Four
        // steps through three items also show the wrap from the last back to the first.
        loop.advance(3);
        shown.push_back(home->sonView()->rightLabel()->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"二", "三", "一", "二"}));
    ASSERT_TRUE(home->adView_Two()->layer().animationForKey("animation"));
    EXPECT_EQ(home->adView_Two()->layer().animationForKey("animation")->type, "oglFlip");

    struct Case {
        const char* name;
        const char* rotation;
        std::string blocks;
    };
    const Case stillCases[] = {
        {"rotation time 0", "0", three},
        {"one item", "3", R"("pos2":[)" + advertJson(1, "一") + "]"},
    };
    for (const auto& c : stillCases) {
        SCOPED_TRACE(c.name);
        // The second case sets the time back to 3, so that the single item is the one reason left
        // for the strip to stand still.
        SystemConfiguration::getInstance().setHome_Ad2Time(c.rotation);
        // The distance from the array's start is the case's index, which gives the stamps 900 and
        // 901. This works because c is a reference into the array; a copy would have an unrelated
        // address.
        answerAdverts(c.blocks, 900 + static_cast<int>(&c - stillCases));
        home->requestInformationData();
        settle();
        EXPECT_FALSE(home->timer());
        loop.advance(10);
        // The strip stood on its second item before the first of these replies, so this also shows
        // that a newly accepted reply starts it again at the first.
        EXPECT_EQ(home->sonView()->rightLabel()->text(), "一");
    }
}

TEST_F(HomePageTest, news_rows_are_as_high_as_their_texts_and_end_with_a_more_row) {
    const std::string threeLines = "市民服务中心延长办理时间市民服务中心延长办理时间市民服务中心延长办理时间市民服务";
    answerAdverts(R"("pos6":[{"title":"市民服务中心延长办理时间","ftitle":"周六上午照常办公，节假日另行通知","img":[]},)"
                  R"({"title":")" + threeLines + R"(","ftitle":"短","img":[]},)" + advertJson(3, "c") + "," +
                  advertJson(4, "d") + "]");
    auto home = openSettled();
    auto& table = *home->homeTableView();
    // Four records and the "more" row.
    ASSERT_EQ(table.numberOfRowsInSection(0), 5);
    // The first term is the title's height, 17 points a line. One line gives a row of 57 and the
    // three lines below, 51 points, give 91. The rest is the same for both rows.
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 0}).size.height, 17 + 10 + 5 + 15 + 10);
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 1}).size.height, 51 + 10 + 5 + 15 + 10);
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 4}).size.height, 40);

    // Brings the row on screen, so that the table has a cell for it to hand out.
    table.setContentOffset(ui::Point(0, table.rectForRowAtIndexPath({0, 1}).origin.y));
    loop.runUntilIdle();
    auto cut = std::dynamic_pointer_cast<HomeSixTableViewCell>(table.cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->adTitleLabel()->numberOfLines(), 2) << "three lines of title show as two";
    EXPECT_EQ(cut->adTitleLabel()->frame().size.height, 51);
    // The picture follows the row's height with 8 points free above and below: 91 - 16 = 75.
    EXPECT_EQ(cut->adImageV()->frame(), ui::Rect(230, 8, 80, 91 - 16));
    // Content height less the table's own height is the lowest offset, which shows the last row.
    table.setContentOffset(ui::Point(0, table.contentSize().height - table.frame().size.height));
    loop.runUntilIdle();
    auto more = std::dynamic_pointer_cast<HomeLoadingMoreCell>(table.cellForRowAtIndexPath({0, 4}));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->moreLabel()->text(), "更多");
    EXPECT_EQ(cut->reuseIdentifier(), "") << "rows are plain cells, made afresh for each row";
    EXPECT_EQ(more->reuseIdentifier(), "");

    answerAdverts(R"("pos6":[])", 990);
    home->requestInformationData();
    settle();
    // An empty list takes the "more" row away too, so there is no lone row leading on from
    // nothing.
    EXPECT_EQ(table.numberOfRowsInSection(0), 0);
}

TEST_F(HomePageTest, a_news_row_that_is_no_record_shows_empty_texts_after_a_refresh) {
    answerAdverts(R"("pos6":[)" + advertJson(6, "first") + "]");
    auto home = openSettled();
    auto& table = *home->homeTableView();
    auto filled = std::dynamic_pointer_cast<HomeSixTableViewCell>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->adTitleLabel()->text(), "first");

    // The number 7 stands where a record is expected. It still gets its row, which keeps row
    // numbers and list positions the same: 7, "second" and "more" make three.
    answerAdverts(R"("pos6":[7,)" + advertJson(6, "second") + "]", 990);
    home->requestInformationData();
    settle();
    ASSERT_EQ(table.numberOfRowsInSection(0), 3);
    auto empty = std::dynamic_pointer_cast<HomeSixTableViewCell>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(empty);
    // Row 0 showed "first" before the refresh. An item without texts has to end up blank and not
    // keep the old title.
    EXPECT_EQ(empty->adTitleLabel()->text(), "");
    EXPECT_EQ(empty->adContentLabel()->text(), "");
    auto second = std::dynamic_pointer_cast<HomeSixTableViewCell>(table.cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->adTitleLabel()->text(), "second");
}

TEST_F(HomePageTest, the_bar_turns_solid_while_the_content_moves_up_and_clear_when_it_comes_back) {
    auto home = openSettled();
    // navBackImage is the bar's solid background, hidden while the content rests at the top.
    EXPECT_TRUE(home->navBackImage()->isHidden());
    ui::ScrollDriver::drag(home->homeTableView(), ui::Point(0, 120));
    loop.runUntilIdle();
    EXPECT_FALSE(home->navBackImage()->isHidden());
    ui::ScrollDriver::drag(home->homeTableView(), ui::Point(0, 0));
    loop.runUntilIdle();
    EXPECT_TRUE(home->navBackImage()->isHidden());
}

TEST_F(HomePageTest, the_red_dot_shows_on_a_first_run_without_a_user_and_the_user_button_clears_it) {
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    // Set before the page opens, because the dot's first state is settled while the page comes up.
    defaults->setBool(true, QVHomePageViewController::kFirstRunKey);
    auto home = openSettled();
    EXPECT_FALSE(home->redDopView()->isHidden());
    // The plain user button covers x 266 to 310, so the 8-point dot sits near its top right
    // corner.
    EXPECT_EQ(home->redDopView()->frame(), ui::Rect(303, 27, 8, 8));

    ASSERT_TRUE(ui::TouchDriver::tap(*home->userButton()));
    finishTransitions();
    EXPECT_TRUE(home->redDopView()->isHidden());
    // The tap clears the stored flag as well as the view.
    EXPECT_FALSE(defaults->boolForKey(QVHomePageViewController::kFirstRunKey));
    // The account screens are not registered here, so the screen table gives a placeholder that
    // records the class name and the properties it was asked for.
    auto login = presentedPlaceholder(*home);
    ASSERT_TRUE(login) << "the sign-in screen comes from the screen table";
    EXPECT_EQ(login->screenClassName(), "NewLoginViewController");
    EXPECT_EQ(login->properties().find("backType")->intValue(), 0);
}

TEST_F(HomePageTest, with_the_account_screens_in_the_table_the_user_button_opens_the_sign_in_screen) {
    registerAccountScreens();
    auto home = openSettled();
    // presentedPlaceholder would give null for a real screen, so the presented stack's top screen
    // is taken and cast instead.
    auto login = std::dynamic_pointer_cast<NewLoginViewController>(screenTheUserButtonPresents(*home));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->backType(), NewLoginViewController::kBackDismiss);
    leaveByBackButton(*login);
}

TEST_F(HomePageTest, a_signed_in_user_sees_the_avatar_round_and_the_user_button_opens_the_user_centre) {
    InforResource::writePersonalInfoFile(
        base::Dictionary{{"userId", "7"}, {"headerImage", "http://static.broadcaster.test/module/news.png"}});
    // The first-run flag is on here too, so the hidden dot below is due to the signed-in user and
    // not to a missing flag.
    fnd::UserDefaults::standardUserDefaults()->setBool(true, QVHomePageViewController::kFirstRunKey);
    auto home = openSettled();
    EXPECT_TRUE(home->redDopView()->isHidden());
    EXPECT_EQ(home->userButton()->frame(), ui::Rect(266, 23, 30, 30));
    // Half of the 30-point side, which makes the square picture a circle.
    EXPECT_EQ(home->userButton()->layer().cornerRadius(), 15);
    EXPECT_EQ(sdk::imageURLOf(*home->userButton()), "http://static.broadcaster.test/module/news.png");

    ASSERT_TRUE(ui::TouchDriver::tap(*home->userButton()));
    finishTransitions();
    auto centre = presentedPlaceholder(*home);
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->screenClassName(), "UserCenterViewController");
    closePresented(*home);

    // The server's default picture keeps the plain icon.
    InforResource::writePersonalInfoFile(
        base::Dictionary{{"userId", "7"}, {"headerImage", "http://old.quvimarsk.test/avatar/noavatar_default.png"}});
    // Each appearance reads the stored user again, so a changed picture shows without the page
    // being opened anew. Size and corner radius both have to go back, or the plain icon would be
    // cut round.
    home->viewWillAppear(false);
    settle();
    EXPECT_EQ(home->userButton()->frame(), ui::Rect(266, 20, 44, 44));
    EXPECT_EQ(home->userButton()->layer().cornerRadius(), 0);
}

TEST_F(HomePageTest, with_the_account_screens_in_the_table_the_user_button_opens_the_user_centre_for_a_signed_in_user) {
    registerAccountScreens();
    InforResource::writePersonalInfoFile(base::Dictionary{{"userId", "10086"}});
    auto home = openSettled();
    auto centre = std::dynamic_pointer_cast<UserCenterViewController>(screenTheUserButtonPresents(*home));
    ASSERT_TRUE(centre);
    // The stored record holds just the user id. The name checked below comes from the backend, so
    // its reply has to arrive first.
    settle();
    EXPECT_EQ(centre->userName()->text(), "市民小王");
    leaveByBackButton(*centre);
}

TEST_F(HomePageTest, after_signing_out_from_the_personal_data_the_home_page_shows_the_plain_user_icon) {
    registerAccountScreens();
    InforResource::writePersonalInfoFile(
        base::Dictionary{{"userId", "20001"}, {"headerImage", "http://static.broadcaster.test/module/news.png"}});
    auto home = openSettled();
    ASSERT_EQ(home->userButton()->layer().cornerRadius(), 15);

    // Pushed on the home page's own stack, so that signing out has the home page to return to.
    navigation->pushViewController(ScreenTable::makeScreen("PersonalDataViewController"), ui::Animated::No);
    finishTransitions();
    auto signOut = ui::query::find<ui::Button>(navigation->topViewController()->view(), "signOut");
    ASSERT_TRUE(signOut);
    // Sends the button's action directly, without a touch at its place, so the test does not
    // depend on where the button lies on the screen.
    signOut->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    finishTransitions();
    EXPECT_EQ(navigation->topViewController(), home);
    EXPECT_FALSE(InforResource::getPersonalInfo());
    // Nothing here calls for an appearance by hand: coming back from the personal data is what
    // makes the page put the plain icon back.
    EXPECT_EQ(home->userButton()->frame(), ui::Rect(266, 20, 44, 44));
    EXPECT_EQ(home->userButton()->layer().cornerRadius(), 0);
    // The picture's address has to go along with the round shape, so that the button no longer
    // stands for the signed-out user.
    EXPECT_EQ(sdk::imageURLOf(*home->userButton()), "");
}

TEST_F(HomePageTest, every_tap_reaches_the_dispatcher_with_its_record) {
    auto home = openSettled();
    // A reference to the page's own blocks, which stays good because the backend keeps answering
    // with the accepted stamp and the lists are not replaced.
    const base::Dictionary& adverts = home->inforDic();
    auto first = [&](const char* key) { return *(*adverts.findArray(key))[0].asDictionary(); };
    // The first advert of each seed block is a news detail: the dispatcher
    // opens the news detail screen with the item of the record's "link_data".
    auto newsDetail = [](const base::Dictionary& record) {
        // The expected properties are built from the record itself, so they follow the seed data.
        // The record's "id" becomes "newsId", while title and link keep their names.
        const base::Dictionary& parma = *record.findDictionary("link_data")->findDictionary("parma");
        return base::Dictionary{{"news", base::Dictionary{{"newsId", *parma.findString("id")},
                                                          {"title", *parma.findString("title")},
                                                          {"link", *parma.findString("link")}}}};
    };
    auto tile = [&](std::size_t i) { return home->modulView()->subviews()[i]; };

    struct Case {
        const char* name;
        // A function and not a view, so each view is looked up when its case runs, after the
        // screens of the earlier cases have been closed.
        std::function<std::shared_ptr<ui::View>()> view;
        std::string screen;
        base::Dictionary properties;
    };
    const std::vector<Case> cases = {
        {"banner", [&] { return std::shared_ptr<ui::View>(home->adScrollView()->centerDisplayView()); },
         "NewsDetailViewController", newsDetail(first("pos1"))},
        {"strip", [&] { return std::shared_ptr<ui::View>(home->sonView()); }, "NewsDetailViewController",
         newsDetail(first("pos2"))},
        {"two-item block, left", [&] { return std::shared_ptr<ui::View>(home->adView_three()->leftImageV()); },
         "NewsDetailViewController", newsDetail(first("pos3"))},
        {"one-item block", [&] { return std::shared_ptr<ui::View>(home->adView_four()->adImageView()); },
         "NewsDetailViewController", newsDetail(first("pos4"))},
        {"news block", [&] { return std::shared_ptr<ui::View>(home->adView_five()->adImageView(1)); },
         "NewsDetailViewController", newsDetail(first("pos5"))},
        {"news block's more", [&] { return std::shared_ptr<ui::View>(home->adView_five()->moreButton()); },
         "QVInfor_MainTabBarController", {}},
        // The first module of the seed list is "news".
        {"module tile", [&] { return tile(0); }, "QVInfor_MainTabBarController", {}},
        {"more tile", [&] { return tile(7); }, "HomeAllModelViewController",
         base::Dictionary{{"allModeDic", home->modelAllDic()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tapInTable(*home, *c.view());
        auto shown = presentedPlaceholder(*home);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->screenClassName(), c.screen);
        // Comparing all properties also catches extra ones: the news tabs must be opened with
        // none.
        EXPECT_EQ(base::Value(shown->properties()), base::Value(c.properties));
        closePresented(*home);
    }
    // The news block's heading is a plain label: only its arrow leads on.
    tapInTable(*home, *home->adView_five()->headingLabel());
    // Null here means that the tap presented nothing.
    EXPECT_FALSE(presentedPlaceholder(*home));

    // Rows: an advert row goes to the dispatcher and is counted; the last
    // row opens the news tabs.
    auto& table = *home->homeTableView();
    ASSERT_TRUE(table.userSelectRow({0, 0}));
    finishTransitions();
    ASSERT_TRUE(presentedPlaceholder(*home));
    EXPECT_EQ(base::Value(presentedPlaceholder(*home)->properties()),
              base::Value(newsDetail(*(*adverts.findArray("pos6"))[0].asDictionary())));
    EXPECT_EQ(sdk::EventAnalytics::events().back(), (sdk::EventAnalytics::Event{"新闻资讯", "首页", "列表"}));
    // The row must not stay marked after it has opened its screen.
    EXPECT_FALSE(table.indexPathForSelectedRow().has_value());
    closePresented(*home);
    // Rows count from 0, so the number of records is the index of the row after them: with eleven
    // records, rows 0 to 10 are news and 11 is "more".
    const long moreRow = static_cast<long>(adverts.findArray("pos6")->size());
    ASSERT_TRUE(table.userSelectRow({0, moreRow}));
    finishTransitions();
    ASSERT_TRUE(presentedPlaceholder(*home));
    EXPECT_EQ(presentedPlaceholder(*home)->screenClassName(), "QVInfor_MainTabBarController");
}

TEST_F(HomePageTest, the_sign_in_refresh_posts_the_stored_digest_in_a_json_body_once_per_run) {
    InforResource::writePersonalInfoFile(base::Dictionary{{"userId", "7"}, {"username", "13800000000"}, {"userType", "0"}});
    // The stored value goes out as it is, and the body checked below must hold the same text, not
    // a digest of it.
    InforResource::setSecretValue(std::string("e14fcd72fc01736928c70c08a0328de5"), "password");
    server.route("host.old", "POST", "/ucenter/user/login",
                 backend::Reply::json(R"({"errorCode":1,"errorMsg":"密码错误"})"));
    auto home = openSettled();
    auto logins = requestsFor("/ucenter/user/login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].method, "POST");
    EXPECT_EQ(logins[0].role, "host.old");
    EXPECT_FALSE(logins[0].query().has_value()) << "nothing of the sign-in goes into the address";
    const auto body = bodyOf(logins[0]);
    // The stored "username" is sent under the name "account".
    EXPECT_EQ(*body.findString("account"), "13800000000");
    EXPECT_EQ(*body.findString("password"), "e14fcd72fc01736928c70c08a0328de5");
    EXPECT_FALSE(home->lognBool());

    // Refused: asked again at the next appearance; accepted: not again.
    server.route("host.old", "POST", "/ucenter/user/login", backend::Reply::json(R"({"errorCode":0,"errorMsg":""})"));
    home->viewWillAppear(false);
    settle();
    EXPECT_EQ(requestsFor("/ucenter/user/login").size(), 2u);
    // A refusal leaves this flag false, so the next appearance tries again. Once it is true, the
    // third appearance sends nothing and the count stays at two.
    EXPECT_TRUE(home->lognBool());
    home->viewWillAppear(false);
    settle();
    EXPECT_EQ(requestsFor("/ucenter/user/login").size(), 2u);
}

TEST_F(HomePageTest, pulling_to_refresh_offline_ends_after_half_a_second_without_a_request) {
    auto home = openSettled();
    // Counts the requests to all paths, so the offline pull is shown to send nothing at all and
    // not just no advert request.
    const auto before = server.requests().size();
    ReachabilityManager::sharedInstance()->setStatus(false);
    ui::ScrollDriver::pull(home->homeTableView(), -80);
    loop.runUntilIdle();
    EXPECT_EQ(home->refreshHeaderView()->state(), glim_state::kLoading);
    // Offline there is no reply to end the refresh, so it ends by the clock. The header still has
    // to show its loading state first.
    loop.advance(0.5);
    EXPECT_NE(home->refreshHeaderView()->state(), glim_state::kLoading);
    EXPECT_EQ(server.requests().size(), before);

    ReachabilityManager::sharedInstance()->setStatus(true);
    ui::ScrollDriver::pull(home->homeTableView(), -80);
    // Checked before the loop runs again, since the reply that ends the refresh would clear the
    // flag.
    EXPECT_TRUE(home->reloading());
    settle();
    EXPECT_FALSE(home->reloading());
    // One request from opening the page and one from the pull made online.
    EXPECT_EQ(requestsFor(kAdvertPath + std::string("/")).size(), 2u);
}

}  // namespace

TEST_F(HomePageTest, its_first_load_refreshes_the_weather_cities_and_saves_the_delivery_areas) {
    auto home = openSettled();
    // These two requests may go out after the page itself has settled, so the loop runs until both
    // have been seen.
    ASSERT_TRUE(loop.runUntil([&] {
        return !requestsFor("/weather/main/getcity").empty() && !requestsFor("/systemapi_v38/ucenter/getareas").empty();
    }));
    settle();
    // Counted after settling again, so that a repeated request would have had time to show up.
    EXPECT_EQ(requestsFor("/weather/main/getcity").size(), 1u);
    EXPECT_EQ(requestsFor("/systemapi_v38/ucenter/getareas").size(), 1u);
    // The file is written after the reply has come, so seeing the request is not enough. Waiting
    // until it reads as an array also makes sure that its content is complete.
    ASSERT_TRUE(loop.runUntil([] {
        return fnd::arrayWithContentsOfFile(InforResource::dataFilePath("ShouHuoCity.plist")).has_value();
    }));
}
