// The two list screens no other screen opens, made through the screen table
// as any caller would: one channel under a title bar, and a list of given
// records with its "更多" row.

#include <gtest/gtest.h>

#include "app/news/Advertising.h"
#include "app/news/ImageShow.h"
#include "app/news/News.h"
#include "app/news/Subject.h"
#include "app/news/rows/NewsRowViews.h"
#include "app/news/screens/NewsListView.h"
#include "app/news/screens/NewsListViewController.h"
#include "app/news/screens/NewsScreenSupport.h"
#include "app/news/screens/PublicOtherNewsViewController.h"
#include "app/news/tests/news_fixture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Label.h"

namespace {

class NewsScreensTest : public news_test::NewsScreenTest {};

// A big item has a picture only in bigImage_Image, which is what gives it the big row; the others
// have no picture and get the single row.
std::shared_ptr<News> screenItem(const std::string& id, bool big = false) {
    auto news = News::create();
    news->newsId = id;
    news->title = "新闻 " + id;
    if (big) {
        news->bigImage_Image = ImageShow::create();
        news->bigImage_Image->src = "http://static.broadcaster.test/news/banner1.png";
    }
    return news;
}

TEST_F(NewsScreensTest, one_channel_shows_under_its_title_bar_and_the_back_button_dismisses_it) {
    // The screen is made by class name with a dictionary of properties: channelId reaches the list
    // and modelTitle the title bar. An object of another class becomes null in the cast, and the
    // test stops at the next line.
    auto screen = std::dynamic_pointer_cast<PublicOtherNewsViewController>(ScreenTable::makeScreen(
        "PublicOtherNewsViewController", base::Dictionary{{"channelId", "101"}, {"modelTitle", "城市要闻"}}));
    ASSERT_TRUE(screen);
    auto caller = openHost();
    caller->presentViewController(screen, ui::Animated::No);
    settle();

    EXPECT_EQ(screen->ios7Hight(), 20);
    EXPECT_EQ(screen->titleLabel()->text(), "城市要闻");
    // The title bar starts below the 20 points of ios7Hight and is 44 high, so the list begins at
    // 64 and takes the remaining 504 of 568.
    EXPECT_EQ(screen->titleLabel()->frame(), ui::Rect(0, 20, 320, 44));
    EXPECT_EQ(screen->backButton()->frame(), ui::Rect(0, 20, 50, 44));
    auto list = screen->newsListView();
    EXPECT_EQ(list->frame(), ui::Rect(0, 64, 320, 568 - 64));
    EXPECT_EQ(list->publicTag(), NewsListView::kNewsChannel);
    EXPECT_EQ(*list->curChannelId(), "101");
    EXPECT_EQ(list->dataList().size(), 9u);
    EXPECT_TRUE(list->adImageView());

    ASSERT_TRUE(ui::TouchDriver::tap(*screen->backButton()));
    loop.advance(0.5);
    EXPECT_FALSE(navigation->presentedViewController());
}

TEST_F(NewsScreensTest, a_tab_title_bar_shows_its_title_on_a_clear_ground_where_labels_start_white) {
    // Before system 7 a label starts with a white background.
    ui::ScopedDeviceProfile old(ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1"));
    // The root is built while the 6.1 profile is in force. The clear ground checked below
    // therefore has to be set by the title bar, since the label does not start with one.
    auto root = ui::View::create(ui::Rect(0, 0, 320, 480));
    const auto bar = news_screens::addNewsTabTitleBar(*root, 0, "活动");
    ASSERT_TRUE(bar.titleLabel);
    // 44 wide and centred: (320 - 44) / 2 = 138.
    EXPECT_EQ(bar.titleLabel->frame(), ui::Rect(138, 0, 44, 44));
    EXPECT_EQ(bar.titleLabel->text(), "活动");
    EXPECT_EQ(bar.titleLabel->backgroundColor(), ui::Color::clearColor());
}

TEST_F(NewsScreensTest, a_list_of_given_records_shows_each_in_its_row_view_and_keeps_views_apart_on_reuse) {
    auto advert = Advertising::create();
    advert->linkUrl = "http://portal.quvimarsk.test/ad/a1.html";
    auto bigAdvert = Advertising::create();
    bigAdvert->rows = 2;
    auto subject = Subject::create();
    subject->title = "专题";
    // Five records, each shown by a different row view. The second item is big by its picture and
    // the second advert by its rows of 2. The order here is the order of the expected rows below.
    const base::Array records{base::Value(screenItem("1")), base::Value(screenItem("2", true)), base::Value(advert),
                              base::Value(bigAdvert), base::Value(subject)};
    auto screen = std::dynamic_pointer_cast<NewsListViewController>(ScreenTable::makeScreen(
        "NewsListViewController", base::Dictionary{{"newsList", records}, {"isMore", true}}));
    ASSERT_TRUE(screen);
    auto caller = openHost();
    caller->presentViewController(screen, ui::Animated::No);
    settle();

    auto& table = *screen->newsTableView();
    EXPECT_EQ(table.frame(), ui::Rect(0, 70, 320, 341));
    // Five records and the "更多" row.
    ASSERT_EQ(table.numberOfRowsInSection(0), 6);
    struct Row {
        long tag;
        std::string viewClass;
        std::string identifier;
    };
    // Each kind has its own tag and its own reuse identifier. If two kinds shared an identifier, a
    // reused cell could come back holding the wrong view class.
    const std::vector<Row> rows = {{1, "SingleRowHeightNewsView", "idf-vsingle"}, {2, "BigNewsView", "idf-vbig"},
                                   {3, "AdView", "idf-vad"},                    {5, "BigAdView", "idf-vadbig"},
                                   {6, "SubjectView", "idf-vsubjectbig"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto cell = table.cellForRowAtIndexPath(ui::IndexPath::forRow(static_cast<long>(i), 0));
        ASSERT_TRUE(cell) << i;
        EXPECT_EQ(cell->reuseIdentifier(), rows[i].identifier);
        auto view = cell->contentView()->viewWithTag(rows[i].tag);
        ASSERT_TRUE(view) << i;
        EXPECT_EQ(view->className(), rows[i].viewClass);
    }
    // The "More" row lies below the table's visible part.
    table.scrollToRowAtIndexPath(ui::IndexPath::forRow(5, 0), ui::TableScrollPosition::Bottom, ui::Animated::No);
    auto more = table.cellForRowAtIndexPath(ui::IndexPath::forRow(5, 0));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->textLabel()->text(), "更多");
    // Back to the top, because a table returns a cell only for a visible row and the tap below
    // needs the one in row 0.
    table.scrollToRowAtIndexPath(ui::IndexPath::forRow(0, 0), ui::TableScrollPosition::Top, ui::Animated::No);

    // A tap on an item pages through the list's items; on an advert, its page.
    auto single = std::dynamic_pointer_cast<NewsPreview>(
        table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))->contentView()->viewWithTag(1));
    ASSERT_TRUE(ui::TouchDriver::tap(*single->bottomBtn()));
    auto detail = std::dynamic_pointer_cast<NotBuiltYetViewController>(screen->presentedViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->screenClassName(), "NewsDetailViewController");
    // Only the two news items are passed on, out of five records: the adverts and the subject have
    // no place in the detail list. Index 0 is the tapped item, the first in that shorter list.
    EXPECT_EQ(detail->properties().findArray("newsList")->size(), 2u);
    EXPECT_EQ(detail->properties().find("index")->intValue(), 0);
}

TEST_F(NewsScreensTest, the_more_row_asks_the_owner_for_more_and_appended_items_become_the_detail_list) {
    auto screen = NewsListViewController::initWithNibName();
    auto caller = openHost();
    caller->presentViewController(screen, ui::Animated::No);
    // One item and the "More" row give two rows, so row 1 is the one that asks for more.
    screen->reloadNewsList({screenItem("1")}, true);
    fnd::testing::NotificationRecorder recorder(NewsListViewController::kGetMoreNewsListNotification);

    ASSERT_TRUE(screen->newsTableView()->userSelectRow(ui::IndexPath::forRow(1, 0)));
    // The row shows the loading text at once, but the notification comes only when the loop runs:
    // the count is still 0 straight after the selection and reaches 1 later.
    EXPECT_EQ(screen->newsTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0))->textLabel()->text(),
              NewsListViewController::kLoadingText);
    EXPECT_EQ(recorder.count(), 0u);
    ASSERT_TRUE(loop.runUntil([&] { return recorder.count() == 1; }));
    // The "More" row lets go of its selection; a news row keeps it.
    EXPECT_FALSE(screen->newsTableView()->indexPathForSelectedRow());
    ASSERT_TRUE(screen->newsTableView()->userSelectRow(ui::IndexPath::forRow(0, 0)));
    EXPECT_EQ(screen->newsTableView()->indexPathForSelectedRow(), ui::IndexPath::forRow(0, 0));

    // Three records join the first, which makes four, and the "More" row brings listCount to 5.
    // The detail list holds only the appended news items, 2 and 3: the advert is skipped, and item
    // 1 is not in it.
    screen->appendTableWith({screenItem("2"), Advertising::create(), screenItem("3")});
    EXPECT_EQ(screen->listCount(), 5);
    EXPECT_EQ(screen->newsList().size(), 4u);
    ASSERT_EQ(screen->newsDetailList().size(), 2u);
    EXPECT_EQ(screen->newsDetailList()[1]->newsId, "3");
    // An index past the end gives null instead of reading outside the list.
    EXPECT_EQ(screen->getNewsByIndex(9), nullptr);
}

}  // namespace
