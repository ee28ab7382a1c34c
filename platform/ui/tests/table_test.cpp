/*
 * Checks a table view against a data source that counts the questions it is asked and logs
 * selection and delete callbacks. The fixture makes one Source both data source and delegate, but
 * loads nothing, so each test can set row counts, heights and flags before calling reloadData.
 * Rows are then scrolled, tapped or swiped through the drivers, and the results are read from the
 * table and from the Source's counters. The last tests replace the fixture's table with one owned
 * by a table view controller, built by itself or taken from a nib.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewController.h"
#include "platform/ui/tests/UiTest.h"
#include "platform/ui/textinput/TextField.h"

namespace ui {
namespace {

// A list of `rows` rows that counts every question the table asks.
struct Source : TableViewDataSource, TableViewDelegate {
    long sections = 1;
    long rows = 100;
    // A row missing here gets no answer from the delegate, and the table then uses its default
    // height of 44.
    std::map<long, double> heights;  // row → height the delegate answers
    int countQuestions = 0, heightQuestions = 0, cellsMade = 0;
    std::vector<long> cellRequests;
    std::vector<std::string> calls;
    // When false, the source reports that it cannot commit edits, and a swipe on a row no longer
    // offers deletion.
    bool commits = true;
    std::optional<IndexPath> redirect;
    bool refuse = false;
    std::string deleteTitle = "删除";

    long numberOfSectionsInTableView(TableView&) override { return sections; }
    long numberOfRowsInSection(TableView&, long) override {
        // Counts calls per section, so with one section it equals the number of times the table
        // asked for its layout.
        ++countQuestions;
        return rows;
    }
    TableViewCellPtr cellForRowAtIndexPath(TableView& table, const IndexPath& ip) override {
        cellRequests.push_back(ip.row);
        // Null means that no cell is free for reuse. Counting the cells made on that path tells
        // how well the table recycles them.
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            ++cellsMade;
            cell = TableViewCell::create(TableViewCellStyle::Default, "row");
        }
        // Set on both paths, because a reused cell still carries the text of the row it showed
        // before.
        cell->textLabel()->setText("row " + std::to_string(ip.row));
        return cell;
    }
    std::optional<std::string> titleForHeaderInSection(TableView&, long s) override {
        // With a single section there is no title, so row 0 starts at the top of a plain table and
        // row places need no allowance for headers.
        return sections > 1 ? std::optional<std::string>("section " + std::to_string(s)) : std::nullopt;
    }
    std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath& ip) override {
        ++heightQuestions;
        auto it = heights.find(ip.row);
        return it == heights.end() ? std::nullopt : std::optional<double>(it->second);
    }
    bool respondsToCommitEditingStyle() const override { return commits; }
    void commitEditingStyle(TableView&, CellEditingStyle, const IndexPath& ip) override {
        calls.push_back("commit " + toString(ip));
        // The data shrinks during the commit, before the table is told to delete the row, so the
        // table finds the new count when it updates.
        --rows;
    }
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, const IndexPath&) override {
        return deleteTitle;
    }
    std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, const IndexPath& ip) override {
        calls.push_back("willSelect " + toString(ip));
        // Refusal is checked first and wins over a redirect. Otherwise the row returned is the one
        // to select, which is the tapped row unless a redirect is set.
        if (refuse) return std::nullopt;
        return redirect ? *redirect : ip;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& ip) override { calls.push_back("didSelect " + toString(ip)); }
    void didDeselectRowAtIndexPath(TableView&, const IndexPath& ip) override {
        calls.push_back("didDeselect " + toString(ip));
    }
};

class TableTest : public test::UiTest {
protected:
    TableTest() {
        table = TableView::create({0, 0, 320, 480});
        table->setDataSource(source);
        table->setDelegate(source);
        window->addSubview(table);
    }
    // Keeps just the row numbers, which identify a row as long as there is one section.
    std::vector<long> rowsShown() const {
        std::vector<long> out;
        for (auto& ip : TableDriver::visibleRows(*table)) out.push_back(ip.row);
        return out;
    }
    std::shared_ptr<Source> source = std::make_shared<Source>();
    std::shared_ptr<TableView> table;
};

// Both ends are included, so range(0, 10) has eleven entries; it is empty if to is less than from.
std::vector<long> range(long from, long to) {
    std::vector<long> out;
    for (long i = from; i <= to; ++i) out.push_back(i);
    return out;
}

TEST_F(TableTest, AHundredRowsAskOnlyForVisibleCellsAndReuseThemWhileADragScrolls) {
    table->reloadData();
    EXPECT_EQ(source->countQuestions, 1);
    EXPECT_EQ(source->heightQuestions, 100);  // every height once per reload
    EXPECT_EQ(source->cellRequests, range(0, 10));  // 480 / 44: rows 0 to 10 show
    EXPECT_EQ(table->contentSize(), Size(320, 4400));
    // The lookup returns cells that are on screen and does not make one for a row out of sight.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 50}), nullptr);

    source->cellRequests.clear();
    auto drag = ScrollDriver::beginDrag(table);
    // Ten steps of 44 bring the offset to 440. The view then covers 440 to 920, which touches rows
    // 10 to 20, so rows 11 to 20 are asked for once each.
    for (int step = 1; step <= 10; ++step) drag.moveBy(0, 44);
    drag.release();
    EXPECT_EQ(source->cellRequests, range(11, 20));
    EXPECT_EQ(rowsShown(), range(10, 20));
    // Each step moves one row out before the next comes in: every new row
    // gets the cell that just left.
    EXPECT_EQ(source->cellsMade, 11);
    // Scrolling works from the layout computed at reload, so neither the row count nor the heights
    // are asked for again.
    EXPECT_EQ(source->countQuestions, 1);
    EXPECT_EQ(source->heightQuestions, 100);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 15})->textLabel()->text(), "row 15");
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
}

TEST_F(TableTest, ACellWhoseFieldIsBeingEditedStaysWhenScrolledOutOfSightAndKeepsTheKeyboard) {
    table->reloadData();
    auto cell = table->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(cell);
    auto field = TextField::create({10, 7, 300, 30});
    cell->contentView()->addSubview(field);
    // The tap gives the field the keyboard, which is what protects its cell from reuse in the next
    // step.
    ASSERT_TRUE(TouchDriver::tap(*field));
    // An offset of 880 is far below row 1, which ends at 88, so the cell would normally be
    // recycled. Comparing pointers afterwards shows that the same cell was kept, not a new one
    // made for the row.
    ScrollDriver::drag(table, {0, 44 * 20});
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), cell);
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(Keyboard::shared().isVisible());
    EXPECT_TRUE(field->resignFirstResponder());
    ScrollDriver::drag(table, {0, 44 * 21});  // once it gives the keyboard up, it is reused
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), nullptr);
}

TEST_F(TableTest, ATableNeverReloadedLoadsAtItsFirstLayout) {
    // Connecting the data source and adding the table to a window asks nothing; the first layout
    // pass does.
    EXPECT_EQ(source->countQuestions, 0);
    View::layoutAllWindows();
    EXPECT_EQ(source->countQuestions, 1);
    EXPECT_EQ(rowsShown().size(), 11u);
}

TEST_F(TableTest, DelegateHeightsDecideTheContentSizeAndRowPlaces) {
    source->rows = 3;
    source->heights = {{0, 100}, {2, 35}};
    auto header = View::create({0, 0, 320, 50});
    table->setTableHeaderView(header);
    table->reloadData();
    // The header takes 50 and row 0 takes 100, so row 1 starts at 150. Its default 44 puts row 2
    // at 194, and the 35 points of that row end the content at 229.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), Rect(0, 150, 320, 44));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}), Rect(0, 194, 320, 35));
    EXPECT_EQ(table->contentSize().height, 229);
    auto footer = View::create({0, 0, 320, 40});
    // Setting the footer after the reload places it at the end of the rows, at 229, and grows the
    // content by its 40 points without another reload.
    table->setTableFooterView(footer);
    EXPECT_EQ(footer->frame(), Rect(0, 229, 320, 40));
    EXPECT_EQ(table->contentSize().height, 269);
}

TEST_F(TableTest, SectionHeadersTakeTheStyleDefaults) {
    source->sections = 2;
    source->rows = 2;
    table->reloadData();
    // The first header is 22 high and its two rows are 88, so the second header starts at 110.
    EXPECT_EQ(table->rectForHeaderInSection(1), Rect(0, 22 + 88, 320, 22));
    auto header = std::dynamic_pointer_cast<Label>(table->headerViewForSection(0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text(), "section 0");

    auto grouped = TableView::create({0, 0, 320, 480}, TableViewStyle::Grouped);
    // Back to one section before the grouped table loads, so there is no title and the first row's
    // position comes from the grouped style's own spacing.
    source->sections = 1;
    grouped->setDataSource(source);
    grouped->reloadData();
    EXPECT_EQ(grouped->rectForRowAtIndexPath({0, 0}).origin.y, TableView::kGroupedSpacing);
}

TEST_F(TableTest, ATapSelectsThroughTheDelegateAndDeselectsThePreviousRow) {
    table->reloadData();
    ASSERT_TRUE(TableDriver::tapRow(table, {0, 2}));
    ASSERT_TRUE(TableDriver::tapRow(table, {0, 3}));
    // The old row is deselected only after the delegate has agreed to the new one, and before the
    // new selection is reported.
    EXPECT_EQ(source->calls, (std::vector<std::string>{"willSelect [0, 2]", "didSelect [0, 2]", "willSelect [0, 3]",
                                                       "didDeselect [0, 2]", "didSelect [0, 3]"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 3}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 3})->isSelected());
    table->deselectRowAtIndexPath({0, 3}, Animated::Yes);
    EXPECT_FALSE(table->indexPathForSelectedRow());

    source->calls.clear();
    // Nothing is selected at this point, so a refused tap has to leave the selection empty and
    // stop after the willSelect call.
    source->refuse = true;
    TableDriver::tapRow(table, {0, 4});
    EXPECT_EQ(source->calls, (std::vector<std::string>{"willSelect [0, 4]"}));
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST_F(TableTest, TappingARowOffScreenScrollsItIntoView) {
    table->reloadData();
    ASSERT_TRUE(TableDriver::tapRow(table, {0, 60}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 60}));
    ASSERT_NE(table->cellForRowAtIndexPath({0, 60}), nullptr);
    table->scrollToRowAtIndexPath({0, 50}, TableScrollPosition::Middle, Animated::No);
    // The row's middle, 2200 + 22, is put at the middle of the view by subtracting half its
    // height, which gives 1982.
    EXPECT_EQ(table->contentOffset().y, 50 * 44 + 22 - 240);
    // Row 99 starts at 4356, but the last valid offset is 3920, so the row cannot reach the top.
    table->scrollToRowAtIndexPath({0, 99}, TableScrollPosition::Top, Animated::No);
    EXPECT_EQ(table->contentOffset().y, 4400 - 480);  // clamped to the end
}

TEST_F(TableTest, SwipeToDeleteShowsTheConfirmationTitleAndCommitsOnConfirm) {
    table->reloadData();
    ASSERT_TRUE(TableDriver::swipeToDelete(table, {0, 1}));
    EXPECT_EQ(TableDriver::deleteConfirmationTitle(*table), "删除");
    // The confirmation has to survive a layout pass between being shown and being confirmed.
    View::layoutAllWindows();
    ASSERT_TRUE(TableDriver::confirmDelete(table));
    EXPECT_EQ(source->calls, (std::vector<std::string>{"commit [0, 1]"}));
    EXPECT_FALSE(table->indexPathShowingDeleteConfirmation());
    // Confirming calls the source but does not remove the row from the table. That is done here,
    // as an application would do it, and the count goes from 100 to 99.
    table->deleteRowsAtIndexPaths({{0, 1}});
    EXPECT_EQ(table->numberOfRowsInSection(0), 99);

    // A tap elsewhere only closes a confirmation.
    ASSERT_TRUE(TableDriver::swipeToDelete(table, {0, 2}));
    // This tap is used up by closing the confirmation, so row 5 does not become selected.
    TableDriver::tapRow(table, {0, 5});
    EXPECT_FALSE(table->indexPathShowingDeleteConfirmation());
    EXPECT_FALSE(table->indexPathForSelectedRow());

    source->commits = false;
    EXPECT_FALSE(TableDriver::swipeToDelete(table, {0, 2}));
}

TEST_F(TableTest, ATableViewControllerReloadsBeforeItsFirstAppearance) {
    struct List : TableViewController {
        List() : TableViewController(TableViewStyle::Plain) {}
        long numberOfRowsInSection(TableView&, long) override { return 3; }
        TableViewCellPtr cellForRowAtIndexPath(TableView& t, const IndexPath& ip) override {
            // Unlike Source, this returns the result without a null check, so it relies on this
            // form of the call giving back a cell.
            return t.dequeueReusableCellWithIdentifier("c", ip);
        }
    };
    auto list = std::shared_ptr<List>(new List());
    // Neither a reload nor a data source is set by hand; installing the controller has to be
    // enough to fill the three rows.
    window->setRootViewController(list);
    EXPECT_EQ(list->tableView()->visibleCells().size(), 3u);
    EXPECT_EQ(list->tableView()->dataSource(), list);
}

TEST_F(TableTest, ATableViewControllerKeepsItsNibNameAndTakesTheNibsTableWhenItIsRegistered) {
    struct List : TableViewController {
        explicit List(std::string nibName) : TableViewController(TableViewStyle::Plain, std::move(nibName)) {}
    };
    // Not registered: the name stays and the controller builds its table.
    auto built = std::shared_ptr<List>(new List("ListScreen"));
    EXPECT_EQ(built->nibName(), "ListScreen");
    ASSERT_TRUE(built->tableView());
    EXPECT_EQ(built->tableView()->dataSource(), built);

    auto fromNib = TableView::create(Rect(0, 0, 320, 200), TableViewStyle::Grouped);
    // The builder captures one table and returns that same object, which lets the test recognize
    // it by pointer. It must be registered before the next controller loads; the first one has
    // already built its own table under this name.
    NibRegistry::add("ListScreen", [fromNib](Responder*) { return std::vector<std::shared_ptr<View>>{fromNib}; });
    auto loaded = std::shared_ptr<List>(new List("ListScreen"));
    EXPECT_EQ(loaded->tableView(), fromNib);
    // A nib without a table leaves the controller its own.
    NibRegistry::add("PlainScreen", [](Responder*) { return std::vector<std::shared_ptr<View>>{View::create()}; });
    auto plain = std::shared_ptr<List>(new List("PlainScreen"));
    ASSERT_TRUE(plain->tableView());
    EXPECT_EQ(plain->tableView()->dataSource(), plain);
}

}  // namespace
}  // namespace ui
