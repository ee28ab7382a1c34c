#pragma once

// The bus module's root screen ("公交"): a three-segment control over three
// side-by-side pages — the line search, the station search and the transfer
// search. A tap on a segment scrolls to its page and makes that search pane
// the one observing text changes (the transfer segment leaves the observers
// as they are); a swipe only moves the control's stripe. A found line opens
// its detail. The transfer pane's requests open the transfer screens by
// class name.

#include <memory>
#include <string>
#include <utility>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/transit/bus/TransferSearchPane.h"
#include "platform/ui/scroll/ScrollView.h"

namespace sdk {
class StripeSegmentedControl;
}
class QVBusLineV;
class QVBusStationV;
struct QVBusLineModel;

class QVBusViewController : public BaseOfBelvoViewController,
                            public TransferSearchViewDelegate,
                            public ui::ScrollViewDelegate {
public:
    static constexpr double kRippleDuration = 0.7;  // bus_navigation::kRippleDuration
    static constexpr const char* kTransitionKey = "animation";

    static std::shared_ptr<QVBusViewController> create();
    std::string className() const override { return "QVBusViewController"; }

    const std::shared_ptr<sdk::StripeSegmentedControl>& segmentedCtr() const { return segmentedCtr_; }
    void setSegmentedCtr(std::shared_ptr<sdk::StripeSegmentedControl> value) { segmentedCtr_ = std::move(value); }
    const std::shared_ptr<ui::ScrollView>& busScrollView() const { return busScrollView_; }
    const std::shared_ptr<QVBusLineV>& busLineV() const { return busLineV_; }
    const std::shared_ptr<QVBusStationV>& stationV() const { return stationV_; }
    const std::shared_ptr<TransferSearchPane>& transferView() const { return transferView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Back: both panes stop observing, then the module is dismissed.
    void leftButtonPressed(ui::Button& sender) override;

    // What a segment tap does (the control's index-change block).
    void segmentTapped(long index);
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // --- the transfer pane's requests and the other pushes ---
    void TransferSearchView(const std::string& from, const std::string& to, bool fromBool) override;
    void pushDetailTransferView(const base::Dictionary& plan) override;
    void pushLocationViewContro() override;
    void RouteSearchView(const std::string& query);
    void pushDetailStationView(const std::string& noteGuid, const base::Dictionary& stationDic);
    void pushLineDetail(const QVBusLineModel& line);

protected:
    QVBusViewController() = default;

private:
    void initNav();
    void createChangeControl();
    void createMainV();
    // Pushes animated after the bottom-up ripple over the navigation view.
    void pushWithRipple(const std::shared_ptr<ui::ViewController>& screen);

    std::shared_ptr<sdk::StripeSegmentedControl> segmentedCtr_;
    std::shared_ptr<ui::ScrollView> busScrollView_;
    std::shared_ptr<QVBusLineV> busLineV_;
    std::shared_ptr<QVBusStationV> stationV_;
    std::shared_ptr<TransferSearchPane> transferView_;
};
