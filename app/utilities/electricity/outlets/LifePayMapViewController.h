#pragma once

// A utility's payment outlets around the user's last stored position (or
// the water screen's default position) on the outlet map and list. The
// opener gives the outlet list's path on the old API host (`requestUrl`)
// and the kind of outlets (`netDotType`, the outlet view's network type:
// only kind 0 puts the outlets on the map). The position goes out as "lat"
// and "lon" through the request engine, without common parameters; the
// reply's "data"."dataList" holds the outlets and each outlet's "P_PointTel"
// its number. There is no range to choose and no title; the refresh button
// shows after failures. The engine's callbacks reach the screen through
// base::guard, so a reply after the screen has gone is dropped.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/location/QvbvLocalMagnder.h"
#include "app/utilities/electricity/outlets/FirstShowView.h"
#include "app/utilities/electricity/outlets/PaymentOutletsViewController.h"
#include "platform/base/Value.h"
#include "platform/ui/alerts/AlertView.h"

namespace sdk {
class ProgressHUD;
}
namespace ui {
class Button;
class ImageView;
}  // namespace ui

class LifePayMapViewController : public BaseOfBelvoViewController,
                                 public BtnSelectIndexDelegate,
                                 public ui::AlertViewDelegate {
public:
    static constexpr const char* kClassName = "LifePayMapViewController";
    // What the registered screen shows when its opener names no path.
    static constexpr const char* kSampleOutletPath = "/lifepay/main/wangDian";

    static std::shared_ptr<LifePayMapViewController> create();
    // Stops the location helper.
    ~LifePayMapViewController() override;
    std::string className() const override { return kClassName; }

    void setRequestUrl(std::string path) { requestUrl_ = std::move(path); }
    const std::string& requestUrl() const { return requestUrl_; }
    void setNetDotType(long type) { netDotType_ = type; }
    long netDotType() const { return netDotType_; }

    void viewDidLoad() override;
    void initNavigationView() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    // Sends the position to the outlet list.
    void beginLoadingFlickrData();
    void requestError(const std::string& message);
    void refBtn(ui::Button&) { beginLoadingFlickrData(); }
    // Back: dismisses the screen.
    void popSuperView();
    // BtnSelectIndexDelegate: a row's phone button offers the call.
    void firstSelectedBtnIndex(long index) override;
    // BtnSelectIndexDelegate: the outlet view's map callback; nothing to do.
    void showMapView(long) override {}
    // ui::AlertViewDelegate: "拨打" opens the number as a "tel://" address.
    void clickedButtonAtIndex(ui::AlertView& alert, long index) override;

    const std::vector<base::Value>& datas01() const { return datas01_; }
    const std::shared_ptr<FirstShowView>& firstView() const { return firstView_; }
    const std::shared_ptr<sdk::ProgressHUD>& progress() const { return progress_; }
    const std::shared_ptr<ui::Button>& refreBtn() const { return refreBtn_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    // The status-bar offset: 20 from system 7 on, else 0.
    float iosVerFloat() const { return iosVerFloat_; }
    const std::string& lat() const { return lat_; }
    const std::string& lng() const { return lng_; }
    // The location helper, without a delegate.
    const std::shared_ptr<QvbvLocalMagnder>& locak() const { return locak_; }

private:
    LifePayMapViewController() = default;

    void takePosition();
    void outletsArrived(const base::Value& reply);
    void removeMessageLabel();

    std::string requestUrl_;
    long netDotType_ = 0;
    std::shared_ptr<sdk::ProgressHUD> progress_;
    std::vector<base::Value> datas01_;
    std::shared_ptr<FirstShowView> firstView_;
    std::shared_ptr<ui::ImageView> headBg_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Button> refreBtn_;
    float iosVerFloat_ = 0;
    std::string lat_;
    std::string lng_;
    std::shared_ptr<QvbvLocalMagnder> locak_;
    std::shared_ptr<ui::AlertView> callAlert_;
};
