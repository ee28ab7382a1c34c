/*
 * Maps a bus line's text fields and keeps its favourite state in the shared database. Adding and
 * removing set favoriteDate first and then write the row, while isFavorite asks the table and not
 * favoriteDate.
 */
#include "app/transit/RouteInfo.h"

#include "app/storage/DataBase.h"
#include "app/storage/Resource.h"
#include "platform/runloop/Clock.h"

void RouteInfo::describeFields(ModelFieldList<RouteInfo>& f) {
    f.field("Guid", &RouteInfo::Guid)
        .field("LName", &RouteInfo::LName)
        .field("LDirection", &RouteInfo::LDirection)
        .field("startStation", &RouteInfo::startStation)
        .field("endStation", &RouteInfo::endStation)
        .field("uid", &RouteInfo::uid);
}

bool RouteInfo::isFavorite() const {
    return Resource::sharedResource()->db()->isFavoriteRouteInfo(this);
}

void RouteInfo::addToFavorite() {
    // This time stays in the object: saveRouteInfo stamps the row with its own.
    favoriteDate = static_cast<std::int64_t>(rt::now().timeIntervalSince1970());
    Resource::sharedResource()->db()->saveRouteInfo(*this);
}

void RouteInfo::removeFromFavorite() {
    favoriteDate = 0;
    Resource::sharedResource()->db()->removeRouteInfoFromFavorite(*this);
}
