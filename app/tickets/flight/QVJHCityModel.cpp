/*
 * Converts city records between reply dictionaries and shared models, and searches lists of them
 * by part of the name. Search results share the models of the source list, so a change to one
 * shows in both.
 */
#include "app/tickets/flight/QVJHCityModel.h"

#include "app/network/NullSafe.h"

std::shared_ptr<QVJHCityModel> QVJHCityModel::initWithDic(const base::Dictionary& dic) {
    auto made = std::make_shared<QVJHCityModel>();
    made->city = stringObjectForKey(dic, "city");
    made->spell = stringObjectForKey(dic, "spell");
    return made;
}

base::Value QVJHCityModel::toRow() const { return base::Value(base::Dictionary{{"city", city}, {"spell", spell}}); }

QVJHCityList readFlightCities(const base::Value& reply) {
    QVJHCityList cities;
    for (const auto& element : arrayObjectForKey(reply, "result")) {
        cities.push_back(QVJHCityModel::initWithDic(dictionaryOrEmpty(element)));
    }
    return cities;
}

QVJHCityList citiesContaining(const QVJHCityList& cities, const std::string& text) {
    QVJHCityList found;
    // std::string::find reports an empty text at position 0 of any name, so without this test the
    // whole list would match.
    if (text.empty()) return found;
    for (const auto& city : cities) {
        // Entries are dereferenced without a null test, so the list must hold none;
        // readFlightCities adds a model for each element.
        if (city->city.find(text) != std::string::npos) found.push_back(city);
    }
    return found;
}

std::shared_ptr<QVJHCityModel> firstCityContaining(const QVJHCityList& cities, const std::string& text) {
    if (text.empty()) return nullptr;
    for (const auto& city : cities) {
        if (city->city.find(text) != std::string::npos) return city;
    }
    return nullptr;
}
