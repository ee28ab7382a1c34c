/*
 * Ties a bus stop record to its row in the shared database. The stored row alone decides whether
 * the stop is a favourite; favoriteDate is the object's own note of it and changes before the row
 * does.
 */
#include "app/transit/StationInfo.h"

#include "app/storage/DataBase.h"
#include "app/storage/Resource.h"
#include "platform/runloop/Clock.h"

void StationInfo::describeFields(ModelFieldList<StationInfo>& f) {
    f.field("Name", &StationInfo::Name)
        .field("NoteGuid", &StationInfo::NoteGuid)
        .field("Canton", &StationInfo::Canton)
        .field("Road", &StationInfo::Road)
        .field("Sect", &StationInfo::Sect)
        .field("Direct", &StationInfo::Direct)
        .field("uid", &StationInfo::uid);
}

bool StationInfo::isFavorite() const {
    return Resource::sharedResource()->db()->isFavoriteStationInfo(this);
}

void StationInfo::addToFavorite() {
    favoriteDate = static_cast<std::int64_t>(rt::now().timeIntervalSince1970());
    Resource::sharedResource()->db()->saveStationInfo(*this);
}

void StationInfo::removeFromFavorite() {
    favoriteDate = 0;
    // The row is found by NoteGuid, so any other object for the same stop also stops being a
    // favourite.
    Resource::sharedResource()->db()->removeStationInfoFromFavorite(*this);
}
