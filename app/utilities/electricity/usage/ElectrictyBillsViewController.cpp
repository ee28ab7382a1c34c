/*
 * Supplies the query, the rows and the detail for the base screen's table. Loading hands the base
 * a bill list model, and a search sets the fixed parameters before the base class takes over. The
 * table methods then read gridDateArray() for section 1, while section 0 is built from settings
 * and needs no reply. Tapping a bill row looks the bill up again and opens its detail.
 */
#include "app/utilities/electricity/usage/ElectrictyBillsViewController.h"

#include "app/network/ServerSettings.h"
#include "app/utilities/electricity/models/ElectricityModels.h"
#include "app/utilities/electricity/requests/ElectricityRequests.h"
#include "app/utilities/electricity/screens/ElectricityRecordScreens.h"
#include "app/utilities/electricity/screens/GridInfoDetailViewController.h"
#include "app/utilities/electricity/usage/UsageReportViewController.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kUserCellIdentifier = "userCellIdentifier";
constexpr double kCustomerFontSize = 15;

}  // namespace

std::shared_ptr<ElectrictyBillsViewController> ElectrictyBillsViewController::create() {
    return std::shared_ptr<ElectrictyBillsViewController>(new ElectrictyBillsViewController());
}

void ElectrictyBillsViewController::viewDidLoad() {
    ElectrictyBaseViewController::viewDidLoad();
    setHttpModelObject(ElectrictyBillList::create());
}

void ElectrictyBillsViewController::searchBtnSelect(ui::Button*) {
    // Set before the base class's search runs, so that the search finds them in place. The account
    // queried and the account shown in the customer row are two separate settings; changing one
    // leaves the other as it is.
    setParams(base::Dictionary{{"start_time", kStartTime},
                               {"end_time", kEndTime},
                               {"type", kBillQueryType},
                               {"user_id", ServerSettings::value(ServerSettings::kElectricitySampleQueryAccount)}});
    ElectrictyBaseViewController::searchBtnSelect();
}

std::string ElectrictyBillsViewController::customerNameRow() {
    return "户名：" + ServerSettings::value(ServerSettings::kElectricitySampleCustomer) + "  总户号：" +
           ServerSettings::value(ServerSettings::kElectricitySampleAccount);
}

std::string ElectrictyBillsViewController::customerAddressRow() {
    return "地址：" + ServerSettings::value(ServerSettings::kElectricitySampleAddress);
}

long ElectrictyBillsViewController::numberOfRowsInSection(ui::TableView&, long section) {
    // The two customer rows are there before any search; the bill section has no rows until there
    // are bills.
    return section == 0 ? 2 : static_cast<long>(gridDateArray().size());
}

std::optional<std::string> ElectrictyBillsViewController::titleForHeaderInSection(ui::TableView&, long section) {
    if (section == 0) return std::string(kCustomerHeader);
    // Without bills the title is an empty string, so no charge heading stands over an empty
    // section.
    return std::string(gridDateArray().empty() ? "" : UsageReportViewController::kChargeHeader);
}

ui::TableViewCellPtr ElectrictyBillsViewController::customerRow(ui::TableView& table, long row) {
    auto cell = table.dequeueReusableCellWithIdentifier(kUserCellIdentifier);
    if (!cell) {
        // Style and font are set once, when the cell is made, and stay with it on reuse.
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kUserCellIdentifier);
        cell->setSelectionStyle(ui::CellSelectionStyle::None);
        // Smaller than the bill rows: the name and the account number share a line.
        cell->textLabel()->setFont(ui::Font::systemFontOfSize(kCustomerFontSize));
    }
    // Set on each call, because a reused cell may still carry the other customer row's text.
    cell->textLabel()->setText(row == 0 ? customerNameRow() : customerAddressRow());
    return cell;
}

ui::TableViewCellPtr ElectrictyBillsViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& ip) {
    if (ip.section == 0) return customerRow(table, ip.row);
    auto cell = electricityChargeRow(table);
    // Where billAt() finds no bill, the charge cell is returned without a text being set here.
    if (auto bill = billAt(gridDateArray(), ip.row)) {
        cell->textLabel()->setText(electricityChargeText(electricityRowMonth(bill->report_time), bill->sum_price));
    }
    return cell;
}

void ElectrictyBillsViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // Customer rows do not react to a tap, and without a delegate there is no screen to open the
    // detail on.
    if (ip.section != 1 || !delegate()) return;
    auto bill = billAt(gridDateArray(), ip.row);
    if (!bill) return;
    // The names pair energy with charge for peak, valley and total, in that order.
    openFromRow(GridInfoDetailViewController::createFor(
        bill, kDetailTitle, kDetailHeader,
        {"peak_value", "peak_price", "valley_value", "valley_price", "sum_value", "sum_price"}));
}
