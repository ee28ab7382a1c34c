#pragma once

// The water payment outlets near the user (the water service's menus open
// it): the electricity outlet screen's twin, with the water company's
// outlet list on the old API host, 1000 metres at first, the refresh button
// hidden until a failure, and its own default position. A reply counts only
// when its "errorMsg" is empty; a refusal shows the no-outlets message.
// Back only closes the screen: no grid channel, no statistics, no
// analytics page.

#include <memory>
#include <string>

#include "app/utilities/electricity/outlets/PaymentOutletsViewController.h"

class ShuiWuGetDataClass;

class ShuiWuNotilViewController : public PaymentOutletsViewController {
public:
    static constexpr const char* kClassName = "ShuiWuNotilViewController";

    static std::shared_ptr<ShuiWuNotilViewController> create();
    ~ShuiWuNotilViewController() override;
    std::string className() const override { return kClassName; }

    void viewDidLoad() override;
    // Back: dismisses the screen.
    void popSuperView();

    // The status bar's height above the header: 20 from system 7 on, else 0.
    float iosVerFloat() const { return iosVerFloat_; }
    // The position of the last load.
    const std::string& lat() const { return lat_; }
    const std::string& lng() const { return lng_; }
    // The water request builder, made when the view loads.
    const std::shared_ptr<ShuiWuGetDataClass>& youhuiMessage() const { return youhuiMessage_; }

    // The outlet request: the reply judged, or a failure when none came.
    static OutletLoad requestOutlets(ShuiWuGetDataClass& network, const OutletPosition& position,
                                     const std::string& rangeCode);

protected:
    std::string initialRangeCode() const override { return "2"; }
    OutletPosition defaultPosition() const override;
    bool refreshHiddenAtFirst() const override { return true; }
    bool locatesOnEveryLoad() const override { return false; }
    bool headerUnderStatusBar() const override { return false; }
    double headerTop() const override { return iosVerFloat_; }
    // Keeps the position as the last load's.
    OutletPosition positionForLoad() override;
    OutletFetcher outletFetcher() const override;

private:
    ShuiWuNotilViewController() : PaymentOutletsViewController({}) {}
    // The shared header's back button runs popSuperView; the screen offers
    // no back action of another name.
    void backClick(ui::Button&) override { popSuperView(); }

    std::shared_ptr<ShuiWuGetDataClass> youhuiMessage_;
    float iosVerFloat_ = 0;
    std::string lat_;
    std::string lng_;
};
