/*
 * Supplies what the shared person editor needs for a ticket collector: the form's rows, the
 * parameter keys, the texts of the collector being edited and the request that sends the result.
 */
#include "app/tickets/ship/QVAddGetTicketPeopleViewController.h"

#include "app/network/QVHTTPRequestEngine.h"

std::shared_ptr<QVAddGetTicketPeopleViewController> QVAddGetTicketPeopleViewController::create() {
    return std::shared_ptr<QVAddGetTicketPeopleViewController>(new QVAddGetTicketPeopleViewController());
}

std::vector<ShipPersonEditor::Row> QVAddGetTicketPeopleViewController::rows() const {
    return {
        {RowKind::Name, "姓名:", kNamePlaceholder},
        {RowKind::CardType, "证件类型:", nullptr},
        {RowKind::CardNumber, "证件号码:", "身份证号"},
        {RowKind::Mobile, "手机号码:", "必填"},
    };
}

// The keys stand in the same order as the texts in editedEntry: name, card number, phone, id.
// Reordering one list means reordering the other.
ShipPersonEditor::EntryKeys QVAddGetTicketPeopleViewController::keys() const {
    return {"BOOKING_NAME", "BOOKING_ID", "BOOKING_PHONE", "BOOKINGID"};
}

std::optional<ShipPersonEditor::EntryTexts> QVAddGetTicketPeopleViewController::editedEntry() const {
    // Without a model there is nothing to edit, and the empty result says so.
    if (!passagerInfo_) return std::nullopt;
    return EntryTexts{passagerInfo_->BOOKING_NAME, passagerInfo_->BOOKING_ID, passagerInfo_->BOOKING_PHONE,
                      passagerInfo_->BOOKINGID};
}

void QVAddGetTicketPeopleViewController::send(const base::Dictionary& parameters,
                                              QVHTTPRequestOperation::Success success,
                                              QVHTTPRequestOperation::Failure failure) {
    // The callbacks are moved into the request, so they must not be used after this call.
    QVHTTPRequestEngine::getInstance()->addGetTicketPeople(parameters, std::move(success), std::move(failure));
}
