/*
 * Drives a three-level area choice with one table and one single-column picker. The table row
 * tapped last sets selectRow_, and offered() turns that into the list the picker shows; a pick
 * then goes back through didSelectRow to the level in force. Picks flow downwards: a province
 * replaces the cities and districts, a city replaces the districts. The rows are rebuilt from the
 * three selected names, so a change to them shows after the table reloads. The search hands those
 * same names to the outlets screen.
 */
#include "app/tickets/train/QVTrainOnSaleViewController.h"

#include <algorithm>

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/tickets/flight/TicketLook.h"
#include "app/tickets/train/QVTrainOnSaleStationViewController.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/ui/controllers/NavigationController.h"

namespace {

// The row of the list, or the first when the list is too short for it.
long rowOrFirst(long row, std::size_t count) { return static_cast<std::size_t>(row) < count ? row : 0; }

// Returns a reference, so the fallback is a static string that outlives the call. A negative row
// or one past the end reads as "", which also covers an empty list at row 0. The result otherwise
// points into names and lasts no longer than that vector's element.
const std::string& nameAt(const std::vector<std::string>& names, long row) {
    static const std::string none;
    return row >= 0 && static_cast<std::size_t>(row) < names.size() ? names[static_cast<std::size_t>(row)] : none;
}

}  // namespace

// The constructor is protected, so std::make_shared could not reach it; the new expression has to
// stand inside a member.
std::shared_ptr<QVTrainOnSaleViewController> QVTrainOnSaleViewController::create() {
    return std::shared_ptr<QVTrainOnSaleViewController>(new QVTrainOnSaleViewController());
}

// The order matters: setStartState reads areaDic_ and reloads both picker_ and trainOnSaleT_, so
// the area list must be read and the views built before it runs.
void QVTrainOnSaleViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::grey255(235));
    tickets::paintThemeBar(*this, kTitle);
    areaDic_ = tickets::TrainAreaList::fromMainBundle();
    createViews();
    setStartState();
}

// The screen owns the table, the button and the picker through shared pointers. They get weak
// pointers back to it, because strong ones would form a cycle and keep the screen alive for good.
void QVTrainOnSaleViewController::createViews() {
    const ui::Size size = view()->bounds().size;
    const double top = ios7Hight_ + kit::kBarHeight;
    auto self = sharedFromThis<QVTrainOnSaleViewController>();
    // Three rows of 45 make the table 135 high, just enough for its fixed entries. The button
    // follows 10 below, at top + 145.
    trainOnSaleT_ = KTGeneralControl::createTableView(ui::Rect(0, top, size.width, 3 * kRowHeight),
                                                      std::weak_ptr<ui::TableViewDataSource>(self),
                                                      std::weak_ptr<ui::TableViewDelegate>(self));
    trainOnSaleT_->setName("trainOnSaleT");
    trainOnSaleT_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(trainOnSaleT_);

    searchButton_ = KTGeneralControl::createButton(ui::Rect(0, top + 3 * kRowHeight + 10, size.width, 44), 18,
                                                   tickets::kThemeBlue, std::nullopt, std::nullopt,
                                                   std::string("点击查询"));
    searchButton_->setName("searchButton");
    searchButton_->setBackgroundColor(ui::Color::whiteColor());
    searchButton_->layer().setCornerRadius(2);
    searchButton_->addAction(
        "searchTrain",
        base::guard(std::weak_ptr<QVTrainOnSaleViewController>(self),
                    [](QVTrainOnSaleViewController& screen, ui::Control&, const ui::Event*) { screen.searchTrain(); }),
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(searchButton_);

    // The frame is 240 high but starts 220 above the bottom edge, so its last 20 points lie below
    // the view. In a view 568 high it runs from 348 to 588.
    picker_ = ui::PickerView::create(ui::Rect(0, size.height - kPickerRise, size.width, kPickerHeight));
    picker_->setName("picker");
    picker_->setBackgroundColor(ui::Color::whiteColor());
    picker_->setShowsSelectionIndicator(true);
    picker_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(self));
    picker_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(self));
    view()->addSubview(picker_);
}

// Sets the names, then the mode, then reloads the views, which read both through the callbacks.
// With eight or more provinces row 7 is taken, with fewer row 0; with none the province name is ""
// and no picker row is selected.
void QVTrainOnSaleViewController::setStartState() {
    province_ = areaDic_.provinces();
    const long provinceRow = rowOrFirst(kStartProvinceRow, province_.size());
    selectedProvince_ = nameAt(province_, provinceRow);
    const auto cities = areaDic_.cities(provinceRow, selectedProvince_);
    // The start offers the province's first city only, until a province
    // is picked.
    city_.clear();
    if (!cities.empty()) {
        selectedCity_ = cities.front().name;
        city_.push_back(selectedCity_);
        district_ = cities.front().districts;
        // With three or more districts this takes row 2; with two it falls back to row 0, and with
        // none the name becomes "".
        selectedDistrint_ = nameAt(district_, rowOrFirst(kStartDistrictRow, district_.size()));
    }
    selectRow_ = SelectRow::Provinces;
    picker_->reloadAllComponents();
    if (!province_.empty()) picker_->selectRow(provinceRow, 0);
    trainOnSaleT_->reloadData();
}

// Single source for the picker's row count, titles and views, so the three agree. The reference is
// to a member: reload the picker after changing the list on offer. Provinces leaves the switch and
// shares the final return, which gives the function a value on every path.
const std::vector<std::string>& QVTrainOnSaleViewController::offered() const {
    switch (selectRow_) {
        case SelectRow::Cities:
            return city_;
        case SelectRow::Districts:
            return district_;
        case SelectRow::Provinces:
            break;
    }
    return province_;
}

// Shared by both kinds of pick, so a new city brings its own districts and starts on the first of
// them, unlike the start state, which prefers the third.
void QVTrainOnSaleViewController::takeCity(const tickets::TrainCity& city) {
    selectedCity_ = city.name;
    district_ = city.districts;
    // A city without districts leaves the district chosen before.
    if (!district_.empty()) selectedDistrint_ = district_.front();
}

// Needs a row inside province_, which is the list the picker offers in this mode. The full city
// list replaces the single entry left by the start state.
void QVTrainOnSaleViewController::pickProvince(long row) {
    selectedProvince_ = province_[static_cast<std::size_t>(row)];
    const auto cities = areaDic_.cities(row, selectedProvince_);
    city_.clear();
    for (const auto& each : cities) city_.push_back(each.name);
    // Leaves before cities.front(), which must not be called on an empty vector.
    if (cities.empty()) {
        district_.clear();
        return;
    }
    takeCity(cities.front());
}

// Only the province's name is kept, so its row is looked up again; should two provinces share a
// name, the first is used. The cities are read anew because city_ holds names without districts.
// Row numbers carry over since city_ was filled in the same order, and the start state's lone
// entry is row 0 of that list too.
void QVTrainOnSaleViewController::pickCity(long row) {
    const auto found = std::find(province_.begin(), province_.end(), selectedProvince_);
    if (found == province_.end()) return;
    const auto cities = areaDic_.cities(static_cast<long>(found - province_.begin()), selectedProvince_);
    takeCity(cities[static_cast<std::size_t>(row)]);
}

// What a row number means depends on selectRow_, which a pick does not change. The table reloads
// in each case, as a pick at one level can alter the texts of the levels below it.
void QVTrainOnSaleViewController::didSelectRow(ui::PickerView&, long row, long) {
    switch (selectRow_) {
        case SelectRow::Provinces:
            pickProvince(row);
            break;
        case SelectRow::Cities:
            pickCity(row);
            break;
        case SelectRow::Districts:
            if (row >= 0 && static_cast<std::size_t>(row) < district_.size())
                selectedDistrint_ = district_[static_cast<std::size_t>(row)];
            break;
    }
    trainOnSaleT_->reloadData();
}

// Must count the same list that titleForRow and viewForRow read; all go through offered().
long QVTrainOnSaleViewController::numberOfRowsInComponent(ui::PickerView&, long) {
    return static_cast<long>(offered().size());
}

std::optional<std::string> QVTrainOnSaleViewController::titleForRow(ui::PickerView&, long row, long) {
    return nameAt(offered(), row);
}

// Builds a new label per call and ignores the view offered for reuse, so no text of another row
// can linger.
std::shared_ptr<ui::View> QVTrainOnSaleViewController::viewForRow(ui::PickerView&, long row, long,
                                                                  std::shared_ptr<ui::View>) {
    return tickets::ticketLabel("pickerRow", ui::Rect(0, 0, 110, 40), 18, 1, ui::Color::grey255(51),
                                nameAt(offered(), row));
}

// The order must match both the table's rows and the SelectRow values: province, city, district.
std::vector<std::string> QVTrainOnSaleViewController::rowTexts() const {
    return {base::format("省:   %@", selectedProvince_), base::format("市:  %@", selectedCity_),
            base::format("区:  %@", selectedDistrint_)};
}

// Makes a new cell each time instead of dequeuing one. The separator is added as a subview here,
// so a recycled cell would gather one more line with each use.
ui::TableViewCellPtr QVTrainOnSaleViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, {});
    const double width = view()->bounds().size.width;
    const auto texts = rowTexts();
    cell->textLabel()->setText(nameAt(texts, ip.row));
    cell->textLabel()->setTextColor(ui::Color::grey255(51));
    // The last row's line runs the full width.
    const double inset = ip.row == 2 ? 0 : 15;
    // The inset and the length add up to the width: at 320 the first two rows get 15 and 305, the
    // last 0 and 320.
    cell->contentView()->addSubview(tickets::rowLine(inset, kRowHeight - 0.5, width - inset));
    return cell;
}

void QVTrainOnSaleViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    if (ip.row < 0 || ip.row > 2) return;
    // The cast relies on SelectRow numbering its values like the table rows, so row 1 gives
    // Cities. The check above keeps other numbers out of the enum.
    selectRow_ = static_cast<SelectRow>(ip.row);
    picker_->reloadAllComponents();
}

// Passes the names as chosen, set before the push so that they are in place when the screen
// appears. Without a navigation controller nothing is pushed.
void QVTrainOnSaleViewController::searchTrain() {
    auto outlets = QVTrainOnSaleStationViewController::create();
    outlets->setProvinceStr(selectedProvince_);
    outlets->setCityStr(selectedCity_);
    outlets->setAreaStr(selectedDistrint_);
    if (auto navigation = navigationController()) navigation->pushViewController(outlets, ui::Animated::Yes);
}
