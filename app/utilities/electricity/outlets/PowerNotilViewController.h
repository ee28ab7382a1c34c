#pragma once

// The electricity payment outlets near the user (the electricity main
// screen presents it in a navigation stack with a hidden bar): ranges of
// 500, 1000 and 2000 metres, 2000 at first, sent to the new API host's
// outlet list with the platform "1". Each load asks the location helper for
// a fresh fix for the next one. Loading the view sends the screen's visit
// record ("nid" "21"); back leaves the grid channel and reports "stop"
// {"key": "2"} before the screen closes.

#include <memory>
#include <string>

#include "app/utilities/electricity/outlets/PaymentOutletsViewController.h"

class MoreDataGetNetWork;

class PowerNotilViewController : public PaymentOutletsViewController {
public:
    static constexpr const char* kClassName = "PowerNotilViewController";
    static constexpr const char* kTallLayoutName = "PowerNotilNextViewController";
    static constexpr const char* kOutletPath = "/dianli/main/wangDian";

    // initWithNibName:bundle: the 568-point screen uses the tall layout name
    // instead.
    static std::shared_ptr<PowerNotilViewController> initWithNibName(std::string nibName);
    // initWithNibName with the screen's own layout name.
    static std::shared_ptr<PowerNotilViewController> create() { return initWithNibName(kClassName); }
    std::string className() const override { return kClassName; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void backClick(ui::Button& sender) override;
    // Sends the visit record on a thread of its own.
    void reloadStatistics();
    // The outlet request builder, made when the view loads.
    const std::shared_ptr<MoreDataGetNetWork>& youhuiMessage() const { return youhuiMessage_; }

    // The outlet request: the reply's "data" judged, or a failure when no
    // reply came.
    static OutletLoad requestOutlets(MoreDataGetNetWork& network, const OutletPosition& position,
                                     const std::string& rangeCode);

protected:
    std::string initialRangeCode() const override { return "3"; }
    OutletPosition defaultPosition() const override;
    bool refreshHiddenAtFirst() const override { return false; }
    bool locatesOnEveryLoad() const override { return true; }
    OutletFetcher outletFetcher() const override;

private:
    explicit PowerNotilViewController(std::string nibName) : PaymentOutletsViewController(std::move(nibName)) {}

    std::shared_ptr<MoreDataGetNetWork> youhuiMessage_;
};
