#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"

namespace sdk {
class RefreshFooterView;
}

// One electricity news channel as a paged list of 64-point rows (title and
// date), from the new API host's "/dianli/main/RegularNewsList". Page 1 is
// loaded each time the list is placed in a superview; a pull up past the
// end loads the next page until the server says "isend" (then the toast
// "已经是最后一页"). A failed load leaves the rows as they were. A tap
// posts "QVDianliShowDetailViewController" with the row's "linkURL" for the
// tab screen to open.
//
// The water news tabs use the same list with their own path and
// notification (QVShuiWuListView overrides the two).
class QVDianLiListView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kShowDetailNotification = "QVDianliShowDetailViewController";
    static constexpr const char* kLinkKey = "linkURL";
    static constexpr const char* kLastPageToast = "已经是最后一页";
    static constexpr double kRowHeight = 64;
    static constexpr long kTitleTag = 1;
    static constexpr long kDateTag = 2;

    static std::shared_ptr<QVDianLiListView> create();
    std::string className() const override { return "QVDianLiListView"; }

    const std::string& channelID() const { return channelID_; }
    void setChannelID(std::string channelID) { channelID_ = std::move(channelID); }
    std::int64_t page() const { return page_; }
    bool isEnd() const { return isEnd_; }
    const std::vector<base::Value>& newsList() const { return newsList_; }
    // The setters store only: the next pull up asks for the page after
    // `page`, and the table shows newsList at its next reload.
    void setPage(std::int64_t page) { page_ = page; }
    void setNewsList(std::vector<base::Value> rows) { newsList_ = std::move(rows); }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<sdk::RefreshFooterView>& footer() const { return footer_; }

    void willMoveToSuperview(ui::View* newSuperview) override;
    // Page 1 again: the page number goes back to 1 at once.
    virtual void reloadListView();
    void loadListViewWithPage(std::int64_t page);
    // The footer's action: the next page, or the last-page toast.
    void loadMore();

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(newsList_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override;

    // The list's path on the new API host and the notification a tap posts.
    virtual std::string listPath() const { return "/dianli/main/RegularNewsList"; }
    virtual std::string detailNotification() const { return kShowDetailNotification; }

protected:
    QVDianLiListView() : ui::View({}) {}
    void didCreate() override;

private:
    void pageLoaded(std::int64_t page, const base::Value* reply);
    void endRefreshing();

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<sdk::RefreshFooterView> footer_;
    std::string channelID_;
    std::int64_t page_ = 1;
    bool isEnd_ = false;
    std::vector<base::Value> newsList_;
};
