#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/network/DicElement.h"

// A bus line the user can keep as a favourite in the application database
// (table RouteInfo, keyed by Guid).
class RouteInfo : public ModelClass<RouteInfo, DicElement> {
public:
    std::optional<std::string> Guid;
    std::optional<std::string> LName;
    std::optional<std::string> LDirection;
    std::optional<std::string> startStation;
    std::optional<std::string> endStation;
    std::optional<std::string> uid;
    std::int64_t favoriteDate = 0;

    static void describeFields(ModelFieldList<RouteInfo>& f);

    bool isFavorite() const;
    void addToFavorite();
    void removeFromFavorite();
};
