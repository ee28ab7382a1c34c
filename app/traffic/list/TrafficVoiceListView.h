#pragma once

// The list face of the smart-traffic main screen: the reports near the
// user, one row each with its play button, a pull-down refresh, a banner
// counting unread reports and an optional scrolling notice strip at the
// top. It sends no request and stores nothing: the owner fills it after
// every reply, and hears taps, refresh requests and strip taps through its
// delegate. Rows play single reports through the shared voice player.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/lists/GlimRefreshNewTableHeaderView.h"
#include "app/traffic/list/VoiceListCustomCell.h"
#include "app/traffic/models/TrafficReport.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/views/View.h"

namespace sdk {
class MarqueeLabel;
}
namespace ui {
class Button;
class Label;
}  // namespace ui

class TrafficVoiceListViewDelegate {
public:
    virtual ~TrafficVoiceListViewDelegate() = default;
    // A row was tapped: open the report's detail.
    virtual void pushTrafficDetailView(const TrafficReport& report) = 0;
    // The user asked for fresh data (pull-down or the unread banner).
    virtual void reloadTrafficListData() = 0;
    // The notice strip was tapped.
    virtual void pushListAdDetailView() = 0;
};

class TrafficVoiceListView : public ui::View,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public VoiceListCustomCellDelegate,
                             public GlimRefreshNewTableHeaderDelegate {
public:
    static constexpr double kBannerHeight = 40;
    static constexpr double kStripHeight = 37;
    static constexpr double kFooterHeight = 55;
    static constexpr double kStripRate = 100;
    static constexpr double kStripFadeLength = 10;
    static constexpr const char* kUnreadFormat = "您有%d条新消息未读";

    static std::shared_ptr<TrafficVoiceListView> initWithFrame(const ui::Rect& frame,
                                                               std::weak_ptr<TrafficVoiceListViewDelegate> delegate);
    std::string className() const override { return "TrafficVoiceListView"; }

    std::shared_ptr<TrafficVoiceListViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TrafficVoiceListViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The row height of a report by what it carries: voice ("voiceNum" not
    // "0"), text, a first thumbnail.
    static double rowHeight(const TrafficReport& report);

    // Replaces the reports and the ids already heard, and reloads.
    void setListArrayData(std::vector<TrafficReport> reports, std::vector<std::string> readIds);
    void setIsReaderList(std::vector<std::string> readIds);
    // 0 hides the banner; any other count shows it in front, over the top
    // of the view, with the list moved down below it.
    void setReportViewInfor(std::int64_t unreadCount);
    // The notice strip: built (replacing any earlier one), removed, and
    // its text restarted when the screen reappears.
    void bulidListAdViewWsContent(const std::string& text);
    void removeListAdViewWsContent();
    void startRunAdLabel();
    // The owner's data arrived: the refresh header returns to rest.
    void doneLoadingTableViewData();
    // The row's cell while it is on screen.
    std::shared_ptr<VoiceListCustomCell> cellWithIndex(long row) const;

    // Rows.
    void startPlayTraffic(const TrafficReport& report, VoiceListCustomCell& cell) override;
    void stopPlayTraffic(const TrafficReport& report, VoiceListCustomCell& cell) override;
    // The shared player's callbacks.
    void VoiceList_StartMethods();
    void VoiceList_StopMethods();
    void VoiceList_CompleteMethods();
    void VoiceList_CancelMethods();

    void reportButtonPressed(ui::Button& sender);
    void adButtonPressed(ui::Button& sender);

    // Table.
    long numberOfRowsInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    // Refresh header.
    void glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshNewTableHeaderView& view) override;
    bool glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshNewTableHeaderView& view) override;
    base::Date glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshNewTableHeaderView& view) override;
    bool respondsToLastUpdated() const override { return true; }

    const std::shared_ptr<ui::TableView>& listTableView() const { return listTableView_; }
    const std::vector<TrafficReport>& listArray() const { return listArray_; }
    const std::vector<std::string>& readArray() const { return readArray_; }
    // The clear 55-point footer.
    const std::shared_ptr<ui::View>& footView() const { return footView_; }
    const std::shared_ptr<VoiceListCustomCell>& listCell() const { return listCell_; }
    const std::shared_ptr<GlimRefreshNewTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    const std::shared_ptr<ui::View>& reportView() const { return reportView_; }
    const std::shared_ptr<ui::Label>& reportLabel() const { return reportLabel_; }
    const std::shared_ptr<ui::View>& adView() const { return adView_; }
    const std::shared_ptr<sdk::MarqueeLabel>& rateLabelOne() const { return rateLabelOne_; }

protected:
    TrafficVoiceListView(const ui::Rect& frame, std::weak_ptr<TrafficVoiceListViewDelegate> delegate);
    void didCreate() override;

private:
    bool isRead(const std::string& id) const;
    // Stops the shared player when a list row was the last to start it.
    void stopListPlayback() const;

    std::shared_ptr<ui::TableView> listTableView_;
    std::vector<TrafficReport> listArray_;
    std::vector<std::string> readArray_;
    std::shared_ptr<ui::View> footView_;
    std::shared_ptr<VoiceListCustomCell> listCell_;
    std::shared_ptr<GlimRefreshNewTableHeaderView> refreshHeaderView_;
    std::shared_ptr<ui::View> reportView_;
    std::shared_ptr<ui::Label> reportLabel_;
    std::shared_ptr<ui::View> adView_;
    std::shared_ptr<sdk::MarqueeLabel> rateLabelOne_;
    std::weak_ptr<TrafficVoiceListViewDelegate> delegate_;
};
