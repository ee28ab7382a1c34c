// The start-up advert on the virtual clock against the local backend: the
// cached picture or the application's own, the skip button, uncovering the
// home page, the advert's link, the cache refresh for the next launch; the
// first-run guide and the help overlays.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app/kit/banners/VoteidPageControl.h"
#include "app/shell/ShellScreens.h"
#include "app/shell/launch/BeginnerViewController.h"
#include "app/shell/launch/GuideHelpView.h"
#include "app/shell/launch/QVHomeLoadingADViewController.h"
#include "app/shell/tests/shell_fixture.h"
#include "platform/foundation/PropertyList.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

using shell_test::envelopeReply;

namespace {

using Advert = QVHomeLoadingADViewController;

// Spelled out apart from Advert::kAdvertPath on purpose of the check: if the class's constant
// changed alone, its request would miss the route set up here and the cache cases would fail.
constexpr const char* kStartAdvertPath = "/systemapi_v38/loadingimg/info/";

// The type stays "image/png" even where a case serves the bytes under a .jpg address, because the
// format of the stored file follows the address's ending and not this header.
backend::Reply advertPictureReply(const std::string& bytes, const std::string& type = "image/png") {
    return backend::Reply{.contentType = type, .body = bytes};
}

// A plain square whose size doubles as a mark: the cases tell a cached picture from another by its
// pixel width, 8 by default and 12 where a case asks for it.
std::string advertPngBytes(const ui::Color& color, int size = 8) { return *ui::Image::filled(size, size, color)->pngRepresentation(); }

// The cases share one order: write the defaults, the cache and the routes first, then open the
// advert. Loading its view reads the cache, starts both timers and sends the request in one go, so
// anything prepared later is not seen by that launch.
class AdvertTest : public shell_test::ShellTest {
protected:
    // The advert screen as the root of the window's stack, as the launch
    // makes it, loaded and on screen.
    std::shared_ptr<Advert> openAdvert() {
        // Each call makes a fresh controller and a fresh navigation stack, which is how a case
        // plays a second launch; defaults and cached files stay as the launch before left them.
        auto advert = Advert::create();
        navigation = ui::NavigationController::create(advert);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        return advert;
    }

    // Without this flag the guide would be presented once the advert appears, and it would cover
    // the picture and the skip button that the cases tap.
    static void markLaunchedBefore() {
        fnd::UserDefaults::standardUserDefaults()->setBool(true, Advert::kFirstLaunchDoneKey);
    }

    // Writes the two files that an earlier launch would have left. An ASSERT that fails in here
    // returns from this helper only; the calling case records the failure but goes on.
    static void cacheAdvert(const std::string& imageBytes, const base::Dictionary& config) {
        ASSERT_TRUE(fnd::FileManager::defaultManager().createDirectoryAtPath(Advert::cacheFolderPath(),
                                                                             fnd::Intermediates::Yes));
        // Empty bytes mean that no picture is written. An existing picture file is not removed, so
        // the application's own picture shows only if none was cached before.
        if (!imageBytes.empty()) {
            ASSERT_TRUE(fnd::writeDataToFile(std::string_view(imageBytes), Advert::cachedImagePath(), fnd::Atomically::Yes));
        }
        ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(config), Advert::cachedConfigPath(), fnd::Atomically::Yes));
    }

    // Both readers give nothing when the file is missing, which is how the deletion cases see that
    // it has gone.
    static std::optional<base::Data> cachedImage() { return fnd::dataWithContentsOfFile(Advert::cachedImagePath()); }
    static std::optional<base::Dictionary> cachedConfig() {
        return fnd::dictionaryWithContentsOfFile(Advert::cachedConfigPath());
    }

    // The text becomes the reply's "data" object, the part that advertReplyArrived gets. It has to
    // be set before openAdvert, since the request leaves while the view loads.
    void answerAdvert(const std::string& dataJson) {
        server.route("host.new", "GET", kStartAdvertPath, envelopeReply(dataJson));
    }

    // Counts only paths below "/pics/", so neither the advert request nor the home page's own
    // requests disturb the number. It covers what the server logged since the last clearLog.
    std::size_t pictureRequests() const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path().starts_with("/pics/") ? 1 : 0;
        return count;
    }
};

// ---- showing the advert ----

TEST_F(AdvertTest, the_first_launch_presents_the_guide_at_once_and_the_home_page_comes_after_five_seconds) {
    // The flag is left unset, so loading the view marks the guide as pending and its appearance
    // presents it. The advert's timers run on beneath the guide.
    auto advert = openAdvert();
    settle();
    // The flag is stored while the view loads, before the guide is presented, so a launch that
    // ends early does not bring the guide back.
    EXPECT_TRUE(fnd::UserDefaults::standardUserDefaults()->boolForKey(Advert::kFirstLaunchDoneKey));
    auto guide = std::dynamic_pointer_cast<BeginnerViewController>(navigation->presentedViewController());
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->nibName(), "BeginnerNextViewController");  // the 568-point screen

    // Without a cache: the application's own picture for a 568-point
    // screen and the default times, 3 s to the skip button and 5 s in all.
    EXPECT_EQ(advert->adImgView()->image()->name(), "750.jpg");
    EXPECT_EQ(advert->loadingConfig(), (base::Dictionary{{"show_time", "5"}, {"jump_time", "3"}, {"link", ""}}));
    EXPECT_FALSE(advert->isHomePageUncovered());
    // The home page is a child from the start, but its view joins only when
    // the advert ends: it has not appeared, nor asked for its content.
    ASSERT_TRUE(advert->homePageVc());
    // Exactly one child: holdHomePage adds the controller while the view loads, apart from its
    // view.
    EXPECT_EQ(advert->childViewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{advert->homePageVc()}));
    EXPECT_FALSE(advert->homePageVc()->view()->superview());
    EXPECT_TRUE(requestsFor("/systemapi_v38/ucmodule/getmymodule/").empty());
    EXPECT_TRUE(requestsFor("/systemapi_v38/ad/info/").empty());
    // The steps straddle the two deadlines: 2.9 and 3.1 s around the skip button's 3, then 4.9 and
    // 5.1 s around the advert's 5.
    loop.advance(2.9);
    EXPECT_FALSE(advert->jumpButton());
    loop.advance(0.2);
    ASSERT_TRUE(advert->jumpButton());
    // On a screen 320 points wide the button starts at 256 and is 44 wide, so it ends at 300 and
    // leaves 20 points to the right edge.
    EXPECT_EQ(advert->jumpButton()->frame(), ui::Rect(320 - 64, 20, 44, 44));
    // The button lies inside the picture rather than beside it, so the home page's view, added to
    // the root later, covers both.
    EXPECT_EQ(advert->jumpButton()->superview(), advert->adImgView());
    loop.advance(1.8);
    EXPECT_FALSE(advert->isHomePageUncovered());
    loop.advance(0.2);
    settle();
    EXPECT_TRUE(advert->isHomePageUncovered());
    // toHomePage drops the timer before it does anything else, so an empty pointer shows that it
    // ran.
    EXPECT_FALSE(advert->timer());
    EXPECT_EQ(navigation->presentedViewController(), guide);
    // The last subview is the frontmost one; toHomePage adds the home page's view after the
    // picture.
    EXPECT_EQ(advert->view()->subviews().back(), advert->homePageVc()->view());
    EXPECT_EQ(advert->homePageVc()->view()->frame(), advert->view()->bounds());
    // Under the guide the home page has not appeared yet; it asks for its
    // content once the guide has gone.
    EXPECT_TRUE(requestsFor("/systemapi_v38/ucmodule/getmymodule/").empty());
    guide->close();
    // The home page counts as appeared only when the guide's dismissal has run to its end, so the
    // transition is finished before the requests are counted.
    finishTransitions();
    settle();
    EXPECT_EQ(requestsFor("/systemapi_v38/ucmodule/getmymodule/").size(), 1u);
    EXPECT_EQ(requestsFor("/systemapi_v38/ad/info/").size(), 1u);
    EXPECT_FALSE(advert->homePageVc()->modelAllDic().empty());

    // A second launch presents no guide; its home page asks for its content
    // when the advert uncovers it.
    server.clearLog();
    // No flag is set by hand here: the one stored by the first launch is what keeps the guide
    // away. The log was cleared, so the counts below belong to this launch alone.
    auto second = openAdvert();
    settle();
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_FALSE(second->isHomePageUncovered());
    EXPECT_TRUE(requestsFor("/systemapi_v38/ucmodule/getmymodule/").empty());
    loop.advance(5);
    settle();
    EXPECT_TRUE(second->isHomePageUncovered());
    EXPECT_EQ(requestsFor("/systemapi_v38/ucmodule/getmymodule/").size(), 1u);
    EXPECT_EQ(requestsFor("/systemapi_v38/ad/info/").size(), 1u);
}

TEST_F(AdvertTest, the_cached_advert_shows_its_picture_and_times_and_skip_uncovers_the_home_page_once) {
    markLaunchedBefore();
    // One time is a number and the other a text, since advertSeconds takes either: the advert
    // lasts 4 s and the skip button comes after 2.
    cacheAdvert(advertPngBytes(ui::Color::redColor(), 12), base::Dictionary{{"show_time", 4}, {"jump_time", "2"}, {"link", ""},
                                                                      {"lastTime", "9"}});
    // The stamp is the number 9 here and the text "9" in the cache. stampText turns the number
    // into "9", the two match, and nothing is downloaded.
    answerAdvert(R"({"lastTime":9,"dataList":[{"img_ios2":"http://static.broadcaster.test/pics/a.png"}]})");
    auto advert = openAdvert();
    settle();
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(advert->adImgView()->image()->pixelWidth(), 12);
    EXPECT_EQ(advert->adImgView()->frame(), advert->view()->bounds());
    // 1.9 s is short of the button's 2 and the next step reaches 2.1, which still leaves the
    // advert almost two seconds before its own timer.
    loop.advance(1.9);
    EXPECT_FALSE(advert->jumpButton());
    loop.advance(0.2);
    ASSERT_TRUE(advert->jumpButton());

    ASSERT_TRUE(ui::TouchDriver::tap(*advert->jumpButton()));
    settle();
    ASSERT_TRUE(advert->isHomePageUncovered());
    // The skip goes through the same toHomePage as the timer and stops it, so the deadline at 4 s
    // no longer fires.
    EXPECT_FALSE(advert->timer());
    EXPECT_EQ(advert->view()->subviews().back(), advert->homePageVc()->view());
    // The skip did not open the link as well.
    EXPECT_FALSE(navigation->presentedViewController());

    // Later calls only bring the home page to the front again.
    const std::size_t views = advert->view()->subviews().size();
    // Puts the picture in front so that the next call has something to undo. The home page is
    // already uncovered, so toHomePage takes its second branch and only reorders the views.
    advert->view()->bringSubviewToFront(advert->adImgView());
    advert->toHomePage();
    // Passes the 4 s at which the stopped timer would have fired; the number of subviews must not
    // have grown.
    loop.advance(5);
    EXPECT_EQ(advert->view()->subviews().size(), views);
    EXPECT_EQ(advert->view()->subviews().back(), advert->homePageVc()->view());
}

// Under a pushed screen the advert's view goes at a memory warning. The view
// loaded again starts as the first: its own timers show the skip button and
// uncover a new home page, and those of the view that went do nothing.
TEST_F(AdvertTest, a_view_loaded_again_covers_a_new_home_page_for_its_own_times) {
    markLaunchedBefore();
    cacheAdvert("", base::Dictionary{{"show_time", 4}, {"jump_time", 2}, {"link", ""}, {"lastTime", "9"}});
    // The same advert again: the cache, and with it the times, stay.
    answerAdvert(R"({"lastTime":9,"dataList":[{"img_ios2":"http://static.broadcaster.test/pics/a.png"}]})");
    auto advert = openAdvert();
    settle();
    // Held strongly for the whole case, so the new page cannot be created at the old one's address
    // and the comparison below means something.
    const auto firstHome = advert->homePageVc();
    // The pushed screen takes the advert's view out of the window; a view on screen would not be
    // dropped by the warning.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    settle();
    // Sets the two views' deadlines apart. The first view's fall at 2 and 4 s on this clock, those
    // of the view loaded after this second at about 3 and 5.
    loop.advance(1);
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(advert->isViewLoaded());
    // Returning needs the view again, so viewDidLoad runs a second time. forgetLastView stops the
    // old timers and removes the old child before a new home page is held.
    navigation->popViewControllerAnimated(ui::Animated::No);
    settle();
    ASSERT_TRUE(advert->isViewLoaded());

    ASSERT_TRUE(advert->homePageVc());
    EXPECT_NE(advert->homePageVc(), firstHome);
    // Still one child: had the old page stayed, there would be two here.
    EXPECT_EQ(advert->childViewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{advert->homePageVc()}));
    loop.advance(1.5);  // past the first view's skip time
    EXPECT_FALSE(advert->jumpButton());
    // The new view is now 2.5 s old, past its own 2 s for the button.
    loop.advance(1);
    ASSERT_TRUE(advert->jumpButton());
    // Belongs to the new picture; a button from the dropped view would hang on the old one.
    EXPECT_TRUE(advert->jumpButton()->isDescendantOfView(advert->adImgView().get()));
    loop.advance(1);  // past the first view's time
    // 4.5 s after the first view loaded but only 3.5 after the second, so a surviving first timer
    // would have uncovered the page by now.
    EXPECT_FALSE(advert->isHomePageUncovered());
    EXPECT_EQ(advert->view()->subviews().back(), advert->adImgView());
    loop.advance(1);
    EXPECT_TRUE(advert->isHomePageUncovered());
    EXPECT_EQ(advert->view()->subviews().back(), advert->homePageVc()->view());

    // Loaded again after the home page was uncovered, the advert covers it
    // once more until its time.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    // The home page is uncovered at this point, so this round checks that loading again also
    // resets that state and not just the timers.
    settle();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(advert->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    settle();
    EXPECT_FALSE(advert->isHomePageUncovered());
    EXPECT_EQ(advert->view()->subviews().back(), advert->adImgView());
    // A full new 4 s is needed, counted from the latest load.
    loop.advance(4.1);
    EXPECT_TRUE(advert->isHomePageUncovered());
}

// The start-up advert the local backend serves, once kept for the next
// launch, says what it advertises in words under its picture.
TEST_F(AdvertTest, the_served_advert_says_what_it_advertises) {
    markLaunchedBefore();
    std::ifstream served(std::string(QV_RESOURCES_DIR) + "/../backend/data/host.bcContent/GET/loading/start_568.png",
                         std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(served)), std::istreambuf_iterator<char>());
    // A missing file reads as an empty text, for which cacheAdvert writes no picture; the case
    // would then examine the application's own picture instead.
    ASSERT_FALSE(bytes.empty());
    cacheAdvert(bytes, base::Dictionary{{"show_time", 4}, {"jump_time", "2"}, {"link", ""}, {"lastTime", "9"}});
    // The empty list deletes the cached files, but the picture was read before the request was
    // sent, so the one on screen stays the served advert.
    answerAdvert(R"({"lastTime":9,"dataList":[]})");
    auto advert = openAdvert();
    settle();
    const ui::ImagePtr& shown = advert->adImgView()->image();
    ASSERT_TRUE(shown);
    const ui::Size size = shown->size();
    // The band under the skyline: a headline, a line and a button's words.
    EXPECT_GE(kit_test::inkCrossings(*shown, {0, size.height * 0.76, size.width, size.height * 0.22}), 20);
}

TEST_F(AdvertTest, times_missing_from_the_cached_settings_count_as_zero_and_a_damaged_picture_falls_back) {
    markLaunchedBefore();
    // The file exists but does not decode, so the image is null and the bundled picture is taken,
    // just as when there is no file. Both times are left out on purpose.
    cacheAdvert("not a picture", base::Dictionary{{"link", ""}, {"lastTime", "9"}});
    // Has to be in force before the advert opens, since the choice between the two bundled
    // pictures is made while the view loads.
    ui::ScopedDeviceProfile tall(ui::DeviceProfile::iPhone47Inch());
    auto advert = openAdvert();
    // Timers of 0 s fire in the run loop and not inside the call that schedules them, so the clock
    // has to move a little.
    loop.advance(0.01);
    EXPECT_EQ(advert->adImgView()->image()->name(), "750.png");
    // Both timers have fired: the button was added to the picture although the home page is
    // uncovered as well.
    EXPECT_TRUE(advert->jumpButton());
    EXPECT_TRUE(advert->isHomePageUncovered());
    settle();
}

TEST_F(AdvertTest, a_tap_opens_a_link_longer_than_one_character_in_the_web_container_over_the_advert) {
    markLaunchedBefore();
    registerShellScreens();
    // The link is a Value and not a string, so that a case can hold a number too.
    struct Case {
        base::Value link;
        bool opens;
    };
    // Only a text counts as a link: a number, whatever its digits, opens nothing.
    const Case cases[] = {{base::Value(""), false},
                          {base::Value("x"), false},
                          {base::Value("链"), false},
                          {base::Value(std::int64_t{12345}), false},
                          {base::Value("http://m.quvimarsk.test/a.html"), true}};
    // The length is counted in UTF-16 units: "链" takes three bytes in UTF-8 but one unit, so it is
    // as short as "x" and opens nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.description());
        // Written anew for each link, since the advert reads its settings once, at loading.
        cacheAdvert("", base::Dictionary{{"show_time", "5"}, {"jump_time", "3"}, {"link", c.link}, {"lastTime", "9"}});
        auto advert = openAdvert();
        settle();
        // Tapped before the 3 s of the skip button and the 5 s of the advert, so the picture is
        // still in front and receives the touch.
        ASSERT_TRUE(ui::TouchDriver::tap(*advert->adImgView()));
        finishTransitions();
        auto page = std::dynamic_pointer_cast<QVNewWebViewController>(navigation->presentedViewController());
        EXPECT_EQ(page != nullptr, c.opens);
        if (!page) continue;
        EXPECT_EQ(page->requestUrl(), c.link.description());
        // The timer goes on: the home page is uncovered underneath.
        loop.advance(5);
        EXPECT_TRUE(advert->isHomePageUncovered());
        waitForPage(*page);
        // Leaves nothing presented, or the next link's check would find this page.
        navigation->dismissViewControllerAnimated(ui::Animated::No);
        settle();
    }
}

// ---- the cache for the next launch ----

TEST_F(AdvertTest, each_reply_refreshes_or_keeps_the_cache_for_the_next_launch) {
    markLaunchedBefore();
    const std::string oldPicture = advertPngBytes(ui::Color::blueColor());
    // The stamp "100" is what each reply is compared with: a reply's number 100 matches it, 101
    // does not.
    const base::Dictionary oldConfig{{"show_time", "5"}, {"jump_time", "3"}, {"link", ""}, {"lastTime", "100"}};
    server.route("host.bcContent", "GET", "/pics/new.png", advertPictureReply(advertPngBytes(ui::Color::greenColor())));
    // Asked for by a single case, so its count of one request does not depend on whether
    // "new.png", used by an earlier case, is still in the image cache.
    server.route("host.bcContent", "GET", "/pics/fresh.png", advertPictureReply(advertPngBytes(ui::Color::greenColor())));
    server.route("host.bcContent", "GET", "/pics/NEW.PNG", advertPictureReply(advertPngBytes(ui::Color::greenColor())));
    // PNG bytes under a .jpg address: storing them as JPEG shows that the address alone decides
    // the format.
    server.route("host.bcContent", "GET", "/pics/tall.jpg", advertPictureReply(advertPngBytes(ui::Color::greenColor())));
    // The picture fails to arrive, so the completion returns before storeAdvert and both cached
    // files stay.
    server.route("host.bcContent", "GET", "/pics/gone.png", backend::Reply::text("", 404));
    auto record = [](const std::string& ios2, const std::string& ios1 = "http://static.broadcaster.test/pics/tall.jpg") {
        // One time is written as text and the other as a number, to see that each comes back from
        // the property list in its own kind.
        return R"({"img_ios1":")" + ios1 + R"(","img_ios2":")" + ios2 +
               R"(","show_time":"6","jump_time":2,"link":"http://m.quvimarsk.test/b.html"})";
    };
    const std::string newPng = "http://static.broadcaster.test/pics/new.png";

    // Kept means both files are unchanged, Deleted that both are gone, and the Stored values that
    // the picture and the record were replaced together.
    enum class Expect { Kept, Deleted, StoredPng, StoredJpeg };
    struct Case {
        const char* name;
        std::optional<std::string> reply;  // nothing: the request fails
        Expect expect;
        std::size_t pictureRequests;
        bool tallScreen = false;
        // Looked at only when something was stored.
        const char* storedStamp = "101";
    };
    // Take the second case: the stamp 101 becomes "101", which differs from "100", so "new.png" is
    // fetched with one request and stored as PNG. In the first, "100" equals "100" and the reply
    // is dropped before any download.
    const std::vector<Case> cases = {
        {"the cached stamp", R"({"lastTime":100,"dataList":[)" + record(newPng) + "]}", Expect::Kept, 0},
        {"a new stamp and a .png address", R"({"lastTime":101,"dataList":[)" + record(newPng) + "]}",
         Expect::StoredPng, 1},
        {"an upper-case .PNG address",
         R"({"lastTime":101,"dataList":[)" + record("http://static.broadcaster.test/pics/NEW.PNG") + "]}",
         Expect::StoredJpeg, 1},
        {"a screen other than 568 points takes img_ios1", R"({"lastTime":101,"dataList":[)" + record(newPng) + "]}",
         Expect::StoredJpeg, 1, true},
        {"a picture that does not come",
         R"({"lastTime":101,"dataList":[)" + record("http://static.broadcaster.test/pics/gone.png") + "]}",
         Expect::Kept, 1},
        {"a reply without a stamp keeps the marker of a missing value",
         R"({"dataList":[)" + record("http://static.broadcaster.test/pics/fresh.png") + "]}", Expect::StoredPng, 1,
         false, "(null)"},
        {"an empty list", R"({"lastTime":101,"dataList":[]})", Expect::Deleted, 0},
        {"a reply without a list", R"({"lastTime":101})", Expect::Deleted, 0},
        {"a failed request", std::nullopt, Expect::Kept, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one round of the loop, so the next case is back on the 568-point screen.
        std::optional<ui::ScopedDeviceProfile> tall;
        if (c.tallScreen) tall.emplace(ui::DeviceProfile::iPhone47Inch());
        // Restores both files each time; otherwise a case that expects them kept would inherit
        // what the one before stored or deleted.
        cacheAdvert(oldPicture, oldConfig);
        if (c.reply) {
            answerAdvert(*c.reply);
        } else {
            // The advert passes no failure handler, so a failed request touches nothing.
            server.route("host.new", "GET", kStartAdvertPath, backend::Reply::json("{}", 500));
        }
        // Cleared just before opening, so the count below is this launch's alone.
        server.clearLog();
        auto advert = openAdvert();
        settle();
        EXPECT_EQ(pictureRequests(), c.pictureRequests);
        // This launch shows the advert it started with, whatever came.
        EXPECT_EQ(advert->adImgView()->image()->pixelWidth(), 8);
        switch (c.expect) {
            case Expect::Kept:
                // Compares the bytes themselves, so a picture decoded and written again would not
                // pass as kept.
                EXPECT_EQ(cachedImage(), base::toData(oldPicture));
                EXPECT_EQ(cachedConfig(), oldConfig);
                break;
            case Expect::Deleted:
                EXPECT_FALSE(cachedImage());
                EXPECT_FALSE(cachedConfig());
                break;
            case Expect::StoredPng:
            case Expect::StoredJpeg: {
                auto stored = cachedImage();
                ASSERT_TRUE(stored);
                auto picture = ui::Image::decode(std::string_view(reinterpret_cast<const char*>(stored->data()),
                                                                  stored->size()));
                ASSERT_TRUE(picture.image);
                // The cached file has no extension, so its format is read from the decoded bytes.
                EXPECT_EQ(picture.image->sourceFormat(),
                          c.expect == Expect::StoredPng ? ui::ImageFormat::Png : ui::ImageFormat::Jpeg);
                auto config = cachedConfig();
                ASSERT_TRUE(config);
                // The stamp is stored as text whatever kind the reply used; a number in the file
                // would make findString give nothing.
                EXPECT_EQ(*config->findString("lastTime"), c.storedStamp);
                EXPECT_EQ(*config->findString("show_time"), "6");
                EXPECT_EQ(config->find("jump_time")->intValue(), 2);
                EXPECT_EQ(*config->findString("link"), "http://m.quvimarsk.test/b.html");
                break;
            }
        }
    }
    // The refreshed cache is what the next launch shows.
    cacheAdvert(oldPicture, oldConfig);
    // The first of the two launches below only fills the cache. It must settle before the second
    // opens, because that one reads the files while its view loads.
    answerAdvert(R"({"lastTime":101,"dataList":[)" + record(newPng) + "]}");
    openAdvert();
    settle();
    auto next = openAdvert();
    settle();
    EXPECT_EQ(next->loadingConfig().find("show_time")->description(), "6");
    // PNG loses nothing, so the pixel can be compared exactly with the same green made here; the
    // old picture was blue.
    EXPECT_EQ(next->adImgView()->image()->pixelAt(1, 1), ui::Image::filled(1, 1, ui::Color::greenColor())->pixelAt(0, 0));
}

TEST_F(AdvertTest, the_advert_with_its_skip_button) {
    markLaunchedBefore();
    auto advert = openAdvert();
    settle();
    // At 3 s the button has just come and the advert has two seconds left, so the picture is taken
    // with both in view.
    loop.advance(3);
    ASSERT_TRUE(advert->jumpButton());
    const auto result = render::snapshotScreen("advert_with_skip", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
}

// ---- the guide ----

TEST_F(AdvertTest, guide_pages_are_named_after_the_screen_mode_and_only_the_last_page_closes_the_guide) {
    struct Mode {
        ui::Size pixels;
        const char* first;
    };
    // Screens 1136 and 960 pixels high are named by their height, those 750 and 1242 wide by their
    // width. 768 by 1024 has no set of its own and takes the one for 960.
    const Mode modes[] = {{{640, 1136}, "1136-0.png"},
                          {{750, 1334}, "750-0.png"},
                          {{1242, 2208}, "1242-0.png"},
                          {{640, 960}, "960-0.png"},
                          {{768, 1024}, "960-0.png"}};
    for (const auto& mode : modes) EXPECT_EQ(BeginnerViewController::pageImageName(mode.pixels, 0), mode.first);

    // A screen of 375 by 667 points, whose pages come from the "750" set.
    ui::ScopedDeviceProfile phone(ui::DeviceProfile::iPhone47Inch());
    openPresenter();
    auto guide = BeginnerViewController::initWithNibName(BeginnerViewController::kNibName);
    EXPECT_EQ(guide->nibName(), "BeginnerViewController");
    presenter->presentViewController(guide, ui::Animated::No);
    settle();
    ASSERT_EQ(guide->pages().size(), 5u);
    EXPECT_EQ(sdk::AppAnalytics::openPages(), (std::vector<std::string>{"BeginnerViewController"}));
    for (int i = 0; i < 5; ++i) {
        const auto& page = *guide->pages()[static_cast<std::size_t>(i)];
        EXPECT_EQ(page.imageView()->image()->name(), "750-" + std::to_string(i) + ".png");
        // The pages lie side by side, one screen wide each: page 3 starts at 1125 and page 4 at
        // 1500, which makes the content 1875 wide.
        EXPECT_EQ(page.frame(), ui::Rect(375.0 * i, 0, 375, 667));
        EXPECT_EQ(page.backBtn()->isHidden(), i != 4) << i;
    }
    EXPECT_EQ(guide->myScrollView()->contentSize(), ui::Size(375 * 5, 667));
    EXPECT_TRUE(guide->myPageControl()->isHidden());
    EXPECT_FALSE(guide->titleBar());

    // A tap on the first page does nothing; the last page's button closes.
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(180, 300)));
    finishTransitions();
    EXPECT_EQ(navigation->presentedViewController(), guide);
    // Scrolls straight to the fifth page at 1500, so the same point on the screen now meets its
    // button, the only one not hidden.
    guide->myScrollView()->setContentOffset(ui::Point(375 * 4, 0));
    settle();
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(180, 300)));
    finishTransitions();
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_TRUE(guide->supportedInterfaceOrientations() == ui::kOrientationMaskPortrait);
}

TEST_F(AdvertTest, a_guide_loaded_again_holds_its_five_new_pages_once) {
    openPresenter();
    auto guide = BeginnerViewController::initWithNibName(BeginnerViewController::kNibName);
    presenter->presentViewController(guide, ui::Animated::No);
    settle();
    ASSERT_EQ(guide->pages().size(), 5u);
    // Another screen on top takes the guide's view out of the window, so that the memory warning
    // can drop it.
    guide->presentViewController(ui::ViewController::create(), ui::Animated::No);
    finishTransitions();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(guide->isViewLoaded());
    guide->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    ASSERT_TRUE(guide->isViewLoaded());
    // Five and not ten: the pages of the dropped view must not stay in the list when the new ones
    // are added.
    ASSERT_EQ(guide->pages().size(), 5u);
    // Each page has to sit in the new scroll view, not in the one that went with the old view.
    for (const auto& page : guide->pages()) EXPECT_EQ(page->superview().get(), guide->myScrollView().get());
    EXPECT_FALSE(guide->pages()[4]->backBtn()->isHidden());
}

TEST_F(AdvertTest, the_guide_from_the_settings_has_its_title_bar_and_a_back_button_on_every_page) {
    registerShellScreens();
    openPresenter();
    // The "sourceStr" of "1" is what sets this guide apart from the one at first launch, which has
    // no title bar.
    auto guide = std::dynamic_pointer_cast<BeginnerViewController>(
        ScreenTable::makeScreen("BeginnerViewController", base::Dictionary{{"sourceStr", "1"}}));
    ASSERT_TRUE(guide);
    presenter->presentViewController(guide, ui::Animated::No);
    settle();
    ASSERT_TRUE(guide->titleBar());
    EXPECT_EQ(guide->titleBar()->frame(), ui::Rect(0, 0, 320, 70));
    EXPECT_EQ(guide->backButton()->frame(), ui::Rect(0, 23, 50, 44));
    const auto result = render::snapshotScreen("guide_from_settings", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
    // Closes the guide from its first page, where the guide of the first launch ignores a tap.
    ASSERT_TRUE(ui::TouchDriver::tap(*guide->backButton()));
    finishTransitions();
    EXPECT_FALSE(navigation->presentedViewController());
}

TEST_F(AdvertTest, a_help_overlay_shows_once_per_topic_and_goes_on_a_tap) {
    openPresenter();
    auto overlay = GuideHelpView::showOnce("UserCenterHelp");
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->superview(), window);
    EXPECT_EQ(overlay->frame(), window->frame());
    EXPECT_EQ(overlay->imageView()->image()->name(), "UserCenterHelp_1136@2x.png");
    // The topic's own name is the key in the user defaults, so each topic is remembered
    // separately.
    EXPECT_TRUE(fnd::UserDefaults::standardUserDefaults()->boolForKey("UserCenterHelp"));
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(100, 100)));
    settle();
    EXPECT_FALSE(overlay->superview());
    // The stored flag makes the second call return nothing, although the first overlay has already
    // left the window.
    EXPECT_FALSE(GuideHelpView::showOnce("UserCenterHelp"));

    ui::ScopedDeviceProfile small(ui::DeviceProfile::iPhone35Inch());
    // Only the name is worked out here, so the topic needs no picture; the shorter screen changes
    // the suffix from 1136 to 960.
    EXPECT_EQ(GuideHelpView::imageNameFor("Other"), "Other_960@2x.png");
}

}  // namespace
