// The walk through the whole application, as a new user takes it: a fresh
// application folder against the local backend, the first-run guide passed
// by swipes, then every home tile, every module of the all-modules screen,
// the user button, each page of the banner and each advert block tapped in
// turn through the touch driver. Each tap must open a built screen (never
// the placeholder of a class not built yet); where that screen shows a list,
// its first row is tapped too; then the walk goes back to the home page. A
// second pass signs in with the backend's known account through the sign-in
// screen and walks the parts that need a user. Between and after the passes
// come errands done by hand (photos, pictures, pickers turned by finger,
// typing), each left by the screens' back buttons with the keyboard gone.
//
// Every settled screen is written to build/walk/NNN-class.png (or under the
// folder QV_WALK_DIR names in the environment), and one line
// per screen says how it was reached, its class, the class one step further,
// the pictures it asked for that the bundle lacks and the requests the
// backend could not serve.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/account/record/InforResource.h"
#include "app/account/signin/BirthdayPicker.h"
#include "app/account/signin/PersonalDataViewController.h"
#include "app/account/signin/UserCenterViewController.h"
#include "app/account/signin/UserRegisterViewController.h"
#include "app/coach/core/QVHTTPTicketEngine.h"
#include "app/coach/screens/bus_tickets_CheckOrder_ViewController.h"
#include "app/coach/screens/bus_tickets_MyOrders_ViewController.h"
#include "app/coach/screens/bus_tickets_OrderManagement_ViewController.h"
#include "app/disclose/mine/UserCenter_MyDiscloseController.h"
#include "app/disclose/posting/SendDiscloseViewController.h"
#include "app/disclose/screens/DiscloseInforListView.h"
#include "app/disclose/screens/DiscloseMainViewController.h"
#include "app/kit/banners/QV_LoopScrollerView.h"
#include "app/kit/banners/VoteidPageControl.h"
#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/news/screens/InforViewController.h"
#include "app/news/screens/QVInfor_MainTabBarController.h"
#include "app/news/screens/order/NewListSequence.h"
#include "app/payment/cashier/LMPayConfirmView.h"
#include "app/payment/cashier/LMPayViewController.h"
#include "app/screens/NamedScreens.h"
#include "app/location/ServiceCityPlace.h"
#include "app/screens/ScreenMakers.h"
#include "app/shell/dispatch/HomePushModel.h"
#include "app/shell/home/HomeAdViews.h"
#include "app/shell/home/HomeAllModelViewController.h"
#include "app/shell/home/HomeModelMovingView.h"
#include "app/shell/home/QVHomePageViewController.h"
#include "app/shell/home/SingleHomeModelView.h"
#include "app/shell/launch/AppDelegate.h"
#include "app/shell/launch/BeginnerViewController.h"
#include "app/shell/launch/QVHomeLoadingADViewController.h"
#include "app/shell/web/LMMallWebView.h"
#include "app/shell/tests/shell_fixture.h"
#include "app/storage/Resource.h"
#include "app/tickets/hub/QVTicketHomeViewController.h"
#include "app/tickets/train/QVTrainOnSaleViewController.h"
#include "app/tickets/train/QVTrainViewController.h"
#include "app/share/votes/VoteidShowView.h"
#include "app/share/votes/VoteidViewController.h"
#include "app/tickettabs/bus_tickets_TabBarViewController.h"
#include "app/traffic/violation/QVIIIegalDetailViewController.h"
#include "app/traffic/violation/QVIIIegalViewController.h"
#include "app/utilities/screens/weather/WeatherContentView.h"
#include "app/traffic/accident/AccidentMainViewController.h"
#include "app/traffic/tabbar/TrafficTabBarViewController.h"
#include "app/utilities/screens/weather/WeatherCitySearchViewController.h"
#include "app/utilities/screens/weather/WeatherCityViewController.h"
#include "app/utilities/screens/weather/WeatherMainViewController.h"
#include "app/video/live/PZLiveDetailViewController.h"
#include "app/video/ondemand/DianBoListViewController.h"
#include "app/video/ondemand/DianBoMainViewController.h"
#include "app/video/players/MPMoviePlayerNewViewController.h"
#include "app/video/players/VekTaCuteMovieViewControllerViewController.h"
#include "app/video/screens/PZLiveMainViewController.h"
#include "app/video/videonews/VideoNewsDetailViewController.h"
#include "app/video/videonews/VideoNewsViewController.h"
#include "backend/Responders.h"
#include "platform/foundation/Calendar.h"
#include "platform/media/ImagePickerController.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/media/testing/TestMedia.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/textinput/SearchBar.h"
#include "platform/media/CameraScene.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/map/MapGround.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Window.h"
#include "platform/web/WebView.h"
#include "platform/window/Viewport.h"
#include "platform/window/WindowLoop.h"
#include "platform/web/testing/WebViewDriver.h"

namespace {

// The account the local backend knows, with its password.
constexpr const char* kKnownAccount = "13800138000";
constexpr const char* kKnownPassword = "qv123456";
// The text of the tip-off the walk posts.
constexpr const char* kTipOffText = "路口拥堵，车辆排队";
// The home page's bar covers the top of the screen.
constexpr double kHomeBarHeight = 64;
// The start-up advert's show time without a cached advert, and a little more.
constexpr double kAdvertShowSeconds = 5.5;
// The step the walk runs the clock by while a player plays (a frame of the
// served 25-frame pictures, half a frame timer's turn).
constexpr double kPlayerStep = 0.02;
// The on-demand module's television channel the walk watches.
constexpr const char* kProgrammeChannel = "新闻联播";
// The home page's news list row that opens the video news.
constexpr long kVideoNewsRow = 4;

// One screen the walk reached.
struct Stop {
    int shot = 0;
    std::string how;
    // The screen in front, and the one presented for it (the first screen
    // of a presented navigation stack).
    std::string screen;
    std::string presented;
    std::string step;
    std::vector<std::string> missingPictures;
    // The requests the backend could not serve (404) while the screen was
    // opened and stepped through.
    std::vector<std::string> unserved;
};

// The class a screen shows as: a navigation stack by its top screen, a tab
// container (the platform's or the coach module's) by its selected screen.
std::shared_ptr<ui::ViewController> shownScreen(std::shared_ptr<ui::ViewController> screen) {
    for (;;) {
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(screen);
        auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(screen);
        auto coachTabs = std::dynamic_pointer_cast<bus_tickets_TabBarViewController>(screen);
        if (stack && stack->topViewController()) {
            screen = stack->topViewController();
        } else if (tabs && tabs->selectedViewController()) {
            screen = tabs->selectedViewController();
        } else if (coachTabs && coachTabs->selectedViewController()) {
            screen = coachTabs->selectedViewController();
        } else {
            return screen;
        }
    }
}

// A file name part from a class or a label: letters, digits and "_" only.
std::string fileSafe(const std::string& text) {
    std::string safe;
    for (char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        safe += plain ? c : '-';
    }
    return safe;
}

std::string joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const auto& text : texts) all += (all.empty() ? "" : ", ") + text;
    return all;
}

// A step that fails fatally (a screen that never settles) ends the walk at
// once: each loop looks before its next tap.
class WholeAppWalk : public shell_test::LaunchingShellTest {
protected:
    void SetUp() override {
        LaunchingShellTest::SetUp();
        // The database of an earlier test's folder is closed; this test's
        // opens on first use.
        Resource::freeResource();
        // The backend again, now telling the walk of each request it could
        // not serve.
        hosts.reset();
        server.stop();
        server.setObserver([this](const backend::RecordedRequest& request, const backend::Reply& reply) {
            if (reply.status != 404) return;
            std::lock_guard lock(unservedMutex_);
            unserved_.push_back(request.role + " " + request.method + " " + request.target);
        });
        // The services `make run` plays in code (comment counts, favourites,
        // signed adverts, …), so the walk meets the backend a user meets.
        const auto problems = backend::installResponders(server, backend::defaultDataDir());
        ASSERT_TRUE(problems.empty()) << problems.front();
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
        registerScreenMakers();
        installURLHandlers();
        // The device stands where it stands in the window, its camera over
        // the same poster.
        placeDeviceInServiceCity();
        media::setCameraSceneText(kCameraSceneLink);
        std::filesystem::remove_all(shotDir_);
        std::filesystem::create_directories(shotDir_);
    }

    void TearDown() override {
        media::setCameraSceneText("");
        sdk::MapGround::setArea(std::nullopt);
        LaunchingShellTest::TearDown();
        // The observer reports into this fixture's members.
        server.stop();
    }

    // Runs the clock past a transition and waits for what it started, the
    // loads of the web pages on screen included (a page load is not
    // background work of the main loop).
    void finishTransitions() {
        LaunchingShellTest::finishTransitions();
        for (int round = 0; round < 3 && pageLoading(); ++round) {
            ASSERT_TRUE(loop.runUntil([&] { return !pageLoading(); })) << "a web page never finished loading";
            LaunchingShellTest::finishTransitions();
        }
        // A screen that moved on by itself near the end of the wait (the
        // scanner reads its code and goes back to its result) ends its move.
        for (int round = 0; round < 3 && stackMoving(); ++round) LaunchingShellTest::finishTransitions();
    }

    // Whether a navigation stack of the window, or one presented over it,
    // is pushing or popping.
    bool stackMoving() const {
        std::shared_ptr<ui::ViewController> at = delegate_ ? root() : nullptr;
        for (; at; at = at->presentedViewController()) {
            if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(at); stack && stack->isTransitioning()) {
                return true;
            }
        }
        return false;
    }

    bool pageLoading() const {
        for (auto& page : ui::query::findAll<web::WebView>(delegate_ ? delegate_->window() : window)) {
            if (page->isLoading()) return true;
        }
        return false;
    }

    // ---- the application ----
    std::shared_ptr<ui::NavigationController> root() const { return delegate_->rootNavigation(); }
    std::shared_ptr<QVHomeLoadingADViewController> advert() const {
        return std::dynamic_pointer_cast<QVHomeLoadingADViewController>(root()->viewControllers().front());
    }
    std::shared_ptr<QVHomePageViewController> home() const { return advert()->homePageVc(); }

    // The screen in front: the last one presented over the root, as it
    // shows; the screen pushed last onto the root stack when nothing is
    // presented; the start-up advert (with the home page) otherwise.
    std::shared_ptr<ui::ViewController> frontScreen() const {
        std::shared_ptr<ui::ViewController> front = root();
        while (front->presentedViewController()) front = front->presentedViewController();
        return shownScreen(front);
    }

    // The class of what was presented last, as the dispatcher made it: the
    // first screen of a presented navigation stack, else the screen itself.
    std::string presentedClass() const {
        std::shared_ptr<ui::ViewController> presented = root()->presentedViewController();
        if (!presented) return "";
        while (presented->presentedViewController()) presented = presented->presentedViewController();
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(presented);
        if (stack && !stack->viewControllers().empty()) return stack->viewControllers().front()->className();
        return presented->className();
    }

    bool homeShows() const {
        return advert()->isHomePageUncovered() && !root()->presentedViewController() &&
               root()->viewControllers().size() == 1 && ui::AlertDriver::visible().empty();
    }

    bool placeholderShows() const {
        auto words = ui::query::findByText(delegate_->window(), NotBuiltYetViewController::kNotBuiltYetText);
        return words && ui::query::isShowing(*words);
    }

    // ---- moving on ----
    // What the front screen is, in one word for the table: its class, or
    // the alert over it.
    std::string describeFront() const {
        if (auto alert = ui::AlertDriver::top()) return "alert \"" + alert->title + alert->message + "\"";
        return frontScreen()->className();
    }

    // Scrolls the view's scroll views until it lies on screen below the
    // home bar, as a finger would drag them.
    void bringIntoView(const std::shared_ptr<ui::View>& view) {
        const ui::Rect screen = ui::Screen::mainScreen().bounds();
        for (auto at = view->superview(); at; at = at->superview()) {
            auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(at);
            if (!scroll || !scroll->isScrollEnabled() || scroll->isPagingEnabled()) continue;
            const ui::Rect frame = ui::query::screenFrame(*view);
            if (frame.minY() >= kHomeBarHeight && frame.maxY() <= screen.maxY()) return;
            const double room = std::max(0.0, scroll->contentSize().height - scroll->bounds().height());
            ui::Point offset = scroll->contentOffset();
            offset.y = std::clamp(offset.y + frame.midY() - screen.midY(), 0.0, room);
            ui::ScrollDriver::drag(scroll, offset);
            finishTransitions();
        }
    }

    // Taps the view through the touch driver and waits for what it opened.
    // A tap that opened nothing and asked nothing is tried once more, as a
    // person would (the scanner asks for the camera on its first tap).
    bool tapAndWait(const std::shared_ptr<ui::View>& view) {
        const auto before = frontScreen();
        const auto openedNothing = [&] { return frontScreen() == before && !ui::AlertDriver::top(); };
        bringIntoView(view);
        if (!ui::TouchDriver::tap(*view)) {
            auto hit = ui::TouchDriver::hitTest(ui::TouchDriver::centerOf(*view));
            ADD_FAILURE() << "the tap hit " << (hit ? hit->describe() : "nothing");
            return false;
        }
        finishTransitions();
        if (openedNothing()) {
            if (!ui::TouchDriver::tap(*view)) return false;
            finishTransitions();
        }
        return true;
    }

    // Back to the home page: alerts answered with their first button, then
    // everything presented over the root dismissed and its stack popped.
    void backToHome() {
        for (int i = 0; i < 4 && ui::AlertDriver::top(); ++i) {
            const auto alert = *ui::AlertDriver::top();
            ui::AlertDriver::tapButtonAtIndex(alert.cancelButtonIndex >= 0 ? alert.cancelButtonIndex : 0);
            finishTransitions();
        }
        ui::Keyboard::shared().resetForTesting();
        if (root()->presentedViewController()) root()->dismissViewControllerAnimated(ui::Animated::No);
        root()->popToRootViewControllerAnimated(ui::Animated::No);
        finishTransitions();
        ASSERT_TRUE(homeShows()) << "the walk could not get back to the home page from " << describeFront();
    }

    // The screen as a person sees it in the window (a turned full-screen
    // player stands upright), to build/walk/NNN-name.png; the picture written
    // (nothing when the screen did not draw).
    ui::ImagePtr shoot(const std::string& name) {
        char number[12];  // any int, so the optimised build sees no truncation
        std::snprintf(number, sizeof number, "%03d", ++shots_);
        const std::string path = shotDir_ + "/" + number + "-" + fileSafe(name) + ".png";
        render::RenderOptions options;
        options.scale = 1;
        ui::ImagePtr image = window::shownUpright(render::renderScreen(options));
        EXPECT_TRUE(image) << name << " did not draw";
        if (!image) return image;
        auto error = render::writePng(*image, path);
        EXPECT_FALSE(error) << *error;
        return image;
    }

    // The first row of the first list the screen shows, dragged on screen.
    static std::shared_ptr<ui::View> firstListRow(ui::ViewController& screen) {
        for (auto& table : ui::query::findAll<ui::TableView>(screen.view())) {
            if (!ui::query::isShowing(*table)) continue;
            for (long section = 0; section < table->numberOfSections(); ++section) {
                if (table->numberOfRowsInSection(section) == 0) continue;
                const ui::IndexPath path = ui::IndexPath::forRow(0, section);
                table->scrollToRowAtIndexPath(path, ui::TableScrollPosition::Middle, ui::Animated::No);
                if (auto cell = table->cellForRowAtIndexPath(path)) return cell;
            }
        }
        return nullptr;
    }

    // The first button of the screen's content (below its bar, wholly on
    // screen, enabled and not covered), in the order the screen lays out.
    static std::shared_ptr<ui::View> firstContentButton(ui::ViewController& screen) {
        const ui::Rect shown = ui::Screen::mainScreen().bounds();
        for (auto& button : ui::query::findAll<ui::Button>(screen.view())) {
            if (!ui::query::isShowing(*button) || !button->isEnabled() || !button->isUserInteractionEnabled()) continue;
            const ui::Rect frame = ui::query::screenFrame(*button);
            const bool small = frame.width() < 20 || frame.height() < 20;
            if (small || frame.minY() < kHomeBarHeight || frame.maxY() > shown.maxY()) continue;
            auto hit = ui::TouchDriver::hitTest(ui::TouchDriver::centerOf(*button));
            for (auto at = hit; at; at = at->superview()) {
                if (at == button) return button;
            }
        }
        return nullptr;
    }

    // On a screen whose main road starts with a search, a query the local
    // backend answers is typed into its first field and searched for, so
    // that the step further can take the first result.
    void searchWhereTheRoadStartsWithOne(ui::ViewController& screen) {
        static const std::map<std::string, std::string> kQueries{{"QVBusViewController", "202"}};
        const auto query = kQueries.find(screen.className());
        if (query == kQueries.end()) return;
        std::shared_ptr<ui::TextField> field;
        for (auto& candidate : ui::query::findAll<ui::TextField>(screen.view())) {
            if (ui::query::isShowing(*candidate)) {
                field = candidate;
                break;
            }
        }
        ASSERT_TRUE(field) << screen.className() << " shows no search field";
        ui::TextInputDriver::type(field, query->second);
        auto search = ui::query::findByText(screen.view(), "搜索");
        if (search && ui::query::isShowing(*search)) {
            ASSERT_TRUE(ui::TouchDriver::tap(*search));
        } else {
            ui::TextInputDriver::pressReturn();
        }
        finishTransitions();
    }

    // One step along the front screen's main road: the first row of its
    // first list, else (or when that row leads nowhere) the first button of
    // its content. Says where that led, or why there was no step.
    std::string stepFurther() {
        auto front = frontScreen();
        searchWhereTheRoadStartsWithOne(*front);
        using Finder = std::shared_ptr<ui::View> (*)(ui::ViewController&);
        const std::pair<std::string, Finder> ways[] = {{"first row", &WholeAppWalk::firstListRow},
                                                       {"first button", &WholeAppWalk::firstContentButton}};
        std::string outcome = "(nothing to tap)";
        for (const auto& [what, find] : ways) {
            auto target = find(*front);
            if (!target) continue;
            if (!ui::TouchDriver::tap(*target)) {
                outcome = "(its " + what + " took no tap)";
                continue;
            }
            finishTransitions();
            EXPECT_FALSE(placeholderShows()) << "the " << what << " of " << front->className() << " opened a placeholder";
            if (ui::AlertDriver::top() || frontScreen() != front) {
                const std::string step = describeFront();
                reached_.insert(frontScreen()->className());
                shoot(frontScreen()->className());
                return step;
            }
            outcome = "(its " + what + " stays on the screen)";
        }
        return outcome;
    }

    // Checks and records what a tap opened over `before`, takes one step
    // further along it, then goes back to the home page.
    void recordWhatOpened(const std::string& how, const std::shared_ptr<ui::ViewController>& before) {
        EXPECT_TRUE(ui::AlertDriver::top() || frontScreen() != before) << how << " opened nothing";
        EXPECT_FALSE(placeholderShows()) << how << " opened a placeholder";
        Stop stop{shots_ + 1, how, describeFront(), presentedClass(), "", {}, {}};
        reached_.insert(frontScreen()->className());
        shoot(frontScreen()->className());
        stop.step = ui::AlertDriver::top() ? "(an alert)" : stepFurther();
        stop.missingPictures = ui::Image::missingNames();
        stop.unserved = takeUnserved();
        record(stop);
        backToHome();
    }

    // Taps the view from the home page and records what opened.
    void visit(const std::string& how, const std::shared_ptr<ui::View>& target) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(homeShows());
        const auto before = frontScreen();
        ui::Image::clearMissingNames();
        takeUnserved();
        ASSERT_TRUE(tapAndWait(target)) << how << ": the tap reached nothing";
        recordWhatOpened(how, before);
    }

    std::vector<std::string> takeUnserved() {
        std::lock_guard lock(unservedMutex_);
        return std::exchange(unserved_, {});
    }

    void record(const Stop& stop) {
        const std::string pictures =
            stop.missingPictures.empty() ? "all pictures found" : "pictures missing: " + joined(stop.missingPictures);
        const std::string unserved = stop.unserved.empty() ? "" : " | not served: " + joined(stop.unserved);
        std::printf("walk %03d | %s | %s | then %s | %s%s\n", stop.shot, stop.how.c_str(), stop.screen.c_str(),
                    stop.step.c_str(), pictures.c_str(), unserved.c_str());
        std::fflush(stdout);
        stops_.push_back(stop);
    }

    // ---- the parts of the home page ----
    // The first launch: the guide passed by swipes and its last page's
    // button, then the start-up advert over until the home page shows.
    void passGuideAndAdvert() {
        auto guide = std::dynamic_pointer_cast<BeginnerViewController>(root()->presentedViewController());
        ASSERT_TRUE(guide) << "the first launch shows no guide";
        shoot("BeginnerViewController");
        const ui::Rect screen = ui::Screen::mainScreen().bounds();
        for (int page = 1; page < BeginnerViewController::kPageCount; ++page) {
            ui::TouchDriver::drag({screen.maxX() - 30, screen.midY()}, {30, screen.midY()}, 8);
            finishTransitions();
            EXPECT_EQ(guide->myScrollView()->contentOffset().x, page * screen.width()) << "page " << page;
        }
        ASSERT_TRUE(ui::TouchDriver::tap(*guide->pages().back()->backBtn()));
        finishTransitions();
        ASSERT_FALSE(root()->presentedViewController()) << "the guide's last button did not close it";
        // The advert shows for its show time, then uncovers the home page.
        loop.advance(kAdvertShowSeconds);
        finishTransitions();
        ASSERT_TRUE(homeShows());
        shoot("QVHomePageViewController");
    }

    std::vector<std::shared_ptr<SingleHomeModelView>> gridTiles() const {
        return ui::query::findAll<SingleHomeModelView>(home()->modulView());
    }

    static std::string codeOf(const SingleHomeModelView& tile) {
        const auto* link = tile.currentDic().findString("openlink");
        return link ? *link : "";
    }

    static std::string tileLabel(const SingleHomeModelView& tile) {
        const std::string code = codeOf(tile);
        return "\"" + tile.modelTitle() + "\"" + (code.empty() ? "" : " (" + code + ")");
    }

    std::shared_ptr<SingleHomeModelView> moreTile() const { return gridTile(SingleHomeModelView::kMoreTitle); }

    // The grid is rebuilt from the module cache each time the home page
    // appears again, so each tile is looked up afresh by its title.
    std::shared_ptr<SingleHomeModelView> gridTile(const std::string& title) const {
        for (auto& tile : gridTiles()) {
            if (tile->modelTitle() == title) return tile;
        }
        return nullptr;
    }

    void walkGridTiles(const std::string& pass) {
        std::vector<std::string> titles;
        for (auto& tile : gridTiles()) {
            if (tile->modelTitle() != SingleHomeModelView::kMoreTitle) titles.push_back(tile->modelTitle());
        }
        EXPECT_EQ(titles.size(), QVHomePageViewController::kGridModules);
        for (const auto& title : titles) {
            if (HasFatalFailure()) return;
            auto tile = gridTile(title);
            ASSERT_TRUE(tile) << "the grid lost its tile " << title;
            const std::string code = codeOf(*tile);
            codesWalked_.insert(code);
            visit(pass + "tile " + tileLabel(*tile), tile->modelButton());
            expectTheModuleScreen(code);
        }
    }

    // Every module of the all-modules screen that the grid does not show:
    // the home page's "更多", then the module's tile there.
    void walkAllModulesScreen(const std::string& pass) {
        auto more = moreTile();
        ASSERT_TRUE(more) << "the home grid has no 更多 tile";
        std::set<std::string> onGrid;
        for (auto& tile : gridTiles()) onGrid.insert(tile->modelTitle());
        ASSERT_TRUE(tapAndWait(more->modelButton()));
        auto screen = std::dynamic_pointer_cast<HomeAllModelViewController>(frontScreen());
        ASSERT_TRUE(screen) << "更多 opened " << describeFront();
        shoot("HomeAllModelViewController");
        std::vector<std::string> titles;
        for (auto& tile : screen->modelView()->modelArray()) {
            if (!onGrid.contains(tile->modelTitle())) titles.push_back(tile->modelTitle());
        }
        backToHome();
        for (const auto& title : titles) {
            if (HasFatalFailure()) return;
            SCOPED_TRACE(title);
            ASSERT_TRUE(tapAndWait(moreTile()->modelButton()));
            auto modules = std::dynamic_pointer_cast<HomeAllModelViewController>(frontScreen());
            ASSERT_TRUE(modules);
            std::shared_ptr<SingleHomeModelView> tile;
            for (auto& candidate : modules->modelView()->modelArray()) {
                if (candidate->modelTitle() == title) tile = candidate;
            }
            ASSERT_TRUE(tile);
            codesWalked_.insert(codeOf(*tile));
            const std::string how = pass + "更多 " + tileLabel(*tile);
            SCOPED_TRACE(how);
            ui::Image::clearMissingNames();
            takeUnserved();
            ASSERT_TRUE(tapAndWait(tile->modelButton())) << how << ": the tap reached nothing";
            recordWhatOpened(how, modules);
            expectTheModuleScreen(codeOf(*tile));
        }
    }

    // Each advert the banner holds: the centre page tapped, then a swipe
    // to the next page.
    void walkBanner() {
        auto banner = home()->adScrollView();
        if (!banner || banner->isHidden() || banner->advertCount() == 0) {
            ADD_FAILURE() << "the home page shows no banner";
            return;
        }
        std::set<std::uint64_t> tapped;
        for (std::size_t turn = 0; turn < 2 * banner->advertCount() && tapped.size() < banner->advertCount(); ++turn) {
            if (HasFatalFailure()) return;
            const std::uint64_t shown = banner->currentImage();
            if (tapped.insert(shown).second) {
                visit("banner " + std::to_string(shown + 1), banner->centerDisplayView());
            }
            bringIntoView(banner);
            const ui::Rect frame = ui::query::screenFrame(*banner);
            ui::TouchDriver::drag({frame.maxX() - 20, frame.midY()}, {frame.minX() + 20, frame.midY()}, 8);
            finishTransitions();
        }
        EXPECT_EQ(tapped.size(), banner->advertCount()) << "banner adverts left untapped";
    }

    // Each advert of the one-line strip: it shows one at a time, turning on
    // a timer (and starting again from the first when the home page comes
    // back), so the clock runs until an advert not tapped yet shows.
    void walkAdvertStrip() {
        const auto shownTitle = [this] {
            const auto* title = home()->sonView()->adDic().findString("title");
            return title ? *title : std::string();
        };
        std::set<std::string> tapped;
        for (;;) {
            if (HasFatalFailure()) return;
            for (int second = 0; second < 120 && tapped.contains(shownTitle()); ++second) {
                loop.advance(1);
                settle();
            }
            const std::string title = shownTitle();
            if (tapped.contains(title)) break;
            tapped.insert(title);
            auto button = ui::query::find<ui::Button>(home()->sonView());
            ASSERT_TRUE(button);
            visit("advert strip \"" + title + "\"", button);
        }
        EXPECT_GT(tapped.size(), 1u) << "the advert strip does not turn";
    }

    // The advert blocks under the grid: the strip, the two halves, the
    // picture, the 新闻汇 item and its more button, and the news adverts
    // listed under it.
    void walkAdvertBlocks() {
        const auto blockButtons = [](const std::shared_ptr<ui::View>& block) {
            std::vector<std::shared_ptr<ui::Button>> buttons;
            if (!block || !ui::query::isShowing(*block)) return buttons;
            for (auto& button : ui::query::findAll<ui::Button>(block)) {
                if (ui::query::isShowing(*button)) buttons.push_back(button);
            }
            return buttons;
        };
        // The header may be rebuilt when the home page appears again: each
        // block and its buttons are looked up afresh before each tap.
        const auto block = [this](int position) -> std::shared_ptr<ui::View> {
            switch (position) {
                case 2: return home()->sonView();
                case 3: return home()->adView_three();
                case 4: return home()->adView_four();
                default: return home()->adView_five();
            }
        };
        const std::vector<std::pair<std::string, int>> blocks{{"advert pair", 3}, {"advert picture", 4}, {"新闻汇", 5}};
        for (const auto& [name, position] : blocks) {
            const std::size_t count = blockButtons(block(position)).size();
            EXPECT_GT(count, 0u) << "the home page shows no " << name;
            for (std::size_t i = 0; i < count; ++i) {
                if (HasFatalFailure()) return;
                const auto buttons = blockButtons(block(position));
                ASSERT_EQ(buttons.size(), count) << name << " changed its buttons";
                visit(name + " " + std::to_string(i + 1), buttons[i]);
            }
        }
        auto table = home()->homeTableView();
        const long rows = table->numberOfSections() > 0 ? table->numberOfRowsInSection(0) : 0;
        for (long row = 0; row < rows; ++row) {
            if (HasFatalFailure()) return;
            auto cell = homeRowInMiddle(row);
            ASSERT_TRUE(cell) << "row " << row + 1 << " of the home page shows no cell";
            visit("新闻汇 row " + std::to_string(row + 1), cell);
        }
    }

    // The home page's news advert row dragged to the middle of the screen.
    std::shared_ptr<ui::View> homeRowInMiddle(long row) {
        auto table = home()->homeTableView();
        const ui::IndexPath path = ui::IndexPath::forRow(row, 0);
        const double room = std::max(0.0, table->contentSize().height - table->bounds().height());
        const double middle = table->rectForRowAtIndexPath(path).midY() - table->bounds().height() / 2;
        ui::ScrollDriver::drag(table, {0, std::clamp(middle, 0.0, room)});
        finishTransitions();
        return table->cellForRowAtIndexPath(path);
    }

    // The user button while signed out opens the sign-in screen: the
    // known account and its password typed, then 登录.
    void signInThroughTheUserButton() {
        ASSERT_TRUE(tapAndWait(home()->userButton()));
        auto screen = frontScreen();
        ASSERT_EQ(screen->className(), "NewLoginViewController");
        std::vector<std::shared_ptr<ui::TextField>> fields;
        for (auto& field : ui::query::findAll<ui::TextField>(screen->view())) {
            if (ui::query::isShowing(*field)) fields.push_back(field);
        }
        ASSERT_GE(fields.size(), 2u);
        ui::TextInputDriver::type(fields[0], kKnownAccount);
        ui::TextInputDriver::type(fields[1], kKnownPassword);
        auto login = ui::query::find<ui::Button>(screen->view(), "登录");
        ASSERT_TRUE(login);
        ASSERT_TRUE(ui::TouchDriver::tap(*login));
        finishTransitions();
        finishTransitions();
        backToHome();
    }

    // A module tile opens the class of the dispatcher's table, or the
    // sign-in screen when the module needs a user and none is signed in.
    void expectTheModuleScreen(const std::string& code) {
        const auto* row = HomePushModel::moduleRow(code);
        if (!row || stops_.empty()) return;
        const std::string& opened = stops_.back().presented;
        EXPECT_TRUE(opened == row->className || opened == "NewLoginViewController")
            << stops_.back().how << " presented " << opened << ", not " << row->className;
    }

    // The walk's checks over everything it reached.
    void expectEveryModuleCodeWalked() {
        for (const auto& row : HomePushModel::moduleTable()) {
            EXPECT_TRUE(codesWalked_.contains(std::string(row.code)))
                << "no tile of the home page or the all-modules screen opens \"" << row.code << "\"";
        }
    }

    void expectNoNamedOnlyScreenReached() {
        for (const auto& screen : screensReachableOnlyByName()) {
            EXPECT_FALSE(reached_.contains(std::string(screen.className)))
                << screen.className << " is listed as reachable only by name, but the walk reached it";
        }
    }

    // ---- what a person does with their hands ----
    // Each errand starts on the home page, reaches its screen by taps,
    // does there what a person does with fingers and keys, checks what
    // shows, and leaves by the screens' own back buttons. The keyboard must
    // be gone once the home page shows again.

    // The module's tile, on the home grid or else on the all-modules
    // screen, tapped: the module of the class the dispatcher opens.
    void openModuleOf(const std::string& className) {
        std::string code;
        for (const auto& row : HomePushModel::moduleTable()) {
            if (row.className == className) code = std::string(row.code);
        }
        ASSERT_FALSE(code.empty()) << "no module opens " << className;
        for (auto& tile : gridTiles()) {
            if (codeOf(*tile) != code) continue;
            ASSERT_TRUE(tapAndWait(tile->modelButton()));
            return;
        }
        ASSERT_TRUE(tapAndWait(moreTile()->modelButton()));
        auto modules = std::dynamic_pointer_cast<HomeAllModelViewController>(frontScreen());
        ASSERT_TRUE(modules) << "更多 opened " << describeFront();
        for (auto& tile : modules->modelView()->modelArray()) {
            if (codeOf(*tile) != code) continue;
            ASSERT_TRUE(tapAndWait(tile->modelButton()));
            return;
        }
        FAIL() << "no tile opens " << code;
    }

    // The screen in front as a class the errand expects.
    template <class Screen>
    std::shared_ptr<Screen> front(const char* expected) {
        auto screen = std::dynamic_pointer_cast<Screen>(frontScreen());
        EXPECT_TRUE(screen) << "expected " << expected << ", the front shows " << describeFront() << ": "
                            << joined(ui::query::visibleTexts(frontScreen()->view()));
        return screen;
    }

    // A finger on the control (scrolled into view first), then the wait
    // for what it started.
    void press(const std::shared_ptr<ui::View>& control, const std::string& what) {
        ASSERT_TRUE(control) << "the screen shows no " << what;
        bringIntoView(control);
        if (!ui::TouchDriver::tap(*control)) {
            auto hit = ui::TouchDriver::hitTest(ui::TouchDriver::centerOf(*control));
            FAIL() << "the tap on " << what << " hit " << (hit ? hit->describe() : "nothing");
        }
        finishTransitions();
    }

    // What was presented last over the root: the image picker of an errand.
    std::shared_ptr<media::ImagePickerController> presentedPicker() const {
        std::shared_ptr<ui::ViewController> presented = root();
        while (presented->presentedViewController()) presented = presented->presentedViewController();
        return std::dynamic_pointer_cast<media::ImagePickerController>(presented);
    }

    // The first picture of the picker's grid (the bundle's sample photos).
    void tapFirstPictureOfTheGrid() {
        auto picker = presentedPicker();
        ASSERT_TRUE(picker) << "no picker came up over " << describeFront();
        press(ui::query::find(picker->view(), "pickerItem"), "the first picture of the grid");
        ASSERT_FALSE(presentedPicker()) << "the picker stays after a picture was tapped";
    }

    // Back to the home page by the back button at the bar's left, as a
    // person leaves: tapped on each screen until the home page shows.
    void leaveByTheBackButtons(const std::string& errand) {
        const ui::Point kBackButton{25, 42};
        for (int screen = 0; screen < 6 && !homeShows(); ++screen) {
            const auto before = frontScreen();
            if (ui::AlertDriver::top() || !ui::TouchDriver::tap(kBackButton)) break;
            finishTransitions();
            if (frontScreen() == before && !homeShows()) break;
        }
        EXPECT_TRUE(homeShows()) << errand << ": the back buttons stop at " << describeFront();
        if (!homeShows()) {
            if (root()->presentedViewController()) root()->dismissViewControllerAnimated(ui::Animated::No);
            root()->popToRootViewControllerAnimated(ui::Animated::No);
            finishTransitions();
        }
        EXPECT_FALSE(ui::Keyboard::shared().isVisible()) << errand << ": the keyboard stays over the home page";
        backToHome();
    }

    // One line and one picture for an errand, taken where its result shows.
    void recordErrand(const std::string& how, const std::string& result) {
        shoot(frontScreen()->className());
        Stop stop{shots_, how, describeFront(), presentedClass(), result, ui::Image::missingNames(), takeUnserved()};
        reached_.insert(frontScreen()->className());
        record(stop);
    }

    void startErrand() {
        ASSERT_TRUE(homeShows());
        ui::Image::clearMissingNames();
        takeUnserved();
    }

    // ---- moving pictures ----
    // The clock run on by `seconds` in the players' frame steps, the
    // decoders caught up after each.
    void playOn(double seconds) {
        for (double done = 0; done < seconds - 1e-9; done += kPlayerStep) {
            loop.advance(kPlayerStep);
            ASSERT_TRUE(loop.settle()) << "the players never caught up";
        }
    }

    // Two pictures of the screen a second of the clock apart while `player`
    // plays, written as NNN-<name>-0s and -1s: each shows a decoded picture
    // of the served media at the screen's centre, and they differ.
    void shootTheMovingPicture(const std::string& name, const std::shared_ptr<media::MoviePlayerController>& player) {
        ASSERT_TRUE(player) << name << ": no player";
        ASSERT_TRUE(loop.runUntil([&] {
            return player->currentPicture() && player->playbackState() == media::MoviePlaybackState::Playing &&
                   player->playableDuration() >= player->currentPlaybackTime() + 1.5;
        })) << name << ": the player never played";
        const auto before = shoot(name + "-0s");
        ASSERT_NO_FATAL_FAILURE(playOn(1));
        const auto after = shoot(name + "-1s");
        ASSERT_TRUE(before && after);
        EXPECT_NE(before->pixels().pixels, after->pixels().pixels) << name << ": the picture stands still";
        for (const auto& shot : {before, after}) {
            const ui::Rgba centre = shot->pixelAt(shot->pixelWidth() / 2, shot->pixelHeight() / 2);
            EXPECT_GE(media::testing::secondOfColour(centre), 0)
                << name << ": the screen's centre shows no decoded picture (" << int(centre.r) << ","
                << int(centre.g) << "," << int(centre.b) << ")";
        }
        const Stop stop{shots_, "moving pictures: " + name, describeFront(), presentedClass(),
                        "two pictures a second apart", ui::Image::missingNames(), takeUnserved()};
        reached_.insert(frontScreen()->className());
        record(stop);
    }

    // The live module, its first channel, the play button over the guide:
    // the channel plays in the full-screen player.
    void watchTheLiveChannel() {
        startErrand();
        openModuleOf("PZLiveMainViewController");
        ASSERT_FALSE(HasFatalFailure());
        auto channels = front<PZLiveMainViewController>("the live module");
        ASSERT_TRUE(channels);
        press(firstListRow(*channels), "the first channel");
        auto detail = front<PZLiveDetailViewController>("the channel's page");
        ASSERT_TRUE(detail);
        press(detail->playBtn(), "the channel's play button");
        auto player = std::dynamic_pointer_cast<MPMoviePlayerNewViewController>(frontScreen());
        ASSERT_TRUE(player) << "the play button opened " << describeFront();
        shootTheMovingPicture("live-channel", player->moviePlayer());
        backToHome();
    }

    // The on-demand module, its television channel, its first programme:
    // the start advert plays, then the programme.
    void watchAProgramme() {
        startErrand();
        openModuleOf("DianBoMainViewController");
        ASSERT_FALSE(HasFatalFailure());
        auto channels = front<DianBoMainViewController>("the on-demand module");
        ASSERT_TRUE(channels);
        press(ui::query::findByText(channels->view(), kProgrammeChannel), kProgrammeChannel);
        auto list = front<DianBoListViewController>("the channel's programmes");
        ASSERT_TRUE(list);
        press(firstListRow(*list), "the first programme");
        auto player = std::dynamic_pointer_cast<MPMoviePlayerNewViewController>(frontScreen());
        ASSERT_TRUE(player) << "the programme opened " << describeFront();
        const auto playsTheProgramme = [&] {
            const auto& url = player->moviePlayer()->contentURL();
            return url && url->absoluteString().find("programme") != std::string::npos;
        };
        for (int second = 0; second < 10 && !playsTheProgramme(); ++second) ASSERT_NO_FATAL_FAILURE(playOn(1));
        ASSERT_TRUE(playsTheProgramme()) << "the start advert never gave way to the programme";
        shootTheMovingPicture("programme", player->moviePlayer());
        backToHome();
    }

    // The video news of the home page's news list, its first item, 播放:
    // the item plays in the kit's stream player.
    void watchAVideoNewsItem() {
        startErrand();
        auto row = homeRowInMiddle(kVideoNewsRow);
        ASSERT_TRUE(row) << "the home page's news list has no video news row";
        ASSERT_TRUE(tapAndWait(row));
        auto news = front<VideoNewsViewController>("the video news");
        ASSERT_TRUE(news);
        press(firstListRow(*news), "the first video news item");
        auto detail = front<VideoNewsDetailViewController>("the video news item");
        ASSERT_TRUE(detail);
        press(ui::query::find(detail->view(), "playButton"), "播放");
        auto player = std::dynamic_pointer_cast<VekTaCuteMovieViewControllerViewController>(frontScreen());
        ASSERT_TRUE(player) << "播放 opened " << describeFront();
        shootTheMovingPicture("video-news", player->moviePlayerController());
        backToHome();
    }

    // A programme whose stream cannot be loaded, in the full-screen player:
    // after its second try the player shows "错误" over the landscape screen
    // with the status bar back. Both stand the way the player does, so the
    // picture, turned upright as the window shows it, has them upright too.
    void seeAProgrammeFailToLoad() {
        startErrand();
        auto player = std::dynamic_pointer_cast<MPMoviePlayerNewViewController>(ScreenTable::makeScreen(
            "MPMoviePlayerNewViewController",
            base::Dictionary{{"contentURL", "http://hls.bcs.test/missing/programme.m3u8"}}));
        ASSERT_TRUE(player);
        root()->presentViewController(player, ui::Animated::Yes);
        finishTransitions();
        ASSERT_TRUE(loop.runUntil([] { return ui::AlertDriver::top().has_value(); })) << "the player showed no alert";
        ASSERT_EQ(ui::AlertDriver::top()->message, "无法载入媒体");
        finishTransitions();
        shoot("landscape-player-alert");
        // The missing stream is the point of the errand, not a gap of the backend.
        takeUnserved();
        record(Stop{shots_, "a programme that cannot be loaded", describeFront(), presentedClass(), "its alert",
                    ui::Image::missingNames(), {}});
        backToHome();
    }

    // The accident flow by day: its tab, the conditions accepted, then each
    // of the six photo slots taken with the camera's shutter.
    void takeTheAccidentPhotos() {
        startErrand();
        runTheClockToDaytime();
        openModuleOf("TrafficTabBarViewController");
        ASSERT_FALSE(HasFatalFailure());
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(root()->presentedViewController());
        ASSERT_TRUE(stack);
        auto tabs = std::dynamic_pointer_cast<TrafficTabBarViewController>(stack->viewControllers().front());
        ASSERT_TRUE(tabs) << "路况 opened " << describeFront();
        press(tabs->barButtons().at(2), "the accident tab");
        auto screen = front<AccidentMainViewController>("the accident page");
        ASSERT_TRUE(screen);
        // The page locates the phone under a progress panel; a person waits
        // for it to go.
        const auto located = [&] { return !screen->publicProgress() || !screen->publicProgress()->isShowing(); };
        for (int second = 0; second < 60 && !located(); ++second) {
            loop.advance(1);
            settle();
        }
        ASSERT_TRUE(located()) << "the accident page never finished locating";
        finishTransitions();
        press(ui::query::find(screen->firScrollView(), "accidentContinue"), "the conditions' continue button");
        ASSERT_TRUE(screen->secScrollView()) << "the photo step did not open: " << describeFront();
        for (const auto& slot : AccidentMainViewController::kSlots) {
            SCOPED_TRACE(slot.label);
            press(screen->slotButton(slot.tag), std::string("the slot ") + slot.label);
            auto picker = presentedPicker();
            ASSERT_TRUE(picker) << "the slot opened no camera: " << describeFront();
            press(ui::query::find(picker->view(), "cameraShutter"), "the camera's shutter");
            ASSERT_FALSE(presentedPicker()) << "the camera stays after its shutter";
            EXPECT_NE(screen->slotButton(slot.tag)->backgroundImageForState(ui::ControlState::Normal),
                      ui::Image::imageNamed(slot.placeholder))
                << "the slot still shows its placeholder";
        }
        recordErrand("accident: six photos taken with the camera", "six slots show their photos");
        leaveByTheBackButtons("the accident flow");
    }

    // The clock run on to the next ten in the morning of the device's zone
    // unless it is already within the accident service's hours (7 to 19).
    void runTheClockToDaytime() {
        const auto now = fnd::Calendar::currentCalendar().components(
            fnd::CalendarUnit::Hour | fnd::CalendarUnit::Minute, loop.now());
        const int hour = now.hour.value_or(0);
        if (hour >= 7 && hour < 19) return;
        const int hoursToTen = (10 - hour + 24) % 24;
        loop.advance(hoursToTen * 3600.0 - now.minute.value_or(0) * 60.0);
        finishTransitions();
    }

    // ---- a restart ----
    // The home grid's titles in order, the 更多 tile left out.
    std::vector<std::string> gridTitles() const {
        std::vector<std::string> titles;
        for (auto& tile : gridTiles()) {
            if (tile->modelTitle() != SingleHomeModelView::kMoreTitle) titles.push_back(tile->modelTitle());
        }
        return titles;
    }

    // The all-modules screen: its first tile long-pressed and dragged onto
    // the third slot, then its back button. The home modules' titles in
    // their new order.
    std::vector<std::string> dragTheFirstTileOntoTheThird() {
        std::vector<std::string> arranged;
        [&] {
            ASSERT_TRUE(tapAndWait(moreTile()->modelButton()));
            auto modules = front<HomeAllModelViewController>("the all-modules screen");
            ASSERT_TRUE(modules);
            auto& view = *modules->modelView();
            const auto slot = [&](std::size_t i) { return view.convertPointToView(view.viewCenterArray()[i], nullptr); };
            auto finger = ui::TouchDriver::down(slot(0));
            loop.advance(0.6);
            ui::TouchDriver::move(finger, {slot(0).x + 2, slot(0).y});
            ui::TouchDriver::move(finger, slot(2));
            loop.advance(0.3);
            ui::TouchDriver::up(finger);
            loop.advance(0.6);
            finishTransitions();
            for (const auto& record : view.dataArray()) arranged.push_back(*record.asDictionary()->findString("name"));
            recordErrand("arrangement: the first tile dragged onto the third slot", joined(arranged));
            press(modules->leftButton(), "the all-modules screen's back button");
            ASSERT_TRUE(homeShows()) << "the all-modules screen's back button left " << describeFront();
        }();
        return arranged;
    }

    // The news home of the news tile's tabs.
    std::shared_ptr<InforViewController> newsHome() {
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(root()->presentedViewController());
        auto tabs = stack ? std::dynamic_pointer_cast<QVInfor_MainTabBarController>(stack->viewControllers().front())
                          : nullptr;
        return tabs ? std::dynamic_pointer_cast<InforViewController>(tabs->viewControllers().front()) : nullptr;
    }

    static std::vector<std::string> channelBarTitles(const InforViewController& news) {
        std::vector<std::string> titles;
        for (std::int64_t tag = InforViewController::kFirstTag; news.channelButton(tag); ++tag) {
            titles.push_back(news.channelButton(tag)->currentTitle().value_or(""));
        }
        return titles;
    }

    // The news tile, its channel bar's order corner, the fourth channel
    // long-pressed and dragged onto the first slot, the grid's back button.
    // The bar's titles in their new order.
    std::vector<std::string> dragTheFourthChannelFirst() {
        std::vector<std::string> ordered;
        [&] {
            openModuleOf("QVInfor_MainTabBarController");
            ASSERT_FALSE(HasFatalFailure());
            auto news = newsHome();
            ASSERT_TRUE(news) << "the news tile opened " << describeFront();
            ASSERT_GE(channelBarTitles(*news).size(), 4u);
            press(news->orderButton(), "the channel bar's order corner");
            auto ordering = front<NewListSequence>("the channel ordering grid");
            ASSERT_TRUE(ordering);
            const auto slot = [&](long i) {
                return ordering->myView()->convertPointToView(
                    ordering->cardsViewCenterArray()[static_cast<std::size_t>(i)], nullptr);
            };
            auto finger = ui::TouchDriver::down(ui::TouchDriver::centerOf(*ordering->buttonAtIndex(3)));
            loop.advance(0.6);
            ui::TouchDriver::move(finger, {slot(3).x + 1, slot(3).y + 1});
            ui::TouchDriver::move(finger, slot(0));
            ui::TouchDriver::up(finger);
            loop.advance(0.6);
            finishTransitions();
            press(ui::query::find<ui::Button>(ordering->view(), "orderBack"), "the ordering grid's back button");
            ordered = channelBarTitles(*news);
            recordErrand("channels: the fourth dragged onto the first slot", joined(ordered));
            leaveByTheBackButtons("the channel ordering");
        }();
        return ordered;
    }

    // The application ended as the window's close ends it (will-terminate,
    // settings written, the work they started finished), everything a
    // process holds in memory dropped, and a fresh launch on the same
    // application folder against a backend started afresh, as `make run`
    // starts one: only what is on disk carries over.
    void restartOnTheSameFolder() {
        window::endApplication(std::chrono::seconds(10));
        finishTransitions();
        delegate_.reset();
        Resource::freeResource();
        fnd::testing::TempAppRoot::simulateRestart();
        resetState();
        registerScreenMakers();
        installURLHandlers();
        hosts.reset();
        server.stop();
        server.clearRoutes();
        const auto problems = backend::installResponders(server, backend::defaultDataDir());
        ASSERT_TRUE(problems.empty()) << problems.front();
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
        delegate_ = launch();
        // No guide after the first run; the start-up advert shows its time.
        loop.advance(kAdvertShowSeconds);
        finishTransitions();
        ASSERT_TRUE(homeShows()) << "the restarted application shows " << describeFront();
        shoot("QVHomePageViewController-restarted");
    }

    // The tiles and the news channels rearranged by hand, then the
    // application closed and started again: both keep their new order.
    void reopenToFindAChangedTileOrder() {
        startErrand();
        const auto tiles = dragTheFirstTileOntoTheThird();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(gridTitles(), std::vector<std::string>(tiles.begin(), tiles.begin() + static_cast<long>(
                                                                                     gridTitles().size())))
            << "the home grid does not show the arrangement";
        const auto channels = dragTheFourthChannelFirst();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(restartOnTheSameFolder());
        const auto shown = gridTitles();
        EXPECT_EQ(shown, std::vector<std::string>(tiles.begin(), tiles.begin() + static_cast<long>(shown.size())))
            << "the restarted home grid lost the arrangement";
        recordErrand("restart: the home page", joined(shown));
        openModuleOf("QVInfor_MainTabBarController");
        ASSERT_FALSE(HasFatalFailure());
        auto news = newsHome();
        ASSERT_TRUE(news);
        EXPECT_EQ(channelBarTitles(*news), channels) << "the restarted news bar lost the channel order";
        recordErrand("restart: the news channels", joined(channelBarTitles(*news)));
        leaveByTheBackButtons("the news after the restart");
    }

    // A tip-off typed, given the album's first picture and sent.
    void postATipOffWithAPicture() {
        startErrand();
        openModuleOf("DiscloseMainViewController");
        ASSERT_FALSE(HasFatalFailure());
        auto community = front<DiscloseMainViewController>("the tip-off community");
        ASSERT_TRUE(community);
        press(community->sendDisButton(), "the posting button");
        auto form = front<SendDiscloseViewController>("the posting form");
        ASSERT_TRUE(form);
        press(form->textView(), "the tip-off's text");
        ui::TextInputDriver::type(kTipOffText);
        EXPECT_TRUE(ui::Keyboard::shared().isVisible()) << "typing brought no keyboard";
        press(form->photoButton(), "上传照片");
        ASSERT_TRUE(ui::AlertDriver::tapButton(DiscloseFormViewController::kAlbumChoice));
        finishTransitions();
        ASSERT_NO_FATAL_FAILURE(tapFirstPictureOfTheGrid());
        ASSERT_TRUE(loop.runUntil([&] { return !form->photoUploading(); })) << "the photo upload never ended";
        finishTransitions();
        EXPECT_EQ(form->imageArray().size(), 1u) << "the picture shows no thumbnail";
        recordErrand("tip-off: text typed, the album's first picture", "the picture's thumbnail shows");
        // Sent: the form goes, and the house alert thanks over the community.
        press(form->rightButton(), "发布");
        ASSERT_TRUE(loop.runUntil([&] { return frontScreen() != form; })) << "the tip-off's form never went";
        finishTransitions();
        EXPECT_EQ(frontScreen(), community) << "the sent form left for " << describeFront();
        auto thanks = ui::query::findByText(delegate_->window(), DiscloseFormViewController::kSentMessage);
        ASSERT_TRUE(thanks && ui::query::isShowing(*thanks)) << "no alert says the tip-off was sent";
        recordErrand("tip-off: 发布", DiscloseFormViewController::kSentMessage);
        for (auto at = thanks->superview(); at; at = at->superview()) {
            if (auto button = ui::query::findByText(at, DiscloseFormViewController::kAlertButton)) {
                press(button, "the alert's button");
                break;
            }
        }
        EXPECT_FALSE(ui::query::findByText(delegate_->window(), DiscloseFormViewController::kSentMessage))
            << "the alert stays";
        ASSERT_NO_FATAL_FAILURE(findThePostedTipOff(*community, kTipOffText));
        leaveByTheBackButtons("the tip-off posting");
    }

    // The community's first list pulled down by finger: the tip-off just
    // posted is on top and the header closes; then 我的爆料 lists it too.
    void findThePostedTipOff(DiscloseMainViewController& community, const std::string& text) {
        ASSERT_FALSE(community.pages().empty());
        auto page = community.pages().front();
        const auto& table = page->listTableView();
        ui::ScrollDriver::pull(table, -80);
        settle();
        finishTransitions();
        const auto& listed = page->listMainModel()->listArray;
        ASSERT_FALSE(listed.empty()) << "the pulled list is empty";
        EXPECT_EQ(listed.front()->content, text) << "the posted tip-off is not on top of the list";
        EXPECT_EQ(table->contentInset().top, 0) << "the pull-to-refresh header stays open";
        recordErrand("tip-off: the list pulled down", listed.front()->content);

        press(community.rightButton(), "我的爆料");
        auto mine = front<UserCenter_MyDiscloseController>("我的爆料");
        ASSERT_TRUE(mine);
        const auto& own = mine->listMainModel()->listArray;
        ASSERT_FALSE(own.empty()) << "我的爆料 lists nothing";
        EXPECT_EQ(own.front()->content, text) << "我的爆料 does not list the posted tip-off first";
        recordErrand("tip-off: 我的爆料", own.front()->content);
        press(mine->leftButton(), "我的爆料's back button");
    }

    // The user centre's avatar changed to the library's first picture.
    void changeTheAvatar() {
        startErrand();
        ASSERT_TRUE(tapAndWait(home()->userButton()));
        auto centre = front<UserCenterViewController>("the user centre");
        ASSERT_TRUE(centre);
        press(centre->UserHead(), "the avatar");
        auto data = front<PersonalDataViewController>("the personal data");
        ASSERT_TRUE(data);
        const auto before = data->headI()->image();
        press(data->headI(), "the avatar");
        loop.advance(PersonalDataViewController::kPanelSlideSeconds);
        press(ui::query::find(data->changeHeadView(), "libraryRow"), "从相册选择");
        ASSERT_NO_FATAL_FAILURE(tapFirstPictureOfTheGrid());
        ASSERT_TRUE(data->headI()->image());
        EXPECT_NE(data->headI()->image(), before) << "the avatar did not change";
        recordErrand("signed in: avatar from the library's first picture", "the avatar shows the picture");
        leaveByTheBackButtons("the avatar");
    }

    // Registration up to its form, where the birthday is turned to by
    // finger and wheel and written by the picker's button.
    void pickABirthdayWhileRegistering() {
        startErrand();
        ASSERT_TRUE(tapAndWait(home()->userButton()));
        auto signIn = front<ui::ViewController>("the sign-in screen");
        ASSERT_TRUE(signIn);
        press(ui::query::findByText(signIn->view(), "注册"), "注册");
        auto phoneStep = frontScreen();
        ASSERT_EQ(phoneStep->className(), "RegisterOneViewController");
        auto phone = ui::query::find<ui::TextField>(phoneStep->view(), "userPhone");
        auto code = ui::query::find<ui::TextField>(phoneStep->view(), "securityCode");
        // A number and the code the backend knows for it.
        press(phone, "the phone field");
        ui::TextInputDriver::type(phone, "13900139000");
        press(code, "the code field");
        ui::TextInputDriver::type(code, "246810");
        EXPECT_EQ(phone->text(), "13900139000");
        EXPECT_EQ(code->text(), "246810");
        press(ui::query::find(phoneStep->view(), "下一步"), "下一步");
        // The code is checked on a thread of its own.
        loop.runUntil([&] { return frontScreen() != phoneStep || ui::AlertDriver::top(); });
        finishTransitions();
        auto form = front<UserRegisterViewController>("the registration form");
        ASSERT_TRUE(form);
        press(ui::query::find(form->view(), "birthdayRow"), "the birthday row");
        auto picker = form->picker();
        ASSERT_TRUE(picker) << "the birthday row opened no picker";
        loop.advance(BirthdayPicker::kSlideSeconds);
        finishTransitions();
        // The wheel's year, month and day columns, turned at its middle line.
        const ui::Rect wheel = ui::query::screenFrame(*picker->locatePicker());
        const double row = ui::PickerView::kDefaultRowHeight, middle = wheel.midY();
        const double yearX = wheel.minX() + 55, monthX = wheel.minX() + 160, dayX = wheel.minX() + 265;
        for (int flick = 0; flick < 5; ++flick) ui::TouchDriver::drag({yearX, middle}, {yearX, middle - 10 * row});
        ui::TouchDriver::drag({monthX, middle}, {monthX, middle - 4 * row});
        ASSERT_TRUE(ui::ScrollDriver::scrollAt({dayX, middle}, 0, 19 * row));
        press(ui::query::find(picker, "pickerLocate"), "the picker's button");
        EXPECT_EQ(form->birthdayT()->text(), "1990-05-20");
        recordErrand("registration: birthday turned to by finger and wheel", form->birthdayT()->text());
        leaveByTheBackButtons("the registration birthday");
    }

    // The railway ticket outlets' province turned to by a drag of its wheel.
    void turnTheOutletsProvince() {
        startErrand();
        openModuleOf("QVTicketHomeViewController");
        ASSERT_FALSE(HasFatalFailure());
        auto hub = front<QVTicketHomeViewController>("the ticket hub");
        ASSERT_TRUE(hub);
        press(hub->railwayButton(), QVTicketHomeViewController::kRailwayEntry);
        auto query = front<QVTrainViewController>("the railway query");
        ASSERT_TRUE(query);
        press(query->rightButton(), "the outlets button");
        auto outlets = front<QVTrainOnSaleViewController>("the ticket outlets");
        ASSERT_TRUE(outlets);
        const auto before = outlets->rowTexts();
        ASSERT_FALSE(before.empty());
        const ui::Rect wheel = ui::query::screenFrame(*outlets->picker());
        const ui::Point middle{wheel.midX(), wheel.midY()};
        const long province = outlets->picker()->selectedRowInComponent(0);
        ASSERT_GE(province, 2) << "the wheel starts too near its top to turn back two provinces";
        ui::TouchDriver::drag(middle, {middle.x, middle.y + 2 * ui::PickerView::kDefaultRowHeight});
        finishTransitions();
        EXPECT_EQ(outlets->picker()->selectedRowInComponent(0), province - 2);
        const auto after = outlets->rowTexts();
        ASSERT_FALSE(after.empty());
        EXPECT_NE(after.front(), before.front()) << "the province row did not follow the wheel";
        recordErrand("tickets: outlets' province turned by a drag", after.front());
        leaveByTheBackButtons("the ticket outlets");
    }

    // A weather city searched for by typing into the search bar.
    void searchAWeatherCity() {
        startErrand();
        openModuleOf("WeatherMainViewController");
        ASSERT_FALSE(HasFatalFailure());
        auto weather = front<WeatherMainViewController>("the weather");
        ASSERT_TRUE(weather);
        press(weather->rightButton(), "the city settings button");
        auto cities = front<WeatherCityViewController>("the weather cities");
        ASSERT_TRUE(cities);
        press(cities->addButton(), "the add button");
        auto search = front<WeatherCitySearchViewController>("the city search");
        ASSERT_TRUE(search);
        ASSERT_TRUE(loop.runUntil([&] { return !search->allCityArray().empty(); })) << "no cities were listed";
        press(search->searchButton(), "the search button");
        ASSERT_EQ(ui::TextInputDriver::current(), search->citySearchBar()->searchField().get());
        ui::TextInputDriver::type("杭");
        EXPECT_TRUE(ui::Keyboard::shared().isVisible()) << "typing brought no keyboard";
        finishTransitions();
        std::vector<std::string> names;
        for (const auto& city : search->allCityArray()) names.push_back(*city.findString("cityname"));
        EXPECT_EQ(names, (std::vector<std::string>{"杭州"}));
        recordErrand("weather: \"杭\" typed into the city search", joined(names));
        leaveByTheBackButtons("the weather city search");
    }


    // ---- screens further in ----

    // The polls: the first card's button slides up the poll panel.
    void openThePollPanel() {
        startErrand();
        openModuleOf("VoteidViewController");
        ASSERT_FALSE(HasFatalFailure());
        auto polls = front<VoteidViewController>("the polls");
        ASSERT_TRUE(polls);
        ASSERT_TRUE(loop.runUntil([&] { return !polls->pages().empty(); })) << "no poll card came";
        finishTransitions();
        press(polls->pages().front()->showViewBtn(), "the first card's button");
        loop.advance(1);
        finishTransitions();
        ASSERT_TRUE(polls->voteidShowResultView() && ui::query::isShowing(*polls->voteidShowResultView())) << "the poll panel stays down";
        recordErrand("polls: the first card's button", "the poll panel");
        leaveByTheBackButtons("the polls");
    }

    // A plate typed into the violation query, 查询, and the first
    // violation of the results opened.
    void queryAPlatesViolations() {
        startErrand();
        openModuleOf("QVIIIegalViewController");
        ASSERT_FALSE(HasFatalFailure());
        auto form = front<QVIIIegalViewController>("the violation query");
        ASSERT_TRUE(form);
        ASSERT_TRUE(loop.runUntil([&] { return form->selectCityModel() != nullptr; })) << "no city was chosen";
        for (const auto& [field, text] : {std::pair{form->carNumberT(), "B12345"}, std::pair{form->carFrameNoT(), "123456"},
                                          std::pair{form->egineNumberT(), "654321"}}) {
            press(field, "a field of the query");
            ui::TextInputDriver::type(field, text);
        }
        ui::TextInputDriver::resign();
        press(form->searchButton(), "查询");
        std::shared_ptr<QVIIIegalDetailViewController> results;
        ASSERT_TRUE(loop.runUntil([&] {
            results = std::dynamic_pointer_cast<QVIIIegalDetailViewController>(frontScreen());
            return results != nullptr;
        })) << "查询 opened no results: " << describeFront();
        finishTransitions();
        ASSERT_GT(results->IIIegalDetailT()->numberOfSections(), 0) << "the plate has no violations";
        std::shared_ptr<ui::Button> first;
        for (const auto& button : ui::query::findAll<ui::Button>(results->IIIegalDetailT())) {
            if (button->tag() == QVIIIegalDetailViewController::kFirstHeaderTag) first = button;
        }
        press(first, "the first violation");
        ASSERT_EQ(results->IIIegalDetailT()->numberOfRowsInSection(0), 1) << "the first violation did not open";
        recordErrand("violations: a plate queried, the first opened", "the violation's detail");
        leaveByTheBackButtons("the violation query");
    }

    // The weather's first page pushed up by a finger: the page dots go
    // before the temperature reaches them, and the trend shows.
    void scrollTheWeatherPage() {
        startErrand();
        openModuleOf("WeatherMainViewController");
        ASSERT_FALSE(HasFatalFailure());
        auto weather = front<WeatherMainViewController>("the weather");
        ASSERT_TRUE(weather);
        std::shared_ptr<WeatherContentView> page;
        ASSERT_TRUE(loop.runUntil([&] {
            const auto pages = ui::query::findAll<WeatherContentView>(weather->contentScrollView());
            page = pages.empty() ? nullptr : pages.front();
            return page != nullptr;
        })) << "the weather shows no page";
        finishTransitions();
        const ui::Rect column = ui::query::screenFrame(*page->detailScrollView());
        const ui::Point from{column.midX(), column.maxY() - 40};
        ui::TouchDriver::drag(from, {from.x, from.y - 300}, 10);
        loop.advance(1);
        finishTransitions();
        EXPECT_GT(page->detailScrollView()->contentOffset().y, 100) << "the page did not move";
        EXPECT_TRUE(weather->contentControl()->isHidden()) << "the page dots stay over the scrolled page";
        recordErrand("weather: the first page pushed up", "the trend chart and the air quality");
        leaveByTheBackButtons("the weather page");
    }

    // ---- payments with the payment service's stand-in ----

    // The cashier in front, once it has listed its pay sources.
    std::shared_ptr<LMPayViewController> shownCashier() {
        std::shared_ptr<LMPayViewController> cashier;
        loop.runUntil([&] {
            cashier = std::dynamic_pointer_cast<LMPayViewController>(frontScreen());
            return cashier && cashier->selectedPaySource();
        });
        finishTransitions();
        return cashier;
    }

    // 确认支付 on the cashier: the stand-in pays in place against the
    // provider's gateway, and the cashier goes once the payment ended.
    void payAtTheCashier(const std::shared_ptr<LMPayViewController>& cashier) {
        press(cashier->confirmView()->confirmBtn(), "确认支付");
        ASSERT_TRUE(loop.runUntil([&] {
            finishTransitions();
            return frontScreen() != cashier || ui::AlertDriver::top();
        })) << "the cashier never ended";
        finishTransitions();
        ASSERT_NE(frontScreen(), cashier) << "the cashier stays: " << joined(ui::query::visibleTexts(cashier->view()));
    }

    // An unpaid coach order the user placed earlier, with a passenger of
    // the user's book.
    std::string placeAnUnpaidCoachOrder() {
        const std::string uid = InforResource::signedInUserId();
        std::optional<base::Value> added;
        QVHTTPTicketEngine::getInstance()->addContacts(
            uid, "张三", "21020219900101123X", "13800000000", [&](const auto&, const auto& reply) { added = reply; },
            [&](const auto&, const auto&) { added = base::Value(); });
        EXPECT_TRUE(loop.runUntil([&] { return added.has_value(); }));
        const std::string person = added ? (*added)["data"]["id"].description() : std::string();
        std::optional<base::Value> order;
        QVHTTPTicketEngine::getInstance()->confirmOrderWithUID(
            uid, person, "DL01", "DD01", "杭州", "2026-12-20", "K1024", "1",
            [&](const auto&, const auto& reply) { order = reply; }, [&](const auto&, const auto&) { order = base::Value(); });
        EXPECT_TRUE(loop.runUntil([&] { return order.has_value(); }));
        return order ? (*order)["data"]["ordersn"].description() : std::string();
    }

    // The coach module (opened by name, as no tile leads there): 我的订单,
    // the unpaid order, 确认支付 on its check and on the cashier; the order
    // list the check opens then shows the order paid, as the server says.
    void payForACoachOrder() {
        startErrand();
        const std::string number = placeAnUnpaidCoachOrder();
        ASSERT_FALSE(number.empty()) << "no coach order was placed";
        HomePushModel::openNamed("bus_tickets_OrderDashboard_ViewController", home(), {});
        finishTransitions();
        press(ui::query::findByText(delegate_->window(), "我的订单"), "the tab 我的订单");
        auto hub = front<bus_tickets_OrderManagement_ViewController>("the coach orders hub");
        ASSERT_TRUE(hub);
        press(hub->btnOrderManage(), "the hub's order list");
        auto orders = front<bus_tickets_MyOrders_ViewController>("the coach orders");
        ASSERT_TRUE(orders);
        ASSERT_TRUE(loop.runUntil([&] { return !orders->myOrders().empty(); })) << "the order list stays empty";
        finishTransitions();
        press(orders->tblViewMyOrders()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)), "the unpaid order");
        auto check = front<bus_tickets_CheckOrder_ViewController>("the order check");
        ASSERT_TRUE(check);
        press(check->btnConfirm(), "确认支付 of the check");
        auto cashier = shownCashier();
        ASSERT_TRUE(cashier) << "the check opened " << describeFront();
        EXPECT_EQ(cashier->confirmView()->moneyLabel()->text(), "45.5");
        ASSERT_NO_FATAL_FAILURE(payAtTheCashier(cashier));
        auto paid = front<bus_tickets_MyOrders_ViewController>("the coach orders after the payment");
        ASSERT_TRUE(paid);
        ASSERT_TRUE(loop.runUntil([&] { return !paid->myOrders().empty(); }));
        finishTransitions();
        const auto& shown = paid->myOrders().front();
        EXPECT_EQ(shown.orderNumber.value_or(""), number);
        EXPECT_EQ(shown.status, 1) << "the order list does not show the order paid";
        recordErrand("coach: an unpaid order paid with the payment stand-in", "the order list shows it paid");
        leaveByTheCoachBackButtons();
    }

    // The coach module's back arrow (a narrow one at the bar's left) on
    // each screen until the module has closed.
    void leaveByTheCoachBackButtons() {
        for (int screen = 0; screen < 6 && !homeShows(); ++screen) {
            std::shared_ptr<ui::View> back;
            for (const auto& button : ui::query::findAll<ui::Button>(delegate_->window())) {
                if (button->name() == "bus_tickets_back" && ui::query::isShowing(*button)) back = button;
            }
            if (!back) break;
            press(back, "the coach back arrow");
        }
        EXPECT_TRUE(homeShows()) << "the coach back arrows stop at " << describeFront();
        backToHome();
    }

    // The mall: 购买, 去支付, 确认支付 on the cashier; the shop's result page
    // says the order is paid, and its 关闭 leaves the mall.
    void payForAMallOrder() {
        startErrand();
        openModuleOf("LMMallWebView");
        ASSERT_FALSE(HasFatalFailure());
        auto mall = front<LMMallWebView>("the mall");
        ASSERT_TRUE(mall);
        ASSERT_TRUE(web::WebViewDriver(mall->webview()).clickLink("购买"));
        finishTransitions();
        ASSERT_EQ(mall->webview()->pageTitle(), "订单确认");
        ASSERT_TRUE(web::WebViewDriver(mall->webview()).clickLink("去支付"));
        finishTransitions();
        auto cashier = shownCashier();
        ASSERT_TRUE(cashier) << "去支付 opened " << describeFront();
        EXPECT_EQ(cashier->confirmView()->moneyLabel()->text(), "18");
        ASSERT_NO_FATAL_FAILURE(payAtTheCashier(cashier));
        ASSERT_EQ(frontScreen(), mall);
        EXPECT_EQ(mall->webview()->pageTitle(), "支付结果");
        const std::string page = mall->webview()->stringByEvaluatingJavaScriptFromString("document.body.innerText");
        EXPECT_NE(page.find("支付成功"), std::string::npos) << page;
        recordErrand("mall: an order paid with the payment stand-in", "支付成功");
        ASSERT_TRUE(web::WebViewDriver(mall->webview()).clickLink("关闭"));
        finishTransitions();
        EXPECT_NE(frontScreen(), mall) << "the result page's 关闭 leaves the mall open";
        leaveByTheBackButtons("the mall payment");
    }

    std::mutex unservedMutex_;
    std::vector<std::string> unserved_;
    std::shared_ptr<AppDelegate> delegate_;
    std::vector<Stop> stops_;
    std::set<std::string> codesWalked_;
    std::set<std::string> reached_;
    int shots_ = 0;
    // Where the screens' pictures go; QV_WALK_DIR in the environment moves
    // them, so that walks run side by side do not share one folder.
    std::string shotDir_ = std::getenv("QV_WALK_DIR") ? std::getenv("QV_WALK_DIR") : QV_WALK_DIR;
};

// The restart alone, from a fresh folder: its pictures beside the walk's.
class RestartWalk : public WholeAppWalk {
protected:
    RestartWalk() { shotDir_ = std::string(QV_WALK_DIR) + "-restart"; }
};

TEST_F(WholeAppWalk, every_tile_module_banner_and_advert_opens_a_built_screen_signed_out_and_signed_in) {
    delegate_ = launch();
    ASSERT_NO_FATAL_FAILURE(passGuideAndAdvert());
    ASSERT_NO_FATAL_FAILURE(walkGridTiles(""));
    ASSERT_NO_FATAL_FAILURE(walkAllModulesScreen(""));
    ASSERT_NO_FATAL_FAILURE(visit("user button", home()->userButton()));
    EXPECT_EQ(stops_.back().screen, "NewLoginViewController");
    ASSERT_NO_FATAL_FAILURE(walkBanner());
    ASSERT_NO_FATAL_FAILURE(walkAdvertStrip());
    ASSERT_NO_FATAL_FAILURE(walkAdvertBlocks());
    expectEveryModuleCodeWalked();
    ASSERT_NO_FATAL_FAILURE(pickABirthdayWhileRegistering());

    ASSERT_NO_FATAL_FAILURE(signInThroughTheUserButton());
    ASSERT_NO_FATAL_FAILURE(visit("signed in: user button", home()->userButton()));
    EXPECT_EQ(stops_.back().screen, "UserCenterViewController");
    ASSERT_NO_FATAL_FAILURE(walkGridTiles("signed in: "));
    ASSERT_NO_FATAL_FAILURE(walkAllModulesScreen("signed in: "));
    ASSERT_NO_FATAL_FAILURE(takeTheAccidentPhotos());
    ASSERT_NO_FATAL_FAILURE(postATipOffWithAPicture());
    ASSERT_NO_FATAL_FAILURE(changeTheAvatar());
    ASSERT_NO_FATAL_FAILURE(turnTheOutletsProvince());
    ASSERT_NO_FATAL_FAILURE(searchAWeatherCity());
    ASSERT_NO_FATAL_FAILURE(scrollTheWeatherPage());
    ASSERT_NO_FATAL_FAILURE(openThePollPanel());
    ASSERT_NO_FATAL_FAILURE(queryAPlatesViolations());
    ASSERT_NO_FATAL_FAILURE(reopenToFindAChangedTileOrder());
    expectNoNamedOnlyScreenReached();
    // The coach module is opened by name (no tile leads there), so after the check above.
    ASSERT_NO_FATAL_FAILURE(payForACoachOrder());
    ASSERT_NO_FATAL_FAILURE(payForAMallOrder());
    ASSERT_NO_FATAL_FAILURE(watchTheLiveChannel());
    ASSERT_NO_FATAL_FAILURE(watchAProgramme());
    ASSERT_NO_FATAL_FAILURE(watchAVideoNewsItem());
    ASSERT_NO_FATAL_FAILURE(seeAProgrammeFailToLoad());
    std::size_t unserved = 0;
    for (const auto& stop : stops_) unserved += stop.unserved.size();
    std::printf("walk: %zu screens, %zu requests the backend could not serve, pictures in %s\n", stops_.size(),
                unserved, QV_WALK_DIR);
}

TEST_F(RestartWalk, a_tile_and_channel_order_changed_by_hand_survive_closing_the_application_and_starting_again) {
    delegate_ = launch();
    ASSERT_NO_FATAL_FAILURE(passGuideAndAdvert());
    ASSERT_NO_FATAL_FAILURE(reopenToFindAChangedTileOrder());
}

// The screen table is filled on the main thread, as at start-up.
class NamedOnlyScreens : public ::testing::Test {
protected:
    testkit::MainLoop loop;
};

// Every screen `quvimarsk --list` names is one the screen table makes.
TEST_F(NamedOnlyScreens, every_listed_screen_has_a_maker_and_a_note) {
    ScreenTable::resetForTesting();
    registerScreenMakers();
    std::set<std::string_view> seen;
    for (const auto& screen : screensReachableOnlyByName()) {
        EXPECT_TRUE(ScreenTable::hasMaker(screen.className)) << screen.className;
        EXPECT_FALSE(screen.note.empty()) << screen.className;
        EXPECT_TRUE(seen.insert(screen.className).second) << screen.className << " is listed twice";
    }
    ScreenTable::resetForTesting();
}

}  // namespace
