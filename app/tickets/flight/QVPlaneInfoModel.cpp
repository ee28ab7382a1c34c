/*
 * Reads the nested flight reply into records of text fields and writes those records back into the
 * same nesting. Tables pair each key with a string member, and both directions walk the same
 * tables, so a key added to one is read and written alike. A whole reply enters through
 * readPricedFlights, which unwraps each flight and hands it to QVPlaneInfoModel::initWithDic; that
 * in turn builds the cabins through QVPlaneSpaceModel::initWithDic. Values stay text throughout,
 * and a fare becomes a number only for the test that drops unpriced flights.
 */
#include "app/tickets/flight/QVPlaneInfoModel.h"

#include <utility>

#include "app/network/NullSafe.h"
#include "app/tickets/flight/TextFields.h"
#include "platform/base/Text.h"

namespace {

// The text form of an empty list, as a terminal sometimes arrives.
constexpr const char* kEmptyListText = "(\n)";

template <class Record>
using FieldList = tickets::TextFields<Record>;

// The fields read straight from the cabin object, from its "FD_Info" object
// and from the flight object; the same tables write the records back.
const FieldList<QVPlaneSpaceModel> kCabinFields{{"CabinName", &QVPlaneSpaceModel::CabinName},
                                                {"CabinInfo", &QVPlaneSpaceModel::CabinInfo}};
// These keys sit one level deeper than kCabinFields, inside "FD_Info". Moving an entry between the
// two tables changes the object it is looked up in and written to.
const FieldList<QVPlaneSpaceModel> kFareFields{{"Fare", &QVPlaneSpaceModel::Fare},
                                               {"PolicyCode", &QVPlaneSpaceModel::PolicyCode},
                                               {"discountRate", &QVPlaneSpaceModel::discountRate},
                                               {"AirportFee", &QVPlaneSpaceModel::AirportFee},
                                               {"OilFee", &QVPlaneSpaceModel::OilFee},
                                               {"Cost", &QVPlaneSpaceModel::Cost},
                                               {"basicCabinType", &QVPlaneSpaceModel::basicCabinType}};
// The keys mix their casing ("arrtime" beside "depTime", "dstcity" beside "orgCity") and have to
// stay as the reply spells them. Both terminals are listed so that toDic writes them; on reading,
// initWithDic sets them a second time.
const FieldList<QVPlaneInfoModel> kFlightFields{{"FlightNO", &QVPlaneInfoModel::FlightNO},
                                                {"orgCity", &QVPlaneInfoModel::orgCity},
                                                {"dstcity", &QVPlaneInfoModel::dstcity},
                                                {"depDate", &QVPlaneInfoModel::depDate},
                                                {"depTime", &QVPlaneInfoModel::depTime},
                                                {"arrDate", &QVPlaneInfoModel::arrDate},
                                                {"arrtime", &QVPlaneInfoModel::arrtime},
                                                {"asr", &QVPlaneInfoModel::asr},
                                                {"isEtkt", &QVPlaneInfoModel::isEtkt},
                                                {"link", &QVPlaneInfoModel::link},
                                                {"isCodeShare", &QVPlaneInfoModel::isCodeShare},
                                                {"stopNumber", &QVPlaneInfoModel::stopNumber},
                                                {"meal", &QVPlaneInfoModel::meal},
                                                {"planeStyle", &QVPlaneInfoModel::planeStyle},
                                                {"carrier", &QVPlaneInfoModel::carrier},
                                                {"OrgAirportTerminal", &QVPlaneInfoModel::OrgAirportTerminal},
                                                {"DstAirportTerminal", &QVPlaneInfoModel::DstAirportTerminal},
                                                {"FlightTime", &QVPlaneInfoModel::FlightTime},
                                                {"PunctualityRate", &QVPlaneInfoModel::PunctualityRate},
                                                {"AirportTax", &QVPlaneInfoModel::AirportTax},
                                                {"fuelTax", &QVPlaneInfoModel::fuelTax},
                                                {"costFare", &QVPlaneInfoModel::costFare},
                                                {"PriceFare", &QVPlaneInfoModel::PriceFare}};

// Only the exact three characters "(", newline, ")" count as an empty list; other text, such as
// "T2", comes back unchanged.
std::string terminalText(const base::Dictionary& dic, const char* key) {
    std::string text = stringObjectForKey(dic, key);
    return text == kEmptyListText ? std::string() : text;
}

// One object as a list of one, an array as it is, anything else as none.
base::Array oneOrMany(const base::Value* value) {
    // A null pointer stands for a key that was not found, so callers can pass the result of find
    // directly.
    if (!value) return {};
    // The array is copied out, so the result does not depend on the lifetime of the value.
    if (const base::Array* many = value->asArray()) return *many;
    if (value->asDictionary()) return base::Array{*value};
    return {};
}

}  // namespace

std::shared_ptr<QVPlaneSpaceModel> QVPlaneSpaceModel::initWithDic(const base::Dictionary& dic) {
    auto made = std::make_shared<QVPlaneSpaceModel>();
    tickets::readTextFields(*made, dic, kCabinFields);
    // The fares come from the nested object, so a cabin without "FD_Info" still gives a record,
    // with its fare fields "".
    tickets::readTextFields(*made, dictionaryObjectForKey(dic, "FD_Info"), kFareFields);
    return made;
}

base::Dictionary QVPlaneSpaceModel::toDic() const {
    base::Dictionary dic = tickets::writeTextFields(*this, kCabinFields);
    // The fares go back under "FD_Info", because initWithDic looks for them there and not beside
    // "CabinName".
    dic.set("FD_Info", tickets::writeTextFields(*this, kFareFields));
    return dic;
}

std::shared_ptr<QVPlaneInfoModel> QVPlaneInfoModel::initWithDic(const base::Dictionary& dic) {
    auto made = std::make_shared<QVPlaneInfoModel>();
    tickets::readTextFields(*made, dic, kFlightFields);
    // This has to follow readTextFields, which has just stored the raw text of both terminals; the
    // other way round the "(\n)" form would end up in the record.
    made->OrgAirportTerminal = terminalText(dic, "OrgAirportTerminal");
    made->DstAirportTerminal = terminalText(dic, "DstAirportTerminal");
    const base::Value* cabins = dic.find("Cabin");
    // A "Cabin" given as a list (empty in practice) means no cabins.
    if (cabins && !cabins->asArray()) {
        // "IBE_Cabin" may be one object or an array. A "Cabin" that is neither a list nor an
        // object leaves the pointer null, which oneOrMany turns into no cabins.
        const base::Value* each = cabins->asDictionary() ? cabins->find("IBE_Cabin") : nullptr;
        for (const auto& cabin : oneOrMany(each)) {
            // Each element adds a cabin, even one that is not an object, so the count and order
            // follow the reply.
            made->Cabin.push_back(QVPlaneSpaceModel::initWithDic(dictionaryOrEmpty(cabin)));
        }
    }
    return made;
}

base::Dictionary QVPlaneInfoModel::toDic() const {
    base::Dictionary dic = tickets::writeTextFields(*this, kFlightFields);
    base::Array cabins;
    // Every pointer in Cabin is dereferenced here, so the list must not hold a null one.
    for (const auto& cabin : Cabin) cabins.push_back(cabin->toDic());
    // No cabins travel as the empty list the service sends for them.
    if (cabins.empty()) {
        dic.set("Cabin", base::Value(base::Array{}));
    } else {
        // Even a single cabin is written as an array. Reading accepts both forms, so a reply with
        // one bare cabin object becomes a list of one here and still gives the same record.
        dic.set("Cabin", base::Value(base::Dictionary{{"IBE_Cabin", base::Value(std::move(cabins))}}));
    }
    return dic;
}

// Wrapping the text in a base::Value borrows its number conversion, so fares follow the same rule
// as other reply values.
long long QVPlaneInfoModel::integerValue(const std::string& text) { return base::Value(text).integerValue(); }

std::vector<std::shared_ptr<QVPlaneInfoModel>> readPricedFlights(const base::Value& reply) {
    std::vector<std::shared_ptr<QVPlaneInfoModel>> flights;
    const base::Value* result = reply.asDictionary() ? reply.find("result") : nullptr;
    // A reply without a "result" object gives an empty list, the same outcome as a search without
    // flights.
    if (!result || !result->asDictionary()) return flights;
    for (const auto& element : oneOrMany(result->find("AVResult"))) {
        // The flight lies two objects down. When either level is missing, the record built from it
        // has no fare and is dropped below.
        const base::Dictionary flight =
            dictionaryObjectForKey(dictionaryObjectForKey(element, "IBE_Flights"), "IBE_Flight");
        auto record = QVPlaneInfoModel::initWithDic(flight);
        // The fare is tested on the finished record because it is held as text. Fares of "850", ""
        // and "0" count as 850, 0 and 0, so only the first flight is kept.
        if (QVPlaneInfoModel::integerValue(record->PriceFare) > 0) flights.push_back(std::move(record));
    }
    return flights;
}

// The text is split by position only and not checked as a time: "1105" gives "11:05", and a text
// of exactly two characters, "08", gives "08:".
std::string fegeTime(const std::string& time) {
    // Characters, not bytes: a time in other than ASCII digits is split
    // between its characters, never inside one.
    if (base::text::utf16Length(time) < 2) return time;
    return base::text::substringToIndex(time, 2) + ":" + base::text::substringFromIndex(time, 2);
}
