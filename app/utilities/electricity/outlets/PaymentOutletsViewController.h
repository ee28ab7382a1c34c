#pragma once

// What the electricity and the water payment-outlet screens share: the
// outlets within 500, 1000 or 2000 metres of the user's last stored
// position (or the screen's default position) on the outlet map and list
// (FirstShowView), a header whose title opens the range chooser in a
// popover, a refresh button after failures, and calling an outlet after
// "拨打". Loads run one at a time on the screen's queue; the range and the
// position are taken when a load is queued, the worker only sends the
// request, and the outcome reaches the main thread in one step through
// base::guard, so a reply after the screen has gone is dropped. Each load's
// result is shown as it ends, the later on top. The two screens differ in
// their request, their first range, their default position and what back
// and loading the view do besides (subclasses).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/location/QvbvLocalMagnder.h"
#include "app/utilities/electricity/notices/showAreaTablevieController.h"
#include "app/utilities/electricity/outlets/FirstShowView.h"
#include "platform/base/Value.h"
#include "platform/sdk/popover/Popover.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controllers/ViewController.h"

namespace rt {
class OperationQueue;
}
namespace sdk {
class PopoverController;
class ProgressHUD;
}  // namespace sdk
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// What one outlet request gave: outlets, a reply without outlets (or a
// refusal), or a failed exchange.
struct OutletLoad {
    enum class Outcome { Outlets, NoOutlets, Failed };
    Outcome outcome = Outcome::Failed;
    std::vector<base::Value> outlets;

    // Judges a reply's "data": a non-empty array holds outlets; a non-empty
    // object is a failure; anything else (missing, empty) has none.
    static OutletLoad fromData(const base::Value* data);
};

// The position a load is sent with, as the texts stored by the location
// helper.
struct OutletPosition {
    std::string latitude;
    std::string longitude;
};

class PaymentOutletsViewController : public ui::ViewController,
                                     public BtnSelectIndexDelegate,
                                     public CellSelectIndexDelegate,
                                     public ui::AlertViewDelegate,
                                     public LocalHelpDelegate,
                                     public sdk::PopoverControllerDelegate {
public:
    static constexpr const char* kNoNetworkMessage = "当前网络不可用,请在网络可用后再试";
    static constexpr const char* kRequestFailedMessage = "网络请求失败,请重试";
    static constexpr const char* kNoOutletsMessage = "该范围没有缴费网点,请您选择其它范围";
    static constexpr const char* kLoadingText = "正在加载...";
    static constexpr const char* kChooserTitle = "请您选择距离";
    static constexpr const char* kCallButton = "拨打";
    static constexpr long kCallButtonIndex = 1;
    static constexpr long kMessageLabelTag = 10001;
    static constexpr long kOutletViewTag = 100002;

    // The chooser's rows and the codes they send, in order.
    static const std::vector<std::string>& rangeTitles();
    static std::string rangeCode(const std::string& title);
    // The "tel://" address of a number: the number percent-encoded as one
    // component, so a server's text cannot become another address.
    static std::string telephoneAddress(const std::string& number);
    // The call alert's title: the record's number under `key`; no title
    // when the record has none.
    static std::string callTitle(const base::Value& record, std::string_view key);
    // The outlet screens' message label (tag kMessageLabelTag): 280 by 80,
    // vertically centred in a view `viewHeight` high, white bold 20 on grey
    // 200 with rounded corners.
    static std::shared_ptr<ui::Label> makeMessageLabel(double viewHeight, const std::string& message);
    // The header's "刷新" button at (270, top), 50 by 44, without an action.
    static std::shared_ptr<ui::Button> makeRefreshButton(double top);

    void viewDidLoad() override;
    // The header's controls are let go.
    void viewDidUnload() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    // Starts a load with the range in force.
    void beginLoadingFlickrData();
    void reload() { beginLoadingFlickrData(); }
    void refBtn(ui::Button&) { reload(); }
    void selctDisBtn(ui::Button& sender);
    void popover(const std::shared_ptr<ui::View>& anchor);
    void dismiss();
    // sdk::PopoverControllerDelegate: the visible popover goes, animated.
    // The screen is not made its popovers' delegate, so nothing calls this.
    void presentedNewPopoverController(sdk::PopoverController& newPopover, sdk::PopoverController& visible) override;
    void requestError(const std::string& message);

    // CellSelectIndexDelegate: a range was chosen.
    void cellSelectedIndex(long index) override;
    // BtnSelectIndexDelegate: a row's phone button.
    void firstSelectedBtnIndex(long index) override;
    // BtnSelectIndexDelegate: the outlet view's map callback; nothing to do.
    void showMapView(long) override {}
    // ui::AlertViewDelegate: the call alert's answer.
    void clickedButtonAtIndex(ui::AlertView& alert, long index) override;
    // LocalHelpDelegate: nothing to show.
    void pushHelpController() override {}

    const std::string& distance() const { return distance_; }
    // Stores the range code the next load sends; the header title stays.
    void setDistance(std::string code) { distance_ = std::move(code); }
    const std::vector<base::Value>& datas01() const { return datas01_; }
    const std::shared_ptr<FirstShowView>& firstView() const { return firstView_; }
    const std::shared_ptr<showAreaTablevieController>& controller() const { return controller_; }
    const std::shared_ptr<sdk::PopoverController>& PF() const { return PF_; }
    // Replaces the stored pointer only; a shown popover stays.
    void setPF(std::shared_ptr<sdk::PopoverController> value) { PF_ = std::move(value); }
    const std::shared_ptr<sdk::ProgressHUD>& progress() const { return progress_; }
    const std::shared_ptr<ui::Button>& refreBtn() const { return refreBtn_; }
    const std::shared_ptr<ui::Button>& hidenBtn() const { return hidenBtn_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ui::Label>& showTitleLable() const { return showTitleLable_; }
    const std::shared_ptr<QvbvLocalMagnder>& locak() const { return locak_; }
    // The screen's own queue, one load at a time.
    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }
    // The header's background picture; the setter replaces the stored pointer only.
    const std::shared_ptr<ui::ImageView>& headBg() const { return headBg_; }
    void setHeadBg(std::shared_ptr<ui::ImageView> value) { headBg_ = std::move(value); }
    const std::shared_ptr<ui::AlertView>& callAlert() const { return callAlert_; }

protected:
    explicit PaymentOutletsViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

    // The range code in force when the screen loads ("3" or "2").
    virtual std::string initialRangeCode() const = 0;
    // The position sent when none is stored.
    virtual OutletPosition defaultPosition() const = 0;
    // Whether the refresh button hides until a failure shows it.
    virtual bool refreshHiddenAtFirst() const = 0;
    // Whether the view's bounds start under the status bar with the header
    // at their top (the header picture reaching up behind the status bar),
    // or the header is drawn from the view's top, its controls below the
    // status-bar allowance.
    virtual bool headerUnderStatusBar() const { return true; }
    // Whether each queued load asks the location helper for a fresh fix.
    virtual bool locatesOnEveryLoad() const = 0;
    // The request a load runs on the screen's queue: the outlets within the
    // range. It holds what it needs (the request builder), never the screen.
    using OutletFetcher = std::function<OutletLoad(const OutletPosition& position, const std::string& rangeCode)>;
    virtual OutletFetcher outletFetcher() const = 0;
    // The back button's action.
    virtual void backClick(ui::Button& sender) = 0;

    // The stored position, or the default one.
    OutletPosition currentPosition() const;
    // The position a load is queued with (the current one).
    virtual OutletPosition positionForLoad() { return currentPosition(); }
    // The header controls' y.
    virtual double headerTop() const;

private:
    void initNavigationView();
    void didFinishLoadingFlickrDataWithResults(std::vector<base::Value> outlets);
    // The load's worker, on the screen's queue: the outlets of the range and
    // position the load was queued with.
    static OutletLoad synchronousLoadFlickrData(const OutletFetcher& fetch, const OutletPosition& position,
                                                const std::string& rangeCode);
    void loadEnded(OutletLoad load);
    void removeMessageLabel();
    void setTitleForRange(const std::string& title);

    std::shared_ptr<sdk::ProgressHUD> progress_;
    std::shared_ptr<rt::OperationQueue> operationQueue_;
    std::vector<base::Value> datas01_;
    std::shared_ptr<FirstShowView> firstView_;
    std::shared_ptr<showAreaTablevieController> controller_;
    std::string distance_;
    std::shared_ptr<QvbvLocalMagnder> locak_;
    std::shared_ptr<ui::ImageView> headBg_;
    std::shared_ptr<ui::Button> refreBtn_;
    std::shared_ptr<ui::Label> showTitleLable_;
    std::shared_ptr<ui::Button> hidenBtn_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<sdk::PopoverController> PF_;
    std::shared_ptr<ui::AlertView> callAlert_;
};
