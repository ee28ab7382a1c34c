/*
 * Flattens a ticket reply into one record of texts, in two passes over two key tables. The first
 * pass reads the "result" object itself, the second the segment object nested inside it. The
 * tables share no member, so neither pass overwrites the other's values. To add a field, declare a
 * string member and list it in the table for the level where its key lies.
 */
#include "app/tickets/flight/QVPlaneNumberModel.h"

#include "app/network/NullSafe.h"
#include "app/tickets/flight/TextFields.h"

namespace {

using TicketFields = tickets::TextFields<QVPlaneNumberModel>;

// These keys are looked up directly in "result". The last four entries, from infantBirthDay to
// eTicketType, are read into the record but have no row in the ticket table.
const TicketFields kTicketFields{
    {"psgrName", &QVPlaneNumberModel::psgrName},
    {"issueAirline", &QVPlaneNumberModel::issueAirline},
    {"orgCity", &QVPlaneNumberModel::orgCity},
    {"dstCity", &QVPlaneNumberModel::dstCity},
    {"ISI", &QVPlaneNumberModel::ISI},
    {"tourCode", &QVPlaneNumberModel::tourCode},
    {"signingInfo", &QVPlaneNumberModel::signingInfo},
    {"exchangeInfo", &QVPlaneNumberModel::exchangeInfo},
    {"followTicketNo", &QVPlaneNumberModel::followTicketNo},
    {"fareCompute", &QVPlaneNumberModel::fareCompute},
    {"currencyType", &QVPlaneNumberModel::currencyType},
    {"fare", &QVPlaneNumberModel::fare},
    {"tax", &QVPlaneNumberModel::tax},
    {"totalAmount", &QVPlaneNumberModel::totalAmount},
    {"payMethod", &QVPlaneNumberModel::payMethod},
    {"originalIssue", &QVPlaneNumberModel::originalIssue},
    {"ticketNo", &QVPlaneNumberModel::ticketNo},
    {"receiptPrinted", &QVPlaneNumberModel::receiptPrinted},
    {"remark", &QVPlaneNumberModel::remark},
    {"boardingNo", &QVPlaneNumberModel::boardingNo},
    {"infantBirthDay", &QVPlaneNumberModel::infantBirthDay},
    {"psgrType", &QVPlaneNumberModel::psgrType},
    {"unaccompaniedChildAge", &QVPlaneNumberModel::unaccompaniedChildAge},
    {"eTicketType", &QVPlaneNumberModel::eTicketType},
};

// These keys are looked up in the segment object only; a key of the same name directly under
// "result" would not be seen.
const TicketFields kSegmentFields{
    {"flightNo", &QVPlaneNumberModel::flightNo},
    {"arrAirportCode", &QVPlaneNumberModel::arrAirportCode},
    {"baggageWeight", &QVPlaneNumberModel::baggageWeight},
    {"cabin", &QVPlaneNumberModel::cabin},
    {"depAirportCode", &QVPlaneNumberModel::depAirportCode},
    {"depTime", &QVPlaneNumberModel::depTime},
    {"pnrNo", &QVPlaneNumberModel::pnrNo},
    {"ticketStatus", &QVPlaneNumberModel::ticketStatus},
    {"airline", &QVPlaneNumberModel::airline},
    {"segmentStatus", &QVPlaneNumberModel::segmentStatus},
    {"type", &QVPlaneNumberModel::type},
    {"baggagePiece", &QVPlaneNumberModel::baggagePiece},
    {"endValidityDate", &QVPlaneNumberModel::endValidityDate},
    {"startValidityDate", &QVPlaneNumberModel::startValidityDate},
    {"isFPC", &QVPlaneNumberModel::isFPC},
};

}  // namespace

std::shared_ptr<QVPlaneNumberModel> QVPlaneNumberModel::initWithDic(const base::Dictionary& result) {
    auto made = std::make_shared<QVPlaneNumberModel>();
    tickets::readTextFields(*made, result, kTicketFields);
    // The segment lies two objects deep, and each step asks for an object by key. A ticket without
    // that nesting keeps its passenger and fare values while the segment fields stay "".
    const base::Dictionary segment =
        dictionaryObjectForKey(dictionaryObjectForKey(result, "segmentGroup"), "IBE_DETR_TKT_Segment");
    tickets::readTextFields(*made, segment, kSegmentFields);
    return made;
}
