#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/utilities/electricity/screens/ElectrictyBaseViewController.h"

class ElectrictyBillModel;

namespace web {
class WebView;
}

// The plain row of the usage reports and bills: a default cell from the
// reuse queue under "infoCellIdentifier" (or new) with a detail-disclosure
// accessory.
ui::TableViewCellPtr electricityChargeRow(ui::TableView& table);
// A row's text: "%@：　%.2f" of the period and the total charge.
std::string electricityChargeText(const std::string& period, double charge);
// The billing period at `row` of a query's rows, if any.
std::shared_ptr<ElectrictyBillModel> billAt(const HttpModelObject::Models& rows, long row);

// The base of the quarterly and monthly usage reports: a query of billing
// periods (ElectrictyBillList) between the two periods of the picker, sent
// only on the user's search, with no account number; a picker text that
// does not read as a period refuses the search (nothing is sent). While
// there are rows, the report's explanatory page from the application's
// resources hangs under the list as the table's footer; it is made once and
// stays after a failed search.
class UsageReportViewController : public ElectrictyBaseViewController {
public:
    static constexpr const char* kChargeHeader = "总电费（元）";
    static constexpr const char* kEnergyHeader = "电量单位（千瓦时）";
    static constexpr double kFooterWidth = 320;
    static constexpr double kFooterHeight = 220;

    void viewDidLoad() override;
    void searchBtnSelect(ui::Button* sender = nullptr) override;
    void reloadTableView() override;

    // The explanatory page under the list; none before the first rows.
    std::shared_ptr<web::WebView> footerPage() const;

protected:
    using ElectrictyBaseViewController::ElectrictyBaseViewController;

    bool layoutHasPicker() const override { return true; }
    bool layoutHasErrorLabel() const override { return false; }
    bool hasBackButton() const override { return true; }

    // The first day of a picker period, "yyyy-MM-dd".
    virtual std::optional<std::string> periodStartDate(const std::string& pickerText) const = 0;
    // The resource name of the explanatory page (type "html").
    virtual std::string footerPageName() const = 0;
    // Opens the detail screen of one period under `title`.
    void openPeriodDetail(const std::shared_ptr<ElectrictyBillModel>& bill, const std::string& title);

private:
    void showFooterPage();
};
