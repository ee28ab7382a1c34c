/*
 * Runs the search, row and footer logic shared by the usage reports. A search turns both picker
 * texts into dates through the subclass's periodStartDate, stores them as parameters and only then
 * lets the base class search. When the list reloads with rows, the footer page is created or
 * reused and its HTML loaded. The free functions build a row's cell and text and look up its bill,
 * and openPeriodDetail passes such a bill to the detail screen.
 */
#include "app/utilities/electricity/usage/UsageReportViewController.h"

#include "app/kit/nav/WebViewVekTaUtilities.h"
#include "app/utilities/electricity/models/ElectricityModels.h"
#include "app/utilities/electricity/requests/ElectricityRequests.h"
#include "app/utilities/electricity/screens/GridInfoDetailViewController.h"
#include "platform/base/Format.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/net/URL.h"
#include "platform/web/WebView.h"

namespace {

constexpr const char* kInfoCellIdentifier = "infoCellIdentifier";

}  // namespace

ui::TableViewCellPtr electricityChargeRow(ui::TableView& table) {
    auto cell = table.dequeueReusableCellWithIdentifier(kInfoCellIdentifier);
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kInfoCellIdentifier);
    cell->setAccessoryType(ui::CellAccessoryType::DetailDisclosureButton);
    return cell;
}

std::string electricityChargeText(const std::string& period, double charge) {
    return base::format("%@：　%.2f", period, charge);
}

std::shared_ptr<ElectrictyBillModel> billAt(const HttpModelObject::Models& rows, long row) {
    // The sign is tested before the cast, since -1 as size_t would be a huge index; with 3 rows,
    // row 3 gives null, as does a row of another model type.
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return nullptr;
    return std::dynamic_pointer_cast<ElectrictyBillModel>(rows[static_cast<std::size_t>(row)]);
}

void UsageReportViewController::viewDidLoad() {
    ElectrictyBaseViewController::viewDidLoad();
    setHttpModelObject(ElectrictyBillList::create());
}

void UsageReportViewController::searchBtnSelect(ui::Button*) {
    if (!timeView()) return;
    const auto begin = timeView()->beginValues();
    const auto end = timeView()->endValues();
    const auto startTime = begin ? periodStartDate(*begin) : std::nullopt;
    const auto endTime = end ? periodStartDate(*end) : std::nullopt;
    if (!startTime || !endTime) return;
    // Both dates must be set before the base search runs, because that call is given no dates of
    // its own.
    setParams(base::Dictionary{{"start_time", *startTime}, {"end_time", *endTime}});
    ElectrictyBaseViewController::searchBtnSelect();
}

void UsageReportViewController::reloadTableView() {
    ElectrictyBaseViewController::reloadTableView();
    if (tableView() && !gridDateArray().empty()) showFooterPage();
}

std::shared_ptr<web::WebView> UsageReportViewController::footerPage() const {
    // Null when the footer is missing or is not a web view; the table view itself must already
    // exist, which reloadTableView checks first.
    return std::dynamic_pointer_cast<web::WebView>(tableView()->tableFooterView());
}

void UsageReportViewController::showFooterPage() {
    auto page = footerPage();
    if (!page) {
        page = web::WebView::create({0, 0, kFooterWidth, kFooterHeight});
        page->setName("footerPage");
        WebViewVekTaUtilities::makeTransparentAndRemoveShadow(*page);
        page->setUserInteractionEnabled(false);
        tableView()->setTableFooterView(page);
    }
    // The page is read as UTF-8 from the bundle; without it the footer stays blank.
    auto bundle = fnd::Bundle::mainBundle();
    const auto path = bundle ? bundle->pathForResource(footerPageName(), "html") : std::nullopt;
    const auto data = path ? fnd::dataWithContentsOfFile(*path) : std::nullopt;
    if (!data) return;
    // The bundle cannot be null here, since data was found through its path. The closing slash
    // makes the resource folder the base, so relative links in the page resolve inside it.
    page->loadHTMLString(base::toString(*data), net::URL::fileURLWithPath(bundle->resourcePath() + "/"));
}

void UsageReportViewController::openPeriodDetail(const std::shared_ptr<ElectrictyBillModel>& bill,
                                                 const std::string& title) {
    if (!bill) return;
    openFromRow(GridInfoDetailViewController::createFor(bill, title, kEnergyHeader,
                                                        {"peak_value", "valley_value", "sum_value"}));
}
