#pragma once

// One city of the flight city list ("/plan/city"): the name the user's text
// is matched against and the code the flight service takes.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Value.h"

class QVJHCityModel {
public:
    std::string city;
    std::string spell;

    // "city" and "spell" of a reply element, each "" when missing or null
    // and its text form otherwise.
    static std::shared_ptr<QVJHCityModel> initWithDic(const base::Dictionary& dic);
    // The record as a suggestion row and as a screen property: {"city", "spell"}.
    base::Value toRow() const;
};

using QVJHCityList = std::vector<std::shared_ptr<QVJHCityModel>>;

// Every element of the reply's "result", in order; empty for a null or
// missing "result".
QVJHCityList readFlightCities(const base::Value& reply);
// The cities whose name holds `text` (a literal, case-sensitive test), in
// list order; none for an empty text.
QVJHCityList citiesContaining(const QVJHCityList& cities, const std::string& text);
// The first city whose name holds `text`, or nothing (also for an empty
// text).
std::shared_ptr<QVJHCityModel> firstCityContaining(const QVJHCityList& cities, const std::string& text);
