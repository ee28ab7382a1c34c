#pragma once

// "收藏历史", the favourites timeline: the signed-in user's favourite news,
// video news and image news from the old host, one section per day (in the
// server's order) headed by the day and the month, rows in alternating
// bands. Each appearance asks again (one request at a time, on the screen's
// own queue); a tap opens the item in its screen through the screen table:
// news (1) the news item page, video news (2) its detail, image news (3)
// the gallery; other kinds do nothing. Days whose text is shorter than
// eight characters are left out. The request carries whatever user id the
// personal record holds; a failure shows the error panel "收藏查询".
// Main thread only; a reply after the screen has gone is dropped.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/BaseScreen.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/ProgressPanel.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"

namespace rt {
class OperationQueue;
}

class CollectingTimesTamp : public kit::BaseScreen,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public showErrorDelegate {
public:
    static constexpr const char* kTitle = "收藏历史";
    static constexpr const char* kErrorTitle = "收藏查询";
    static constexpr const char* kDotImage = "UserCenter_collcetTimer_date_dot.png";

    static std::shared_ptr<CollectingTimesTamp> create();
    std::string className() const override { return "CollectingTimesTamp"; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Shows the busy panel and queues a request for the recorded user.
    void beginLoadCollectData();
    void requestError(const std::string& message);
    void backToMainUI() override;
    void popSuperView();

    // The day and the month a day string shows ("20140305": "05", "/03月").
    static std::string dayTextOf(const std::string& day);
    static std::string monthTextOf(const std::string& day);

    // ---- the table ----
    long numberOfSectionsInTableView(ui::TableView&) override;
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;

    // ---- for the tests ----
    const base::Dictionary& result_data() const { return result_data_; }
    const std::vector<std::string>& timeLine_data() const { return timeLine_; }
    // For each day string, the array of that day's favourite items.
    const base::Dictionary& news_data() const { return news_data_; }
    // The status-bar offset the title bar sits below (20 where the status
    // bar lies over the screen, else 0).
    float sizeXY() const { return static_cast<float>(kit::statusBarOffset()); }
    const std::shared_ptr<ui::TableView>& myTableView() const { return tableView_; }
    void setMyTableView(std::shared_ptr<ui::TableView> value) { tableView_ = std::move(value); }
    const std::shared_ptr<ProgressPanel>& progress() const { return progress_; }
    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }
    void setOperationQueue(std::shared_ptr<rt::OperationQueue> queue) { operationQueue_ = std::move(queue); }
    void setProgress(std::shared_ptr<ProgressPanel> value) { progress_ = std::move(value); }
    const account_frame::ErrorPanel& errorPanel() const { return errorPanel_; }
    // The error panel while it is on show, else none.
    const std::shared_ptr<ShowErrorView>& errorView() const { return errorPanel_.view(); }
    // The gallery of the last image news opened, and the model it shows
    // (the one its maker handed along); both stay until the next one.
    const std::shared_ptr<ui::ViewController>& currentGarrey() const { return currentGarrey_; }
    void setCurrentGarrey(std::shared_ptr<ui::ViewController> value) { currentGarrey_ = std::move(value); }
    const std::shared_ptr<base::Object>& currentGalleryModel() const { return currentGalleryModel_; }
    void setCurrentGalleryModel(std::shared_ptr<base::Object> value) { currentGalleryModel_ = std::move(value); }

protected:
    CollectingTimesTamp() : kit::BaseScreen(std::string()) {}

private:
    // Runs on the operation queue: blocks on the request, then hands the
    // reply to the screen on the main thread (dropped when it has gone).
    static void synchronousLoadCollectData(const std::weak_ptr<CollectingTimesTamp>& screen, const std::optional<std::string>& uid);
    void collectDataAnswered(const std::optional<base::Dictionary>& reply);
    void didFinishLoadingCollcetDataWithResults(const base::Dictionary& data);
    void buildTitleBar();
    void initView();
    const base::Array* itemsOfDay(long section) const;
    const base::Value* itemAt(const ui::IndexPath& indexPath) const;

    base::Dictionary result_data_;
    std::vector<std::string> timeLine_;
    base::Dictionary news_data_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ProgressPanel> progress_;
    std::shared_ptr<rt::OperationQueue> operationQueue_;
    // Added to the screen's own view: the timeline under it still answers.
    account_frame::ErrorPanel errorPanel_;
    std::shared_ptr<ui::ViewController> currentGarrey_;
    std::shared_ptr<base::Object> currentGalleryModel_;
};
