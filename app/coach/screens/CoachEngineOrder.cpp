#include "app/coach/screens/CoachEngineOrder.h"

#include <optional>
#include <string>

#include "app/coach/screens/CoachOrderLook.h"
#include "platform/base/Format.h"

namespace coach {
namespace {

// A value the screens put into a format ("%@-%@", "%@ %@"), send back to a
// server or read as a number: a number keeps its digits.
std::optional<std::string> engineText(const base::Value& record, const char* key) {
    const base::Value* value = record.find(key);
    if (!value || value->isNull()) return std::nullopt;
    return value->stringValue();
}

// A value a screen sets as a label's or a field's text as it is, or cuts as
// a text (the seats, the barcode's last characters): only a text counts, any
// other kind reads as missing.
std::optional<std::string> shownText(const base::Value& record, const char* key) {
    const std::string* text = record.findString(key);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

}  // namespace

bus_tickets_order_center_orderdetail orderFromEngineRecord(const base::Value& record, const char* titleKey) {
    bus_tickets_order_center_orderdetail order;
    // The fare is read as a 32-bit float and the total reckoned in it, so the
    // two decimals round as the fare's float value does.
    const float fare = static_cast<float>(floatValue(engineText(record, "fullprice").value_or("")));
    const long count = integerValue(engineText(record, "seatnum").value_or(""));
    order.orderNumber = engineText(record, "order_sn");
    order.price = base::format("%.2f", static_cast<double>(fare));
    order.totalPrice = base::format("%.2f", static_cast<double>(static_cast<float>(count) * fare));
    order.totalTicket = shownText(record, "seatnum");
    order.busNumber = shownText(record, "schedulecode");
    order.orderTitle = engineText(record, titleKey);
    order.startDate = engineText(record, "departdate");
    order.startTime = engineText(record, "departtime");
    order.fromSite = engineText(record, "beginstation");
    order.destName = engineText(record, "endstation");
    const base::Value* contacts = record.find("contacts");
    const base::Array* passengers = contacts ? contacts->asArray() : nullptr;
    if (passengers && !passengers->empty()) {
        const base::Value& first = passengers->front();
        order.userName = shownText(first, "name");
        order.userIdCard = shownText(first, "cardno");
        order.userTell = shownText(first, "mobile");
    }
    order.travelNumber = shownText(record, "orderno");
    order.ticketPwd = shownText(record, "verificationcode");
    order.gate = shownText(record, "ticketentrance");
    order.seatNumber = shownText(record, "seatno");
    order.status = record["state"].intValue();
    return order;
}

}  // namespace coach
