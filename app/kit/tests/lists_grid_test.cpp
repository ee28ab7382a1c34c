// The grid view, its cells and its load-more strip.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/kit/lists/VekTaNGridView.h"
#include "app/kit/lists/VekTaNGridViewCell.h"
#include "app/kit/tests/lists_fixture.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Label.h"

using lists_test::ListsTest;

namespace {

// Exercises the grid from outside: its row arithmetic, cell placement, reuse, selection, refresh
// header and load-more strip. GridTest connects a grid to an Items object, which serves as data
// source and delegate and records what it is asked and told. A test usually sets the grid up,
// calls show() to put it in the window and lay it out, then scrolls, taps or reloads and compares
// frames and recorded calls. Later tests work on cells, the strip and the path helper without
// showing a grid.
class PhotoCell : public VekTaNGridViewCell {
public:
    // Must equal the name GridTest registers the interface file under, because cell<PhotoCell>()
    // loads the file named after the class.
    static constexpr const char* kClassName = "PhotoCell";
    static std::shared_ptr<PhotoCell> create(const ui::Rect& frame = {}) { return adopt(new PhotoCell(frame)); }
    std::string className() const override { return kClassName; }

protected:
    using VekTaNGridViewCell::VekTaNGridViewCell;
};

// Items as the picture-news screens serve them: cells dequeued by
// identifier, made from the interface file named after the class otherwise.
class Items : public VekTaNGridViewDataSource, public VekTaNGridViewDelegate {
public:
    long numberOfItemsInGridView(VekTaNGridView&) override { return count; }
    std::shared_ptr<VekTaNGridBaseCell> gridViewCellAtIndexPath(VekTaNGridView& grid,
                                                                const ui::IndexPath& indexPath) override {
        // Returns before the bookkeeping below, so `made` and `asked` stay untouched while a
        // shared cell is served.
        if (sameCell) return sameCell;
        // The cast yields null both when the pool has nothing to give and when it gives a cell of
        // another class; either way a new cell is loaded.
        auto cell = std::dynamic_pointer_cast<PhotoCell>(grid.dequeueReusableCell(VekTaNGridBaseCell::reuseIdentifierOf<PhotoCell>()));
        if (!cell) {
            cell = VekTaNGridBaseCell::cell<PhotoCell>();
            ++made;
        }
        // Recorded for reused and new cells alike, so `asked` counts requests while `made` counts
        // only cells loaded from the file.
        asked.push_back(grid.indexForIndexPath(indexPath));
        return cell;
    }
    // The list must cover all the items: at() throws if the grid asks for a row beyond it. Counts
    // of 1, 3 and 2 are enough for six items.
    long numberOfItemsInRow(long row) override { return rowCounts.at(static_cast<std::size_t>(row)); }
    // Filling rowCounts is what switches the grid from fixed columns to per-row counts; an empty
    // list switches it back.
    bool respondsToNumberOfItemsInRow() const override { return !rowCounts.empty(); }

    void gridViewWillSelectCellAtIndexPath(VekTaNGridView&, const ui::IndexPath& ip) override { willSelect.push_back(ip); }
    void gridViewDidSelectCellAtIndexPath(VekTaNGridView&, const ui::IndexPath& ip) override { didSelect.push_back(ip); }
    void gridVieweBeginRefresh(VekTaNGridView&) override { ++refreshes; }
    void gridViewBeginLoadMore(VekTaNGridView&) override { ++loadMores; }

    long count = 0;
    std::shared_ptr<VekTaNGridBaseCell> sameCell;  // given for every position when set
    std::vector<long> rowCounts;
    int made = 0;
    std::vector<long> asked;
    std::vector<ui::IndexPath> willSelect, didSelect;
    int refreshes = 0;
    int loadMores = 0;
};

class GridTest : public ListsTest {
protected:
    GridTest() {
        // Registered here because the base constructor has already opened the screen, and
        // resetState() clears the registry. Opening another screen within a test would drop this
        // registration. The plain view comes first in the file so that loading has to look past it
        // for the cell.
        ui::NibRegistry::add("PhotoCell", [](ui::Responder*) {
            auto cell = PhotoCell::create({0, 0, 100, 100});
            auto label = ui::Label::create({0, 80, 100, 20});
            cell->addSubview(label);
            cell->setTextLabel(label);
            return std::vector<std::shared_ptr<ui::View>>{ui::View::create(), cell};
        });
        grid = VekTaNGridView::create({0, 0, 320, 400});
        grid->setGridViewDataSource(items);
        grid->setGridViewDelegate(items);
    }

    // Shows the grid with `count` items and lays it out.
    void show(long count) {
        // The count has to be set before the grid enters the window, since the reload that this
        // causes reads it.
        items->count = count;
        window->addSubview(grid);  // moving into the window reloads
        grid->layoutIfNeeded();
    }

    // Gives the positions in the container's sorted order, so an expected list has to be sorted
    // before it is compared.
    std::vector<ui::IndexPath> shownPositions() const {
        std::vector<ui::IndexPath> positions;
        for (const auto& [ip, cell] : grid->visibleCellIndexPath()) positions.push_back(ip);
        return positions;
    }

    // Initialised before the constructor body runs, which uses it at once. This pointer is also
    // what keeps the data source and delegate alive: a test that resets it makes the delegate go
    // away.
    std::shared_ptr<Items> items = std::make_shared<Items>();
    std::shared_ptr<VekTaNGridView> grid;
};

TEST_F(GridTest, a_grid_from_code_or_from_an_interface_file_starts_configured) {
    const ui::Rect frame{0, 0, 320, 400};
    for (const auto& made : {VekTaNGridView::initWithFrame(frame), VekTaNGridView::initWithCoder(frame)}) {
        EXPECT_EQ(made->frame(), frame);
        EXPECT_EQ(made->columnsCount(), 2u);
        EXPECT_EQ(made->marginWidth(), 1.0);
        EXPECT_EQ(made->marginHeight(), 1.0);
        EXPECT_EQ(made->rowHeight(), 150.0);
        EXPECT_TRUE(made->bounces());
        EXPECT_TRUE(made->alwaysBounceVertical());
        EXPECT_TRUE(made->clipsToBounds());
        // The grid is its own scroll delegate, so outside code listens through
        // setGridViewDelegate() and leaves this one alone.
        EXPECT_EQ(made->delegate(), std::static_pointer_cast<ui::ScrollViewDelegate>(made));
        EXPECT_FALSE(made->bNeedRefreshHeadView());
        EXPECT_FALSE(made->bCanLoadingMore());
        EXPECT_FALSE(made->bNeedAutoLoadMore());
        // -1 stands for no row laid out yet, which differs from row 0 at the top.
        EXPECT_EQ(made->firstRowVisible(), -1);
    }
    const ui::Rect cellFrame{0, 0, 100, 100};
    for (const auto& cell : {VekTaNGridViewCell::initWithFrame(cellFrame), VekTaNGridViewCell::initWithCoder(cellFrame)}) {
        EXPECT_EQ(cell->frame(), cellFrame);
        EXPECT_TRUE(cell->subviews().empty()) << "a cell makes none of its views itself";
        EXPECT_FALSE(cell->selected());
        EXPECT_EQ(cell->reuseIdentifier(), "VekTaNGridViewCell");
    }
}

TEST_F(GridTest, rows_are_counted_from_fixed_columns_or_per_row_counts) {
    // With fixed columns a full last row reports the column count, so 4 items in 2 columns give 2.
    // With per-row counts, rows that are filled exactly report 0, as 6 items over 1, 3 and 2 do.
    const struct {
        long items;
        std::vector<long> perRow;
        std::uint64_t rows;
        long lastRowCount;
    } cases[] = {
        {5, {}, 3, 1},
        {4, {}, 2, 2},
        {0, {}, 0, 2},  // the fixed-column formula with no rows
        {5, {1, 3, 2}, 3, 1},
        {6, {1, 3, 2}, 3, 0},
        {3, {1, 0, 2}, 1, 0},  // a row that takes nothing ends the count
    };
    for (const auto& c : cases) {
        items->count = c.items;
        items->rowCounts = c.perRow;
        // The row count is worked out here and kept, so it must run again after the items or row
        // counts change and before the getters are read.
        grid->getRowsCount();
        EXPECT_EQ(grid->rowsCount(), c.rows) << c.items << " items, " << c.perRow.size() << " row counts";
        EXPECT_EQ(grid->lastRowMissingCellIndex(), c.lastRowCount) << c.items << " items";
    }
    items->count = 5;
    items->rowCounts = {1, 3, 2};
    grid->getRowsCount();
    // Each row maps to the number of items before it: 0, then 1, then 1 + 3 = 4. Column 1 of row 2
    // is therefore item 4 + 1 = 5.
    EXPECT_EQ(grid->cellSumAtRowDict(), (std::map<long, long>{{0, 0}, {1, 1}, {2, 4}}));
    EXPECT_EQ(grid->indexForIndexPath(ui::IndexPath::forRow(2, 1)), 5);
}

TEST_F(GridTest, flat_indexes_with_fixed_columns) {
    grid->setColumnsCount(3);
    // Row 2 of three columns starts at 6, so column 1 is item 7. No position at all gives -1,
    // which is never a real index.
    EXPECT_EQ(grid->indexForIndexPath(ui::IndexPath::forRow(2, 1)), 7);
    EXPECT_EQ(grid->indexForIndexPath(std::nullopt), -1);
    grid->setColumnsCount(0);
    EXPECT_EQ(grid->columnsCount(), 3u) << "a grid keeps at least one column";
}

TEST_F(GridTest, cells_are_placed_in_columns_with_their_margins) {
    grid->setMarginWidth(18);
    grid->setMarginHeight(4);
    grid->setRowHeight(150.7);
    show(5);
    // 150.7 is cut to 150 before it is multiplied: 3 rows make 450, where rounding up would make
    // 453.
    EXPECT_EQ(grid->rowsHeight(), 450u) << "row heights count as whole points";
    EXPECT_EQ(grid->contentSize(), ui::Size(320, 450));
    // The columns are (320 - 18) / 2 = 151 points apart, starting at 18, so the second begins at
    // 169. A cell is that step less three margins wide, 151 - 54 = 97, and the row height less two
    // margins high, 150 - 8 = 142.
    EXPECT_EQ(grid->frameForCellAtRow(0, 0), ui::Rect(18, 4, 97, 142));
    EXPECT_EQ(grid->frameForCellAtRow(1, 1), ui::Rect(169, 154, 97, 142));

    std::vector<ui::IndexPath> expected{ui::IndexPath::forRow(0, 0), ui::IndexPath::forRow(0, 1),
                                        ui::IndexPath::forRow(1, 0), ui::IndexPath::forRow(1, 1),
                                        ui::IndexPath::forRow(2, 0)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shownPositions(), expected) << "the last row shows one cell";
    EXPECT_EQ(items->asked, (std::vector<long>{0, 1, 2, 3, 4}));
    auto cell = grid->visibleCellForIndexPath(ui::IndexPath::forRow(2, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->frame(), ui::Rect(18, 304, 97, 142));
    EXPECT_EQ(cell->superview(), grid);
    EXPECT_EQ(cell->reuseIdentifier(), "PhotoCell");
}

TEST_F(GridTest, an_empty_grid_has_no_rows_and_asks_for_no_cells) {
    grid->setBCanLoadingMore(true);
    // Registering after setting the flag is early enough, as the strip is only looked for once
    // show() has run.
    VekTaNGridViewLoadMoreView::registerInterfaceFileIfNeeded();
    show(0);
    EXPECT_EQ(grid->rowsCount(), 0u);
    EXPECT_EQ(grid->rowsHeight(), 0u);
    // With no rows, only the strip's room is left: 10 points above it, 35 for the strip and 10
    // below.
    EXPECT_EQ(grid->contentSize().height, 55);
    EXPECT_TRUE(items->asked.empty());
    ASSERT_TRUE(grid->loadMoreCell());
    EXPECT_EQ(grid->loadMoreCell()->frame(), ui::Rect(20, 10, 273, 35));
}

TEST_F(GridTest, a_drag_recycles_cells_that_leave_the_view_and_reuses_them_below) {
    // A 400-point view reaches into rows 0, 1 and 2, which makes six cells in two columns.
    show(40);  // 20 rows of 150
    ASSERT_EQ(grid->visibleCells().size(), 6u);
    auto drag = ui::ScrollDriver::beginDrag(grid);
    // Steps of 100 points are shorter than a row, so no row is jumped over and each one passes
    // through the view. Halfway through a row four rows can show at once, which is eight cells.
    for (double y = 100; y <= 1500; y += 100) {
        drag.moveTo({0, y});
        const long first = static_cast<long>(y / 150);
        EXPECT_EQ(grid->firstRowVisible(), first) << "y = " << y;
        for (const auto& cell : grid->visibleCells()) {
            EXPECT_TRUE(cell->frame().intersects(grid->bounds())) << "y = " << y;
        }
    }
    drag.release();
    EXPECT_LE(items->made, 10) << "cells are reused, not made per row";
    // At 1500 the view covers rows 10 to 12. Rows 3 to 12 came in after the first six cells, so
    // ten rows of two add 20 requests.
    EXPECT_EQ(items->asked.size(), 6u + 2u * 10u) << "each row that came into view was asked for once";
}

TEST_F(GridTest, a_cell_given_for_several_positions_is_one_visible_cell_and_pooled_once) {
    items->sameCell = PhotoCell::create();
    show(3);
    // Cells are counted by object and positions by entry, so one cell serving three positions
    // gives 1 here and 3 below.
    EXPECT_EQ(grid->visibleCells().size(), 1u);
    EXPECT_EQ(grid->visibleCellIndexPath().size(), 3u);
    EXPECT_EQ(grid->visibleCellForIndexPath(ui::IndexPath::forRow(1, 0)), items->sameCell);
    EXPECT_EQ(items->sameCell->frame(), grid->frameForCellAtRow(1, 0)) << "it takes the last position given";
    grid->reloadData();
    // The reload empties the grid at once; new cells are asked for only by a later layout.
    EXPECT_TRUE(grid->visibleCells().empty());
    // Pooling the cell once per position would let later dequeues hand the same object out for
    // different places.
    EXPECT_EQ(grid->recyclePoolSize(items->sameCell->reuseIdentifier()), 1u);
}

// A shown grid takes a new column count at once (the setter reloads); a new
// row height or margin waits for the next reload, the cells it shows staying
// where they are until then.
TEST_F(GridTest, a_new_column_count_lays_the_shown_grid_out_again_and_a_row_height_or_margin_waits_for_a_reload) {
    // Item 1 under the default margin of 1: the column step is (320 - 1) / 2 = 159.5, so x is
    // 160.5 and the width 159.5 - 3 = 156.5.
    const ui::Rect unchanged{160.5, 1, 156.5, 148};
    // The cell counts follow from the rows that fit into 400 points. Three columns over three rows
    // give 9. At a height of 100 exactly four rows fit and give 8, as a row that would start at
    // 400 is not shown. The margin alters only the cell widths, so 6 remain.
    const struct {
        const char* what;
        std::function<void(VekTaNGridView&)> change;
        bool reloads;
        std::size_t shown;        // cells in the 400-point view after the reload
        ui::Rect secondCell;      // the frame of item 1 (row 0, column 1) after the reload
    } cases[] = {
        {"2 -> 3 columns", [](VekTaNGridView& g) { g.setColumnsCount(3); }, true, 9, {107.333, 1, 103.333, 148}},
        {"row height 150 -> 100", [](VekTaNGridView& g) { g.setRowHeight(100); }, false, 8, {160.5, 1, 156.5, 98}},
        {"margin 1 -> 18", [](VekTaNGridView& g) { g.setMarginWidth(18); }, false, 6, {169, 1, 97, 148}},
    };
    // An ASSERT in this lambda ends only the lambda. The tolerance is needed for the thirds that
    // three columns produce, which the table gives to three decimals.
    const auto expectSecondCell = [&](const ui::Rect& frame) {
        auto second = grid->visibleCellForIndexPath(ui::IndexPath::forRow(0, 1));
        ASSERT_TRUE(second);
        EXPECT_NEAR(second->frame().origin.x, frame.origin.x, 0.001);
        EXPECT_NEAR(second->frame().size.width, frame.size.width, 0.001);
        EXPECT_EQ(second->frame().size.height, frame.size.height);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new grid with default settings, so no change carries over into the next
        // one.
        grid = VekTaNGridView::create({0, 0, 320, 400});
        grid->setGridViewDataSource(items);
        show(40);
        ASSERT_EQ(grid->visibleCells().size(), 6u);
        c.change(*grid);
        // Draining the loop first gives a reload that was merely postponed the chance to show up,
        // so the check that nothing moved means something.
        loop.settle();
        if (!c.reloads) {
            EXPECT_EQ(grid->visibleCells().size(), 6u) << "nothing moves before the reload";
            expectSecondCell(unchanged);
            grid->reloadData();
            loop.settle();
        }
        EXPECT_EQ(grid->visibleCells().size(), c.shown);
        expectSecondCell(c.secondCell);
        grid->removeFromSuperview();
    }
}

TEST_F(GridTest, a_reload_lays_out_from_the_top_row_wherever_the_grid_was_scrolled) {
    show(40);
    grid->setContentOffset({0, 900});
    grid->layoutIfNeeded();
    grid->reloadData();
    // The reload forgets the first visible row, and the layout after it finds it anew. Offset 900
    // would have been row 6.
    EXPECT_EQ(grid->firstRowVisible(), -1);
    grid->layoutIfNeeded();
    EXPECT_EQ(grid->firstRowVisible(), 0);
}

TEST_F(GridTest, scrolling_within_35_points_of_the_end_asks_for_more_even_when_it_jumps_past) {
    VekTaNGridViewLoadMoreView::registerInterfaceFileIfNeeded();
    grid->setBCanLoadingMore(true);
    show(8);  // 4 rows: 600 + 55 of content in a 400-point grid, end at 255
    const auto& strip = grid->loadMoreCell();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->frame(), ui::Rect(20, 610, 273, 35));
    EXPECT_TRUE(strip->indicator()->isHidden());

    // The distance left must be under 35 points: 255 - 220 is exactly 35 and does not ask, while
    // 221 leaves 34 and does.
    grid->setContentOffset({0, 220});  // 35 left: not yet
    EXPECT_EQ(items->loadMores, 0);
    EXPECT_FALSE(grid->bLoadingMore());
    grid->setContentOffset({0, 221});
    EXPECT_EQ(items->loadMores, 1);
    EXPECT_EQ(strip->label()->text(), "正在加载新闻");
    // The second request comes without doneLoadingMore() in between. Going back up and reaching
    // the end again is enough, so a delegate has to cope with being asked while an earlier load
    // still runs.
    grid->setContentOffset({0, 20});
    grid->setContentOffset({0, 400});  // a fast scroll far past the end
    EXPECT_EQ(items->loadMores, 2);

    grid->doneLoadingMore();
    EXPECT_FALSE(grid->bLoadingMore());
    EXPECT_EQ(strip->label()->text(), "");
    EXPECT_TRUE(strip->indicator()->isHidden());

    // The last offset, 400, leaves the strip at 610 within the view, where a tap can reach it.
    ui::TouchDriver::tap(*strip);
    EXPECT_EQ(items->loadMores, 3) << "the strip's button asks too";
    EXPECT_TRUE(strip->indicator()->isAnimating());
}

TEST_F(GridTest, without_load_more_the_grid_never_asks_but_still_marks_loading) {
    show(8);
    EXPECT_FALSE(grid->loadMoreCell());
    // The flag is set merely by reaching the end, so bLoadingMore() alone does not tell whether
    // the delegate was asked.
    grid->setContentOffset({0, 400});
    EXPECT_EQ(items->loadMores, 0);
    EXPECT_TRUE(grid->bLoadingMore());
}

TEST_F(GridTest, a_load_more_file_without_the_strip_leaves_the_grid_without_one) {
    // The file exists but holds only a plain view, so loading finds no object of the strip's
    // class.
    ui::NibRegistry::add(VekTaNGridViewLoadMoreView::kInterfaceFileName,
                         [](ui::Responder*) { return std::vector<std::shared_ptr<ui::View>>{ui::View::create()}; });
    grid->setBCanLoadingMore(true);
    show(4);
    EXPECT_FALSE(grid->loadMoreCell());
    // Two rows make 300, and the 55 points for a strip are reserved by the flag, whether or not a
    // strip was found.
    EXPECT_EQ(grid->contentSize().height, 355);
    // Removing the strip gives the room below the rows back even when none was shown.
    grid->removeLoadMoreFooterView();
    EXPECT_EQ(grid->contentSize().height, 300);
}

TEST_F(GridTest, the_header_asks_for_a_refresh_and_closes_when_it_is_done) {
    show(8);
    grid->setBNeedRefreshHeadView(true);
    // A copy of the pointer, so the header outlives its removal from the grid and can still be
    // asked for its superview at the end.
    const auto header = grid->refreshHeaderView();
    ASSERT_TRUE(header);
    // As tall as the grid and placed directly above the content, so it stays out of sight until
    // the grid is pulled down.
    EXPECT_EQ(header->frame(), ui::Rect(0, -400, 320, 400));
    ui::ScrollDriver::pull(grid, -60);
    EXPECT_EQ(items->refreshes, 1);
    EXPECT_TRUE(grid->bReloading());
    EXPECT_EQ(header->state(), grid_refresh_state::kLoading);
    // Pulling further while the first refresh is still running must not ask again; only
    // doneReLoading() returns the header to normal.
    ui::ScrollDriver::pull(grid, -80);
    EXPECT_EQ(items->refreshes, 1) << "the header knows a refresh runs";

    grid->doneReLoading();
    EXPECT_FALSE(grid->bReloading());
    EXPECT_EQ(header->state(), grid_refresh_state::kNormal);
    grid->setBNeedRefreshHeadView(false);
    EXPECT_FALSE(grid->refreshHeaderView());
    EXPECT_FALSE(header->superview());
}

TEST_F(GridTest, a_touch_on_a_cell_reports_will_and_did_select_with_its_position) {
    show(5);
    auto cell = grid->visibleCellForIndexPath(ui::IndexPath::forRow(1, 1));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(ui::TouchDriver::tap(*cell));
    EXPECT_EQ(items->willSelect, std::vector<ui::IndexPath>{ui::IndexPath::forRow(1, 1)});
    EXPECT_EQ(items->didSelect, std::vector<ui::IndexPath>{ui::IndexPath::forRow(1, 1)});

    // A finger that moved on the cell still selects it.
    const ui::Point middle = ui::TouchDriver::centerOf(*cell);
    auto touch = ui::TouchDriver::down(middle);
    // The small shift of 6 and 4 points stays well inside the cell, so the finger also lifts on
    // it.
    ui::TouchDriver::move(touch, ui::Point(middle.x + 6, middle.y + 4));
    ui::TouchDriver::up(touch);
    EXPECT_EQ(items->didSelect.size(), 2u);

    // A cell added to the grid by hand (no position) and a cell outside any
    // grid report nothing, and nothing breaks.
    auto loose = PhotoCell::create({0, 300, 100, 90});
    grid->addSubview(loose);
    EXPECT_TRUE(ui::TouchDriver::tap(*loose));
    auto outside = PhotoCell::create({0, 420, 100, 50});
    // This cell has a position but no grid above it, the reverse of the loose one. It sits at 420,
    // below the 400-point grid, so the tap cannot land on a grid cell instead.
    outside->setIndexPath(ui::IndexPath::forRow(0, 0));
    window->addSubview(outside);
    EXPECT_TRUE(ui::TouchDriver::tap(*outside));
    EXPECT_EQ(items->willSelect.size(), 2u);
    EXPECT_EQ(items->didSelect.size(), 2u);

    // A delegate that has gone hears nothing, and nothing breaks.
    items.reset();
    EXPECT_TRUE(ui::TouchDriver::tap(*cell));
}

// --- cells and the strip ------------------------------------------------------------

TEST_F(GridTest, cells_are_named_and_loaded_after_their_class) {
    EXPECT_EQ(VekTaNGridBaseCell::reuseIdentifierOf<PhotoCell>(), "PhotoCell");
    EXPECT_EQ(VekTaNGridBaseCell::reuseIdentifierOf(), "VekTaNGridBaseCell");
    auto cell = VekTaNGridBaseCell::cell<PhotoCell>();
    ASSERT_TRUE(cell) << "the first object of its class, past others";
    EXPECT_TRUE(cell->textLabel());
    EXPECT_EQ(cell->reuseIdentifier(), "PhotoCell") << "the instance answers its class's identifier";
    // Only "PhotoCell" is registered, so looking for a file named after the base cell class finds
    // nothing and returns null.
    EXPECT_FALSE(VekTaNGridBaseCell::cell<VekTaNGridViewCell>()) << "no file of that name";
    EXPECT_TRUE(VekTaNGridBaseCell::cellForNibName<VekTaNGridViewCell>("PhotoCell")) << "a subclass counts";
}

TEST_F(GridTest, selection_cross_fades_the_backgrounds) {
    auto cell = VekTaNGridViewCell::create({0, 0, 100, 100});
    auto plain = ui::View::create();
    cell->setBackgroundView(plain);
    EXPECT_EQ(plain->frame(), cell->bounds());
    EXPECT_FALSE(plain->isUserInteractionEnabled());

    // Emptied first, so that the single record checked below can only come from this selection.
    ui::AnimationLog::shared().clear();
    cell->setSelected(true);
    EXPECT_EQ(plain->alpha(), 1) << "without a selected background the plain one shows";
    const auto commits = ui::AnimationLog::shared().recordsOf(ui::AnimationRecord::Source::ViewTransition);
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0].duration, 0.5);

    auto selected = ui::View::create();
    cell->setSelectedBackgroundView(selected);
    // The plain background stays at the bottom with the selected one directly above it, so both
    // lie behind views added to the cell for its content.
    EXPECT_EQ(cell->subviews().at(0), plain);
    EXPECT_EQ(cell->subviews().at(1), selected);
    EXPECT_EQ(selected->alpha(), 1);
    EXPECT_EQ(plain->alpha(), 0);

    auto replacement = ui::View::create();
    cell->setBackgroundView(replacement);
    EXPECT_FALSE(plain->superview());
    // The new background takes over the state of the cell rather than starting visible; otherwise
    // it would show together with the selected one.
    EXPECT_EQ(replacement->alpha(), 0) << "a new background under a selected cell stays hidden";
    EXPECT_EQ(selected->alpha(), 1);

    cell->setSelected(false, false);
    EXPECT_EQ(replacement->alpha(), 1);
    EXPECT_EQ(selected->alpha(), 0);

    // Taking the selected background away from a selected cell brings the
    // plain one back.
    cell->setSelected(true, false);
    EXPECT_EQ(replacement->alpha(), 0);
    cell->setSelectedBackgroundView(nullptr);
    EXPECT_FALSE(selected->superview());
    EXPECT_EQ(replacement->alpha(), 1);
}

TEST_F(GridTest, the_strip_is_rounded_and_ends_loading_even_if_it_never_ran) {
    VekTaNGridViewLoadMoreView::registerInterfaceFileIfNeeded();
    // Loaded directly, without a grid, so what is checked next comes from the strip itself and not
    // from a grid's setup.
    auto strip = ui::NibRegistry::loadFirst<VekTaNGridViewLoadMoreView>(VekTaNGridViewLoadMoreView::kInterfaceFileName);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->layer().cornerRadius(), 8);
    EXPECT_TRUE(strip->clipsToBounds());
    EXPECT_TRUE(strip->indicator()->isHidden()) << "hidden as the file wakes";
    // Ending without a start has to leave the same idle state as after a real load: no text, and
    // an indicator that is hidden and still.
    strip->endLoadingMore();
    EXPECT_EQ(strip->label()->text(), "");
    EXPECT_TRUE(strip->indicator()->isHidden());
    EXPECT_FALSE(strip->indicator()->isAnimating());
}

TEST_F(GridTest, a_bundle_file_name_is_joined_to_the_resource_folder_as_a_path_component) {
    struct Case {
        const char* bundle;
        const char* name;
        const char* expected;
    };
    // Exactly one slash joins the two parts, whichever side brings one, and slashes inside the
    // name stay. An empty name gives the folder without its trailing slash.
    const Case cases[] = {
        {"/apps/QuviMarsk.app", "loading.png", "/apps/QuviMarsk.app/loading.png"},
        {"/apps/QuviMarsk.app/", "loading.png", "/apps/QuviMarsk.app/loading.png"},
        {"/apps/QuviMarsk.app", "/loading.png", "/apps/QuviMarsk.app/loading.png"},
        {"/apps/QuviMarsk.app", "grid/cell.png", "/apps/QuviMarsk.app/grid/cell.png"},
        {"/apps/QuviMarsk.app/", "", "/apps/QuviMarsk.app"},
    };
    for (const auto& c : cases) {
        // Replaces the main bundle for the whole process; the fixture's TearDown sets it back, so
        // later tests do not see these paths.
        fnd::Bundle::setMainBundlePath(c.bundle);
        EXPECT_EQ(VekTaNGridViewCommon::fullBundlePath(c.name), c.expected) << c.bundle << " + " << c.name;
    }
}

}  // namespace
