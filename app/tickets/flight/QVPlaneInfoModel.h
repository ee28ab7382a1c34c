#pragma once

// The flight records of "/flight/sav": one flight (an "IBE_Flight" object)
// and its cabin classes ("IBE_Cabin"). Every field is the reply's text form
// of its key ("" when missing or null), as the flight detail shows it.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Value.h"

// One cabin class of a flight; the fares come from its "FD_Info" object.
class QVPlaneSpaceModel {
public:
    std::string CabinName;
    std::string CabinInfo;
    std::string Fare;
    std::string PolicyCode;
    std::string discountRate;
    std::string AirportFee;
    std::string OilFee;
    std::string Cost;
    std::string basicCabinType;

    static std::shared_ptr<QVPlaneSpaceModel> initWithDic(const base::Dictionary& dic);
    // The cabin as an "IBE_Cabin" object again: initWithDic of it gives the
    // same record.
    base::Dictionary toDic() const;
};

class QVPlaneInfoModel {
public:
    std::string FlightNO;
    std::string orgCity;
    std::string dstcity;
    std::string depDate;
    std::string depTime;
    std::string arrDate;
    std::string arrtime;
    std::string asr;
    std::string isEtkt;
    std::string link;
    std::string isCodeShare;
    std::string stopNumber;
    std::string meal;
    std::string planeStyle;
    std::string carrier;
    // "" also when the reply gives the terminal as an empty list.
    std::string OrgAirportTerminal;
    std::string DstAirportTerminal;
    std::string FlightTime;
    std::string PunctualityRate;
    std::string AirportTax;
    std::string fuelTax;
    std::string costFare;
    std::string PriceFare;
    std::vector<std::shared_ptr<QVPlaneSpaceModel>> Cabin;
    // Kept for changed departure and arrival times; nothing fills them yet.
    std::vector<std::string> depTimeModify;
    std::vector<std::string> arrTimeModify;

    static std::shared_ptr<QVPlaneInfoModel> initWithDic(const base::Dictionary& dic);
    // The flight as an "IBE_Flight" object again, its cabins included:
    // initWithDic of it gives the same record. The results hand it to the
    // flight detail as a screen property.
    base::Dictionary toDic() const;
    // The integer value of a fare or time text (its leading number, 0 for
    // none).
    static long long integerValue(const std::string& text);
};

// The flights of a "/flight/sav" reply that carry a fare above 0, in reply
// order: "result"."AVResult" is one object or an array of them, each with
// its flight under "IBE_Flights"."IBE_Flight". None for a null "result".
std::vector<std::shared_ptr<QVPlaneInfoModel>> readPricedFlights(const base::Value& reply);

// "0830" → "08:30": the first two characters, ":", the rest; a text of
// fewer than two characters unchanged.
std::string fegeTime(const std::string& time);
