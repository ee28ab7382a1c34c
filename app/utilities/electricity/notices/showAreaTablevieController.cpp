/*
 * Shows a list of loose values as centred rows and reports the index of a tapped one.
 * setPopUpBoxDatasource replaces the rows, the row count comes from them, and each cell asks
 * rowText for its line. The tag decides how rowText reads an element, but setting it reloads
 * nothing, so set the tag before the rows.
 */
#include "app/utilities/electricity/notices/showAreaTablevieController.h"

#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kAreaRowIdentifier = "showAreaCell";

}  // namespace

std::shared_ptr<showAreaTablevieController> showAreaTablevieController::create(ui::TableViewStyle style) {
    return std::shared_ptr<showAreaTablevieController>(new showAreaTablevieController(style));
}

void showAreaTablevieController::setPopUpBoxDatasource(std::vector<base::Value> rows) {
    popUpBoxDatasource_ = std::move(rows);
    // Before the view loads there is nothing to refresh: the table reads popUpBoxDatasource_ when
    // it first asks for rows.
    if (isViewLoaded()) tableView()->reloadData();
}

std::string showAreaTablevieController::rowText(long row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= popUpBoxDatasource_.size()) return {};
    const base::Value& element = popUpBoxDatasource_[static_cast<std::size_t>(row)];
    // A row shows its text as it is: only a text counts.
    const base::Value* shown = &element;
    // An element that is no dictionary, or has no text under "areaName", gives a blank row. It
    // still counts as a row, so tapped indexes stay in step with the vector that was set.
    if (tag_ != kTextRowsTag) shown = element.isDictionary() ? element.asDictionary()->find("areaName") : nullptr;
    const std::string* text = shown ? shown->asString() : nullptr;
    return text ? *text : std::string();
}

long showAreaTablevieController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(popUpBoxDatasource_.size());
}

ui::TableViewCellPtr showAreaTablevieController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCellWithIdentifier(kAreaRowIdentifier);
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kAreaRowIdentifier);
    cell->textLabel()->setText(rowText(ip.row));
    cell->textLabel()->setTextAlignment(ui::TextAlignment::Center);
    cell->textLabel()->setFont(ui::Font::systemFontOfSize(15));
    return cell;
}

void showAreaTablevieController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (auto delegate = cellDelegate_.lock()) delegate->cellSelectedIndex(ip.row);
}

void showAreaTablevieController::viewWillAppear(bool animated) {
    ui::TableViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(kClassName);
}

void showAreaTablevieController::viewDidDisappear(bool animated) {
    ui::TableViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kClassName);
}
