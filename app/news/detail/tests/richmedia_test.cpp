// The rich-media page: its address on the current host, the content links
// that open the application's own screens (type first after "?" included),
// links that load or hand off, and the back action.

#include <gtest/gtest.h>

#include "app/kit/nav/ScreenTableLoaders.h"
#include "app/network/ServerSettings.h"
#include "app/news/detail/NewsDetailViewController.h"
#include "app/news/detail/richmedia/RichMediaLinks.h"
#include "app/news/detail/richmedia/RichTextNewsViewController.h"
#include "app/news/detail/tests/reading_fixture.h"
#include "app/storage/GlobalStatus.h"
#include "app/util/Util.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/openurl/OpenURL.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/web/testing/WebViewDriver.h"

namespace detail_test {
namespace {

class RichMediaTest : public ReadingTest {
protected:
    std::shared_ptr<RichTextNewsViewController> openPage(const std::string& id, const std::string& title) {
        auto screen = makeNamed<RichTextNewsViewController>(
            "RichTextNewsViewController", base::Dictionary{{"news", base::Dictionary{{"newsId", id}, {"title", title}}}});
        if (!screen) return nullptr;
        presentOverHost(screen);
        waitForPage(screen->webView());
        return screen;
    }

    // Follows a link of the page; what it presented is dismissed again.
    void follow(const std::shared_ptr<RichTextNewsViewController>& screen, const std::string& link) {
        web::WebViewDriver driver(screen->webView());
        ASSERT_TRUE(driver.clickLink(link)) << link;
        waitForPage(screen->webView());
        finishTransitions();
        if (auto shown = screen->presentedViewController()) {
            shown->dismissViewControllerAnimated(ui::Animated::No);
            finishTransitions();
        }
    }

    const OpenedScreen& last() const { return opened.back(); }

    // The screen presented the item's detail: titled, showing a new item of
    // that id and title.
    static void expectDetailOf(RichTextNewsViewController& screen, const std::string& id, const std::string& title) {
        auto detail = std::dynamic_pointer_cast<NewsDetailViewController>(screen.presentedViewController());
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->title(), title);
        ASSERT_TRUE(detail->news());
        EXPECT_EQ(detail->news()->newsId, id);
        EXPECT_EQ(detail->news()->title, title);
    }
};

TEST_F(RichMediaTest, ThePageIsItsIdsPageOnTheCurrentHostWithItsScheme) {
    auto screen = openPage("9100", "城市的一天");
    const auto seen = requestsFor("/news/Clientview/9100.html");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, "/news/Clientview/9100.html?appVersion=" + Util::appVersion() + "&type=RichMedia");
    ASSERT_TRUE(screen->newsURL());
    EXPECT_EQ(screen->newsURL()->absoluteString(), richmedia::pageAddressOf("9100"));
    EXPECT_EQ(screen->webView()->pageTitle(), "融媒体：城市的一天");
    EXPECT_EQ(screen->titleLabel()->text(), "城市的一天");
    EXPECT_FALSE(screen->activity()->isAnimating());
    // The bar sits 20 points down from system 7; its back button is 50 x 44
    // on the bar's row, the second title slot stays empty there.
    EXPECT_EQ(screen->ios7Hight(), 20);
    EXPECT_EQ(screen->backImage()->frame(), ui::Rect(0, 20, 50, 44));
    ASSERT_TRUE(screen->navTitle());
    EXPECT_EQ(screen->navTitle()->superview().get(), screen->titleBarView().get());
    EXPECT_EQ(screen->navTitle()->text(), "");
    // The rich-media page as the web view lays it out and paints it.
    const auto result = render::snapshotScreen("richmedia_page", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;

    // The id is one path segment; the host follows the grid channel with
    // the scheme its setting names.
    EXPECT_EQ(richmedia::pageAddressOf("a/b?c=1"),
              ServerSettings::value(ServerSettings::kOldHost) + "/news/Clientview/a%2Fb%3Fc%3D1.html?appVersion=" +
                  Util::appVersion() + "&type=RichMedia");
    ASSERT_TRUE(ServerSettings::setValue(ServerSettings::kGridHost, "https://grid.quvimarsk.test"));
    GlobalStatus::switchHostToGridServer();
    EXPECT_EQ(richmedia::pageAddressOf("7"),
              "https://grid.quvimarsk.test/news/Clientview/7.html?appVersion=" + Util::appVersion() + "&type=RichMedia");
    EXPECT_EQ(richmedia::pageAddressOf(""),
              "https://grid.quvimarsk.test/news/Clientview/.html?appVersion=" + Util::appVersion() + "&type=RichMedia");
}

TEST_F(RichMediaTest, AKeptPageLoadsAFurtherItemWithItsTitleThroughTheScreenTable) {
    auto screen = openPage("9100", "城市的一天");
    ASSERT_TRUE(screen);
    const base::Dictionary further{{"news", base::Dictionary{{"newsId", "5001"}, {"title", "第二条"}}}};
    ASSERT_TRUE(ScreenTableLoaders::loadScreen(*screen, "RichTextNewsViewController", further));
    waitForPage(screen->webView());
    EXPECT_EQ(requestsFor("/news/Clientview/5001.html").size(), 1u);
    EXPECT_EQ(screen->titleBarView()->titleLabel()->text(), "第二条");
    EXPECT_EQ(screen->titleString(), "第二条");
}

TEST_F(RichMediaTest, APageMadeWithoutAnItemLoadsNothingUntilAnItemIsLoadedIntoIt) {
    // The way a kept page starts: made empty, shown, then given its items.
    auto screen = makeNamed<RichTextNewsViewController>("RichTextNewsViewController");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->nibName(), "") << "the table's page is made without an interface name";
    EXPECT_EQ(RichTextNewsViewController::initWithNibName("OtherPage")->nibName(), "OtherPage")
        << "a page keeps the interface name it is made with";
    presentOverHost(screen);
    finishTransitions();
    EXPECT_EQ(screen->titleBarView()->titleLabel()->text(), "");
    EXPECT_FALSE(screen->activity()->isAnimating());
    EXPECT_TRUE(requestsFor("/news/Clientview/.html").empty());

    ASSERT_TRUE(ScreenTableLoaders::loadScreen(
        *screen, "RichTextNewsViewController",
        base::Dictionary{{"news", base::Dictionary{{"newsId", "5002"}, {"title", "推送图文"}}}}));
    waitForPage(screen->webView());
    EXPECT_EQ(requestsFor("/news/Clientview/5002.html").size(), 1u);
    EXPECT_EQ(screen->titleBarView()->titleLabel()->text(), "推送图文");
    EXPECT_TRUE(requestsFor("/news/Clientview/.html").empty());
}

TEST_F(RichMediaTest, ContentLinksAreReadAfterEachAmpersandOnly) {
    struct Case {
        const char* address;
        std::optional<richmedia::ContentKind> kind;
        std::optional<std::string> id;
        const char* title;
    };
    const Case cases[] = {
        {"http://old.test/news/viewRichMedia?from=a&type=3&id=61&title=%E5%A4%9C", richmedia::ContentKind::VideoNews,
         "61", "夜"},
        // "type" right after "?" is keyed by the whole address before its "=": it opens nothing.
        {"http://old.test/news/viewRichMedia?type=2&id=70&title=x", std::nullopt, "70", "x"},
        // Pages that put the pairs after the path without "?" still work.
        {"http://old.test/news/viewRichMedia&type=4&id=678&title=t", richmedia::ContentKind::Subject, "678", "t"},
        {"http://old.test/news/viewRichMedia?from=a&type=5&id=71", richmedia::ContentKind::Programme, "71", ""},
        {"http://old.test/news/viewRichMedia?from=a&type=9&id=1", std::nullopt, "1", ""},
        {"http://old.test/news/viewRichMedia?from=a&id=1", std::nullopt, "1", ""},
        // A link that names no id has none; an empty id is an id.
        {"http://old.test/news/viewRichMedia?from=a&type=1&title=t", richmedia::ContentKind::News, std::nullopt, "t"},
        {"http://old.test/news/viewRichMedia?from=a&type=1&id=&title=t", richmedia::ContentKind::News, "", "t"},
    };
    for (const Case& c : cases) {
        const auto link = richmedia::contentLinkOf(c.address);
        ASSERT_TRUE(link) << c.address;
        EXPECT_EQ(link->kind, c.kind) << c.address;
        EXPECT_EQ(link->id, c.id) << c.address;
        EXPECT_EQ(link->title, c.title) << c.address;
    }
    EXPECT_FALSE(richmedia::contentLinkOf("http://old.test/news/show?type=1&id=2").has_value());
}

TEST_F(RichMediaTest, EachContentLinkOpensItsScreenAndOtherLinksLoadOrHandOff) {
    auto screen = openPage("9100", "城市的一天");

    // A normal news link presents the item's detail itself, titled, with a
    // new item of the link's id and title.
    {
        web::WebViewDriver driver(screen->webView());
        ASSERT_TRUE(driver.clickLink("图文新闻"));
        waitForPage(screen->webView());
        finishTransitions();
        expectDetailOf(*screen, "5001", "城市快讯");
        screen->dismissViewControllerAnimated(ui::Animated::No);
        finishTransitions();
    }
    EXPECT_TRUE(opened.empty());

    follow(screen, "图片新闻");
    EXPECT_EQ(last().className, "ImageGelleryController");
    EXPECT_EQ(last().properties, (base::Dictionary{{"newsID", "7001"}, {"title", "春花"}}));

    follow(screen, "视频新闻");
    EXPECT_EQ(last().className, "VideoNewsDetailViewController");
    EXPECT_EQ(last().properties,
              (base::Dictionary{{"videoNews", base::Dictionary{{"newsId", "6101"}, {"title", "晚间新闻"}}}}));

    follow(screen, "专题");
    EXPECT_EQ(last().className, "SubjectListViewController");
    const base::Dictionary* subject = last().properties.findDictionary("subject");
    ASSERT_TRUE(subject);
    EXPECT_EQ(*subject->findString("subjectId"), "678");
    EXPECT_EQ(*subject->findString("title"), "冬季供暖");
    EXPECT_EQ(*subject->findString("link"), ServerSettings::value(ServerSettings::kOldHost) + "/678.html");

    // A programme: its detail (type 3) in a navigation controller of its own.
    {
        web::WebViewDriver driver(screen->webView());
        ASSERT_TRUE(driver.clickLink("节目"));
        waitForPage(screen->webView());
        finishTransitions();
        EXPECT_EQ(last().className, "QVLiveDetailViewController");
        EXPECT_EQ(last().properties,
                  (base::Dictionary{{"program", base::Dictionary{{"programId", "71"}, {"title", "城市直播间"}}},
                                    {"detailType", std::int64_t{3}}}));
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
        ASSERT_TRUE(stack);
        EXPECT_EQ(rootOf(stack), last().screen);
        stack->dismissViewControllerAnimated(ui::Animated::No);
        finishTransitions();
    }

    // "type" first after "?" and an unknown type open nothing and do not load.
    const std::size_t before = opened.size();
    follow(screen, "类型在前");
    EXPECT_EQ(opened.size(), before);
    follow(screen, "未知类型");
    EXPECT_EQ(opened.size(), before);
    EXPECT_EQ(screen->webView()->pageTitle(), "融媒体：城市的一天");
    EXPECT_TRUE(requestsFor("/news/viewRichMedia").empty());

    follow(screen, "旅游专题");  // handed to the system, the page stays
    EXPECT_EQ(sdk::OpenURL::openedURLs(), std::vector<std::string>{"https://www.tourism.test/spring.html"});
    EXPECT_EQ(screen->webView()->pageTitle(), "融媒体：城市的一天");

    follow(screen, "相关阅读");  // any other link loads in the page
    EXPECT_EQ(screen->webView()->pageTitle(), "离线阅读");
    EXPECT_EQ(opened.size(), before);
}

TEST_F(RichMediaTest, OnlyALinkWithoutAnIdOpensNothingAndASubjectOpensEvenThen) {
    auto screen = openPage("9100", "城市的一天");
    screen->showNorlmalNews(std::nullopt, "无");
    screen->showViedoNews(std::nullopt, "无");
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(screen->presentedViewController());

    screen->showNorlmalNews(std::string(), "空");
    finishTransitions();
    expectDetailOf(*screen, "", "空");
    screen->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();

    // A subject without an id opens with no id (so no click) and no page.
    screen->showSubject(std::nullopt, "专题");
    EXPECT_EQ(last().className, "SubjectListViewController");
    EXPECT_EQ(last().properties, (base::Dictionary{{"subject", base::Dictionary{{"title", "专题"}}}}));
}

TEST_F(RichMediaTest, ThePageKeepsItsLastGalleryAndItsModelUntilAnotherImageNewsOpens) {
    // The gallery's maker hands the item's model along, as the image news
    // library's maker does.
    std::vector<std::shared_ptr<base::Object>> models;
    ScreenTable::registerMaker("ImageGelleryController", [&](const ScreenTable::Properties& properties) {
        auto screen = ui::ViewController::create();
        opened.push_back(OpenedScreen{"ImageGelleryController", properties, screen});
        models.push_back(std::make_shared<base::Object>());
        ScreenTable::handModelAlong(*screen, models.back());
        return screen;
    });
    auto screen = openPage("9100", "城市的一天");

    screen->showImageNews(std::nullopt, "无");
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(screen->currentGarrey());

    screen->showImageNews("7001", "春花");
    finishTransitions();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].properties, (base::Dictionary{{"newsID", "7001"}, {"title", "春花"}}));
    EXPECT_EQ(screen->presentedViewController(), opened[0].screen);
    EXPECT_EQ(screen->currentGarrey(), opened[0].screen);
    EXPECT_EQ(screen->currentGalleryModel(), models[0]);

    // Closed, the gallery and its model stay with the page.
    screen->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    EXPECT_EQ(screen->currentGarrey(), opened[0].screen);
    EXPECT_EQ(screen->currentGalleryModel(), models[0]);
    std::weak_ptr<base::Object> firstModel = models[0];
    models.clear();

    // The next image news replaces both; the first model is let go.
    follow(screen, "图片新闻");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(screen->currentGarrey(), opened[1].screen);
    EXPECT_EQ(screen->currentGalleryModel(), models[0]);
    opened.clear();
    EXPECT_TRUE(firstModel.expired());
}

TEST_F(RichMediaTest, BackCallsTheOpenersActionOrDismissesThePage) {
    auto screen = openPage("9100", "城市的一天");
    struct Opener {
        int calls = 0;
        void back(RichTextNewsViewController&) { ++calls; }
    };
    auto opener = std::make_shared<Opener>();
    screen->setBackTarget(std::weak_ptr<Opener>(opener), &Opener::back);
    ui::TouchDriver::tap(ui::TouchDriver::centerOf(*screen->backImage()));
    finishTransitions();
    EXPECT_EQ(opener->calls, 1);
    EXPECT_EQ(navigation->presentedViewController(), screen);

    screen->setBackTarget<Opener>({}, nullptr);
    ui::TouchDriver::tap(ui::TouchDriver::centerOf(*screen->backImage()));
    finishTransitions();
    EXPECT_FALSE(navigation->presentedViewController());
}

}  // namespace
}  // namespace detail_test
