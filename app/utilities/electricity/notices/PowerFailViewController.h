#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/lists/RefreshView.h"
#include "app/utilities/electricity/notices/showAreaTablevieController.h"
#include "platform/base/Value.h"
#include "platform/sdk/popover/Popover.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/table/TableView.h"

namespace rt {
class OperationQueue;
}
namespace sdk {
class PopoverController;
class ProgressHUD;
}  // namespace sdk
namespace ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
}  // namespace ui
class MoreDataGetNetWork;

// What one page load read, handed whole to the main thread: the area and
// page it was queued for, the rows (nothing when the load failed: no
// reply, or no rows), the server's "isNext", and the area list when the
// load fetched it (empty when that fetch failed).
struct PowerFailPage {
    std::string areaId;
    long pageIndex = 1;
    std::optional<std::vector<base::Dictionary>> rows;
    bool isNext = false;
    std::optional<std::vector<base::Dictionary>> areas;
};

// The power company's outage notices for the service city, ten at a time:
// a load-more footer pages on 44 points past the end, a pull-down reloads
// page 1, and the area chooser (a popover over the city's areas, under the
// title) narrows the list to one area. A tap opens the notice in full.
// Page loads run one at a time on the screen's queue; everything a load
// read reaches the main thread in one step, and a load whose area or page
// is no longer the one in force is dropped. Back leaves the grid channel
// and reports "stop" {"key": "2"}. Presented modally; portrait only.
class PowerFailViewController : public ui::ViewController,
                                public CellSelectIndexDelegate,
                                public RefreshViewDelegate,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public sdk::PopoverControllerDelegate {
public:
    static constexpr const char* kClassName = "PowerFailViewController";
    static constexpr const char* kNoNetworkMessage = "当前网络不可用,请在网络可用后再试";
    static constexpr const char* kRequestFailedMessage = "网络请求失败,请重试";
    static constexpr const char* kEndOfListText = "以上是所有结果";
    static constexpr const char* kChooserTitle = "请您选择区域";
    static constexpr long kErrorLabelTag = 10001;
    static constexpr long kRetryTag = 1003;
    static constexpr long kPageSize = 10;
    // How far past the end of the list a drag starts the next page.
    static constexpr double kLoadMoreDistance = 44;
    // The row's text area: at least this high, the row 60 higher.
    static constexpr double kMinimumAreaTextHeight = 30;
    static constexpr double kRowChrome = 60;

    enum class LoadKind { Ordinary = 1, PullToRefresh = 2 };

    // initWithNibName:bundle: the nib name "PowerFailNextViewController"
    // replaces the given one on the 568-point screen.
    static std::shared_ptr<PowerFailViewController> initWithNibName(std::string nibName);
    // initWithNibName with the screen's own layout name.
    static std::shared_ptr<PowerFailViewController> create() { return initWithNibName(kClassName); }
    std::string className() const override { return kClassName; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    // Loads page pageIndex of the area in force.
    void beginLoadingFlickrData();
    void reload() { beginLoadingFlickrData(); }
    void requestError(const std::string& message);
    void changeClick(ui::Button& sender);
    void topCenter(ui::Button& sender);
    void popover(const std::shared_ptr<ui::View>& anchor);
    void dismiss();
    // sdk::PopoverControllerDelegate: the visible popover goes, animated.
    // The screen is not made its popovers' delegate, so nothing calls this.
    void presentedNewPopoverController(sdk::PopoverController& newPopover, sdk::PopoverController& visible) override;
    void backClick(ui::Button&);
    void loadNextPageFailed(const std::string& text);

    // CellSelectIndexDelegate: an area was chosen.
    void cellSelectedIndex(long index) override;
    // RefreshViewDelegate: the list was pulled down far enough.
    void refreshViewDidCallBack() override;

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(datas_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    // The height of a row's area text ("PowerArea" in 13 points within 259,
    // at least 30).
    static double areaTextHeight(const std::string& text);

    // The notices shown and the city's areas, one dictionary each (an
    // element of the reply that is no object stands as an empty one).
    const std::vector<base::Dictionary>& datas() const { return datas_; }
    const std::vector<base::Dictionary>& areadData() const { return areadData_; }
    const std::string& areaId() const { return areaId_; }
    long pageIndex() const { return pageIndex_; }
    bool hasMore() const { return hasMore_; }
    LoadKind rsType() const { return rsType_; }
    const std::shared_ptr<ui::TableView>& powerFailTableView() const { return powerFailTableView_; }
    const std::shared_ptr<ui::View>& superView() const { return superView_; }
    const std::shared_ptr<ui::View>& listSuperView() const { return listSuperView_; }
    const std::shared_ptr<ui::Button>& changeBtn() const { return changeBtn_; }
    const std::shared_ptr<ui::ImageView>& headBg() const { return headBg_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ui::Label>& selectContentLabel() const { return selectContentLabel_; }
    const std::shared_ptr<ui::Button>& hiddenButton() const { return hiddenButton_; }
    const std::shared_ptr<showAreaTablevieController>& controller() const { return controller_; }
    const std::shared_ptr<sdk::PopoverController>& PF() const { return PF_; }
    const std::shared_ptr<RefreshView>& refreshView() const { return refreshView_; }
    const std::shared_ptr<sdk::ProgressHUD>& progress() const { return progress_; }
    // The visit record of this screen ("nid" "19"), sent from a thread of its own.
    void reloadStatistics();
    const std::shared_ptr<ui::Label>& loadLabel() const { return loadLabel_; }
    // The load-more footer's spinner, made once and reused.
    const std::shared_ptr<ui::ActivityIndicatorView>& footerActivityIndicatorView() const {
        return footerActivityIndicatorView_;
    }
    // The queue the page loads run on, one at a time, and their request builder.
    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }
    const std::shared_ptr<MoreDataGetNetWork>& youhuiMessage() const { return youhuiMessage_; }

private:
    explicit PowerFailViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

    void buildSuperView();
    void buildHeader();
    void buildList();
    void buildRetryButton();
    void placeUnderStatusBar();
    void removeErrorLabel();
    // The page load's worker, on the screen's queue: the page of the area it
    // was queued for, and the area list while the screen has fewer than two.
    static PowerFailPage synchronousLoadFlickrData(MoreDataGetNetWork& network, std::string areaId, long pageIndex,
                                                   bool needAreas);
    // `pulls`: the pull-downs counted when the page was asked for.
    void pageLoaded(PowerFailPage page, std::uint64_t pulls);
    void refreshLoaded(const std::string& areaId, std::optional<base::Value> reply);
    void didFinishLoadingFlickrDataWithResults();
    void refresh();
    void startLoading();
    // Its own thread: page 1 of the area's notices, handed to the screen on
    // the main thread (dropped when it has gone).
    static void refreshLoadData(const std::weak_ptr<PowerFailViewController>& screen, const std::string& areaId);
    // The notice row for a row of `datas`.
    ui::TableViewCellPtr createUserAroundCell(ui::TableView& table, const ui::IndexPath& ip);
    void stopLoading();
    void autopagerize();
    void loadNextPage();
    void footerActivityIndicator(bool on);
    void updateFooterView();
    std::shared_ptr<ui::View> autopagerizeView();
    std::shared_ptr<ui::View> noMoreData();

    std::shared_ptr<ui::View> superView_;
    std::shared_ptr<ui::ImageView> headBg_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::View> listSuperView_;
    std::shared_ptr<ui::Button> changeBtn_;
    std::shared_ptr<ui::TableView> powerFailTableView_;
    std::shared_ptr<sdk::ProgressHUD> progress_;
    std::shared_ptr<rt::OperationQueue> operationQueue_;
    std::shared_ptr<MoreDataGetNetWork> youhuiMessage_;
    std::vector<base::Dictionary> datas_;
    std::vector<base::Dictionary> areadData_;
    std::string areaId_ = "0";
    long pageIndex_ = 1;
    // Counts the pull-downs: a further page asked for before the last one
    // belongs to the list it replaced and is dropped, even when the page
    // number has come back to its own.
    std::uint64_t pulls_ = 0;
    bool hasMore_ = false;
    LoadKind rsType_ = LoadKind::Ordinary;
    // Set when scrolling starts a load of the next page, cleared only by a
    // successful load, so no second load-more starts meanwhile.
    bool loadingMore_ = false;
    std::shared_ptr<ui::Label> selectContentLabel_;
    std::shared_ptr<ui::Button> hiddenButton_;
    std::shared_ptr<showAreaTablevieController> controller_;
    std::shared_ptr<sdk::PopoverController> PF_;
    std::shared_ptr<RefreshView> refreshView_;
    std::shared_ptr<ui::View> autopagerizeView_;
    std::shared_ptr<ui::ActivityIndicatorView> footerActivityIndicatorView_;
    std::shared_ptr<ui::Label> loadLabel_;
};
