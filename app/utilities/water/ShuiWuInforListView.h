#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"

class RefreshUpTableView;
namespace ui {
class ViewController;
}

// One channel of the water information ("1") or notices ("2") as a list of
// 76-point rows, 20 to a page, with a pull-down refresh (52 points or more
// refreshes and holds the table at -60 until the reply) and the next page
// asked when the table reaches its very bottom. A page shorter than 20
// rows ends the paging for good. One bottom page is asked at a time, and a
// page that fails moves the page count back so the next bottom reach asks
// it again. A tap presents the news page of the row from `superControl`.
// Any other kind asks nothing. Requests run on threads of their own; the
// replies are applied on the main thread, in the order they arrive.
class ShuiWuInforListView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::size_t kPageSize = 20;
    static constexpr double kRowHeight = 76;
    static constexpr double kRefreshPull = 52;
    static constexpr double kRefreshHold = -60;
    static constexpr std::size_t kSummaryLength = 30;

    // initWithFrame: the list and its pull-to-refresh header; the owner
    // starts the loading with starRequestData.
    static std::shared_ptr<ShuiWuInforListView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "ShuiWuInforListView"; }

    const std::string& channelID() const { return channelID_; }
    // Stores only; starRequestData asks for a channel's page.
    void setChannelID(std::string channelId) { channelID_ = std::move(channelId); }
    const std::string& typeType() const { return typeType_; }
    void setTypeType(std::string type) { typeType_ = std::move(type); }
    std::shared_ptr<ui::ViewController> superControl() const { return superControl_.lock(); }
    void setSuperControl(std::weak_ptr<ui::ViewController> control) { superControl_ = std::move(control); }

    // Stores the channel and asks its page while none has loaded.
    void starRequestData(const std::string& channelId);
    // The reply of page currentInt (nothing: no reply), on the main thread.
    void finishRequestUpViewData(const std::optional<base::Value>& reply);

    const std::vector<base::Value>& dataArray() const { return dataArray_; }
    std::int64_t currentInt() const { return currentInt_; }
    bool updateBool() const { return updateBool_; }
    bool isEnd() const { return isEnd_; }
    bool sleepBool() const { return sleepBool_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<RefreshUpTableView>& header() const { return header_; }

    // The summary as a row shows it: 30 characters, then "...".
    static std::string shortSummary(const std::string& content);

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(dataArray_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override;

protected:
    explicit ShuiWuInforListView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

    // The worker of a page request: page `page` (decimal text) of the
    // channel, as news ("1") or notices ("2"); any other kind sends nothing
    // and gives nothing. Blocking: worker threads only.
    static std::optional<base::Value> reloadUpViewData(const std::string& typeType, const std::string& channelID,
                                                       const std::string& page);

private:
    // Starts a worker thread running reloadUpViewData for page currentInt;
    // its reply reaches finishRequestUpViewData on the main thread.
    void requestPage();

    std::string channelID_;
    std::string typeType_;
    std::weak_ptr<ui::ViewController> superControl_;
    std::vector<base::Value> dataArray_;
    std::int64_t currentInt_ = 1;
    bool updateBool_ = false;
    bool isEnd_ = true;
    bool sleepBool_ = false;
    bool pageLoading_ = false;
    // Counts the pulls: a further page's reply is placed only when no pull
    // has come since the page was asked for.
    std::uint64_t pulls_ = 0;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<RefreshUpTableView> header_;
};
