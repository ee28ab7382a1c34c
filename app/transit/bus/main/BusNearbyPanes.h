#pragma once

// The line and station panes of the bus main screen, twins over one base:
// a search box that opens the line and station search (the field itself
// never edits), a nearby tab with the lines or stops around the stored
// position ("getVicinity") and a favourites tab with the signed-in user's
// saved ones ("getFavoriteList"), over a list of BusRouteCell cards with
// the pull-down header.
//
// Each tab has its own rows: a reply fills its own tab's rows and shows
// only while that tab is selected. The nearby list is asked for once as the
// pane is built (when location is allowed), the favourites the first time
// their tab opens with no rows, then only by a pull. A pull that sends
// nothing ends the header's loading at once. A favourite swiped away is
// toggled on the server and goes 0.3 s after the server agreed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/kit/lists/GlimRefreshTableHeaderView.h"
#include "app/transit/bus/detail/BusRouteCell.h"
#include "app/transit/bus/service/BusPosition.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace sdk {
class ProgressHUD;
}

class RouteSearchViewDelegate {
public:
    virtual ~RouteSearchViewDelegate() = default;
    virtual void RouteSearchView(const std::string& query) = 0;
    virtual void pushDetailRouteView(const std::string& lineId) = 0;
};

class StationSearchViewDelegate {
public:
    virtual ~StationSearchViewDelegate() = default;
    virtual void StationSearchView(const std::string& query) = 0;
    virtual void pushDetailStationView(const std::string& stationId, const base::Dictionary& row) = 0;
};

class BusNearbyPane : public ui::View,
                      public ui::TextFieldDelegate,
                      public BusCardList,
                      public GlimRefreshTableHeaderDelegate {
public:
    static constexpr long kNearTag = 20;
    static constexpr long kSaveTag = 21;
    static constexpr double kRemoveDelay = 0.3;
    static constexpr double kListTop = 140;

    const std::shared_ptr<ui::TextField>& searchField() const { return searchField_; }
    // Keeps another field as the pane's search field (read by the search
    // button and filled by the main screen); it is not added to the pane.
    void setSearchField(std::shared_ptr<ui::TextField> field) { searchField_ = std::move(field); }
    const std::shared_ptr<ui::Button>& searchButton() const { return searchButton_; }
    const std::shared_ptr<ui::Button>& nearButton() const { return nearButton_; }
    const std::shared_ptr<ui::Button>& saveButton() const { return saveButton_; }
    const std::shared_ptr<ui::ImageView>& selectLine() const { return selectLine_; }
    // The tab strip.
    const std::shared_ptr<ui::ImageView>& topBack() const { return topBack_; }
    const std::shared_ptr<ui::TableView>& listTable() const { return listTable_; }
    // Keeps another table as the pane's list; it is not added to the pane.
    void setListTable(std::shared_ptr<ui::TableView> table) { listTable_ = std::move(table); }
    const std::shared_ptr<GlimRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }
    const base::Array& nearArray() const { return nearArray_; }
    const base::Array& saveArray() const { return saveArray_; }
    const base::Array& myArray() const { return myArray_; }
    bool reloading() const { return reloading_; }
    bool favouritesSelected() const { return saveButton_->isSelected(); }

    // A tab button.
    void selectContent(ui::Button& tab);
    // The search button: opens the search with the field's text.
    void ClickSearch();
    void doneLoadingTableViewData();
    // The nearby request for the position, on a new thread; its reply goes
    // to the pane's own completion.
    void requestNearby(BusPosition position);
    // The favourites of that user, on a new thread.
    void requestSaveDoneData(std::string userId);
    // Its completion, on the main thread: the reply's dictionary, or none
    // when no reply came or it was no dictionary.
    void finishSaveDoneData(const std::optional<base::Dictionary>& reply);

    bool textFieldShouldBeginEditing(ui::TextField& field) override;

    long numberOfSectionsInTableView(ui::TableView&) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    bool respondsToCommitEditingStyle() const override { return true; }
    void commitEditingStyle(ui::TableView& table, ui::CellEditingStyle style, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    void glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshTableHeaderView& view) override;
    bool glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshTableHeaderView&) override { return reloading_; }
    base::Date glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshTableHeaderView&) override;
    bool respondsToLastUpdated() const override { return true; }

protected:
    struct Texts {
        const char* nearTitle;
        const char* saveTitle;
        const char* replyKey;  // "line" or "station" under "data"
        const char* nearIdKey;  // "LID" or "SID"
    };
    BusNearbyPane(const ui::Rect& frame, Texts texts);
    void didCreate() override;

    // What the twins do differently.
    virtual void askToSearch(const std::string& query) = 0;
    virtual void openRow(const std::string& id, const base::Value& row) = 0;
    virtual void fillNearbyRow(BusRouteCell& cell, const base::Value& row) = 0;
    virtual void fillFavouriteRow(BusRouteCell& cell, const base::Value& row) = 0;
    // Whether a pull on the nearby tab shows the HUD (the line pane's does).
    virtual bool showsHudOnPull() const = 0;
    // Whether a tapped row is deselected (the line pane's is; the station
    // pane's stays selected).
    virtual bool deselectsTappedRow() const = 0;
    // The pane's own nearby request (stored or default position) and its
    // completion, each under the pane's name for it.
    virtual void askForNearby() = 0;
    virtual void nearbyArrived(const std::optional<base::Dictionary>& reply) = 0;
    // The nearby completion both panes share.
    void finishNearby(const std::optional<base::Dictionary>& reply);

private:
    void buildSearchBox();
    void buildTabs();
    void buildList();
    // Ends the header's loading on the next turn (a pull that sends nothing).
    void endLoadingSoon();
    void finishRemoval(const std::string& id, const std::optional<base::Value>& reply);
    void removeFavourite(const std::string& id);
    base::Array rowsOfReply(const base::Dictionary& reply) const;
    void showRows(const base::Array& rows);

    Texts texts_;
    std::shared_ptr<ui::TextField> searchField_;
    std::shared_ptr<ui::Button> searchButton_;
    std::shared_ptr<ui::ImageView> topBack_;
    std::shared_ptr<ui::Button> nearButton_;
    std::shared_ptr<ui::Button> saveButton_;
    std::shared_ptr<ui::ImageView> selectLine_;
    std::shared_ptr<ui::TableView> listTable_;
    std::shared_ptr<GlimRefreshTableHeaderView> refreshHeaderView_;
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
    base::Array nearArray_;
    base::Array saveArray_;
    base::Array myArray_;
    bool reloading_ = false;
};

class NewRouteSearchView : public BusNearbyPane {
public:
    // initWithFrame:
    static std::shared_ptr<NewRouteSearchView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<NewRouteSearchView> create(const ui::Rect& frame);
    std::string className() const override { return "NewRouteSearchView"; }
    std::shared_ptr<RouteSearchViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RouteSearchViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::Button>& nearRoute() const { return nearButton(); }
    const std::shared_ptr<ui::Button>& saveRoute() const { return saveButton(); }
    const std::shared_ptr<ui::TableView>& RouteTableView() const { return listTable(); }
    void setRouteTableView(std::shared_ptr<ui::TableView> table) { setListTable(std::move(table)); }
    // The nearby lines around the stored (or default) position, on a new thread.
    void requestFastDoneData();
    void finishFastDoneData(const std::optional<base::Dictionary>& reply);

protected:
    explicit NewRouteSearchView(const ui::Rect& frame);
    void askToSearch(const std::string& query) override;
    void openRow(const std::string& id, const base::Value& row) override;
    void fillNearbyRow(BusRouteCell& cell, const base::Value& row) override;
    void fillFavouriteRow(BusRouteCell& cell, const base::Value& row) override;
    bool showsHudOnPull() const override { return true; }
    bool deselectsTappedRow() const override { return true; }
    void askForNearby() override { requestFastDoneData(); }
    void nearbyArrived(const std::optional<base::Dictionary>& reply) override { finishFastDoneData(reply); }

private:
    std::weak_ptr<RouteSearchViewDelegate> delegate_;
};

class NewStationSearchView : public BusNearbyPane {
public:
    // initWithFrame:
    static std::shared_ptr<NewStationSearchView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<NewStationSearchView> create(const ui::Rect& frame);
    std::string className() const override { return "NewStationSearchView"; }
    std::shared_ptr<StationSearchViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<StationSearchViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::Button>& nearStation() const { return nearButton(); }
    const std::shared_ptr<ui::Button>& saveStation() const { return saveButton(); }
    const std::shared_ptr<ui::TableView>& StationTableView() const { return listTable(); }
    void setStationTableView(std::shared_ptr<ui::TableView> table) { setListTable(std::move(table)); }
    // The nearby stations around the stored (or default) position, on a new thread.
    void requestStationDoneData();
    void finishStationDoneData(const std::optional<base::Dictionary>& reply);

protected:
    explicit NewStationSearchView(const ui::Rect& frame);
    void askToSearch(const std::string& query) override;
    void openRow(const std::string& id, const base::Value& row) override;
    void fillNearbyRow(BusRouteCell& cell, const base::Value& row) override;
    void fillFavouriteRow(BusRouteCell& cell, const base::Value& row) override;
    bool showsHudOnPull() const override { return false; }
    bool deselectsTappedRow() const override { return false; }
    void askForNearby() override { requestStationDoneData(); }
    void nearbyArrived(const std::optional<base::Dictionary>& reply) override { finishStationDoneData(reply); }

private:
    std::weak_ptr<StationSearchViewDelegate> delegate_;
};
