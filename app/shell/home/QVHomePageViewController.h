#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "app/kit/banners/QV_LoopScrollerView.h"
#include "app/kit/lists/GlimRefreshTableHeaderView.h"
#include "app/network/ActionTarget.h"
#include "app/shell/home/HomeAdViews.h"
#include "app/shell/home/SingleHomeModelView.h"
#include "platform/base/Value.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/table/TableView.h"

namespace rt {
class Timer;
}
namespace ui {
class Button;
class ImageView;
}  // namespace ui
class QV_KT_ErrorView;

// The home page: a bar with the logo and the user button over a table whose
// header holds the advert banner ("pos1"), the module grid and the advert
// blocks "pos2" to "pos5", and whose rows list the news adverts of "pos6".
//
// Content comes from the module list ("/systemapi_v38/ucmodule/getmymodule/")
// and the advert blocks ("/systemapi_v38/ad/info/") of the new host; both
// replies are cached in the documents folder ("HomeModeData.plist",
// "HomeInformationData.plist"), so the page shows its last content at once
// and offline. Each content is versioned by the reply's "lastTime": the
// stamp accepted last is sent back (only when non-zero) and a reply with the
// same stamp changes nothing. Stamps live in memory, so a run's first
// requests fetch everything.
//
// Every tap that leaves the page goes to HomePushModel; screens of other
// libraries (sign-in, user centre, the all-modules screen, the news tabs)
// come from the kit's screen table by class name. Replies arriving after the
// page has gone are dropped.
class QVHomePageViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public SingleHomeModelDelegate,
                                 public QV_LoopScrollerDelegate,
                                 public HomeAdView_twoDelegate,
                                 public HomeAdView_threeDelegate,
                                 public HomeAdView_fourDelegate,
                                 public HomeAdView_fiveDelegate,
                                 public GlimRefreshTableHeaderDelegate,
                                 public ActionTarget {
public:
    static constexpr const char* kModulePath = "/systemapi_v38/ucmodule/getmymodule/";
    static constexpr const char* kAdvertPath = "/systemapi_v38/ad/info/";
    static constexpr const char* kSignInPath = "/ucenter/user/login";
    static constexpr const char* kModuleCacheFile = "HomeModeData.plist";
    static constexpr const char* kAdvertCacheFile = "HomeInformationData.plist";
    static constexpr const char* kFirstRunKey = "HomeFirstRun";
    static constexpr const char* kUserIcon = "Home_UserCenter_Image.png";
    static constexpr const char* kNoAvatarSuffix = "/avatar/noavatar_default.png";
    static constexpr double kBannerHeight = 240;
    static constexpr double kGridHeight = 160;
    static constexpr double kStripHeight = 40;
    static constexpr double kBlockHeight = 145;
    static constexpr double kNewsBlockHeight = 160;
    static constexpr double kHeadingHeight = 40;
    // The grid shows this many modules before its "more" tile (two rows).
    static constexpr std::size_t kGridModules = 7;

    static std::shared_ptr<QVHomePageViewController> create();
    ~QVHomePageViewController() override;
    std::string className() const override { return "QVHomePageViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // ---- content ----
    // The retry of the network-error view: the advert request, then the
    // module request.
    void refreshHomeData();
    void requestHomeModelData();
    void requestInformationData();
    void checkLogin();
    // With a reply's "data": writes the cache file. Without: reads it back
    // into the lists in use, when it exists.
    void writeFileHomeModelData(const base::Dictionary* data);
    void writeFileHomeInformationData(const base::Dictionary* data);

    // ---- header layout ----
    void bulidHeaderView();
    void bulidHeaderAgain(const base::Dictionary& dataList);
    void bulidModulView();
    void changeAdViewTwo();

    // ---- taps ----
    void toPushNextPage(const base::Dictionary* record) override;
    void toPushNextPage_one(const base::Dictionary& record) override;
    void toPushNextPage_two(const base::Dictionary& record) override;
    void toPushNextPage_three(const base::Dictionary& record) override;
    void toPushNextPage_four(const base::Dictionary& record) override;
    void toPushNextPage_five(const base::Dictionary& record) override;
    void toPushMoreNewsView_five() override;
    void userButtonPressed();

    // ---- pull to refresh ----
    void reloadTableViewDataSource();
    void doneLoadingTableViewData();
    void glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshTableHeaderView& view) override;
    bool glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshTableHeaderView& view) override { return reloading_; }
    base::Date glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshTableHeaderView& view) override;
    bool respondsToLastUpdated() const override { return true; }

    // ---- table ----
    long numberOfRowsInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    // ---- the error view's actions ----
    bool respondsToAction(std::string_view action) const override;
    void performAction(std::string_view action, const base::Value& argument) override;

    // ---- read back ----
    float currentFloat() const { return currentFloat_; }
    const base::Dictionary& inforDic() const { return inforDic_; }
    const base::Dictionary& modelAllDic() const { return modelAllDic_; }
    std::int64_t informaitionTime() const { return informaitionTime_; }
    std::int64_t modelTime() const { return modelTime_; }
    bool requestSuccuss() const { return requestSuccuss_; }
    bool requestInforSuccuss() const { return requestInforSuccuss_; }
    bool lognBool() const { return lognBool_; }
    bool reloading() const { return reloading_; }
    std::int32_t animationInt() const { return animationInt_; }
    const ui::Point& lastPoint() const { return lastPoint_; }
    double contentOffsetY() const { return contentOffsetY_; }
    double oldContentOffsetY() const { return oldContentOffsetY_; }
    double newContentOffsetY() const { return newContentOffsetY_; }
    const std::shared_ptr<rt::Timer>& timer() const { return timer_; }
    const std::shared_ptr<ui::TableView>& homeTableView() const { return homeTableView_; }
    const std::shared_ptr<ui::View>& tableHeaderView() const { return tableHeaderView_; }
    const std::shared_ptr<ui::View>& navView() const { return navView_; }
    const std::shared_ptr<ui::ImageView>& navBackImage() const { return navBackImage_; }
    const std::shared_ptr<ui::Button>& userButton() const { return userButton_; }
    const std::shared_ptr<ui::View>& redDopView() const { return redDopView_; }
    const std::shared_ptr<QV_LoopScrollerView>& adScrollView() const { return adScrollView_; }
    const std::shared_ptr<ui::View>& modulView() const { return modulView_; }
    const std::shared_ptr<ui::View>& adView_Two() const { return adView_Two_; }
    const std::shared_ptr<HomeAdView_two>& sonView() const { return sonView_; }
    const std::shared_ptr<HomeAdView_three>& adView_three() const { return adView_three_; }
    const std::shared_ptr<HomeAdView_four>& adView_four() const { return adView_four_; }
    const std::shared_ptr<HomeAdView_five>& adView_five() const { return adView_five_; }
    const std::shared_ptr<GlimRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    void setRefreshHeaderView(std::shared_ptr<GlimRefreshTableHeaderView> value) { refreshHeaderView_ = std::move(value); }

protected:
    QVHomePageViewController() = default;

private:
    std::weak_ptr<QVHomePageViewController> weakSelf();
    std::shared_ptr<QVHomePageViewController> strongSelf();
    void buildBar();
    void updateRedDot();
    void updateUserButton();
    void showNetworkErrorView();
    void endPullToRefresh();
    void postToNewHost(const char* path, const base::Dictionary& parameters,
                       void (QVHomePageViewController::*replied)(const base::Value*),
                       void (QVHomePageViewController::*failed)());
    void postModuleRequest();
    void moduleReplyArrived(const base::Value* reply);
    void moduleRequestFailed();
    void advertReplyArrived(const base::Value* reply);
    void advertRequestFailed();
    void rebuildHeaderFrom(const base::Dictionary& dataList);

    // Header pieces.
    double layoutBlocks(double y);
    double topWithoutBanner() const;
    void restartStripTimer();
    // Starts the banner's automatic moves again after the page was covered.
    void resumeBannerMoves();
    const base::Array* block(std::string_view key) const;
    void presentFromTable(std::string_view className, const base::Dictionary& properties, bool inNavigation);

    float currentFloat_ = 0;
    std::shared_ptr<ui::View> navView_;
    std::shared_ptr<ui::ImageView> navBackImage_;
    std::shared_ptr<ui::Button> userButton_;
    std::shared_ptr<ui::View> redDopView_;
    std::shared_ptr<ui::TableView> homeTableView_;
    std::shared_ptr<ui::View> tableHeaderView_;
    std::shared_ptr<QV_LoopScrollerView> adScrollView_;
    std::shared_ptr<ui::View> modulView_;
    std::shared_ptr<ui::View> adView_Two_;
    std::shared_ptr<HomeAdView_two> sonView_;
    std::shared_ptr<HomeAdView_three> adView_three_;
    std::shared_ptr<HomeAdView_four> adView_four_;
    std::shared_ptr<HomeAdView_five> adView_five_;
    std::shared_ptr<GlimRefreshTableHeaderView> refreshHeaderView_;
    std::shared_ptr<QV_KT_ErrorView> errorView_;

    base::Dictionary inforDic_;
    base::Dictionary modelAllDic_;
    std::int64_t informaitionTime_ = 0;
    std::int64_t modelTime_ = 0;
    bool requestSuccuss_ = false;
    bool requestInforSuccuss_ = false;
    bool lognBool_ = false;
    bool reloading_ = false;
    std::shared_ptr<rt::Timer> timer_;
    std::int32_t animationInt_ = 0;
    ui::Point lastPoint_;
    double contentOffsetY_ = 0;
    double oldContentOffsetY_ = 0;
    double newContentOffsetY_ = 0;
};
