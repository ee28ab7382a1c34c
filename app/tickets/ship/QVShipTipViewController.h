#pragma once

// "乘船须知", the third tab of the ship module: four rows, three of which
// push a note page ("购票流程", "取票须知", "网上售票业务管理规定") and the
// fourth ("客服") calls the ship service's customer hotline (the setting
// "city.shipHotline") by loading its "tel:" address in a hidden web view
// made on first use and kept. The back button closes the ship module.
// Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tickets/ship/ShipScreen.h"
#include "platform/ui/table/TableView.h"
#include "platform/web/WebView.h"

class QVShipTipViewController : public ShipScreen, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "乘船须知";
    static constexpr double kRowHeight = 44;

    static std::shared_ptr<QVShipTipViewController> create();
    std::string className() const override { return "QVShipTipViewController"; }

    std::optional<std::string> titleNav() override { return std::string(kTitle); }
    bool showTabBar() override { return true; }
    // A tab's root: back closes the whole ship module, animated.
    void onBackButtonClicked() override { dismissViewControllerAnimated(ui::Animated::Yes); }
    void viewDidLoad() override;

    // Calls the number: only its digits and "+", "*", "#" and "-" make the
    // "tel:" address, so a setting cannot turn it into another address; a
    // number with none of them loads the bare "tel:".
    void CallPhone(const std::string& number);

    const std::vector<std::string>& contentArry() const { return contentArry_; }
    const std::shared_ptr<ui::TableView>& tipT() const { return tipT_; }
    const std::shared_ptr<web::WebView>& phoneCallWebView() const { return phoneCallWebView_; }

    // ---- table ----
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(contentArry_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

private:
    QVShipTipViewController() = default;

    std::vector<std::string> contentArry_;
    std::shared_ptr<ui::TableView> tipT_;
    std::shared_ptr<web::WebView> phoneCallWebView_;
};
