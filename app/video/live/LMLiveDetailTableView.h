#pragma once

// The programme guide of one day of a live channel: asked for from the
// programme-guide host each time the view goes into a superview (the pager
// places it when its tab is chosen). The row on air is scrolled to the
// middle; a tap on it asks the delegate to play the live stream, a tap on a
// past row to play its time-shift file; an upcoming row does nothing.

#include <memory>
#include <string>
#include <utility>

#include "app/video/live/LiveDetailCustomCell.h"
#include "app/video/models/PZLiveModel.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/views/View.h"

class LMLiveDetailTableViewDelegate {
public:
    virtual ~LMLiveDetailTableViewDelegate() = default;
    virtual void tableViewDidSelected(const std::shared_ptr<LiveDetailCustomCell>& cell,
                                      const std::string& playUrl) = 0;
};

class LMLiveDetailTableView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kGuidePath = "/api/program_list.php";
    static constexpr double kRowHeight = 48;

    // The guide with its table; the detail screen makes it with a zero frame
    // and the pager sizes it.
    static std::shared_ptr<LMLiveDetailTableView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "LMLiveDetailTableView"; }

    std::shared_ptr<LMLiveDetailTableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LMLiveDetailTableViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // The day, "yyyy-M-dd".
    void setTimeInterval(std::string day) { timeInterval_ = std::move(day); }
    const std::string& timeInterval() const { return timeInterval_; }
    const std::shared_ptr<PZLiveChannelModel>& channelModel() const { return channelModel_; }
    void setChannelModel(std::shared_ptr<PZLiveChannelModel> model) { channelModel_ = std::move(model); }

    // The setters below only store; the table shows new rows at its next
    // reload, and a table view set here replaces the stored pointer only.
    const base::Array& detailListArray() const { return detailListArray_; }
    void setDetailListArray(base::Array rows) { detailListArray_ = std::move(rows); }
    // The cell of the row on air, once made.
    const std::shared_ptr<LiveDetailCustomCell>& currentCell() const { return currentCell_; }
    void setCurrentCell(std::shared_ptr<LiveDetailCustomCell> cell) { currentCell_ = std::move(cell); }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    void setTableView(std::shared_ptr<ui::TableView> table) { tableView_ = std::move(table); }

    void willMoveToSuperview(ui::View* newSuperview) override;
    void layoutSubviews() override;

    // ui::TableViewDataSource / ui::TableViewDelegate
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(detailListArray_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    explicit LMLiveDetailTableView(const ui::Rect& frame);
    void didCreate() override;

private:
    void requestGuide();
    void guideArrived(const base::Value* reply);

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<LiveDetailCustomCell> currentCell_;
    std::weak_ptr<LMLiveDetailTableViewDelegate> delegate_;
    std::string timeInterval_;
    std::shared_ptr<PZLiveChannelModel> channelModel_;
    base::Array detailListArray_;
};
