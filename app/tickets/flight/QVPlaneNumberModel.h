#pragma once

// An air ticket as "/flight/detr" gives it: the passenger, fare and issue
// fields of "result" and those of its flight segment
// ("segmentGroup"."IBE_DETR_TKT_Segment"). Every field is the reply's text
// form of its key, "" when missing or null.

#include <memory>
#include <string>

#include "platform/base/Value.h"

class QVPlaneNumberModel {
public:
    std::string psgrName, issueAirline, orgCity, dstCity, ISI, tourCode, signingInfo, exchangeInfo, followTicketNo,
        fareCompute, currencyType, fare, tax, totalAmount, payMethod, originalIssue, ticketNo, receiptPrinted, remark,
        boardingNo, infantBirthDay, psgrType, unaccompaniedChildAge, eTicketType;
    // The flight segment.
    std::string flightNo, arrAirportCode, baggageWeight, cabin, depAirportCode, depTime, pnrNo, ticketStatus, airline,
        segmentStatus, type, baggagePiece, endValidityDate, startValidityDate, isFPC;

    // From the reply's "result" object; a key it lacks gives its field "".
    static std::shared_ptr<QVPlaneNumberModel> initWithDic(const base::Dictionary& result);
};
