#pragma once

// The second bus screen ("公交"): a strip of three buttons over the line
// pane, the station pane (nearby and favourite lines and stops) and the
// transfer pane. It asks for location as it loads (with the alert when
// location is off or denied), opens the line and station search behind
// the ripple, the line detail, the stop detail and the transfer screens,
// and puts the last queries back into the panes' fields as it appears.
// Its back button dismisses it: it is shown as the root of a presented
// navigation controller, opened only by name.

#include <memory>
#include <string>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/transit/bus/TransferSearchPane.h"
#include "app/transit/bus/main/BusNearbyPanes.h"

class QvbvLocalMagnder;

class BusMainViewController : public BaseOfBelvoViewController,
                              public RouteSearchViewDelegate,
                              public StationSearchViewDelegate,
                              public TransferSearchViewDelegate {
public:
    static constexpr long kRouteTag = 10;
    static constexpr long kStationTag = 11;
    static constexpr long kTransferTag = 12;
    static constexpr double kStripHeight = 49;
    static constexpr const char* kLocationOffMessage = "打开“定位服务”来允许“QuviMarsk”-公交确定您的位置！";

    static std::shared_ptr<BusMainViewController> create();
    ~BusMainViewController() override;
    std::string className() const override { return "BusMainViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // A pane button.
    void ButtonClick(ui::Button& sender);

    void RouteSearchView(const std::string& query) override;
    void pushDetailRouteView(const std::string& lineId) override;
    void StationSearchView(const std::string& query) override;
    void pushDetailStationView(const std::string& stationId, const base::Dictionary& row) override;
    void TransferSearchView(const std::string& from, const std::string& to, bool fromBool) override;
    void pushDetailTransferView(const base::Dictionary& plan) override;
    void pushLocationViewContro() override;

    const std::shared_ptr<ui::Button>& routeBtn() const { return routeBtn_; }
    const std::shared_ptr<ui::Button>& stationBtn() const { return stationBtn_; }
    const std::shared_ptr<ui::Button>& TransferBtn() const { return TransferBtn_; }
    const std::shared_ptr<NewRouteSearchView>& routeView() const { return routeView_; }
    const std::shared_ptr<NewStationSearchView>& stationView() const { return stationView_; }
    const std::shared_ptr<TransferSearchPane>& transferView() const { return transferView_; }
    const std::shared_ptr<QvbvLocalMagnder>& locak() const { return locak_; }
    // The pane in front.
    std::shared_ptr<ui::View> frontPane();

protected:
    BusMainViewController() = default;

private:
    void startLocating();
    void buildPaneStrip();
    void buildPanes();
    void openSearch(bool route, const std::string& query);

    std::shared_ptr<ui::Button> routeBtn_;
    std::shared_ptr<ui::Button> stationBtn_;
    std::shared_ptr<ui::Button> TransferBtn_;
    std::shared_ptr<NewRouteSearchView> routeView_;
    std::shared_ptr<NewStationSearchView> stationView_;
    std::shared_ptr<TransferSearchPane> transferView_;
    std::shared_ptr<QvbvLocalMagnder> locak_;
};
