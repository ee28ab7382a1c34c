#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {

class TableView;

// A row's place (NSIndexPath with section and row).
struct IndexPath {
    long section = 0;
    long row = 0;
    static constexpr IndexPath forRow(long row, long section) { return {section, row}; }
    constexpr auto operator<=>(const IndexPath&) const = default;
};
std::string toString(const IndexPath& ip);

enum class TableViewStyle { Plain = 0, Grouped = 1 };
enum class SeparatorStyle { None = 0, SingleLine = 1, SingleLineEtched = 2 };
enum class TableScrollPosition { None = 0, Top = 1, Middle = 2, Bottom = 3 };
enum class RowAnimation { Fade = 0, Right = 1, Left = 2, Top = 3, Bottom = 4, None = 5, Middle = 6, Automatic = 100 };

// UITableViewDataSource: the two row methods are required.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual long numberOfSectionsInTableView(TableView&) { return 1; }
    virtual long numberOfRowsInSection(TableView&, long section) = 0;
    virtual TableViewCellPtr cellForRowAtIndexPath(TableView&, const IndexPath&) = 0;
    virtual std::optional<std::string> titleForHeaderInSection(TableView&, long section) { return std::nullopt; }
    virtual std::optional<std::string> titleForFooterInSection(TableView&, long section) { return std::nullopt; }
    virtual bool canEditRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    // Swipe-to-delete exists only for data sources that commit edits:
    // those override both of these.
    virtual bool respondsToCommitEditingStyle() const { return false; }
    virtual void commitEditingStyle(TableView&, CellEditingStyle, const IndexPath&) {}
};

// UITableViewDelegate (and the scroll view's). Heights answered with
// nothing use the table's defaults.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
    virtual std::optional<double> heightForHeaderInSection(TableView&, long section) { return std::nullopt; }
    virtual std::optional<double> heightForFooterInSection(TableView&, long section) { return std::nullopt; }
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, long section) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView&, long section) { return nullptr; }
    // The row to select instead (the same by default), or nothing to refuse.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, const IndexPath& ip) { return ip; }
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void didDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void didEndDisplayingCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void accessoryButtonTappedForRowWithIndexPath(TableView&, const IndexPath&) {}
    virtual CellEditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath&) {
        return CellEditingStyle::Delete;
    }
    virtual std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, const IndexPath&) {
        return "Delete";
    }
    virtual void willBeginEditingRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void didEndEditingRowAtIndexPath(TableView&, const IndexPath&) {}
};

// A list of rows in sections (UITableView).
//
// reloadData() asks the data source for the number of sections and rows
// and the delegate for every height once, and caches them; nothing asks
// again until the next reload (or insert/delete, which reload). Cells are
// asked for only for rows that intersect the visible bounds, when the
// table lays out or scrolls; cells that scroll out go to a reuse pool by
// identifier, and dequeueReusableCellWithIdentifier hands them back.
// cellForRowAtIndexPath answers nullptr for rows off screen. A table that
// was never reloaded reloads at its first layout.
//
// Defaults: row height 44; plain headers and footers 22 when they have a
// title or view (0 otherwise); grouped sections 10 above and below, 30
// for a header or footer with a title. The table header view sits at the
// top of the content, the footer view after the last section. Tables
// always bounce vertically. Insert, delete and reload of rows or sections
// re-read the data source as reloadData does (no row animations).
// A tap on a row (touch down and up without a drag) asks will-select,
// deselects the previous row, selects, then tells did-select.
class TableView : public ScrollView {
public:
    static std::shared_ptr<TableView> create(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    std::string className() const override { return "UITableView"; }

    TableViewStyle style() const { return style_; }
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> d) { dataSource_ = std::move(d); }
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<TableViewDelegate> d);

    // --- data ------------------------------------------------------------
    void reloadData();
    bool hasLoadedData() const { return loaded_; }
    long numberOfSections() const { return static_cast<long>(rows_.size()); }
    long numberOfRowsInSection(long section) const;
    void insertRowsAtIndexPaths(const std::vector<IndexPath>&, RowAnimation = RowAnimation::Automatic) { refresh(); }
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>&, RowAnimation = RowAnimation::Automatic) { refresh(); }
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>&, RowAnimation = RowAnimation::Automatic) { refresh(); }
    void insertSections(const std::vector<long>&, RowAnimation = RowAnimation::Automatic) { refresh(); }
    void deleteSections(const std::vector<long>&, RowAnimation = RowAnimation::Automatic) { refresh(); }
    void reloadSections(const std::vector<long>&, RowAnimation = RowAnimation::Automatic) { refresh(); }
    void beginUpdates() { ++updates_; }
    void endUpdates();

    // --- cells -----------------------------------------------------------
    TableViewCellPtr dequeueReusableCellWithIdentifier(const std::string& identifier);
    // Never nullptr: a registered class or nib, else a default-style cell.
    TableViewCellPtr dequeueReusableCellWithIdentifier(const std::string& identifier, const IndexPath& ip);
    using CellFactory = std::function<TableViewCellPtr(const std::string& identifier)>;
    void registerClass(const std::string& identifier, CellFactory factory);
    void registerNib(const std::string& nibName, const std::string& identifier);
    TableViewCellPtr cellForRowAtIndexPath(const IndexPath& ip) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;
    std::vector<TableViewCellPtr> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    // Cells waiting in the reuse pool for an identifier.
    std::size_t reusePoolSize(const std::string& identifier) const;

    // --- geometry --------------------------------------------------------
    Rect rectForRowAtIndexPath(const IndexPath& ip) const;
    Rect rectForHeaderInSection(long section) const;
    Rect rectForFooterInSection(long section) const;
    Rect rectForSection(long section) const;
    void scrollToRowAtIndexPath(const IndexPath& ip, TableScrollPosition position, Animated animated);
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h) { rowHeight_ = h; }
    double sectionHeaderHeight() const { return headerHeight_; }
    void setSectionHeaderHeight(double h) { headerHeight_ = h; }
    double sectionFooterHeight() const { return footerHeight_; }
    void setSectionFooterHeight(double h) { footerHeight_ = h; }
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeader_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooter_; }
    void setTableFooterView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    // The header (footer) view shown now for a section, if any.
    std::shared_ptr<View> headerViewForSection(long section) const;
    std::shared_ptr<View> footerViewForSection(long section) const;

    SeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(SeparatorStyle s) { separatorStyle_ = s; }
    const std::optional<Color>& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(std::optional<Color> c) { separatorColor_ = std::move(c); }

    // --- selection -------------------------------------------------------
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool a) { allowsSelection_ = a; }
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    // In code: no delegate calls.
    void selectRowAtIndexPath(const std::optional<IndexPath>& ip, Animated animated, TableScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& ip, Animated animated);
    // What a tap on the row does (will-select, deselect, select,
    // did-select). False when refused or out of range.
    bool userSelectRow(const IndexPath& ip);

    // --- swipe to delete -------------------------------------------------
    // Shows the confirmation button on a visible row; false when the data
    // source does not commit edits, the row cannot be edited, its editing
    // style is not delete, or it is off screen.
    bool showDeleteConfirmation(const IndexPath& ip);
    void hideDeleteConfirmation();
    std::optional<IndexPath> indexPathShowingDeleteConfirmation() const { return confirming_; }
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, Animated animated = Animated::No) { editing_ = editing; }

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;
    std::string describeContent() const override;

    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kPlainHeaderHeight = 22;
    static constexpr double kGroupedSpacing = 10;
    static constexpr double kGroupedTitleHeight = 30;

protected:
    TableView(const Rect& frame, TableViewStyle style);
    void didCreate() override;
    void contentOffsetDidChange() override;

private:
    struct SectionGeometry {
        double top = 0;  // where the section (its header) starts
        double header = 0;
        double footer = 0;
        std::vector<double> rowTops;
        std::vector<double> rowHeights;
    };
    void refresh();
    void measure();
    void placeHeaderAndFooterViews();
    void updateVisibleCells();
    void updateSectionViews();
    void recycle(const IndexPath& ip, const TableViewCellPtr& cell);
    bool isRowValid(const IndexPath& ip) const;
    double defaultHeaderHeight(long section, bool header);
    std::shared_ptr<View> makeSectionView(long section, bool header);
    std::shared_ptr<TableViewCell> cellUnder(const Touch& touch) const;

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    bool loaded_ = false;
    bool reloading_ = false;
    int updates_ = 0;
    std::vector<long> rows_;
    std::vector<SectionGeometry> geometry_;
    double rowHeight_ = kDefaultRowHeight;
    double headerHeight_ = -1, footerHeight_ = -1;  // -1: the style's default
    std::map<IndexPath, TableViewCellPtr> visible_;
    std::map<std::string, std::vector<TableViewCellPtr>> pool_;
    std::map<std::string, CellFactory> factories_;
    std::map<long, std::shared_ptr<View>> headerViews_, footerViews_;
    std::shared_ptr<View> tableHeader_, tableFooter_, backgroundView_;
    SeparatorStyle separatorStyle_ = SeparatorStyle::SingleLine;
    std::optional<Color> separatorColor_;
    bool allowsSelection_ = true;
    bool editing_ = false;
    std::optional<IndexPath> selected_;
    std::optional<IndexPath> confirming_;
    std::weak_ptr<TableViewCell> touchedCell_;
};

using TableViewPtr = std::shared_ptr<TableView>;

}  // namespace ui
