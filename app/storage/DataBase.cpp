#include "app/storage/DataBase.h"

#include <sqlite3.h>

#include "app/news/ImageShow.h"
#include "app/util/Util.h"
#include "app/storage/internal/ImageBlob.h"
#include "app/storage/internal/SqlStatement.h"
#include "app/storage/internal/Stamps.h"
#include "app/transit/RouteInfo.h"
#include "app/transit/StationInfo.h"
#include "platform/base/Format.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"

using storage_internal::imageOfBlob;
using storage_internal::nowStamp;
using storage_internal::pngOf;
using storage_internal::SqlStatement;

namespace {

constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
constexpr const char* kVotTable =
    "CREATE TABLE IF NOT EXISTS VotTable (ID INTEGER PRIMARY KEY AUTOINCREMENT, VotID TEXT,Address TEXT)";

std::optional<std::string> databasePath() {
    auto folders = fnd::searchPathForDirectoriesInDomains(fnd::SearchPathDirectory::Caches);
    if (folders.empty()) return std::nullopt;
    fnd::FileManager::defaultManager().createDirectoryAtPath(folders.front(), fnd::Intermediates::Yes);
    return fnd::stringByAppendingPathComponent(folders.front(), DataBase::kFileName);
}

}  // namespace

DataBase::DataBase() : statements_(std::make_unique<storage_internal::StatementCache>()) {
    openDB();
}

DataBase::~DataBase() {
    closeDB();
}

// ---- connection and primitives ----

void DataBase::openDB() {
    std::lock_guard lock(mutex_);
    auto path = databasePath();
    if (!path) return;
    if (sqlite3_open_v2(path->c_str(), &database_, kOpenFlags, nullptr) != SQLITE_OK) {
        sqlite3_close(database_);
        database_ = nullptr;
    }
    if (auto schemaPath = Util::bundleFilePath(kSchemaResource)) {
        if (auto schema = fnd::dataWithContentsOfFile(*schemaPath)) executeSql(base::toString(*schema));
    }
    executeCSSql(kVotTable);
}

void DataBase::closeDB() {
    std::lock_guard lock(mutex_);
    if (!database_) return;
    statements_->clear();
    sqlite3_close_v2(database_);
    database_ = nullptr;
}

void DataBase::reopenDB() {
    std::lock_guard lock(mutex_);
    closeDB();
    openDB();
}

bool DataBase::isOpen() const {
    std::lock_guard lock(mutex_);
    return database_ != nullptr;
}

void DataBase::executeSql(std::string_view sql) {
    runLocked(sql);
}

void DataBase::executeCSSql(const char* sql) {
    if (sql) runLocked(sql);
}

void DataBase::runLocked(std::string_view sql) {
    std::lock_guard lock(mutex_);
    if (!database_) return;
    const std::string text(sql);
    sqlite3_exec(database_, text.c_str(), nullptr, nullptr, nullptr);
}

void DataBase::begin() { runLocked("BEGIN;"); }
void DataBase::commit() { runLocked("COMMIT;"); }
void DataBase::synchronousOff() { runLocked("PRAGMA synchronous=OFF;"); }
void DataBase::synchronousFull() { runLocked("PRAGMA synchronous=FULL;"); }
void DataBase::synchronousNormal() { runLocked("PRAGMA synchronous=NORMAL;"); }
void DataBase::vacuumDataBase() { runLocked("VACUUM"); }

// ---- cached data ----

void DataBase::saveData(const base::Data& data, std::string_view dataId, std::int64_t type) {
    saveData(data, dataId, type, kForeverDays);
}

void DataBase::saveData(const base::Data& data, std::string_view dataId, std::int64_t type, std::int64_t days) {
    if (data.empty() || dataId.empty()) return;
    std::lock_guard lock(mutex_);
    SqlStatement insert(*statements_, database_,
                        "INSERT OR REPLACE INTO CachedData (DataID, Data, DataType, CreateTime, Expiration) "
                        "VALUES(?, ?, ?, ?, datetime(?, ?))");
    const std::string now = nowStamp();
    insert.bindText(1, dataId);
    insert.bindBlob(2, data);
    insert.bindInt(3, type);
    insert.bindText(4, now);
    insert.bindText(5, now);
    insert.bindText(6, base::format("+%lld days", static_cast<long long>(days)));
    insert.run();
}

std::optional<base::Data> DataBase::dataWithID(std::string_view dataId, std::int64_t type) {
    if (dataId.empty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    SqlStatement select(*statements_, database_, "SELECT Data FROM CachedData WHERE DataID = ? AND DataType = ? ");
    select.bindText(1, dataId);
    select.bindInt(2, type);
    if (!select.step()) return std::nullopt;
    auto blob = select.blob(0);
    if (!blob) return std::nullopt;
    return base::toData(*blob);
}

void DataBase::clearExpiredData() {
    std::lock_guard lock(mutex_);
    SqlStatement remove(*statements_, database_, "DELETE FROM CachedData WHERE Expiration < ?");
    remove.bindText(1, nowStamp());
    remove.run();
}

// ---- action marks ----

void DataBase::doAction(std::int64_t type, std::string_view itemId) {
    if (itemId.empty()) return;
    std::lock_guard lock(mutex_);
    SqlStatement insert(*statements_, database_, "INSERT OR REPLACE INTO Actions (Type, ItemID, CreateTime) VALUES(?, ?, ?)");
    insert.bindInt(1, type);
    insert.bindText(2, itemId);
    insert.bindText(3, nowStamp());
    insert.run();
}

bool DataBase::isDone(std::int64_t type, std::string_view itemId) {
    if (itemId.empty()) return false;
    std::lock_guard lock(mutex_);
    SqlStatement select(*statements_, database_, "SELECT Type FROM Actions WHERE Type = ? AND ItemID = ? ");
    select.bindInt(1, type);
    select.bindText(2, itemId);
    return select.step();
}

// ---- images ----

void DataBase::saveImage(const ImageShow& image) {
    std::lock_guard lock(mutex_);
    saveImageLocked(image);
}

void DataBase::saveImageLocked(const ImageShow& image) {
    if (!image.hasImageId()) return;
    SqlStatement insert(*statements_, database_,
                        "INSERT OR REPLACE INTO Image (ImageID, Src, Caption, ModifiedDate, Width, Height, Data, "
                        "Type, CreateTime) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bindText(1, image.imageId);
    insert.bindText(2, image.src);
    insert.bindText(3, image.caption);
    insert.bindText(4, image.modifiedDate);
    insert.bindDouble(5, image.width);
    insert.bindDouble(6, image.height);
    insert.bindBlob(7, pngOf(image.image()));
    insert.bindInt(8, image.type);
    insert.bindText(9, nowStamp());
    insert.run();
}

void DataBase::updateImage(const ImageShow& image) {
    std::lock_guard lock(mutex_);
    updateImageLocked(image);
}

void DataBase::updateImageLocked(const ImageShow& image) {
    if (!image.hasImageId()) return;
    SqlStatement update(*statements_, database_, "UPDATE Image SET Data = ?, CreateTime = ? WHERE ImageID = ?");
    update.bindBlob(1, pngOf(image.image()));
    update.bindText(2, nowStamp());
    update.bindText(3, image.imageId);
    update.run();
}

ui::ImagePtr DataBase::UIImageByID(std::string_view imageId) {
    if (imageId.empty()) return nullptr;
    std::lock_guard lock(mutex_);
    SqlStatement select(*statements_, database_, "SELECT Data FROM Image WHERE ImageID = ?");
    select.bindText(1, imageId);
    if (!select.step()) return nullptr;
    return imageOfBlob(select.blob(0));
}

std::shared_ptr<ImageShow> DataBase::imageByID(std::string_view imageId) {
    if (imageId.empty()) return nullptr;
    std::lock_guard lock(mutex_);
    SqlStatement select(*statements_, database_,
                        "SELECT Src, Caption, ModifiedDate, Width, Height, Data, Type FROM Image WHERE ImageID = ?");
    select.bindText(1, imageId);
    if (!select.step()) return nullptr;
    auto image = ImageShow::create();
    image->imageId = std::string(imageId);
    image->src = select.text(0);
    image->caption = select.text(1);
    image->modifiedDate = select.text(2);
    image->width = select.real(3);
    image->height = select.real(4);
    if (auto picture = imageOfBlob(select.blob(5))) image->setImage(std::move(picture));
    image->type = static_cast<std::int32_t>(select.integer(6));
    return image;
}

// ---- bus stop favourites ----

void DataBase::writeStationInfoLocked(const StationInfo& station, Favorite favorite) {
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
    const std::string now = nowStamp();
    if (favorite == Favorite::Now) insert.bindText(8, now);
    else insert.bindInt(8, 0);
    insert.bindText(9, now);
    insert.run();
}

void DataBase::saveStationInfo(const StationInfo& station) {
    std::lock_guard lock(mutex_);
    writeStationInfoLocked(station, Favorite::Now);
}

void DataBase::removeStationInfoFromFavorite(const StationInfo& station) {
    std::lock_guard lock(mutex_);
    writeStationInfoLocked(station, Favorite::Cleared);
    begin();
    runLocked("DELETE FROM StationInfo WHERE FavoriteTime = 0");
    commit();
}

bool DataBase::isFavoriteStationInfo(const StationInfo* station) {
    if (!station) return false;
    std::lock_guard lock(mutex_);
    SqlStatement select(*statements_, database_, "SELECT FavoriteTime FROM StationInfo WHERE NoteGuid = ?");
    select.bindText(1, station->NoteGuid);
    // A now stamp reads as its year, so any stamped row counts.
    return select.step() && select.integer(0) > 0;
}

std::vector<std::shared_ptr<StationInfo>> DataBase::favoriteStationInfoList() {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<StationInfo>> list;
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

void DataBase::writeRouteInfoLocked(const RouteInfo& route, Favorite favorite) {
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
    if (favorite == Favorite::Now) insert.bindText(7, now);
    else insert.bindInt(7, 0);
    insert.bindText(8, now);
    insert.run();
}

void DataBase::saveRouteInfo(const RouteInfo& route) {
    std::lock_guard lock(mutex_);
    writeRouteInfoLocked(route, Favorite::Now);
}

void DataBase::removeRouteInfoFromFavorite(const RouteInfo& route) {
    std::lock_guard lock(mutex_);
    writeRouteInfoLocked(route, Favorite::Cleared);
    begin();
    runLocked("DELETE FROM RouteInfo WHERE FavoriteTime = 0");
    commit();
}

bool DataBase::isFavoriteRouteInfo(const RouteInfo* route) {
    if (!route) return false;
    std::lock_guard lock(mutex_);
    SqlStatement select(*statements_, database_, "SELECT FavoriteTime FROM RouteInfo WHERE Guid = ?");
    select.bindText(1, route->Guid);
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
        route->uid = select.text(6);
        list.push_back(std::move(route));
    }
    return list;
}

// ---- read marks of on-demand videos ----

bool DataBase::isReadDianboT(const std::optional<std::string>& contentId) {
    if (!contentId) return false;
    std::lock_guard lock(mutex_);
    SqlStatement select(*statements_, database_, "SELECT Address FROM VotTable WHERE VotID = ?");
    select.bindText(1, contentId);
    return select.step() && select.text(0) == std::optional<std::string>("1");
}

void DataBase::insertRecordIntoTableName(std::string_view, const std::optional<std::string>& value1,
                                         const std::optional<std::string>& value2) {
    std::lock_guard lock(mutex_);
    SqlStatement insert(*statements_, database_, "INSERT INTO VotTable (VotID, Address) VALUES(?, ?)");
    insert.bindText(1, value1);
    insert.bindText(2, value2);
    insert.run();
}

void DataBase::addDianboToRead(std::string_view contentId) {
    std::lock_guard lock(mutex_);
    SqlStatement update(*statements_, database_, "UPDATE VotTable Set Address = ? WHERE VotID = ?");
    update.bindText(1, "1");
    update.bindText(2, contentId);
    update.run();
}
