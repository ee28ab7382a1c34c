/*
 * Supplies the railway parts of the shared ticket query screen: two text fields centred in the
 * slots it is given, limits for the day picker, and the search itself. createFields must run
 * before any text is read or set, because the accessors go straight to the field pointers. A
 * search reads the typed texts and the day label and hands them to a new results screen, which it
 * pushes.
 */
#include "app/tickets/train/QVTrainViewController.h"

#include "app/kit/frame/KTGeneralControl.h"
#include "app/tickets/train/QVTrainOnSaleViewController.h"
#include "app/tickets/train/QVTrainSearchViewController.h"
#include "platform/runloop/Clock.h"
#include "platform/sdk/toast/Toast.h"

namespace {

constexpr double kFieldWidth = 90;
constexpr double kFieldHeight = 20;

}  // namespace

std::shared_ptr<QVTrainViewController> QVTrainViewController::create() {
    return std::shared_ptr<QVTrainViewController>(new QVTrainViewController());
}

void QVTrainViewController::limitDays(ui::DatePicker& picker) const {
    // One clock reading serves both ends, so the range is exactly 2592000 / 86400 = 30 days long.
    const base::Date now = rt::now();
    picker.setMinimumDate(now);
    picker.setMaximumDate(now + kDaysAheadSeconds);
}

void QVTrainViewController::createFields(const ui::Rect& departureSlot, const ui::Rect& arrivalSlot) {
    startCityT_ = makeField(departureSlot, "departureField", "Marsk", "始发站");
    endCityT_ = makeField(arrivalSlot, "arrivalField", "", "终点站");
}

std::shared_ptr<ui::TextField> QVTrainViewController::makeField(const ui::Rect& slot, const std::string& name,
                                                                const std::string& text,
                                                                const std::string& placeholder) {
    // Centres the fixed 90 by 20 field: a slot at (10, 0) sized 120 by 44 gives x = 10 + 15 = 25
    // and y = 12.
    const ui::Rect frame(slot.origin.x + (slot.size.width - kFieldWidth) / 2,
                         slot.origin.y + (slot.size.height - kFieldHeight) / 2, kFieldWidth, kFieldHeight);
    // sharedFromThis needs a shared_ptr owner, which create() sets up, so fields cannot be made in
    // the constructor.
    auto field = KTGeneralControl::createTextFieldView(
        frame, std::weak_ptr<ui::TextFieldDelegate>(sharedFromThis<QVTrainViewController>()), 1, 18,
        ui::Color::grey255(51), 0);
    field->setName(name);
    field->setBackgroundColor(ui::Color::whiteColor());
    field->setText(text);
    field->setPlaceholder(placeholder);
    view()->addSubview(field);
    return field;
}

void QVTrainViewController::setTexts(const std::string& departure, const std::string& arrival) {
    startCityT_->setText(departure);
    endCityT_->setText(arrival);
}

void QVTrainViewController::resignFields() {
    startCityT_->resignFirstResponder();
    endCityT_->resignFirstResponder();
}

void QVTrainViewController::searchPlane() {
    resignFields();
    // Runs before the empty checks, so a search refused below has already gone through
    // recordSearch.
    if (recordSearch()) {
        if (auto table = planeT()) table->reloadData();
    }
    // Departure comes first: with both fields empty, only its notice shows.
    if (departureText().empty()) {
        sdk::Toast::show(kNoDeparture);
        return;
    }
    if (arrivalText().empty()) {
        sdk::Toast::show(kNoArrival);
        return;
    }
    // The texts go out as typed; the service matches them to stations.
    auto results = QVTrainSearchViewController::create();
    results->setTimeStr(startContentTimeL()->text());
    results->setStartCity(departureText());
    results->setEndCity(arrivalText());
    results->setSelectStr(selectStr_);
    pushScreen(results);
}

void QVTrainViewController::loction() { pushScreen(QVTrainOnSaleViewController::create()); }
