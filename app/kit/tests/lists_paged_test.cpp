// The paged list base view: page counting, the pull-down and pull-up
// loads, the last page and the empty view.

#include <gtest/gtest.h>

#include "app/kit/lists/EmptyControl.h"
#include "app/kit/lists/KTBaseRefreshView.h"
#include "app/kit/tests/lists_fixture.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Label.h"

using lists_test::ListsTest;

namespace {

// A paging list as the feature screens derive it: it records the pages it
// is asked for and answers them later, when the test says so.
class PagedList : public KTBaseRefreshView {
public:
    static std::shared_ptr<PagedList> create(const ui::Rect& frame) { return adopt(new PagedList(frame)); }

    // Notes the page and leaves the load running. The counter has already moved when this is
    // called: from page 3 a footer pull records 4.
    void queryListData() override { askedPages.push_back(currentPage()); }
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(baseListArr().size()); }

    // The reply arrived with `rows` more rows.
    void answer(int rows) {
        // Rows are appended to those already there, so answer(3) followed by answer(10) leaves 13.
        for (int i = 0; i < rows; ++i) baseListArr().push_back(base::Value(static_cast<std::int64_t>(i)));
        baseTable()->reloadData();
        // Without an argument this reports a load that succeeded, so the counter keeps the page
        // just asked for; PageLoadOutcome::Failed puts it back.
        doneLoadingTableViewData();
    }

    std::vector<std::int64_t> askedPages;

protected:
    using KTBaseRefreshView::KTBaseRefreshView;
};

// Puts one 320 by 400 list in the window. Rows are 44 points high, so the usual answer(20) gives
// 880 points of content, which end at an offset of 480.
class PagedListTest : public ListsTest {
protected:
    PagedListTest() {
        list = PagedList::create({0, 0, 320, 400});
        window->addSubview(list);
    }

    // Pulls the table up past the end of its content by `beyond` points.
    void pullUp(double beyond) {
        const auto& table = list->baseTable();
        // With 20 rows and beyond = 70 the target is 880 - 400 + 70 = 550. The content has to be
        // at least as tall as the table: 3 rows and 70 would give -198, a pull down.
        ui::ScrollDriver::pull(table, table->contentSize().height - table->frame().size.height + beyond);
        loop.advance(1.0);
    }

    std::shared_ptr<PagedList> list;
};

TEST_F(PagedListTest, the_table_header_and_footer_are_in_place_at_creation) {
    const auto& table = list->baseTable();
    EXPECT_EQ(table->superview(), list);
    EXPECT_EQ(table->frame(), ui::Rect(0, 0, 320, 400));
    EXPECT_EQ(table->separatorStyle(), ui::SeparatorStyle::None);
    EXPECT_EQ(list->slimeView()->superview(), table);
    EXPECT_FALSE(list->isNeedHeadRefresh());
    list->setIsNeedHeadRefresh(false);
    EXPECT_TRUE(list->slimeView()->isHidden()) << "only the setter hides the header";
    EXPECT_EQ(list->refreshFooterView()->superview(), table);
    EXPECT_EQ(list->currentPage(), 0);
    EXPECT_EQ(list->backgroundColor(), ui::Color::rgb255(235, 235, 235));
}

TEST_F(PagedListTest, the_footer_sits_below_the_content_or_at_the_bottom_of_a_short_list) {
    list->answer(3);  // 132 points of rows in a 400-point table
    // The footer's y is the larger of the content height and the table height: 132 gives 400, 572
    // stays 572.
    EXPECT_EQ(list->refreshFooterView()->frame(), ui::Rect(0, 400, 320, 400));
    list->answer(10);  // 13 rows: 572 points
    EXPECT_EQ(list->refreshFooterView()->frame(), ui::Rect(0, 572, 320, 400));
    list->setIsLastPage(true);
    EXPECT_TRUE(list->refreshFooterView()->isHidden());
}

TEST_F(PagedListTest, a_footer_pull_asks_for_the_next_page_and_a_header_pull_starts_again_at_page_one) {
    list->answer(20);
    // Starting from 3 tells the two rules apart: a footer pull goes to 3 + 1, a header pull to 1
    // whatever the counter says.
    list->setCurrentPage(3);
    pullUp(70);
    EXPECT_EQ(list->askedPages, std::vector<std::int64_t>{4});
    EXPECT_TRUE(list->isHeadLoading());
    EXPECT_TRUE(list->refreshFooterView()->activityIndicator()->isAnimating());

    pullUp(90);
    EXPECT_EQ(list->askedPages.size(), 1u) << "no second load while one runs";

    list->answer(20);
    EXPECT_FALSE(list->isHeadLoading());
    EXPECT_FALSE(list->refreshFooterView()->activityIndicator()->isAnimating());

    list->setIsNeedHeadRefresh(true);
    ui::ScrollDriver::pull(list->baseTable(), -120);
    EXPECT_EQ(list->askedPages, (std::vector<std::int64_t>{4, 1}));
    EXPECT_EQ(list->currentPage(), 1);
}

TEST_F(PagedListTest, a_failed_next_page_leaves_the_counter_so_the_same_page_is_asked_again) {
    list->answer(20);
    list->setCurrentPage(2);
    pullUp(70);
    ASSERT_EQ(list->askedPages, std::vector<std::int64_t>{3});
    // The counter reads 3 while the load runs; the failure takes it back to 2, so the next pull
    // works out 3 again instead of skipping to 4.
    list->doneLoadingTableViewData(PageLoadOutcome::Failed);
    EXPECT_EQ(list->currentPage(), 2);
    EXPECT_FALSE(list->isHeadLoading());

    pullUp(70);
    EXPECT_EQ(list->askedPages, (std::vector<std::int64_t>{3, 3}));
    list->answer(20);
    EXPECT_EQ(list->currentPage(), 3);
}

TEST_F(PagedListTest, after_the_last_page_a_pull_up_loads_nothing) {
    list->answer(20);
    list->setCurrentPage(5);
    list->setIsLastPage(true);
    // 120 points is further than the 70 that loads in the other tests, so the distance is not what
    // stops this pull.
    pullUp(120);
    EXPECT_TRUE(list->askedPages.empty());
    EXPECT_EQ(list->currentPage(), 5);
    // Even a footer trigger that arrives anyway keeps the page.
    list->beginToReloadData(glim_trigger::kFooter);
    EXPECT_EQ(list->currentPage(), 5);
}

TEST_F(PagedListTest, without_the_header_refresh_data_does_nothing_and_the_header_hears_no_scrolls) {
    list->answer(20);
    list->refreshData();
    EXPECT_TRUE(list->askedPages.empty());
    ui::ScrollDriver::pull(list->baseTable(), -120);
    EXPECT_TRUE(list->askedPages.empty());
    EXPECT_EQ(list->slimeView()->state(), sdk::ElasticRefreshView::State::Idle);

    list->setIsNeedHeadRefresh(true);
    EXPECT_FALSE(list->slimeView()->isHidden());
    // Page 4 tells refreshData() from a header pull, which would ask for page 1.
    list->setCurrentPage(4);
    list->refreshData();
    EXPECT_EQ(list->askedPages, std::vector<std::int64_t>{4}) << "refreshData reloads the current page";
}

TEST_F(PagedListTest, the_base_hook_ends_the_load_on_the_next_main_queue_turn) {
    auto plain = KTBaseRefreshView::create({0, 0, 320, 400});
    window->addSubview(plain);
    // Nothing overrides queryListData() here, and the load is still running when the call returns,
    // so the caller can see isHeadLoading() true before the end comes.
    plain->beginToReloadData(glim_trigger::kHeader);
    EXPECT_TRUE(plain->isHeadLoading());
    EXPECT_TRUE(loop.runUntil([&] { return !plain->isHeadLoading(); }));
    EXPECT_EQ(plain->currentPage(), 1);
}

TEST_F(PagedListTest, the_empty_view_is_one_retry_button_with_its_title_above_the_centre_and_appears_once) {
    list->setCurrentPage(1);
    list->showEmpty("暂无数据");
    // The second call neither adds a view nor changes the title already shown.
    list->showEmpty("第二次");
    auto empty = std::dynamic_pointer_cast<EmptyControl>(list->viewWithTag(KTBaseRefreshView::kEmptyViewTag));
    ASSERT_TRUE(empty);
    EXPECT_EQ(list->subviews().at(1), empty) << "just above the table";
    EXPECT_EQ(list->subviews().size(), 2u);
    auto title = ui::query::find<ui::Label>(empty, "emptyTitle");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "暂无数据");
    // The title is 30 high and ends at the middle of the 400-point view: 200 - 30 = 170.
    EXPECT_EQ(title->frame(), ui::Rect(0, 170, 320, 30));
    EXPECT_EQ(title->textColor(), ui::Color::rgb255(153, 153, 153));

    // The point is far below the title, so a hit shows that the button reaches well beyond its
    // text.
    EXPECT_TRUE(ui::TouchDriver::tap({40, 350}));
    EXPECT_EQ(list->askedPages, std::vector<std::int64_t>{1}) << "the retry asks for the unchanged page";

    // The retry holds the list weakly: once the list has gone it does nothing.
    list->removeFromSuperview();
    std::weak_ptr<PagedList> gone = list;
    list.reset();
    // The test still holds the empty view here, so an expired list shows that the retry block does
    // not keep it alive.
    EXPECT_TRUE(gone.expired());
    empty->btnClick();

    // An empty view made without a block: its button does nothing.
    auto bare = EmptyControl::initWithTitle("暂无数据", {0, 0, 320, 400}, nullptr);
    window->addSubview(bare);
    EXPECT_NO_THROW(EXPECT_TRUE(ui::TouchDriver::tap({40, 350})));
}

}  // namespace
