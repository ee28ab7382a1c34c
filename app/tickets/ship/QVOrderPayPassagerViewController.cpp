/*
 * Presents one ship order, held in model_, as a sectioned table. The order is to be set before the
 * view loads; viewDidLoad then reads its state for the bar item, takes the row titles and builds
 * the table. After that the callbacks read model_ again whenever the table asks, with rowContent
 * matching row numbers to order fields for the first two sections.
 */
#include "app/tickets/ship/QVOrderPayPassagerViewController.h"

#include "app/tickets/ship/QVCarOderPayTableViewCell.h"
#include "app/tickets/ship/QVGeneralPassagerTableViewCell.h"
#include "app/tickets/ship/QVPassagerInfoTableViewCell.h"
#include "app/tickets/ship/ShipSummaryLook.h"
#include "platform/ui/app/Screen.h"

std::shared_ptr<QVOrderPayPassagerViewController> QVOrderPayPassagerViewController::create() {
    return std::shared_ptr<QVOrderPayPassagerViewController>(new QVOrderPayPassagerViewController());
}

void QVOrderPayPassagerViewController::viewDidLoad() {
    ShipScreen::viewDidLoad();
    // An empty order stands in when none was set. The bar item and the table callbacks dereference
    // model_ without a check and depend on this.
    if (!model_) model_ = std::make_shared<QVShipOrderModel>();
    // The state only: the item has no action.
    navigationItem()->setRightBarButtonItem(whiteBarButton(model_->BOOK_STATE, [] {}));
    titleArry_ = ship::summaryTitles();
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    const auto self = sharedFromThis<QVOrderPayPassagerViewController>();
    carOrderPayT_ = ship::summaryTable(ui::Rect(0, 0, screen.width, screen.height - 64), self, self);
    view()->addSubview(carOrderPayT_);
}

// The 4 and 3 match the lengths of the two arrays in rowContent, which are indexed by row without
// a bounds check. Adding a row means changing the count, the array and the titles together. An
// order without passengers gives section 2 no rows, though its heading remains.
long QVOrderPayPassagerViewController::numberOfRowsInSection(ui::TableView&, long section) {
    switch (section) {
        case 0: return 4;
        case 1: return 3;
        case 2: return static_cast<long>(model_->passagerListArry.size());
        default: return 1;
    }
}

// Meant for sections 0 and 1 only: any section other than 0 is read as the ticket section.
std::string QVOrderPayPassagerViewController::rowContent(const ui::IndexPath& ip) const {
    if (ip.section == 0) {
        // The null entry marks the row that has no field in the order. Row 2 therefore yields
        // kAgent, while row 3 yields TOTAL.
        const std::string* order[] = {&model_->BILL_ID, &model_->BOOK_TIME, nullptr, &model_->TOTAL};
        const auto* field = order[ip.row];
        return field ? *field : std::string(kAgent);
    }
    // These fields are optional, unlike the order's, so the array points to optionals and an
    // absent one becomes an empty string. Row 1, for example, gives FACT_PRICE or "".
    const std::optional<std::string>* ticket[] = {&model_->SEAROUTE_ALISE, &model_->FACT_PRICE, &model_->DEPARTURE_TIME};
    return ticket[ip.row]->value_or("");
}

ui::TableViewCellPtr QVOrderPayPassagerViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& ip) {
    if (ip.section <= 1) {
        // The string is a local, so the pointer passed on is valid only until this call returns.
        const std::string content = rowContent(ip);
        return ship::summaryTitleRow(table, ip, titleArry_, &content);
    }
    if (ip.section == 2) {
        // The dequeued cell comes back as the base type, and the cast is what gives access to
        // nameL and IDL. If the type does not match, the result is null and the texts are skipped.
        auto cell = std::dynamic_pointer_cast<QVPassagerInfoTableViewCell>(
            table.dequeueReusableCellWithIdentifier(QVPassagerInfoTableViewCell::kReuseIdentifier, ip));
        if (cell) {
            // The row count is the size of this same list, which keeps the index in range. The
            // entry itself is dereferenced unchecked, so the list must hold no null passengers.
            const QVShipPassagerModel& passenger = *model_->passagerListArry[static_cast<std::size_t>(ip.row)];
            cell->nameL()->setText(passenger.PASSENGER_NAME);
            cell->IDL()->setText(passenger.PERSON_CARD_ID);
        }
        return cell;
    }
    return ship::summaryCollectorRow(table, ip, model_->collector());
}

std::optional<double> QVOrderPayPassagerViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                                const ui::IndexPath& ip) {
    if (ip.section == 2) return QVPassagerInfoTableViewCell::kHeight;
    if (ip.section == 3) return QVGeneralPassagerTableViewCell::kHeight;
    return QVCarOderPayTableViewCell::kHeight;
}

std::optional<double> QVOrderPayPassagerViewController::heightForHeaderInSection(ui::TableView&, long) {
    return ship::kSummaryHeaderHeight;
}

std::optional<double> QVOrderPayPassagerViewController::heightForFooterInSection(ui::TableView&, long section) {
    return ship::summaryFooterHeight(section);
}

std::shared_ptr<ui::View> QVOrderPayPassagerViewController::viewForHeaderInSection(ui::TableView& table, long section) {
    static const char* const kHeaders[] = {"订单", "船票", "乘客", "取票人"};
    // Copied into a string because the passengers' heading is extended below. With no name in the
    // order it stays "乘客".
    std::string title = kHeaders[section];
    // The travellers' heading carries the order's passenger name.
    if (section == 2) title += model_->PASSENGER_NAME.value_or("");
    return ship::summaryHeader(table.bounds().size.width, title);
}

std::shared_ptr<ui::View> QVOrderPayPassagerViewController::viewForFooterInSection(ui::TableView& table, long section) {
    return ship::summaryFooter(table.bounds().size.width, section);
}

void QVOrderPayPassagerViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
}
