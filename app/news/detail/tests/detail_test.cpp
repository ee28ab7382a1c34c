// The news item page: opening from a list row (click report, the page in
// the web view of the item's parity, the stored HTML, the read mark), paging
// with its end toasts, the comment-count button, favourites, the text
// level, the page's link rules, vote pages and the session, items without a
// link, leaving, comments, and the golden picture with the tool bar.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/account/signin/NewLoginViewController.h"
#include "app/kit/nav/ScreenTableLoaders.h"
#include "app/kit/widgets/QVCommentView.h"
#include "app/news/ImageShow.h"
#include "app/news/detail/AdDetailViewController.h"
#include "app/news/News.h"
#include "app/news/detail/NewsDetailViewController.h"
#include "app/news/detail/comments/InforCommentViewController.h"
#include "app/news/detail/tests/detail_fixture.h"
#include "app/storage/DataBase.h"
#include "app/storage/GlobalStatus.h"
#include "app/util/Util.h"
#include "app/util/Utility.h"
#include "backend/testing/ReplyGate.h"
#include "platform/base/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/composer/ComposeViewControllers.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/sdk/share/ShareClient.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/ImageView.h"
#include "platform/web/testing/WebViewDriver.h"

namespace detail_test {
namespace {

// Put straight before the path that item() is given, with nothing in between, so each path has to
// begin with a slash.
constexpr const char* kOld = "http://old.quvimarsk.test";

// Fills in the id, the title and the link only; all else stays as News::create() leaves it. Two
// calls with the same id give two separate objects, so a favourite stored through one and looked
// up through the other has to match on stored values, not on the object.
std::shared_ptr<News> item(const std::string& id, const std::string& title, const std::string& path) {
    auto news = News::create();
    news->newsId = id;
    news->title = title;
    news->link = std::string(kOld) + path;
    return news;
}

class NewsDetailTest : public DetailTest {
protected:
    // Opens the page by name, as the news lists do, over a host, and waits
    // for the item's page: its load runs beside the main loop, so settling
    // alone does not wait for it.
    std::shared_ptr<NewsDetailViewController> openByName(const base::Dictionary& properties) {
        // The screen table makes the page from its class name, so these tests also cover the
        // loader that turns the properties into an opened item. If the name gives nothing, or a
        // screen of another class, the cast yields null; the helper records a failure and returns
        // the null pointer, which a caller must check before using it.
        auto screen = std::dynamic_pointer_cast<NewsDetailViewController>(
            ScreenTable::makeScreen("NewsDetailViewController", properties));
        EXPECT_TRUE(screen);
        if (!screen) return screen;
        presentOverHost(screen);
        // The web views are there only while the page's view is loaded, so they are asked for
        // after the presentation and waited on only if one exists.
        if (screen->curWebView()) waitForPage(screen->curWebView());
        return screen;
    }

    // Opens the page on the item at `index` of a whole list, which lets it page. The index also
    // picks the web view by parity: 0 and 2 show in curWebView0(), 1 in curWebView1().
    std::shared_ptr<NewsDetailViewController> openList(const std::vector<std::shared_ptr<News>>& list,
                                                       std::int64_t index) {
        base::Array records;
        // The records hold the same News objects as the caller's list, not descriptions of them,
        // so the tests can compare screen->news() with a list entry by pointer and see the read
        // mark and the comment count on their own items.
        for (const auto& news : list) records.push_back(base::Value(std::static_pointer_cast<base::Object>(news)));
        return openByName(base::Dictionary{{"newsList", records}, {"index", index}});
    }

    // Passes the item alone under "news", without a list or an index. The page then has no
    // neighbours: both paging buttons are off and paging either way only shows an end toast.
    std::shared_ptr<NewsDetailViewController> openItem(const std::shared_ptr<News>& news) {
        return openByName(base::Dictionary{{"news", base::Value(std::static_pointer_cast<base::Object>(news))}});
    }

    // The full targets, query included, of the requests whose path matches; the path itself is
    // given without a query. "/news/detail/vote.html" therefore also finds
    // "/news/detail/vote.html?&session=S-77". They come in the order of the log, so back() is the
    // latest load.
    std::vector<std::string> targetsFor(const std::string& path) const {
        std::vector<std::string> targets;
        for (const auto& request : requestsFor(path)) targets.push_back(request.target);
        return targets;
    }

    // A new set of items at each call, so read marks and counts do not pass from one list to
    // another. The order matters to the callers: index 0 is the item whose count is 12, index 1
    // the links page, and index 2 the end of the list.
    std::vector<std::shared_ptr<News>> threeItems() {
        auto first = item("345", "城区道路今晚施工", "/news/main/show/c/12/id/345.html");
        // Gives the first item a list picture, which the grid channel test relies on when it
        // checks that the item stays unread.
        first->image_Image = ImageShow::create();
        return {first, item("346", "城市快讯", "/news/detail/links.html"),
                item("777", "冬季供暖", "/news/Clientview/777.html")};
    }
};

// The interface file depends on two things: the screen's height and whether the grid channel is
// on. The detail page follows both, the advert page only the height, and neither uses a name
// passed to it.
TEST_F(NewsDetailTest, TheInterfaceFileFollowsTheGridChannelAndTheTallScreen) {
    struct Case {
        const char* device;
        ui::DeviceProfile profile;
        bool grid;
        const char* detail;
        const char* advert;
    };
    // The four pairs of device and channel. On the 4-inch screen the detail name gains "Next", and
    // in the grid channel it gains "Grid" in front, so the last row has both; the advert names are
    // the same with and without the grid.
    const Case cases[] = {
        {"3.5-inch", ui::DeviceProfile::iPhone35Inch(), false, "NewsDetailViewController", "AdDetailViewController"},
        {"4-inch", ui::DeviceProfile::iPhone4Inch(), false, "NewsDetailNextViewController",
         "AdDetailNextViewController"},
        {"3.5-inch, grid", ui::DeviceProfile::iPhone35Inch(), true, "GridNewsDetailViewController",
         "AdDetailViewController"},
        {"4-inch, grid", ui::DeviceProfile::iPhone4Inch(), true, "GridNewsDetailNextViewController",
         "AdDetailNextViewController"},
    };
    for (const auto& c : cases) {
        useDevice(c.profile);
        // The channel is set through static calls and so outlasts a screen. Both branches set it
        // outright, so that a row does not depend on what the row before it left.
        if (c.grid) {
            GlobalStatus::enterGridChannel();
        } else {
            GlobalStatus::leaveGridChannel();
        }
        EXPECT_EQ(NewsDetailViewController::create()->nibName(), c.detail) << c.device;
        EXPECT_EQ(NewsDetailViewController::initWithNibName("OtherViewController")->nibName(), c.detail)
            << c.device << ": the name given is not used";
        EXPECT_EQ(AdDetailViewController::initWithAd(nullptr)->nibName(), c.advert) << c.device;
        EXPECT_EQ(AdDetailViewController::initWithNibName("OtherViewController")->nibName(), c.advert)
            << c.device << ": the name given is not used";
    }
    // The last row leaves the grid channel on; it is put back here so that it does not reach
    // whatever runs next in this process.
    GlobalStatus::leaveGridChannel();
}

// Follows one opening from end to end: index 0 picks the even web view, one click is reported, the
// page's HTML goes into the database, the item is marked read, and the buttons show that it is the
// first of the list.
TEST_F(NewsDetailTest, ARowOpensItsPageWithTheClickReportTheStoredHtmlAndTheReadMark) {
    auto list = threeItems();
    auto screen = openList(list, 0);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->news(), list[0]);
    EXPECT_EQ(screen->curWebView(), screen->curWebView0());
    EXPECT_EQ(screen->curWebView()->pageTitle(), "城区新闻");
    // Both web views report their scrolling to the screen, including the one not on show, since
    // paging brings it to the front later. The cast turns the screen into its delegate base before
    // the pointers are compared, because a base part may lie at another address than the whole
    // object.
    for (const auto& page : {screen->curWebView0(), screen->curWebView1()}) {
        EXPECT_EQ(page->scrollView()->delegate().get(), static_cast<ui::ScrollViewDelegate*>(screen.get()));
    }
    const auto clicks = queriesFor("/news/stat/click");
    // The count is asserted before clicks[0] is read; an opening must report exactly one click,
    // not one for each web view.
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(*clicks[0].findString("news_type"), "1");
    EXPECT_EQ(*clicks[0].findString("news_id"), "345");
    // The stored HTML is looked up by the item. The search for the title shows that the item's own
    // page was kept, not just some non-empty text.
    auto stored = Resource::sharedResource()->db()->newsDetailByNewsID(*list[0]);
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("城区道路今晚施工"), std::string::npos);
    EXPECT_TRUE(list[0]->isRead());
    EXPECT_FALSE(screen->lastButton()->isEnabled());
    EXPECT_TRUE(screen->nextButton()->isEnabled());
    // The page is counted under its class name, whichever interface file it was loaded from.
    EXPECT_EQ(sdk::AppAnalytics::openPages(), std::vector<std::string>{"NewsDetailViewController"});
}

// A page already on screen can be handed another item through the table. It then reports a second
// click and shows the new item, and the loader must be asked for by the page's own class name.
TEST_F(NewsDetailTest, AKeptPageLoadsAFurtherItemThroughTheScreenTable) {
    auto list = threeItems();
    auto screen = openItem(list[0]);
    ASSERT_TRUE(screen);
    auto further = base::Dictionary{{"news", base::Value(std::static_pointer_cast<base::Object>(list[2]))}};
    ASSERT_TRUE(ScreenTableLoaders::loadScreen(*screen, "NewsDetailViewController", further));
    if (screen->curWebView()) waitForPage(screen->curWebView());
    EXPECT_EQ(screen->news(), list[2]);
    const auto clicks = queriesFor("/news/stat/click");
    // One click from the opening and one from the further load, in that order, so clicks[1]
    // belongs to item 777.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(*clicks[1].findString("news_id"), "777");
    EXPECT_FALSE(screen->lastButton()->isEnabled());
    EXPECT_FALSE(screen->nextButton()->isEnabled());
    // Another class's loader leaves the page as it is.
    EXPECT_FALSE(ScreenTableLoaders::loadScreen(*screen, "RichTextNewsViewController", further));
    EXPECT_EQ(screen->news(), list[2]);

    // A page that was paging a list shows a further single item on its own:
    // the list it left is paged no more.
    auto paging = openList(list, 0);
    // The single item replaces the list as well as the item. Were the old list kept,
    // loadNextNews() would go from index 0 to the links page instead of showing the end toast.
    ASSERT_TRUE(ScreenTableLoaders::loadScreen(*paging, "NewsDetailViewController", further));
    if (paging->curWebView()) waitForPage(paging->curWebView());
    EXPECT_TRUE(paging->newsList().empty());
    // Empties the record so that the comparison below sees only the toast of this one call.
    sdk::Toast::clearRecord();
    paging->loadNextNews();
    EXPECT_EQ(paging->news(), list[2]);
    EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{NewsDetailViewController::kLastToast});
}

// Starts in the middle of three items and walks off both ends. The index moves by one at each
// step, the web view alternates with it, and at an end the index and the item stay while a toast
// tells why.
TEST_F(NewsDetailTest, PagingTakesTurnsInTheTwoWebViewsAndSaysWhenTheListEnds) {
    auto list = threeItems();
    auto screen = openList(list, 1);
    EXPECT_EQ(screen->curWebView(), screen->curWebView1());
    EXPECT_TRUE(screen->lastButton()->isEnabled());

    // From index 1 to index 2, so the even web view comes to the front; the odd one keeps the page
    // it had loaded.
    screen->loadNextNews();
    settleWithPictures();
    EXPECT_EQ(screen->indexOfNewsList(), 2u);
    EXPECT_EQ(screen->news(), list[2]);
    EXPECT_EQ(screen->curWebView(), screen->curWebView0());
    EXPECT_EQ(screen->curWebView1()->pageTitle(), "城市快讯");  // the page left stays loaded under it
    EXPECT_FALSE(screen->nextButton()->isEnabled());
    // Already at index 2 of three items: nothing loads, the toast is shown during the call, and so
    // no settling is needed before the checks.
    screen->loadNextNews();
    EXPECT_EQ(sdk::Toast::lastText(), NewsDetailViewController::kLastToast);
    EXPECT_EQ(screen->indexOfNewsList(), 2u);

    // Two steps back with no wait between them, 2 to 1 to 0. The index has to move during each
    // call, not when a page has finished loading, or the second step would start from 2 again.
    screen->loadLastNews();
    screen->loadLastNews();
    settleWithPictures();
    EXPECT_EQ(screen->indexOfNewsList(), 0u);
    EXPECT_FALSE(screen->lastButton()->isEnabled());
    screen->loadLastNews();
    EXPECT_EQ(sdk::Toast::lastText(), NewsDetailViewController::kFirstToast);
    EXPECT_EQ(screen->news(), list[0]);

    // A single item has nowhere to go either way.
    auto single = openItem(item("345", "城区道路今晚施工", "/news/main/show/c/12/id/345.html"));
    EXPECT_FALSE(single->lastButton()->isEnabled());
    EXPECT_FALSE(single->nextButton()->isEnabled());
    sdk::Toast::clearRecord();
    single->loadLastNews();
    single->loadNextNews();
    // The order of the two toasts follows the two calls: the first-item toast for going back, then
    // the last-item toast for going on.
    EXPECT_EQ(sdk::Toast::shownTexts(), (std::vector<std::string>{NewsDetailViewController::kFirstToast,
                                                                      NewsDetailViewController::kLastToast}));
}

// The count comes from the server for the item shown: 0 for 346 and 12 for 345. It decides the
// button's title and its frame, and is written to the item as well.
TEST_F(NewsDetailTest, TheCommentButtonIsAnIconForNoCommentsAndCountsThemOtherwise) {
    auto none = openItem(item("346", "城市快讯", "/news/detail/links.html"));
    EXPECT_EQ(none->commentsBtn()->frame(), ui::Rect(270, 20, 50, 44));
    EXPECT_EQ(none->commentsBtn()->titleForState(ui::ControlState::Normal).value_or(""), "");
    EXPECT_EQ(none->news()->commentCount, 0);

    auto twelve = openItem(item("345", "城区道路今晚施工", "/news/main/show/c/12/id/345.html"));
    EXPECT_EQ(twelve->commentsBtn()->titleForState(ui::ControlState::Normal), "12 评论");
    // With a count the button keeps its right edge at 315 and grows to the left: at the least
    // width of 55 it starts at 260, and a longer title moves the start further left. Its middle
    // stays at 42 down the screen (30 + 24 / 2), the same as the icon's (20 + 44 / 2).
    const ui::Rect frame = twelve->commentsBtn()->frame();
    EXPECT_GE(frame.size.width, 55);
    EXPECT_EQ(frame.size.height, 24);
    EXPECT_EQ(frame.origin.y, 30);
    EXPECT_EQ(frame.maxX(), 315);
    EXPECT_EQ(twelve->news()->commentCount, 12);
}

TEST_F(NewsDetailTest, InTheGridChannelThePageHasNoCommentButtonAndMarksNothingRead) {
    GlobalStatus::enterGridChannel();
    auto list = threeItems();  // the first has a list picture
    auto screen = openList(list, 0);
    // The page has read the channel while opening, so it can be left at once. This stands before
    // the first ASSERT, which would return from the test and leave the channel on.
    GlobalStatus::leaveGridChannel();
    ASSERT_TRUE(screen);
    // The button is absent in this channel, not merely hidden, so code that updates its title has
    // to cope with a null button; the count below shows that the reply was still handled.
    EXPECT_FALSE(screen->commentsBtn());
    EXPECT_EQ(screen->news()->commentCount, 12);  // the count still reaches the item
    EXPECT_FALSE(list[0]->isRead());
}

// The page can move on while a count is still on its way. The reply must then go to the item it
// was asked for, and must change the button only if that item is still on show.
TEST_F(NewsDetailTest, ACountArrivingAfterThePageMovedOnStaysWithItsOwnItem) {
    // The first item's count is held on the server; the second's comes at once.
    backend::testing::ReplyGate gate;
    // Answers by the newsid in the query. The request for 345 waits inside the handler until the
    // gate opens and then gets 12; a request for another item gets 3 at once. The future is
    // captured by value, so the handler has its own copy.
    server.handle("host.new", "GET", "/news/main/commentnum",
                  [future = gate.future()](const backend::RecordedRequest& request) {
                      for (const auto& [name, value] : request.queryPairs()) {
                          if (name != "newsid") continue;
                          if (value == "345") {
                              future.wait();
                              return backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"ct":12}})");
                          }
                      }
                      return backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"ct":3}})");
                  });
    auto list = threeItems();
    auto screen = openList(list, 1);
    // Settles the starting point: index 1 is on show with its own count of 3, a number different
    // from the 12 that is held back.
    ASSERT_EQ(screen->commentsBtn()->titleForState(ui::ControlState::Normal), "3 评论");

    screen->loadLastNews();  // the first item: its count is held
    screen->loadNextNews();  // back to the second before it comes
    // Everything else ends; the held count is its connection and its operation.
    ASSERT_TRUE(loop.settleLeaving(2));
    gate.open();
    settleWithPictures();
    // The late 12 has been delivered by now. The title still reads 3, so the reply did not
    // overwrite the count of the item on show, and the two items hold their own numbers.
    EXPECT_EQ(screen->news(), list[1]);
    EXPECT_EQ(screen->commentsBtn()->titleForState(ui::ControlState::Normal), "3 评论");
    EXPECT_EQ(list[1]->commentCount, 3);
    EXPECT_EQ(list[0]->commentCount, 12) << "the late count still reaches its own item";
}

// One button adds and removes. Each press changes three things together: the button's selected
// state, the database row for the signed-in user, and the server's copy through addfav or delfav.
TEST_F(NewsDetailTest, TheFavouriteTogglesTheDatabaseAndTheServersCopy) {
    // The personal file is what makes a user signed in; its userId becomes the owner of the
    // database row and the uid in the request.
    writeUser(base::Dictionary{{"userId", "123"}});
    auto news = item("345", "城区道路今晚施工", "/news/main/show/c/12/id/345.html");
    auto screen = openItem(news);
    EXPECT_FALSE(screen->favoritesBtn()->isSelected());

    screen->btnPressed(*screen->favoritesBtn());
    settleWithPictures();
    EXPECT_EQ(sdk::Toast::lastText(), NewsDetailViewController::kAddedToast);
    EXPECT_TRUE(screen->favoritesBtn()->isSelected());
    EXPECT_TRUE(Resource::sharedResource()->db()->isFavorite(*news, "123"));
    // The body carries the user and the item, with a sign worked out from the user id alone; the
    // test computes it with the same function, so it checks which value is signed and not the
    // method of signing.
    auto added = requestsFor("/news/favs/addfav");
    ASSERT_EQ(added.size(), 1u);
    auto body = jsonBodyOf(added[0]);
    EXPECT_EQ(*body.findString("uid"), "123");
    EXPECT_EQ(*body.findString("newsid"), "345");
    EXPECT_EQ(*body.findString("newstype"), "1");
    EXPECT_EQ(*body.findString("sign"), Utility::settingSign(base::Value("123")));
    EXPECT_EQ(*body.findString("url"), *news->link);

    // The second press goes through the same button and handler. It is the state left by the first
    // press that makes it a removal.
    screen->btnPressed(*screen->favoritesBtn());
    settleWithPictures();
    EXPECT_EQ(sdk::Toast::lastText(), NewsDetailViewController::kRemovedToast);
    EXPECT_FALSE(screen->favoritesBtn()->isSelected());
    EXPECT_FALSE(Resource::sharedResource()->db()->isFavorite(*news, "123"));
    ASSERT_EQ(requestsFor("/news/favs/delfav").size(), 1u);
    EXPECT_EQ(*jsonBodyOf(requestsFor("/news/favs/delfav")[0]).findString("newsid"), "345");
}

// With nobody signed in the star reflects the favourites stored under the owner "0000", but a
// press does not change them: it opens the sign-in screen instead.
TEST_F(NewsDetailTest, SignedOutTheFavouriteOffersTheSignInAndReadsTheSharedOwner) {
    auto news = item("345", "城区道路今晚施工", "/news/main/show/c/12/id/345.html");
    news->favoriteDate = 100;
    news->userID = "0000";
    ASSERT_TRUE(Resource::sharedResource()->db()->addNewsToFavorite(*news));
    // A second object with the same id, opened after the row was stored, so the selected star can
    // only come from the database lookup.
    auto screen = openItem(item("345", "城区道路今晚施工", "/news/main/show/c/12/id/345.html"));
    EXPECT_TRUE(screen->favoritesBtn()->isSelected());  // nobody signed in: the "0000" favourites

    screen->btnPressed(*screen->favoritesBtn());
    finishTransitions();
    // The sign-in screen is presented inside a navigation stack of its own, as its first screen,
    // so the stack has to be unwrapped to reach it.
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
    ASSERT_TRUE(stack);
    auto login = std::dynamic_pointer_cast<NewLoginViewController>(stack->viewControllers().front());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->backType(), NewLoginViewController::kBackDismiss);
    EXPECT_FALSE(login->isComeFromTraffic()) << "the sign-in screen keeps its own layout";
    // Offering the sign-in is all the press does: neither server call is sent, and the star stays
    // as it was.
    EXPECT_TRUE(requestsFor("/news/favs/addfav").empty());
    EXPECT_TRUE(requestsFor("/news/favs/delfav").empty());
    EXPECT_TRUE(screen->favoritesBtn()->isSelected());
}

// The server's list is fetched only when getNewsBudingWithData() is called. Each entry of the
// reply goes into the database for the signed-in user, and the star is then brought into line if
// the open item is among them.
TEST_F(NewsDetailTest, TheServersFavouritesAreCopiedIntoTheDatabase) {
    writeUser(base::Dictionary{{"userId", "123"}});
    // The route is told apart by its method in the query, while requestsFor() below looks by path
    // alone, so "/json" finds this request.
    server.route("host.old", "POST", "/json?method=getcollectednews",
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"normal":[)"
                                      R"({"newsid":"345","title":"城区道路今晚施工","digest":"d","img":"","create_time":"1"},)"
                                      R"({"newsid":"900","title":"别的新闻","digest":"","img":"","create_time":"2"}]}})"));
    auto screen = openItem(item("345", "城区道路今晚施工", "/news/main/show/c/12/id/345.html"));
    EXPECT_TRUE(requestsFor("/json").empty()) << "opening an item asks the server for no favourites";
    EXPECT_FALSE(screen->favoritesBtn()->isSelected());

    screen->getNewsBudingWithData();
    settleWithPictures();
    EXPECT_TRUE(screen->favoritesBtn()->isSelected());
    EXPECT_TRUE(screen->isFavoriteNews());
    // An item with nothing but an id is enough for the lookup. 900 was never opened here, so its
    // row can come only from the server's list.
    auto other = News::create();
    other->newsId = "900";
    EXPECT_TRUE(Resource::sharedResource()->db()->isFavorite(*other, "123"));
    auto asked = jsonBodyOf(requestsFor("/json").at(0));
    EXPECT_EQ(*asked.findString("uid"), "123");
    EXPECT_EQ(*asked.findString("newstype"), "1");
}

// The request goes out without a user as well, with an empty uid and not a missing one. The
// reply's errorCode of 1 then stops the copying, so the star stays off.
TEST_F(NewsDetailTest, SignedOutTheServersFavouritesAreAskedForWithNoUser) {
    server.route("host.old", "POST", "/json?method=getcollectednews",
                 backend::Reply::json(R"({"errorCode":1,"errorMsg":"no user","data":{}})"));
    auto screen = openItem(item("345", "城区道路今晚施工", "/news/main/show/c/12/id/345.html"));
    screen->getNewsBudingWithData();
    settleWithPictures();
    ASSERT_EQ(requestsFor("/json").size(), 1u);
    EXPECT_EQ(*jsonBodyOf(requestsFor("/json").at(0)).findString("uid"), "");
    EXPECT_FALSE(screen->favoritesBtn()->isSelected()) << "an error reply changes nothing";
}

TEST_F(NewsDetailTest, TheTextLevelMovesBetweenOneAndFiveByButtonsAndPinchStepsAndIsKept) {
    writeUser(base::Dictionary{{"userId", "123"}, {"nickname", "小王"}});
    auto screen = openItem(item("345", "城区道路今晚施工", "/news/main/show/c/12/id/345.html"));
    EXPECT_EQ(screen->fontSize(), 2);
    // Calls the handler directly, so a disabled button does not hold a press back. The limits of
    // the level must therefore hold in the handler too, not just through the buttons' enabled
    // state.
    auto press = [&](ui::Button& button, int times) {
        for (int i = 0; i < times; ++i) screen->btnPressed(button);
    };
    // The level starts at 2, so three presses reach exactly 5, the largest, where the enlarge
    // button goes off.
    press(*screen->fontEnlargeBtn(), 3);
    EXPECT_EQ(screen->fontSize(), 5);
    EXPECT_FALSE(screen->fontEnlargeBtn()->isEnabled());
    EXPECT_EQ(Util::personalInfoValueForKey("fontSize")->doubleValue(), 5.0);
    EXPECT_EQ(*Util::personalInfoValueForKey("nickname")->asString(), "小王");  // the rest of the file stays
    // Saving the level writes the personal file again; afterwards it must be readable and writable
    // by its owner and by nobody else. The mask leaves out the bits that are not permissions.
    const auto mode = std::filesystem::status(InforResource::dataFilePath(InforResource::kPersonalInfoFileName))
                          .permissions();
    EXPECT_EQ(mode & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Four presses would take 5 down to 1; the fifth shows that the level stops there. Leaving the
    // top also turns the enlarge button on again.
    press(*screen->fontShrinkBtn(), 5);
    EXPECT_EQ(screen->fontSize(), 1);
    EXPECT_FALSE(screen->fontShrinkBtn()->isEnabled());
    EXPECT_TRUE(screen->fontEnlargeBtn()->isEnabled());

    // Pinch steps: only a change of more than 0.3 since the last step counts.
    screen->pinchChanged(ui::GestureState::Began, 2.0);
    // Measured from the start at 2.0, 2.3 is not more than 0.3 away, so nothing moves and the
    // level mark stays hidden. 2.31 is, so the level goes to 2 and 2.31 becomes the new point to
    // measure from.
    screen->pinchChanged(ui::GestureState::Changed, 2.3);
    EXPECT_EQ(screen->fontSize(), 1);
    EXPECT_TRUE(screen->fontMarkImage()->isHidden());
    screen->pinchChanged(ui::GestureState::Changed, 2.31);
    EXPECT_EQ(screen->fontSize(), 2);
    EXPECT_FALSE(screen->fontMarkImage()->isHidden());
    // 0.31 below the last step at 2.31, so it counts downwards and the level returns to 1.
    // Measured from the start of the pinch it would be no change at all.
    screen->pinchChanged(ui::GestureState::Changed, 2.0);
    EXPECT_EQ(screen->fontSize(), 1);
    screen->pinchChanged(ui::GestureState::Changed, 1.5);  // already at the smallest
    EXPECT_EQ(screen->fontSize(), 1);
    // The end of the pinch hides the mark. The level reached by pinching is in the personal file
    // just as one reached by the buttons would be.
    screen->pinchChanged(ui::GestureState::Ended, 1.5);
    EXPECT_TRUE(screen->fontMarkImage()->isHidden());
    EXPECT_EQ(Util::personalInfoValueForKey("fontSize")->doubleValue(), 1.0);

    // The next page starts at the kept level.
    auto next = openItem(item("346", "城市快讯", "/news/detail/links.html"));
    EXPECT_EQ(next->fontSize(), 1);
}

// The level is kept inside the personal file, which is there for a signed-in user. Without the
// file the change holds for this page only: 2 goes to 3 here, and the next page starts at 2 again.
TEST_F(NewsDetailTest, WithoutAPersonalFileTheTextLevelChangesButIsNotKept) {
    const std::string file = InforResource::dataFilePath(InforResource::kPersonalInfoFileName);
    std::filesystem::remove(file);
    auto screen = openItem(item("345", "城区道路今晚施工", "/news/main/show/c/12/id/345.html"));
    screen->btnPressed(*screen->fontEnlargeBtn());
    EXPECT_EQ(screen->fontSize(), 3);
    EXPECT_FALSE(std::filesystem::exists(file)) << "no file is made for the level";
    auto next = openItem(item("346", "城市快讯", "/news/detail/links.html"));
    EXPECT_EQ(next->fontSize(), 2);
}

// Clicks the links of one page in turn. Each has its own outcome: handled by the app, handed to
// the system, ignored, or loaded. The title is checked after a refusal to show that the page
// itself did not go anywhere.
TEST_F(NewsDetailTest, ThePagesLinksFollowTheRules) {
    auto screen = openItem(item("346", "城市快讯", "/news/detail/links.html"));
    auto page = screen->curWebView();
    web::WebViewDriver driver(page);
    // The click finds a link by its visible text and fails with that text if there is none;
    // waiting after each one keeps a late load from being counted against the next link.
    auto follow = [&](const std::string& link) {
        EXPECT_TRUE(driver.clickLink(link)) << link;
        waitForPage(page);
    };

    follow("新闻直播");  // a stream: the player, through the screen table
    finishTransitions();
    // The player is made by name through the screen table, which gives a placeholder here, so the
    // test checks the class that was asked for.
    EXPECT_EQ(placeholderClassOf(screen->presentedViewController()), "NewMoviePlayerController");
    // The player has to go before the next link is followed, so that the page is the top screen
    // again.
    screen->presentedViewController()->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();

    follow("小游戏");  // all three game marks: ignored
    follow("发短信");  // a scheme the policy does not hand off
    EXPECT_EQ(page->pageTitle(), "城市快讯");
    follow("旅游专题");  // handed to the system
    // The whole list is compared, so this also shows that neither the game link nor the message
    // link before it was handed to the system.
    EXPECT_EQ(sdk::OpenURL::openedURLs(), std::vector<std::string>{"https://www.tourism.test/spring.html"});
    EXPECT_EQ(page->pageTitle(), "城市快讯");

    // Scrolling is switched off first so that the check can tell: the image link has to switch it
    // on again, where otherwise it would be on anyway.
    NewsDetailViewController::setScrollEnabledWithWebView(*page, false);
    follow("看大图");  // the image viewer's signal
    EXPECT_TRUE(page->scrollView()->isScrollEnabled());

    follow("保存图片");
    // The good picture makes one saved file and hides the loading label again. The broken one
    // shows the failure toast and must leave the album at that same one file.
    EXPECT_EQ(media::PhotoAlbum::savedFiles().size(), 1u);
    EXPECT_EQ(sdk::Toast::lastText(), NewsDetailViewController::kSavedToast);
    EXPECT_TRUE(screen->loadingLabel()->isHidden());
    follow("坏图片");
    EXPECT_EQ(sdk::Toast::lastText(), NewsDetailViewController::kDownloadFailedToast);
    EXPECT_EQ(media::PhotoAlbum::savedFiles().size(), 1u);
    EXPECT_EQ(page->pageTitle(), "城市快讯");

    follow("游戏页");  // only two of the marks: it loads
    EXPECT_EQ(targetsFor("/play").size(), 1u);
    // Asks the rule directly instead of clicking, so no page is fetched; true means that the web
    // view may load the address.
    EXPECT_TRUE(screen->shouldStartLoadWithRequest(
        *page, net::URLRequest(net::URL::withString("https://apps.store.test/app/id100200")),
        web::NavigationType::LinkClicked));  // App Store pages load in the page
}

TEST_F(NewsDetailTest, AStreamWithoutNetworkOpensNothing) {
    auto screen = openItem(item("346", "城市快讯", "/news/detail/links.html"));
    // The network goes only after the page has opened, so the item itself loads as usual and just
    // the stream is met without a connection.
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    // The stream address is refused as a page load, and no player is put on screen either, which
    // the settled state below confirms.
    EXPECT_FALSE(screen->shouldStartLoadWithRequest(
        *screen->curWebView(), net::URLRequest(net::URL::withString("http://hls.bcs.test/tv00001/live.m3u8")),
        web::NavigationType::LinkClicked));
    settleWithPictures();
    EXPECT_FALSE(screen->presentedViewController());
}

// The page stops listening to touches while the composer covers it. The composer does not leave by
// itself: the page's delegate method has to dismiss it, and listening starts again after that.
TEST_F(NewsDetailTest, AFinishedMailComposerGoesAndTheScreenListensToTouchesAgain) {
    auto screen = openItem(item("346", "城市快讯", "/news/detail/links.html"));
    auto composer = sdk::MailComposeViewController::create();
    screen->presentViewController(composer, ui::Animated::No);
    finishTransitions();
    ASSERT_EQ(screen->presentedViewController(), composer);
    EXPECT_FALSE(screen->listenTouchEvent());

    screen->mailComposeController(*composer, sdk::MailComposeResult::Sent, std::nullopt);
    finishTransitions();
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_TRUE(screen->listenTouchEvent());
}

// A vote page on the old host needs the session in its address. With one it loads at once; without
// one the bare page loads, the sign-in is offered, and the page loads again with the session when
// the sign-in ends.
TEST_F(NewsDetailTest, AVotePageLoadsWithTheSessionOrAfterTheSignIn) {
    writeUser(base::Dictionary{{"userId", "123"}, {"sessionid", "S-77"}});
    auto signedIn = openItem(item("501", "最美街道投票", "/news/detail/vote.html"));
    waitForPage(signedIn->curWebView());
    // The session is joined on as "?&session=" because the link has no query of its own. back()
    // takes the latest load, the one that counts here.
    EXPECT_EQ(targetsFor("/news/detail/vote.html").back(), "/news/detail/vote.html?&session=S-77");

    // Another host never gets the session.
    auto elsewhere = item("502", "投票活动", "/x");
    // Replaces the link that item() built, since that one always points at the old host. The path
    // still ends in vote.html, so only the host can keep the session out.
    elsewhere->link = "http://www.tourism.test/vote.html";
    auto other = openItem(elsewhere);
    waitForPage(other->curWebView());
    EXPECT_EQ(targetsFor("/vote.html"), std::vector<std::string>{"/vote.html"});

    // Taking the personal file away signs the user out. The log is emptied with it, so the exact
    // comparison below holds only the loads of the page opened next.
    std::filesystem::remove(InforResource::dataFilePath(InforResource::kPersonalInfoFileName));
    server.clearLog();
    auto screen = openItem(item("501", "最美街道投票", "/news/detail/vote.html"));
    finishTransitions();
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
    ASSERT_TRUE(stack);
    auto login = std::dynamic_pointer_cast<NewLoginViewController>(stack->viewControllers().front());
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->isComeFromTraffic());
    EXPECT_EQ(targetsFor("/news/detail/vote.html"), std::vector<std::string>{"/news/detail/vote.html"});
    writeUser(base::Dictionary{{"userId", "123"}, {"sessionid", "S-78"}});
    // The sign-in screen holds a callback given by the page. The test calls it by hand after
    // writing the new personal file, as a finished sign-in would; the page must read the session
    // then, which gives S-78 and not an earlier value.
    ASSERT_TRUE(login->refershWeb());
    login->refershWeb()();
    waitForPage(screen->curWebView());
    EXPECT_EQ(targetsFor("/news/detail/vote.html").back(), "/news/detail/vote.html?&session=S-78");
}

// A page's view can be let go while another screen covers it. The views become null, while the
// list, the index and the item stay, and from these the page is built again when it is uncovered.
TEST_F(NewsDetailTest, AnUnloadedPageLetsItsViewsGoAndShowsTheSameItemOfTheKeptListWhenItLoads) {
    writeUser(base::Dictionary{{"userId", "123"}});
    auto list = threeItems();
    auto screen = openList(list, 1);
    // Holding the old web view keeps its address in use, so the comparison after the reload really
    // shows that a new one was made.
    const auto oldPage = screen->curWebView1();

    // Covered by another screen, the page's view goes at a memory warning.
    screen->presentViewController(ui::ViewController::create(), ui::Animated::No);
    finishTransitions();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    EXPECT_FALSE(screen->curWebView());
    EXPECT_FALSE(screen->curWebView1());
    EXPECT_FALSE(screen->commentsBtn());
    EXPECT_FALSE(screen->favoritesBtn());
    EXPECT_FALSE(screen->nextButton());
    EXPECT_FALSE(screen->commentView());
    // The list belongs to the screen and not to its view; it has to outlive the view for the
    // reload and the paging below.
    EXPECT_EQ(screen->newsList().size(), 3u);

    // The server's favourites arriving meanwhile still reach the database.
    screen->finishRequestNewsBudingData(base::json::parse(
        R"({"errorCode":0,"errorMsg":"","data":{"normal":[{"newsid":"346","title":"城市快讯"}]}})"));
    EXPECT_TRUE(screen->isFavoriteNews());
    EXPECT_FALSE(screen->isViewLoaded()) << "the reply loads no view";

    // Uncovering the page loads its view anew. The index is still 1, so the item comes up in the
    // odd web view as before, now a different object.
    screen->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    ASSERT_TRUE(screen->isViewLoaded());
    ASSERT_TRUE(screen->curWebView1());
    EXPECT_NE(screen->curWebView1(), oldPage);
    EXPECT_EQ(screen->curWebView(), screen->curWebView1());
    waitForPage(screen->curWebView());
    EXPECT_EQ(screen->curWebView()->pageTitle(), "城市快讯");
    // The star is set from the database while the view loads, which brings in the favourite that
    // arrived when there was no button to select.
    EXPECT_TRUE(screen->favoritesBtn()->isSelected());
    EXPECT_TRUE(screen->lastButton()->isEnabled());
    EXPECT_TRUE(screen->nextButton()->isEnabled());
    screen->loadNextNews();
    EXPECT_EQ(screen->news(), list[2]) << "paging goes on through the kept list";
}

// Nobody is signed in, so opening the vote page brings up the sign-in, and that covers the page
// well enough for a memory warning to take its view.
TEST_F(NewsDetailTest, ASignInEndedWhileThePageIsUnloadedLoadsTheVotePageWhenTheViewComesBack) {
    auto screen = openItem(item("501", "最美街道投票", "/news/detail/vote.html"));
    finishTransitions();
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
    ASSERT_TRUE(stack);
    auto login = std::dynamic_pointer_cast<NewLoginViewController>(stack->viewControllers().front());
    ASSERT_TRUE(login);
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded()) << "the sign-in covers the page";

    writeUser(base::Dictionary{{"userId", "123"}, {"sessionid", "S-79"}});
    ASSERT_TRUE(login->refershWeb());
    // There is no web view to load into at this moment. The callback must neither fail nor load
    // the view; the session is used when the view comes back, and the address with S-79 is then
    // the last one asked for.
    login->refershWeb()();
    EXPECT_FALSE(screen->isViewLoaded());
    screen->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    ASSERT_TRUE(screen->curWebView());
    waitForPage(screen->curWebView());
    EXPECT_EQ(targetsFor("/news/detail/vote.html").back(), "/news/detail/vote.html?&session=S-79");
}

// The offer belongs to each load of the vote page, not just to the first. Closing the sign-in
// brings the page's view back, the page loads without a session, and a new sign-in appears.
TEST_F(NewsDetailTest, AVotePageLoadedAgainWithNobodySignedInOffersTheSignInAgain) {
    auto screen = openItem(item("501", "最美街道投票", "/news/detail/vote.html"));
    finishTransitions();
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
    ASSERT_TRUE(stack);
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded()) << "the sign-in covers the page";

    // Closed without signing in: the page loads again and offers it again.
    screen->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    ASSERT_TRUE(screen->isViewLoaded());
    auto again = std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
    ASSERT_TRUE(again);
    // The first stack is still held by the test, so a different pointer means that a new sign-in
    // was made and not the old one shown again.
    EXPECT_NE(again, stack);
    EXPECT_TRUE(std::dynamic_pointer_cast<NewLoginViewController>(again->viewControllers().front()));
}

// Without a link the address is made from the id, on the old host, with the app's version in the
// query.
TEST_F(NewsDetailTest, AnItemWithoutALinkLoadsItsClientViewFromTheOldHost) {
    auto news = News::create();
    news->newsId = "777";
    news->title = "冬季供暖";
    EXPECT_EQ(NewsDetailViewController::pageAddressOf(*news),
              "http://old.quvimarsk.test/news/Clientview/777.html?appVersion=" + Util::appVersion());
    auto odd = News::create();
    // The id becomes part of the path, so one that would climb out of its folder gives no address
    // at all.
    odd->newsId = "../777";
    EXPECT_FALSE(NewsDetailViewController::pageAddressOf(*odd));

    // The item may also come as a plain dictionary in place of a News object; the loader has to
    // build the item from its newsId and title.
    auto screen = openByName(base::Dictionary{{"news", base::Dictionary{{"newsId", "777"}, {"title", "冬季供暖"}}}});
    EXPECT_EQ(screen->curWebView()->pageTitle(), "离线阅读");
}

// A newType of 1 opens the page as a plain reader: tools and bottom bar hidden, another picture in
// the top bar, and paging switched off even though a list was given.
TEST_F(NewsDetailTest, APlainPageHidesTheToolsAndDoesNotPage) {
    auto list = threeItems();
    base::Array records;
    for (const auto& news : list) records.push_back(base::Value(std::static_pointer_cast<base::Object>(news)));
    // Index 1 of three has a neighbour on each side, so paging that does nothing below is due to
    // the plain page and not to an end of the list.
    auto screen = openByName(base::Dictionary{{"newsList", records}, {"index", 1}, {"newType", 1}});
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isPM25());
    for (const auto& control : {screen->favoritesBtn(), screen->commentsBtn(), screen->shareBtn(),
                                screen->tocommentsBtn(), screen->lastButton(), screen->nextButton()}) {
        ASSERT_TRUE(control);
        EXPECT_TRUE(control->isHidden()) << control->name();
    }
    EXPECT_TRUE(screen->TabBarView()->isHidden());
    auto bar = ui::query::find<ui::ImageView>(screen->view(), "topImageView");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->image(), ui::Image::imageNamed("Public_navDetail_Image.png"));
    auto detail = ui::query::find<ui::View>(screen->view(), "detailView");
    ASSERT_TRUE(detail);
    // With the tool bar hidden, the detail view takes over its space and ends where the screen's
    // view ends.
    EXPECT_EQ(detail->frame().maxY(), screen->view()->bounds().size.height) << "the page reaches the bottom";

    sdk::Toast::clearRecord();
    screen->loadNextNews();
    screen->loadLastNews();
    settleWithPictures();
    EXPECT_EQ(screen->indexOfNewsList(), 1u);
    // Not even the end toasts may appear: on a plain page the paging calls do nothing, where an
    // ordinary page would have moved or spoken.
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
}

// Back has three ways out: a back target, if set, is called and decides for itself; a page pushed
// on a stack is popped; a presented page is dismissed.
TEST_F(NewsDetailTest, BackLeavesByTheBackTargetTheStackOrTheDismissal) {
    struct Opener {
        int backs = 0;
        void back(NewsDetailViewController&) { ++backs; }
    };
    auto opener = std::make_shared<Opener>();
    auto targeted = NewsDetailViewController::create();
    // The target is handed over weakly, so the page does not keep its opener alive; the test holds
    // the opener for as long as it is needed.
    targeted->setBackTarget(std::weak_ptr<Opener>(opener), &Opener::back);
    presentOverHost(targeted);
    targeted->backBtnPressed(*ui::Button::create());
    finishTransitions();
    EXPECT_EQ(opener->backs, 1);
    EXPECT_EQ(navigation->presentedViewController(), targeted);  // the target decides
    // The target only counted the call, so the test dismisses the page itself to free the host for
    // the cases that follow.
    targeted->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();

    auto activity = NewsDetailViewController::create();
    activity->setIsHuodong(true);
    activity->startLoadViewWithNews(item("345", "活动", "/news/main/show/c/12/id/345.html"));
    // This page is pushed and not presented, so the host is opened on its own first. A stack of
    // one afterwards means that only the host is left.
    openHost();
    navigation->pushViewController(activity, ui::Animated::No);
    settleWithPictures();
    activity->backBtnPressed(*ui::Button::create());
    settleWithPictures();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    // Presented on its own, an activity item leaves like any other.
    auto alone = NewsDetailViewController::create();
    alone->setIsHuodong(true);
    alone->startLoadViewWithNews(item("345", "活动", "/news/main/show/c/12/id/345.html"));
    presentOverHost(alone);
    // An activity item cannot be made a favourite here, so its button is hidden, though leaving
    // works as for other pages.
    EXPECT_TRUE(alone->favoritesBtn()->isHidden());
    alone->backBtnPressed(*ui::Button::create());
    finishTransitions();
    EXPECT_FALSE(navigation->presentedViewController());

}

// Sends the same text three times: refused by the server, answered with something unusable, and
// accepted. Only the accepted one may empty the text field, so a failed comment can be sent again
// as it stands.
TEST_F(NewsDetailTest, ACommentIsSentOnceAndAFailureKeepsItsText) {
    writeUser(base::Dictionary{{"userId", "123"}, {"nickname", "小王"}});
    auto screen = openItem(item("346", "城市快讯", "/news/detail/links.html"));
    auto panel = screen->commentView();
    // Puts an error reply over the usual one, with errorCode 1 and a message of its own. The alert
    // shows the page's fixed text and not the server's message.
    server.route("host.new", "POST", "/news/main/comment",
                 backend::Reply::json(R"({"errorCode":1,"errorMsg":"忙","data":{}})"));
    panel->contentView()->setText("说得好");
    panel->sendBtnClicked(*panel->sendBtn());
    // Called before the first send has been answered. The sending flag turns it away, which is why
    // one request is in the log after settling.
    screen->commentSend("说得好");  // on its way: ignored
    EXPECT_TRUE(screen->sending());
    settleWithPictures();
    EXPECT_EQ(requestsFor("/news/main/comment").size(), 1u);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{NewsDetailViewController::kSendFailedMessage});
    EXPECT_EQ(panel->contentView()->text(), "说得好");
    // Closes the alert so that the empty list of alert messages further down speaks for the second
    // send alone.
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));

    // A reply that is no dictionary ends the send and tells nothing.
    server.route("host.new", "POST", "/news/main/comment", backend::Reply::json("[]"));
    sdk::Toast::clearRecord();
    panel->sendBtnClicked(*panel->sendBtn());
    settleWithPictures();
    // The flag must be cleared on this path too; left set, it would have the page ignore the third
    // send below.
    EXPECT_FALSE(screen->sending());
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
    EXPECT_TRUE(alertMessages().empty());
    EXPECT_EQ(panel->contentView()->text(), "说得好");

    // Takes away the error routes and puts the usual server back, since clearing the routes would
    // otherwise leave nothing to answer the comment.
    server.clearRoutes();
    backend::NewsCommunity::install(server);
    panel->sendBtnClicked(*panel->sendBtn());
    settleWithPictures();
    EXPECT_EQ(sdk::Toast::lastText(), NewsDetailViewController::kSentToast);
    EXPECT_TRUE(panel->contentView()->text().empty());
    auto body = jsonBodyOf(requestsFor("/news/main/comment").back());
    EXPECT_EQ(*body.findString("message"), "说得好");
    EXPECT_EQ(body.findInt("fid"), 0);
    EXPECT_EQ(body.findInt("newstype"), 1);
    // The item had no comments, so the button goes from its icon to a count of one after the send.
    EXPECT_EQ(screen->commentsBtn()->titleForState(ui::ControlState::Normal), "1 评论");
}

// The comment list gets its values from the page: the item's id and title, and a type that is "1"
// for ordinary news and "3" for an activity, while the type id is "1" for both.
TEST_F(NewsDetailTest, TheCommentListOpensWithTheItemsValues) {
    writeUser(base::Dictionary{{"userId", "123"}});
    auto screen = openItem(item("345", "城区道路今晚施工", "/news/main/show/c/12/id/345.html"));
    auto button = ui::Button::create();
    // The handler tells the buttons apart by tag, so a loose button with the right tag stands in
    // for the one on the page.
    button->setTag(NewsDetailViewController::kCommentsTag);
    screen->btnPressed(*button);
    finishTransitions();
    auto list = std::dynamic_pointer_cast<InforCommentViewController>(screen->presentedViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->superId(), "345");
    EXPECT_EQ(list->superType(), "1");
    EXPECT_EQ(list->superTypeId(), "1");
    EXPECT_EQ(list->commentTitle(), "城区道路今晚施工");
    EXPECT_FALSE(list->isHuodong());
    EXPECT_EQ(list->listArray().size(), 10u);
    list->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();

    // Without network it says so and opens nothing.
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    screen->btnPressed(*button);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{NewsDetailViewController::kNoNetworkMessage});
    EXPECT_FALSE(screen->presentedViewController());

    // The simulated status holds until it is set again, so it is restored before the activity page
    // needs the server; the first page then leaves the host free for it.
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::ReachableViaWiFi);
    screen->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();

    // An activity item asks for the activity comments.
    auto activity = NewsDetailViewController::create();
    activity->setIsHuodong(true);
    activity->startLoadViewWithNews(item("347", "周末市集", "/news/main/show/c/12/id/347.html"));
    presentOverHost(activity);
    // The same button as before, now pressed on an activity page: what differs in the list comes
    // from the page and not from the button.
    activity->btnPressed(*button);
    finishTransitions();
    auto activityList = std::dynamic_pointer_cast<InforCommentViewController>(activity->presentedViewController());
    ASSERT_TRUE(activityList);
    EXPECT_TRUE(activityList->isHuodong());
    EXPECT_EQ(activityList->superType(), "3");
    EXPECT_EQ(activityList->superTypeId(), "1");
    EXPECT_EQ(activityList->superId(), "347");
    EXPECT_EQ(activityList->commentTitle(), "周末市集");
}

// A press on share fills the share centre from the item. The test reads the values there and does
// not look at the sheet.
TEST_F(NewsDetailTest, ShareHandsTheTitleTheCachedPictureAndTheLinkToTheShareCentre) {
    auto news = item("345", "城区道路今晚施工", "/news/main/show/c/12/id/345.html");
    news->sharedImageURL = "http://static.broadcaster.test/news/n1.png";
    auto picture = ui::Image::filled(4, 4, ui::Color::whiteColor());
    // Stored in memory under the item's picture address beforehand, so the page finds it without a
    // download; the check below expects this very picture object.
    sdk::ImageCache::sharedImageCache().storeImageInMemory(picture, *news->sharedImageURL);
    auto screen = openItem(news);
    auto button = ui::Button::create();
    button->setTag(NewsDetailViewController::kShareTag);
    screen->btnPressed(*button);
    auto centre = QVShareCenter::getInstance();
    EXPECT_EQ(centre->shareType(), 0);
    EXPECT_EQ(centre->shareTitle(), "城区道路今晚施工");
    EXPECT_EQ(centre->shareImage(), picture);
    // Only the item's path is looked for, so the link may carry more than that, such as a query.
    EXPECT_NE(centre->shareLink().value_or("").find("/news/main/show/c/12/id/345.html"), std::string::npos);
}

// By finger on the tool bar: share opens the share sheet on screen, and
// A+ and A− send the page its size script and keep the level, which the
// next page gets once it has loaded.
TEST_F(NewsDetailTest, TheToolBarsShareOpensTheSheetAndTheSizeButtonsSetThePagesTextSize) {
    writeUser(base::Dictionary{{"userId", "123"}});  // the personal file the level is kept in
    auto screen = openList(threeItems(), 0);
    // Finds a button of the tool bar by name and taps it as a finger would, so a button that is
    // covered or not wired up fails here. An ASSERT inside the lambda leaves only the lambda: the
    // test goes on and its later checks fail as well.
    auto tap = [&](const char* name) {
        auto button = ui::query::find<ui::Button>(screen->TabBarView(), name);
        ASSERT_TRUE(button) << name;
        ASSERT_TRUE(ui::TouchDriver::tap(*button)) << name;
        settleWithPictures();
    };
    // The last size script the page was sent.
    auto lastScript = [](const web::WebView& page) {
        const auto& scripts = page.evaluatedScripts();
        const auto found = std::find_if(scripts.rbegin(), scripts.rend(), [](const std::string& script) {
            return script.rfind("document.body.style.fontSize", 0) == 0;
        });
        return found == scripts.rend() ? std::string() : *found;
    };
    // The page that loaded got the level kept so far (the default, 2).
    EXPECT_EQ(lastScript(*screen->curWebView()), NewsDetailViewController::sizeScript(2));

    tap("share");
    auto sheet = ui::AlertDriver::top();
    ASSERT_TRUE(sheet) << "share opened nothing";
    EXPECT_EQ(sheet->title, sdk::ShareClient::kSheetTitle);
    EXPECT_EQ(sheet->buttons.size(), 8u);  // seven targets and 取消
    ASSERT_TRUE(ui::AlertDriver::tapButton(sdk::ShareClient::kSheetCancel));
    settleWithPictures();
    EXPECT_FALSE(ui::AlertDriver::top());

    // From the default 2 to 3, which is 18px. The script must go to the page on show at once,
    // without loading it again.
    tap("enlarge");
    EXPECT_EQ(screen->fontSize(), 3);
    EXPECT_EQ(lastScript(*screen->curWebView()), "document.body.style.fontSize='18px'");
    // Up to 4 and back to 3, so the last script has to be the one for 3 again, and 3 is what the
    // file keeps.
    tap("enlarge");
    tap("shrink");
    EXPECT_EQ(lastScript(*screen->curWebView()), NewsDetailViewController::sizeScript(3));
    EXPECT_EQ(Util::personalInfoValueForKey("fontSize")->doubleValue(), 3.0);

    // The next page, loaded, takes the kept level.
    tap("next");
    // The size script is sent once the page has loaded, so the test waits for the loading to end
    // and settles before it looks for the script. Index 1 shows in the odd web view, which had
    // received no tap of its own.
    ASSERT_TRUE(loop.runUntil([&] { return !screen->curWebView()->isLoading(); }));
    settleWithPictures();
    EXPECT_EQ(screen->curWebView(), screen->curWebView1());
    EXPECT_EQ(lastScript(*screen->curWebView()), NewsDetailViewController::sizeScript(3));
    EXPECT_EQ(screen->fontSize(), 3);

    // The levels' sizes, clamped to 1 to 5.
    EXPECT_EQ(NewsDetailViewController::sizeScript(0), "document.body.style.fontSize='14px'");
    EXPECT_EQ(NewsDetailViewController::sizeScript(5), "document.body.style.fontSize='22px'");
    EXPECT_EQ(NewsDetailViewController::sizeScript(9), "document.body.style.fontSize='22px'");
}

TEST_F(NewsDetailTest, TheDetailWithItsToolBarLooksRight) {
    auto screen = openList(threeItems(), 0);
    // The count arrives from the server after the page opens. It is asserted before the picture is
    // taken, as a picture without it would differ from the golden one for a reason that is hard to
    // see.
    ASSERT_EQ(screen->commentsBtn()->titleForState(ui::ControlState::Normal), "12 评论");
    EXPECT_TRUE(render::snapshotScreen("news_detail", goldenOptions()));
}

}  // namespace
}  // namespace detail_test
