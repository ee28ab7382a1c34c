#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/network/DicElement.h"

// A bus stop the user can keep as a favourite in the application database
// (table StationInfo, keyed by NoteGuid).
class StationInfo : public ModelClass<StationInfo, DicElement> {
public:
    std::optional<std::string> Name;
    std::optional<std::string> NoteGuid;
    std::optional<std::string> Canton;
    std::optional<std::string> Road;
    std::optional<std::string> Sect;
    std::optional<std::string> Direct;
    std::optional<std::string> uid;
    // Whole seconds since 1970 when made a favourite; 0 when it is none.
    std::int64_t favoriteDate = 0;

    static void describeFields(ModelFieldList<StationInfo>& f);

    bool isFavorite() const;
    void addToFavorite();
    void removeFromFavorite();
};
