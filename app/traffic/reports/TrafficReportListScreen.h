#pragma once

// The shared face of the traffic screens that page through road reports (a
// street's reports, the user's own): a table of report rows under the title
// bar with a pull-down refresh, ten reports a page from page 1, further
// pages asked for once the table is scrolled 5 points past its end, one
// row playing at a time through the shared voice player, and a tap opening
// the report's detail. Subclasses give the page request, the empty-list
// toast, the page name counted by the analytics client and their bar's
// colours; the 1-point blue line along the bar's bottom is common to both.
//
// The next page is asked for at the mark or past it, one page at a time;
// the page number moves on only when a page arrives, so a page that failed
// is asked for again. Rows are as high as the list face's rows (a
// thumbnail and a picture-only report get the room their row draws).
//
// Main thread only; requests run on worker threads.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/kit/lists/GlimRefreshNewTableHeaderView.h"
#include "app/kit/lists/NextPagePaging.h"
#include "app/traffic/list/VoiceListCustomCell.h"
#include "app/traffic/models/TrafficReport.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"

class TrafficReportListScreen : public BaseOfBelvoViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public VoiceListCustomCellDelegate,
                                public GlimRefreshNewTableHeaderDelegate {
public:
    static constexpr const char* kCellIdentifier = "TrafficRoutListCustomCell";
    static constexpr const char* kRequestFailedToast = "网络请求失败，请重试！";
    static constexpr double kNextPageDistance = 5;

    // A page's request, run on a worker thread: it holds its values.
    using PageRequest = std::function<std::optional<base::Value>()>;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void leftButtonPressed(ui::Button& sender) override;

    // Rows.
    void startPlayTraffic(const TrafficReport& report, VoiceListCustomCell& cell) override;
    void stopPlayTraffic(const TrafficReport& report, VoiceListCustomCell& cell) override;
    // The shared player's callbacks.
    void RoutList_StartMethods();
    void RoutList_StopMethods();
    void RoutList_CompleteMethods();
    void RoutList_CancelMethods();

    // Table.
    long numberOfRowsInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    // Refresh header: a pull stops the voice and loads page 1 again.
    void glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshNewTableHeaderView& view) override;
    bool glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshNewTableHeaderView& view) override;
    base::Date glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshNewTableHeaderView& view) override;
    bool respondsToLastUpdated() const override { return true; }

    const std::vector<TrafficReport>& listArray() const { return listArray_; }
    const std::shared_ptr<ui::TableView>& listTableView() const { return listTableView_; }
    const std::shared_ptr<GlimRefreshNewTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    const std::shared_ptr<VoiceListCustomCell>& listCell() const { return listCell_; }
    int page() const { return paging_.page(); }
    bool isMore() const { return isMore_; }

protected:
    TrafficReportListScreen() = default;

    // The request of a page (from 1).
    virtual PageRequest pageRequest(int page) const = 0;
    // The toast of a list that came back empty.
    virtual std::string emptyListToast() const = 0;
    // The name the analytics client counts the screen's views under.
    virtual std::string pageName() const = 0;
    // Styles the title bar (after the base has built it).
    virtual void styleTitleBar() = 0;

private:
    void addBarLine();
    void buildTable();
    void reloadFirstPage();
    void loadPage(int page);
    void pageArrived(std::uint64_t token, const std::optional<base::Value>& reply);
    void pageFailed();

    std::vector<TrafficReport> listArray_;
    kit::NextPagePaging paging_{kNextPageDistance};
    bool isMore_ = false;
    bool reloading_ = false;
    std::uint64_t pageToken_ = 0;
    std::shared_ptr<ui::TableView> listTableView_;
    std::shared_ptr<GlimRefreshNewTableHeaderView> refreshHeaderView_;
    std::shared_ptr<VoiceListCustomCell> listCell_;
};
