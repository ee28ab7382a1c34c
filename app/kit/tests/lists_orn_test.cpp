// The pull-and-load table controller.

#include <gtest/gtest.h>

#include "app/kit/lists/OrnTableViewController.h"
#include "app/kit/tests/lists_fixture.h"
#include "platform/ui/drivers/ScrollDriver.h"

using lists_test::ListsTest;

namespace {

// Drives a pull-and-load table controller in a window with scripted drags and plain offset
// changes, then reads its flags, insets and counters. NewsList stands between the controller and
// the checks: it feeds 20 rows and records which hooks the controller calls, without ending a load
// itself. A started refresh or load-more therefore runs until the test reports completion, which
// is how the checks on overlapping loads work. OrnTest shows the controller first and takes its
// table afterwards, since the table exists once the view has loaded.
class NewsList : public OrnTableViewController {
public:
    static std::shared_ptr<NewsList> create() { return std::shared_ptr<NewsList>(new NewsList()); }

    long numberOfRowsInSection(ui::TableView&, long) override { return 20; }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override {
        return table.dequeueReusableCellWithIdentifier("row", ip);
    }
    void willBeginRefresh() override {
        OrnTableViewController::willBeginRefresh();
        ++refreshes;
    }
    // Leaves the load open: isLoadingMore() stays true until the test calls loadMoreCompleted() or
    // allLoadingCompleted().
    void willBeginLoadingMore() override { ++loadMores; }
    // Keeps the latest value, not a count, so a test that expects false relies on no true having
    // been reported before it.
    void headerViewDidScroll(bool past, ui::ScrollView&) override { pastRefreshHeight = past; }

    int refreshes = 0;
    int loadMores = 0;
    bool pastRefreshHeight = false;
};

class OrnTest : public ListsTest {
protected:
    OrnTest() {
        // Showing the controller loads its view and with it the table; asking for tableView()
        // before this would give null.
        window->setRootViewController(controller);
        table = controller->tableView();
        table->reloadData();  // 20 rows of 44: 880 points in a 568-point table, end at 312
    }

    std::shared_ptr<NewsList> controller = NewsList::create();
    std::shared_ptr<ui::TableView> table;
};

TEST_F(OrnTest, a_new_controller_refreshes_loads_more_and_clears_the_selection_by_default) {
    auto fresh = OrnTableViewController::init();
    EXPECT_TRUE(fresh->pullToRefreshEnabled());
    EXPECT_TRUE(fresh->canLoadMore());
    EXPECT_TRUE(fresh->clearsSelectionOnViewWillAppear());
    EXPECT_EQ(fresh->intDiffer(), 0);
    EXPECT_EQ(fresh->intView(), 0);
    EXPECT_FALSE(fresh->isDragging() || fresh->isRefreshing() || fresh->isLoadingMore());
}

TEST_F(OrnTest, the_header_sits_above_the_content_and_sets_the_refresh_height) {
    auto early = OrnTableViewController::create();
    early->setHeaderView(ui::View::create({0, 0, 320, 60}));
    EXPECT_FALSE(early->headerView()) << "ignored before the table exists";

    ASSERT_TRUE(table);
    EXPECT_EQ(table->frame(), controller->view()->bounds());
    EXPECT_EQ(controller->headerRefreshHeight(), 52);
    auto header = ui::View::create({10, 0, 300, 60});
    controller->setHeaderView(header);
    // The header's own y of 0 is replaced by minus its height, -60, so its lower edge meets the
    // top of the rows; x and width stay.
    EXPECT_EQ(header->frame(), ui::Rect(10, -60, 300, 60));
    EXPECT_EQ(header->superview(), table);
    EXPECT_EQ(controller->headerRefreshHeight(), 60);
    controller->setHeaderView(nullptr);
    EXPECT_FALSE(header->superview());
    EXPECT_EQ(controller->headerRefreshHeight(), 60) << "forgetting the header keeps its height";
}

TEST_F(OrnTest, a_release_at_the_refresh_height_refreshes_and_pins_the_header_until_completed) {
    // One point short of the default 52, so the release changes nothing.
    ui::ScrollDriver::pull(table, -51);
    EXPECT_EQ(controller->refreshes, 0);
    EXPECT_FALSE(controller->pastRefreshHeight);

    auto drag = ui::ScrollDriver::beginDrag(table);
    drag.moveTo({0, -53});
    EXPECT_TRUE(controller->pastRefreshHeight);
    // Back to exactly 52 before letting go: the release counts at the height itself, not just
    // beyond it.
    drag.moveTo({0, -52});
    drag.release();
    EXPECT_EQ(controller->refreshes, 1);
    EXPECT_TRUE(controller->isRefreshing());
    EXPECT_EQ(table->contentInset(), refresh_support::topInset(52));
    EXPECT_TRUE(hasDuration(ui::AnimationRecord::Source::ViewBlock, 0.3));

    ui::ScrollDriver::pull(table, -90);
    EXPECT_EQ(controller->refreshes, 1) << "a release during a refresh starts nothing";
    EXPECT_FALSE(controller->refresh());

    controller->refreshCompleted();
    EXPECT_FALSE(controller->isRefreshing());
    EXPECT_EQ(table->contentInset(), ui::EdgeInsets::zero());
}

TEST_F(OrnTest, during_a_refresh_the_drag_state_stays_and_the_end_of_the_list_still_loads_more) {
    // A refresh that starts while the finger is down (a subclass's own).
    auto drag = ui::ScrollDriver::beginDrag(table);
    EXPECT_TRUE(controller->isDragging());
    ASSERT_TRUE(controller->refresh());
    drag.moveTo({0, -80});
    EXPECT_FALSE(controller->pastRefreshHeight) << "the header hears nothing while a refresh runs";
    drag.release();
    EXPECT_TRUE(controller->isDragging()) << "a release during a refresh leaves the drag state";
    EXPECT_EQ(controller->refreshes, 1);

    // Pulling again during the refresh neither moves the header nor refreshes again.
    ui::ScrollDriver::pull(table, -60);
    EXPECT_EQ(controller->refreshes, 1);
    EXPECT_FALSE(controller->pastRefreshHeight);

    table->setContentOffset({0, 300});  // 12 left
    EXPECT_EQ(controller->loadMores, 1) << "load-more is not held back by a refresh";
    EXPECT_TRUE(controller->isRefreshing() && controller->isLoadingMore());
    controller->allLoadingCompleted();
    EXPECT_FALSE(controller->isRefreshing() || controller->isLoadingMore());
}

TEST_F(OrnTest, scrolling_within_the_footer_height_of_the_end_loads_more_once_even_on_a_jump) {
    // The end is at 312, so 260 leaves exactly the default 52 and does not load, while 261 leaves
    // 51 and does.
    table->setContentOffset({0, 260});  // 52 left
    EXPECT_EQ(controller->loadMores, 0);
    table->setContentOffset({0, 261});
    EXPECT_EQ(controller->loadMores, 1);
    EXPECT_TRUE(controller->isLoadingMore());
    table->setContentOffset({0, 300});
    EXPECT_EQ(controller->loadMores, 1) << "one load-more at a time";
    controller->allLoadingCompleted();
    EXPECT_FALSE(controller->isLoadingMore());

    // The top is 312 points from the end, so this move loads nothing and the next one crosses the
    // whole margin in a single scroll event.
    table->setContentOffset({0, 0});
    table->setContentOffset({0, 312});  // a fast scroll straight to the end
    EXPECT_EQ(controller->loadMores, 2);

    controller->loadMoreCompleted();
    // Setting a footer replaces the 52-point margin with the footer's height. Hiding it takes it
    // off the table but leaves the controller able to put it back.
    controller->setFooterView(ui::View::create({0, 0, 320, 80}));
    EXPECT_EQ(controller->footerLoadMoreHeight(), 80);
    EXPECT_EQ(table->tableFooterView(), controller->footerView());
    controller->setFooterViewVisibility(false);
    EXPECT_FALSE(table->tableFooterView());
    controller->setFooterViewVisibility(true);
    EXPECT_EQ(table->tableFooterView(), controller->footerView());
}

TEST_F(OrnTest, with_int_differ_one_a_release_past_the_end_loads_more_even_when_scrolling_may_not) {
    controller->setCanLoadMore(false);
    table->setContentOffset({0, 300});
    EXPECT_EQ(controller->loadMores, 0);
    // 330 is 18 points past the end at 312. The release path depends on intDiffer, not on
    // canLoadMore, which stays false for both pulls.
    ui::ScrollDriver::pull(table, 330);
    EXPECT_EQ(controller->loadMores, 0) << "intDiffer 0";

    controller->setIntDiffer(1);
    ui::ScrollDriver::pull(table, 330);
    EXPECT_EQ(controller->loadMores, 1);
}

TEST_F(OrnTest, an_unloaded_view_releases_the_table_header_and_footer_and_the_next_load_makes_a_new_table) {
    // Both are set so that the null checks after the unload show a release and not a value that
    // was null all along.
    controller->setHeaderView(ui::View::create({0, 0, 320, 60}));
    controller->setFooterView(ui::View::create({0, 0, 320, 40}));
    // Off screen, the controller's view goes at a memory warning.
    window->setRootViewController(ui::ViewController::create());
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(controller->isViewLoaded());
    EXPECT_FALSE(controller->tableView());
    EXPECT_FALSE(controller->headerView());
    EXPECT_FALSE(controller->footerView());

    window->setRootViewController(controller);
    ASSERT_TRUE(controller->tableView());
    // The fixture still holds the old table, so the new one cannot have taken over its address and
    // the comparison is meaningful.
    EXPECT_NE(controller->tableView(), table);
    EXPECT_EQ(controller->tableView()->superview(), controller->view());
    controller->tableView()->reloadData();
    EXPECT_EQ(controller->tableView()->numberOfRowsInSection(0), 20) << "the controller feeds the new table";
}

TEST_F(OrnTest, appearing_clears_the_selection) {
    table->selectRowAtIndexPath(ui::IndexPath::forRow(2, 0), ui::Animated::No, ui::TableScrollPosition::None);
    // Called directly, as if the screen came back; the controller still has its default of
    // clearing the selection here.
    controller->viewWillAppear(false);
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

}  // namespace
