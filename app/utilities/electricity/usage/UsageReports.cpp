/*
 * Fills the quarterly and monthly report tables from gridDateArray(), the rows of the last query.
 * Each report supplies its own conversion from picker text to start date, and the shared base does
 * the searching. Rows and taps both go through billAt, so an index without a bill opens nothing.
 * The monthly report adds a second section whose single row gathers the same bills into series for
 * a bar chart.
 */
#include "app/utilities/electricity/usage/UsageReports.h"

#include <vector>

#include "app/utilities/electricity/models/ElectricityModels.h"
#include "app/utilities/electricity/screens/ElectricityRecordScreens.h"
#include "app/utilities/electricity/usage/GphTestAppBarChartController.h"
#include "app/utilities/electricity/usage/UsagePeriods.h"
#include "platform/base/Text.h"
#include "platform/ui/views/Label.h"

namespace {

// A cut of "yyyy年MM月dd日" (in characters, not bytes): "MM月dd日" from index
// 5, "yy年MM月" six from index 2; nothing when the text is no date.
std::string reportTimeCut(const std::string& reportTime, std::size_t from, std::optional<std::size_t> length) {
    // For "2014年04月01日", from 5 gives "04月01日", and from 2 with length 6 gives "14年04月". Byte
    // offsets would not work, as each Chinese character takes three bytes in UTF-8.
    const auto converted = ElectrictyBaseViewController::changeTimeFormatWithTime(reportTime);
    if (!converted) return {};
    const std::string tail = base::text::substringFromIndex(*converted, from);
    return length ? base::text::substringToIndex(tail, *length) : tail;
}

}  // namespace

// ---- quarterly ----

std::shared_ptr<JiBaobiaoViewController> JiBaobiaoViewController::create() {
    return std::shared_ptr<JiBaobiaoViewController>(new JiBaobiaoViewController());
}

void JiBaobiaoViewController::viewDidLoad() {
    UsageReportViewController::viewDidLoad();
    // Set after the base class has loaded, when the layout's picker can exist; the monthly report
    // has no such step and keeps the picker's initial type.
    if (auto picker = timeView()) picker->setTimeType(period::kQuarters);
}

std::optional<std::string> JiBaobiaoViewController::periodStartDate(const std::string& pickerText) const {
    return usage_period::quarterStartDate(pickerText);
}

long JiBaobiaoViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(gridDateArray().size());
}

std::optional<std::string> JiBaobiaoViewController::titleForHeaderInSection(ui::TableView&, long) {
    // No title without rows, so the charge heading does not stand over an empty list.
    if (gridDateArray().empty()) return std::nullopt;
    return std::string(kChargeHeader);
}

ui::TableViewCellPtr JiBaobiaoViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = electricityChargeRow(table);
    if (auto bill = billAt(gridDateArray(), ip.row)) {
        cell->textLabel()->setText(electricityChargeText(reportTimeCut(bill->report_time, 5, std::nullopt), bill->sum_price));
    }
    return cell;
}

void JiBaobiaoViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    openPeriodDetail(billAt(gridDateArray(), ip.row), kTitle);
}

// ---- monthly ----

std::shared_ptr<YueBaobiaoViewController> YueBaobiaoViewController::create() {
    return std::shared_ptr<YueBaobiaoViewController>(new YueBaobiaoViewController());
}

std::optional<std::string> YueBaobiaoViewController::periodStartDate(const std::string& pickerText) const {
    return usage_period::monthStartDate(pickerText);
}

long YueBaobiaoViewController::numberOfRowsInSection(ui::TableView&, long section) {
    // Three bills give 3 rows here and 1 chart row in the other section; no bills give 0 in both,
    // so the chart cannot be opened from an empty list.
    if (section == 0) return static_cast<long>(gridDateArray().size());
    return gridDateArray().empty() ? 0 : 1;
}

std::optional<std::string> YueBaobiaoViewController::titleForHeaderInSection(ui::TableView&, long section) {
    if (section != 0 || gridDateArray().empty()) return std::nullopt;
    return std::string(kChargeHeader);
}

ui::TableViewCellPtr YueBaobiaoViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = electricityChargeRow(table);
    // The section decides before any bill is looked up, because row 0 of the chart section would
    // otherwise find the first bill.
    if (ip.section != 0) {
        cell->textLabel()->setText(kChartRow);
    } else if (auto bill = billAt(gridDateArray(), ip.row)) {
        cell->textLabel()->setText(electricityChargeText(electricityRowMonth(bill->report_time), bill->sum_price));
    }
    return cell;
}

void YueBaobiaoViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.section == 0) {
        openPeriodDetail(billAt(gridDateArray(), ip.row), kTitle);
    } else {
        openChart();
    }
}

void YueBaobiaoViewController::openChart() {
    // The four lists grow in step: index i is the same month in each. A row that is no bill is
    // skipped for all of them, which keeps labels and values aligned.
    std::vector<std::string> months;
    std::vector<double> peak, valley, total;
    for (std::size_t i = 0; i < gridDateArray().size(); ++i) {
        auto bill = billAt(gridDateArray(), static_cast<long>(i));
        if (!bill) continue;
        months.push_back(reportTimeCut(bill->report_time, 2, 6));
        peak.push_back(bill->peak_value);
        valley.push_back(bill->valley_value);
        total.push_back(bill->sum_value);
    }
    auto chart = GphTestAppBarChartController::create();
    chart->setNameArray({"峰电量", "谷电量", "总电量"});
    // The order must match the names set above: peak, valley, total.
    chart->setValueArray({peak, valley, total});
    chart->setXAxisList(months);
    openFromRow(chart);
}
