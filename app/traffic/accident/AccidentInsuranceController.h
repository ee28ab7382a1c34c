#pragma once

// The accident claims centres, titled "事故理赔中心": under a header with
// the service points' opening hours, one row per service point from the
// traffic server ("/api/accident/claims_list"), with its name, its
// address (wrapped over as many lines as it needs), its telephone, its
// distance from the user's stored position ("QVBVLOCAL") and two buttons:
// the map detail of the point, and a call through an off-screen web view
// (the system asks to confirm). The list is asked for once per load; a
// refusal or no answer leaves only the header. Page views are reported as
// "AccidentInsuranceController".

#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"

namespace sdk {
class ProgressHUD;
}
namespace web {
class WebView;
}

class AccidentInsuranceController : public BaseOfBelvoViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "事故理赔中心";
    static constexpr const char* kLoadingText = "正在加载。。。";
    static constexpr double kHeaderHeight = 80;
    // A row is the address's height plus this (the address reserves at
    // least kMinimumAddressHeight).
    static constexpr double kRowChrome = 122;
    static constexpr double kMinimumAddressHeight = 20;
    static constexpr double kAddressWidth = 270;

    static std::shared_ptr<AccidentInsuranceController> create();
    std::string className() const override { return "AccidentInsuranceController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The claims list on a worker thread; its answer goes to
    // finishFastDoneData on the main queue.
    void requestFastDoneData();
    void finishFastDoneData(const std::optional<base::Value>& answer);
    std::shared_ptr<ui::View> returnHeadView();

    // The row buttons; the button's tag is the row.
    void BTNLocationClick(ui::Button& sender);
    void BTNTeleClick(ui::Button& sender);

    // The address's wrapped height for a row: at least 20 points.
    static double addressHeight(const std::string& address);
    // The user's position texts of the last screen load ("" when none was
    // stored), shared by every instance.
    static const std::string& latitude();
    static const std::string& longitude();

    const std::shared_ptr<ui::TableView>& myTable() const { return myTable_; }
    const base::Array& myArray() const { return myArray_; }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }
    const std::shared_ptr<web::WebView>& phoneCallWebView() const { return phoneCallWebView_; }

    // ui::TableViewDataSource
    long numberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    // ui::TableViewDelegate
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;

protected:
    AccidentInsuranceController() = default;

private:
    void readUserPosition();
    const base::Dictionary* servicePoint(long row) const;

    std::shared_ptr<ui::TableView> myTable_;
    base::Array myArray_;
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
    std::shared_ptr<web::WebView> phoneCallWebView_;
};
