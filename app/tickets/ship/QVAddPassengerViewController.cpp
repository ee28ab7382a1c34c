/*
 * Fits the shared person editor to a passenger: it lists the rows, names the parameter keys, hands
 * over the texts of the passenger being edited and sends through the passenger request.
 */
#include "app/tickets/ship/QVAddPassengerViewController.h"

#include "app/network/QVHTTPRequestEngine.h"

std::shared_ptr<QVAddPassengerViewController> QVAddPassengerViewController::create() {
    return std::shared_ptr<QVAddPassengerViewController>(new QVAddPassengerViewController());
}

// Rows and keys do not match one to one: the two type rows have no key, and PASSENGERID has a key
// but no row.
std::vector<ShipPersonEditor::Row> QVAddPassengerViewController::rows() const {
    return {
        {RowKind::Name, "姓名:", kNamePlaceholder},
        {RowKind::TicketType, "类型:", "票类型"},
        {RowKind::CardType, "证件类型:", nullptr},
        {RowKind::CardNumber, "证件号码:", nullptr},
        {RowKind::Mobile, "手机号码:", "可选"},
    };
}

ShipPersonEditor::EntryKeys QVAddPassengerViewController::keys() const {
    return {"PASSENGER_NAME", "PERSON_CARD_ID", "PASSENGER_MOBILE", "PASSENGERID"};
}

// Lists the texts in the order of keys(), with the id last; no model gives no entry.
std::optional<ShipPersonEditor::EntryTexts> QVAddPassengerViewController::editedEntry() const {
    if (!passagerInfo_) return std::nullopt;
    return EntryTexts{passagerInfo_->PASSENGER_NAME, passagerInfo_->PERSON_CARD_ID, passagerInfo_->PASSENGER_MOBILE,
                      passagerInfo_->PASSENGERID};
}

void QVAddPassengerViewController::send(const base::Dictionary& parameters, QVHTTPRequestOperation::Success success,
                                        QVHTTPRequestOperation::Failure failure) {
    QVHTTPRequestEngine::getInstance()->addPassager(parameters, std::move(success), std::move(failure));
}
