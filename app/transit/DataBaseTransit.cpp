// The bus stop and bus route favourites of the application database. Part
// of DataBase (DataBase.h), defined beside the records they fill; every
// value is bound.

#include <sqlite3.h>

#include "app/storage/DataBase.h"
#include "app/storage/sql/SqlStatement.h"
#include "app/storage/sql/Stamps.h"
#include "app/transit/RouteInfo.h"
#include "app/transit/StationInfo.h"

using storage_internal::nowStamp;
using storage_internal::SqlStatement;

// ---- bus stop favourites ----

bool DataBase::writeStationInfoLocked(const StationInfo& station, Favorite favorite) {
    // Callers hold mutex_. The row is replaced as a whole, so writing a known NoteGuid leaves one
    // row and renews its CreateTime too.
    SqlStatement insert(*statements_, database_,
                        "INSERT OR REPLACE INTO StationInfo (NoteGuid, Name, Canton, Road, Sect, Direct, Uid, "
                        "FavoriteTime, CreateTime) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bindText(1, station.NoteGuid);
    insert.bindText(2, station.Name);
    insert.bindText(3, station.Canton);
    insert.bindText(4, station.Road);
    insert.bindText(5, station.Sect);
    insert.bindText(6, station.Direct);
    insert.bindText(7, station.uid);
    // Read once so that FavoriteTime and CreateTime carry the same stamp.
    const std::string now = nowStamp();
    // Cleared stores the integer 0, the mark that removeStationInfoFromFavorite deletes by and
    // that the check and the list leave out.
    if (favorite == Favorite::Now) insert.bindText(8, now);
    else insert.bindInt(8, 0);
    insert.bindText(9, now);
    return insert.run();
}

bool DataBase::saveStationInfo(const StationInfo& station) {
    std::lock_guard lock(mutex_);
    return writeStationInfoLocked(station, Favorite::Now);
}

bool DataBase::removeStationInfoFromFavorite(const StationInfo& station) {
    return inTransaction([&] {
        // Removal takes two steps: the station is rewritten with FavoriteTime 0, then every row at
        // 0 is deleted. A station that was not stored is thus inserted and deleted again. When the
        // write fails, && skips the delete.
        return writeStationInfoLocked(station, Favorite::Cleared) && runLocked("DELETE FROM StationInfo WHERE FavoriteTime = 0");
    });
}

bool DataBase::isFavoriteStationInfo(const StationInfo* station) {
    if (!station) return false;
    std::lock_guard lock(mutex_);
    // Declared after the lock, the statement is destroyed before the mutex is released.
    SqlStatement select(*statements_, database_, "SELECT FavoriteTime FROM StationInfo WHERE NoteGuid = ?");
    select.bindText(1, station->NoteGuid);
    // A now stamp reads as its year, so any stamped row counts.
    return select.step() && select.integer(0) > 0;
}

std::vector<std::shared_ptr<StationInfo>> DataBase::favoriteStationInfoList() {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<StationInfo>> list;
    // The newest favourite comes first; saving a station again renews its stamp and moves it to
    // the front. The indexes below count from 0 in the order of this column list, whereas bound
    // parameters count from 1.
    SqlStatement select(*statements_, database_,
                        "SELECT NoteGuid, Name, Canton, Road, Sect, Direct,Uid, FavoriteTime FROM StationInfo "
                        "WHERE FavoriteTime > 0 ORDER BY FavoriteTime DESC");
    while (select.step()) {
        auto station = StationInfo::create();
        station->NoteGuid = select.text(0);
        station->Name = select.text(1);
        station->Canton = select.text(2);
        station->Road = select.text(3);
        station->Sect = select.text(4);
        station->Direct = select.text(5);
        station->uid = select.text(6);
        list.push_back(std::move(station));
    }
    return list;
}

// ---- bus route favourites ----

bool DataBase::writeRouteInfoLocked(const RouteInfo& route, Favorite favorite) {
    // Works as writeStationInfoLocked does, with Guid as the key. A route binds six texts where a
    // station binds seven, so its two times are parameters 7 and 8.
    SqlStatement insert(*statements_, database_,
                        "INSERT OR REPLACE INTO RouteInfo (Guid, LName, LDirection, StartStation, EndStation, Uid, "
                        "FavoriteTime, CreateTime) VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bindText(1, route.Guid);
    insert.bindText(2, route.LName);
    insert.bindText(3, route.LDirection);
    insert.bindText(4, route.startStation);
    insert.bindText(5, route.endStation);
    insert.bindText(6, route.uid);
    const std::string now = nowStamp();
    // Text for a favourite, integer 0 for a cleared one, so that FavoriteTime > 0 tells the two
    // apart.
    if (favorite == Favorite::Now) insert.bindText(7, now);
    else insert.bindInt(7, 0);
    insert.bindText(8, now);
    return insert.run();
}

bool DataBase::saveRouteInfo(const RouteInfo& route) {
    std::lock_guard lock(mutex_);
    return writeRouteInfoLocked(route, Favorite::Now);
}

bool DataBase::removeRouteInfoFromFavorite(const RouteInfo& route) {
    return inTransaction([&] {
        // The mark must be written before the delete, which names no Guid and finds the row by its
        // 0 alone.
        return writeRouteInfoLocked(route, Favorite::Cleared) && runLocked("DELETE FROM RouteInfo WHERE FavoriteTime = 0");
    });
}

bool DataBase::isFavoriteRouteInfo(const RouteInfo* route) {
    if (!route) return false;
    std::lock_guard lock(mutex_);
    SqlStatement select(*statements_, database_, "SELECT FavoriteTime FROM RouteInfo WHERE Guid = ?");
    select.bindText(1, route->Guid);
    // Without a row for the Guid step() is false, so an unknown route is no favourite and
    // integer(0) is not read.
    return select.step() && select.integer(0) > 0;
}

std::vector<std::shared_ptr<RouteInfo>> DataBase::favoriteRouteInfoList() {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<RouteInfo>> list;
    SqlStatement select(*statements_, database_,
                        "SELECT Guid, LName, LDirection, StartStation, EndStation, CreateTime,Uid, FavoriteTime "
                        "FROM RouteInfo WHERE FavoriteTime > 0 ORDER BY FavoriteTime DESC");
    while (select.step()) {
        auto route = RouteInfo::create();
        route->Guid = select.text(0);
        route->LName = select.text(1);
        route->LDirection = select.text(2);
        route->startStation = select.text(3);
        route->endStation = select.text(4);
        // CreateTime sits at index 5 of the SELECT and is not read, hence the jump from 4 to 6.
        route->uid = select.text(6);
        list.push_back(std::move(route));
    }
    return list;
}
