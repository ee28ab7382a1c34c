// The favourites timeline: days as sections with their headers and
// alternating bands, short day strings left out, items opened by kind, the
// error panel, reloads on each appearance, and the request sent signed out.

#include <gtest/gtest.h>

#include "app/news/News.h"
#include "app/news/detail/NewsDetailViewController.h"
#include "app/news/detail/favourites/CollectCellNews.h"
#include "app/news/detail/favourites/CollectingTimesTamp.h"
#include "app/news/detail/tests/reading_fixture.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace detail_test {
namespace {

// The path without its query. The routes set in the tests add
// "?method=getcollectednewsbytimeline", while requests are looked up and counted by this path
// alone.
constexpr const char* kTimelinePath = "/json";

class TimelineTest : public ReadingTest {
protected:
    // Presents the screen over the fixture's host and runs the transitions to their end, so
    // callers can read requests, sections and the error panel straight away. A route that replaces
    // the fixture's reply must therefore be set before this call.
    std::shared_ptr<CollectingTimesTamp> openTimeline() {
        auto screen = makeNamed<CollectingTimesTamp>("CollectingTimesTamp");
        presentOverHost(screen);
        finishTransitions();
        return screen;
    }

    // Gives null when the table has no cell at that place or the cell is of another class, so a
    // test checks its first row before it reads through the pointer.
    std::shared_ptr<CollectCellNews> row(const CollectingTimesTamp& screen, long section, long index) {
        return std::dynamic_pointer_cast<CollectCellNews>(
            screen.myTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, section)));
    }

    static std::string headerText(CollectingTimesTamp& screen, long section, const char* name) {
        auto header = screen.viewForHeaderInSection(*screen.myTableView(), section);
        for (const auto& view : header->subviews()) {
            auto label = std::dynamic_pointer_cast<ui::Label>(view);
            if (label && view->name() == name) return label->text();
        }
        return "<none>";
    }

    // Taps a row and dismisses what it presented.
    void tapRow(const CollectingTimesTamp& screen, long section, long index) {
        // A failed assertion here leaves only this helper: the calling test runs on and reports
        // its own failures too.
        ASSERT_TRUE(ui::TableDriver::tapRow(screen.myTableView(), ui::IndexPath::forRow(index, section)));
        finishTransitions();
        // A row that opens nothing has no screen to dismiss. Otherwise the second run of
        // transitions completes the return to the timeline, which is what triggers the reload
        // counted by the tests.
        if (auto shown = screen.presentedViewController()) {
            shown->dismissViewControllerAnimated(ui::Animated::No);
            finishTransitions();
        }
    }

    // Decodes the body of each timeline request in the order requestsFor() gives them. The result
    // is empty when nothing was asked, so tests assert on that before calling front().
    std::vector<base::Dictionary> timelineBodies() const {
        std::vector<base::Dictionary> bodies;
        for (const auto& request : requestsFor(kTimelinePath)) bodies.push_back(jsonBodyOf(request));
        return bodies;
    }
};

TEST_F(TimelineTest, DaysAreSectionsWithTheirDayAndMonthAndAlternatingBands) {
    signIn("10086");
    auto screen = openTimeline();
    const auto bodies = timelineBodies();
    ASSERT_FALSE(bodies.empty());
    EXPECT_EQ(*bodies.front().findString("uid"), "10086");
    EXPECT_TRUE(bodies.front().findString("sign"));

    // "201403" is too short to hold a day: left out with its items.
    EXPECT_EQ(screen->timeLine_data(), (std::vector<std::string>{"20140305", "20140301", "20140220"}));
    auto table = screen->myTableView();
    ASSERT_TRUE(table);
    // Below the 70-point bar, to the view's foot, in the view's own coordinates.
    EXPECT_EQ(table->frame(), ui::Rect(0, 70, 320, screen->view()->bounds().size.height - 70));
    EXPECT_EQ(screen->view()->bounds().origin.y, 0);
    EXPECT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table->numberOfRowsInSection(1), 2);
    EXPECT_EQ(table->numberOfRowsInSection(2), 0);  // a day without items keeps its header
    // In "20140305" the characters at 4 and 5 give the month and those at 6 and 7 the day. The day
    // keeps its leading zero, and the month is wrapped as "/", "03", "月".
    EXPECT_EQ(headerText(*screen, 0, "day"), "05");
    EXPECT_EQ(headerText(*screen, 0, "month"), "/03月");
    EXPECT_EQ(headerText(*screen, 2, "day"), "20");
    EXPECT_EQ(headerText(*screen, 2, "month"), "/02月");
    EXPECT_EQ(screen->viewForHeaderInSection(*table, 0)->frame(), ui::Rect(0, 0, 320, 20));

    auto first = row(*screen, 0, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title_label()->text(), "城市地铁三号线今日开通");
    EXPECT_EQ(sdk::imageURLOf(*first->imageView_suolu()), "http://old.quvimarsk.test/avatar/10086.png");
    // Even rows take 253 and odd rows 203, counted afresh in each section. Section 0 has three
    // rows, so a count running on across sections would make the first row of section 1 the fourth
    // and give it 203 instead of 253.
    EXPECT_EQ(first->cell_bg()->backgroundColor(), ui::Color::grey255(253));
    EXPECT_EQ(row(*screen, 0, 1)->cell_bg()->backgroundColor(), ui::Color::grey255(203));
    EXPECT_EQ(row(*screen, 0, 2)->cell_bg()->backgroundColor(), ui::Color::grey255(253));
    EXPECT_EQ(row(*screen, 1, 0)->cell_bg()->backgroundColor(), ui::Color::grey255(253));

    EXPECT_TRUE(render::snapshotScreen("favourites_timeline", goldenOptions()));
}

TEST_F(TimelineTest, ItemsOpenTheirScreensByKindAndEachReturnReloadsOnce) {
    // The gallery's maker hands the item's model along, as the image news
    // library's maker does.
    std::vector<std::shared_ptr<base::Object>> models;
    // This maker captures the local models and the fixture's opened list by reference, so it may
    // only run while this test does. It records the opening itself, because the assertions on
    // opened.back() and opened.size() count the gallery as well.
    ScreenTable::registerMaker("ImageGelleryController", [&](const ScreenTable::Properties& properties) {
        auto gallery = ui::ViewController::create();
        opened.push_back(OpenedScreen{"ImageGelleryController", properties, gallery});
        // A fresh object for each opening lets the pointer comparison further down prove that the
        // screen holds the model of this very gallery.
        models.push_back(std::make_shared<base::Object>());
        ScreenTable::handModelAlong(*gallery, models.back());
        return gallery;
    });
    signIn("10086");
    auto screen = openTimeline();
    // The baseline is taken after the first display, which has already sent requests of its own.
    // Of the four rows tapped below, three present a screen and one does not, so the total must
    // grow by exactly 3.
    const std::size_t loads = requestsFor(kTimelinePath).size();

    // A news item: the detail is made here and shows a new item of the
    // favourite's title and id.
    ASSERT_TRUE(ui::TableDriver::tapRow(screen->myTableView(), ui::IndexPath::forRow(0, 0)));
    finishTransitions();
    {
        // This row is tapped without tapRow(), which would dismiss the detail before its news
        // could be read. The dismissal at the end of the block still counts as one return.
        auto detail = std::dynamic_pointer_cast<NewsDetailViewController>(screen->presentedViewController());
        ASSERT_TRUE(detail);
        ASSERT_TRUE(detail->news());
        EXPECT_EQ(detail->news()->title, "城市地铁三号线今日开通");
        EXPECT_EQ(detail->news()->newsId, "5001");
        detail->dismissViewControllerAnimated(ui::Animated::No);
        finishTransitions();
    }
    // The news detail does not come from the fixture's screen makers, so nothing has been recorded
    // yet. The entries checked from here on belong to the later taps.
    EXPECT_TRUE(opened.empty());

    tapRow(*screen, 0, 1);
    EXPECT_EQ(opened.back().className, "VideoNewsDetailViewController");
    // The whole dictionary is compared, so a property too many fails the test just as a missing or
    // misspelt one does. The key spellings are part of what the opened screen is handed.
    EXPECT_EQ(opened.back().properties,
              (base::Dictionary{{"videoNews", base::Dictionary{{"title", "晚间新闻：城市的夜"},
                                                               {"newsId", "6101"},
                                                               {"summary", "夜色中的城市"},
                                                               {"VedioDetailImage",
                                                                "http://old.quvimarsk.test/avatar/10086.png"}}}}));

    tapRow(*screen, 0, 2);
    EXPECT_EQ(opened.back().className, "ImageGelleryController");
    EXPECT_EQ(opened.back().properties, (base::Dictionary{{"newsID", "7001"},
                                                          {"title", "春花烂漫"},
                                                          {"imageURL", "http://old.quvimarsk.test/avatar/10086.png"}}));
    // Closed, the gallery and its model stay with the screen.
    EXPECT_EQ(screen->currentGarrey(), opened.back().screen);
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(screen->currentGalleryModel(), models[0]);
    EXPECT_EQ(screen->title(), "返回");

    tapRow(*screen, 1, 1);  // "newstype" 4: nothing
    // The two entries are the video and the gallery. The news detail was never recorded, and the
    // last tap added nothing.
    EXPECT_EQ(opened.size(), 2u);

    // Each return from an opened screen asked again; the table is reused.
    EXPECT_EQ(requestsFor(kTimelinePath).size(), loads + 3);
    // Counts the tables directly under the view. A reload that added a new table on top of the old
    // one would still show the right rows, but would give more than 1 here.
    long tables = 0;
    for (const auto& view : screen->view()->subviews()) tables += std::dynamic_pointer_cast<ui::TableView>(view) ? 1 : 0;
    EXPECT_EQ(tables, 1);
}

// Covers the case where the view is dropped while the screen lives on: the data and the table
// pointer belong to the screen, but the new view needs a table inside its own hierarchy.
TEST_F(TimelineTest, AViewLoadedAgainUnderAnOpenedItemShowsTheTimelineInATableOfItsOwn) {
    signIn("10086");
    auto screen = openTimeline();
    ASSERT_TRUE(ui::TableDriver::tapRow(screen->myTableView(), ui::IndexPath::forRow(0, 0)));
    finishTransitions();
    ASSERT_TRUE(screen->presentedViewController());
    // The opened item covers the timeline, whose view goes at a memory warning.
    ui::ViewController::simulateMemoryWarning();
    // Without this check the test could pass with the first view still in place, and would prove
    // nothing about loading again.
    ASSERT_FALSE(screen->isViewLoaded());
    screen->presentedViewController()->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    ASSERT_TRUE(screen->isViewLoaded());

    auto table = screen->myTableView();
    ASSERT_TRUE(table);
    // A table kept from the dropped view could still answer with the right counts, so its place
    // under the new view is checked separately.
    EXPECT_TRUE(table->isDescendantOfView(screen->view().get()));
    EXPECT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    ASSERT_TRUE(row(*screen, 0, 0));
    EXPECT_EQ(row(*screen, 0, 0)->title_label()->text(), "城市地铁三号线今日开通");
}

// A day string's length and the places of its month and day count
// characters: a Chinese text of fewer than eight characters is too short
// however many bytes it takes, and a longer one is cut between characters.
TEST_F(TimelineTest, DayStringsAreMeasuredAndCutInCharacters) {
    struct Case {
        const char* day;
        const char* dayText;
        const char* monthText;
    };
    // In UTF-8 each of these Chinese characters takes three bytes. "三月五日" is 4 characters but 12
    // bytes, so a byte count would let it through as long enough. "二〇一四〇三〇五" is 8 characters in 24
    // bytes, and a cut at bytes 6 and 7 would split its third character.
    const Case cases[] = {
        {"20140305", "05", "/03月"},
        {"201403", "", ""},
        {"三月五日", "", ""},
        {"二〇一四〇三〇五", "〇五", "/〇三月"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(CollectingTimesTamp::dayTextOf(c.day), c.dayText);
        EXPECT_EQ(CollectingTimesTamp::monthTextOf(c.day), c.monthText);
    }

    signIn("10086");
    server.route("host.old", "POST", "/json?method=getcollectednewsbytimeline",
                 backend::Reply::json(R"({"errorMsg":"","data":{"timeline":["三月五日","二〇一四〇三〇五"],"news":{}}})"));
    auto screen = openTimeline();
    // The same length rule applies to the list from the service: the four-character day is dropped
    // and the eight-character one becomes section 0. Its header is there although "news" is empty.
    EXPECT_EQ(screen->timeLine_data(), (std::vector<std::string>{"二〇一四〇三〇五"}));
    EXPECT_EQ(headerText(*screen, 0, "day"), "〇五");
}

TEST_F(TimelineTest, ARefusalShowsTheServicesMessageAndNoReplyAnEmptyOne) {
    signIn("10086");
    server.route("host.old", "POST", "/json?method=getcollectednewsbytimeline",
                 backend::Reply::json(R"({"errorMsg":"查询失败，请稍后再试","data":{}})"));
    auto refused = openTimeline();
    // The service answers properly but fills "errorMsg", and that text reaches the panel
    // unchanged.
    EXPECT_EQ(refused->errorPanel().shownMessage(), "查询失败，请稍后再试");
    EXPECT_EQ(refused->errorPanel().view()->title()->text(), CollectingTimesTamp::kErrorTitle);
    const auto& panel = refused->errorPanel().view();
    // The panel's bounds are converted to the screen view's coordinates, so the check holds
    // whatever the panel's own origin is. A width of 220 at x 50 centres it in the 320-point view.
    EXPECT_EQ(panel->convertRectToView(panel->bounds(), refused->view().get()), ui::Rect(50, 180, 220, 150));
    EXPECT_EQ(refused->view()->bounds().origin.y, 0) << "the panel's place is measured from the view's top";
    EXPECT_EQ(panel->superview(), refused->view()) << "the panel lies on the screen, the timeline beside it";
    // Counts panels among the view's direct subviews, since errorPanel() gives access to one panel
    // only and would not reveal a second one left behind.
    auto panelsShown = [&refused] {
        long panels = 0;
        for (const auto& view : refused->view()->subviews()) panels += std::dynamic_pointer_cast<ShowErrorView>(view) ? 1 : 0;
        return panels;
    };
    ASSERT_GE(requestsFor(kTimelinePath).size(), 2u) << "a first display loads twice";
    EXPECT_EQ(panelsShown(), 1) << "the second refusal's panel takes the place of the first";
    refused->backToMainUI();
    // One second of loop time passes before the panel is expected to be gone, both from
    // errorPanel() and from the view.
    loop.advance(1.0);
    EXPECT_FALSE(refused->errorPanel().view());
    EXPECT_EQ(panelsShown(), 0);
    // The first timeline is dismissed before another is presented over the same host.
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();

    // Malformed JSON stands in for no usable reply: the panel has no service message to show, so
    // its message is empty.
    server.route("host.old", "POST", "/json?method=getcollectednewsbytimeline", backend::Reply::malformedJson());
    auto unanswered = openTimeline();
    EXPECT_EQ(unanswered->errorPanel().shownMessage(), "");
}

TEST_F(TimelineTest, SignedOutItAsksWithoutAUserAndTheServiceDecides) {
    server.route("host.old", "POST", "/json?method=getcollectednewsbytimeline",
                 backend::Reply::json(R"({"errorMsg":"请先登录","data":{}})"));
    auto screen = openTimeline();
    const auto bodies = timelineBodies();
    ASSERT_FALSE(bodies.empty());
    // Signed out, the "uid" field is absent altogether, which differs from sending an empty one.
    EXPECT_FALSE(bodies.front().findString("uid"));
    EXPECT_FALSE(screen->presentedViewController()) << "no sign-in screen is offered";
    EXPECT_EQ(screen->errorPanel().shownMessage(), "请先登录");
}

}  // namespace
}  // namespace detail_test
