#pragma once

// The application database "db.sqlite" in the caches folder: one SQLite
// connection for the life of the object, one method per query, rows turned
// straight into the records of the features. The shared resource object
// owns the one instance (Resource::sharedResource()->db()).
//
// The queries that read or write a feature's records are declared here but
// defined in that feature's library, beside the record: the news, picture
// and advert queries in app/news (DataBaseNews.cpp, DataBaseImages.cpp),
// the stop and route favourites in app/transit (DataBaseTransit.cpp). So
// storage itself links no feature library.
//
// Safety rules every method follows:
// - every value reaches SQL as a bound parameter, never inside the text;
// - one store-level lock is held for each method and for each whole
//   transaction, so the main thread and worker threads can share it;
// - every write says whether it reached the file: false when a statement
//   or the COMMIT failed (another connection held the lock past the busy
//   timeout of StorageLimits, the disk is full, no connection); a failed
//   transaction is rolled back, never left open to block other
//   connections. A failed query gives nothing, false, 0 or an empty list;
//   without a connection every query finds nothing;
// - a file that is no database or fails "PRAGMA quick_check" at open is
//   renamed "db.sqlite.damaged" (replacing an earlier one), and a fresh
//   database with the schema takes its place.
// Now stamps ("YYYY-MM-DD HH:MM:SS", UTC) and the seconds since 1970 that
// news rows carry are taken from rt::now().

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/ui/image/Image.h"

struct sqlite3;
namespace storage_internal {
class StatementCache;
}

class News;
class Channel;
class Subject;
class Advertising;
class ImageShow;
class StationInfo;
class RouteInfo;

class DataBase {
public:
    static constexpr std::string_view kFileName = "db.sqlite";
    static constexpr std::string_view kSchemaResource = "db_struct.sql";
    // News stored longer ago than this is outdated.
    static constexpr std::int64_t kNewsLifetimeSeconds = 604800;
    // The default lifetime of cached data: 0xFFFFFF days.
    static constexpr std::int64_t kForeverDays = 16777215;
    // Cached data type of a city's Chinese name under its woeID.
    static constexpr std::int64_t kCityNameDataType = 2;

    enum class Replace { No, Yes };

    // init: a database that is open (openDB).
    static std::shared_ptr<DataBase> init();
    // Opens the file (openDB).
    DataBase();
    ~DataBase();
    DataBase(const DataBase&) = delete;
    DataBase& operator=(const DataBase&) = delete;

    // ---- connection and primitives ----
    // Opens "db.sqlite" in the caches folder (creating the folder), sets a
    // damaged file aside, then runs the bundle's "db_struct.sql" and the
    // VotTable statement.
    void openDB();
    void closeDB();
    void reopenDB();
    bool isOpen() const;
    // The SQLite connection handle; null while no connection is open. Only
    // for use while no other thread runs a query of this object.
    sqlite3* database() const;
    // Runs one or more statements in order, stopping at the first that
    // fails.
    void executeSql(std::string_view sql);
    void executeCSSql(const char* sql);
    // A write transaction: BEGIN IMMEDIATE takes the write lock at once. A
    // COMMIT that fails rolls the transaction back.
    bool begin();
    bool commit();
    void synchronousOff();
    void synchronousFull();
    void synchronousNormal();
    void vacuumDataBase();

    // ---- cached data: blobs by id and type ----
    // Empty data or an empty id stores nothing and gives false.
    bool saveData(const base::Data& data, std::string_view dataId, std::int64_t type);
    bool saveData(const base::Data& data, std::string_view dataId, std::int64_t type, std::int64_t days);
    // The stored blob whatever its expiration; nothing for an empty id.
    std::optional<base::Data> dataWithID(std::string_view dataId, std::int64_t type);
    bool clearExpiredData();

    // ---- action marks ----
    bool doAction(std::int64_t type, std::string_view itemId);
    bool isDone(std::int64_t type, std::string_view itemId);

    // ---- images ----
    bool saveImage(const ImageShow& image);
    bool updateImage(const ImageShow& image);
    ui::ImagePtr UIImageByID(std::string_view imageId);
    std::shared_ptr<ImageShow> imageByID(std::string_view imageId);

    // ---- bus stop and bus route favourites ----
    bool saveStationInfo(const StationInfo& station);
    bool addStationInfoToFavorite(const StationInfo& station) { return saveStationInfo(station); }
    bool removeStationInfoFromFavorite(const StationInfo& station);
    bool isFavoriteStationInfo(const StationInfo* station);
    std::vector<std::shared_ptr<StationInfo>> favoriteStationInfoList();

    bool saveRouteInfo(const RouteInfo& route);
    bool addRouteInfoToFavorite(const RouteInfo& route) { return saveRouteInfo(route); }
    bool removeRouteInfoFromFavorite(const RouteInfo& route);
    bool isFavoriteRouteInfo(const RouteInfo* route);
    std::vector<std::shared_ptr<RouteInfo>> favoriteRouteInfoList();

    // ---- read marks of on-demand videos (VotTable) ----
    bool isReadDianboT(const std::optional<std::string>& contentId);
    // Always into VotTable (the table name is not used): VotID, Address.
    bool insertRecordIntoTableName(std::string_view tableName, const std::optional<std::string>& value1,
                                   const std::optional<std::string>& value2);
    bool addDianboToRead(std::string_view contentId);

    // ---- news items ----
    // Stamps updatedDate with the time of storing, stores the three picture
    // records that have an id, then inserts (or replaces) the row.
    bool saveNews(News& news, Replace replace);
    // Stores each News of the list not stored yet, in one transaction;
    // anything else in the list (adverts) is skipped. The channel id is
    // carried by each item.
    bool saveNewsList(const std::vector<std::shared_ptr<base::Object>>& list, std::string_view channelId);
    bool saveNewsList(const std::vector<std::shared_ptr<News>>& list, std::string_view channelId);
    std::vector<std::shared_ptr<News>> newsListByID(std::string_view channelId);
    bool updateNewsContentToDB(const News& news);
    // Brings a hidden row back at the record's index.
    bool updateNewsIndexToDB(const News& news);
    void updateNewslistWithContentFromDB(const std::vector<std::shared_ptr<News>>&) {}
    void updateSubjectslistWithContentToDB(const std::vector<std::shared_ptr<Subject>>&) {}

    // ---- rendered pages ----
    bool saveNewsDetail(const News& news, std::string_view content);
    std::optional<std::string> newsDetailByNewsID(const News& news);

    // ---- channels ----
    // Replaces the channel table and hides the news of channels now gone.
    bool saveChannelList(const std::vector<std::shared_ptr<Channel>>& channels);
    std::vector<std::shared_ptr<Channel>> channelList();
    bool deleteChannelList();

    // ---- subjects ----
    bool saveSubjectsList(const std::vector<std::shared_ptr<Subject>>& subjects);
    std::vector<std::shared_ptr<Subject>> subjectList();
    bool saveNewsListBySubjectID(const std::vector<std::shared_ptr<News>>& list, std::string_view subjectId);
    std::vector<std::shared_ptr<News>> newsListBySubjectID(std::string_view subjectId);
    bool deleteSubjectList();

    // ---- favourites and read marks ----
    // Stores the item when not stored yet, then its FavoriteTime and UserID.
    bool addNewsToFavorite(News& news);
    // FavoriteTime 0 and UserID NULL; a hidden row is deleted at once.
    bool removeNewsFromFavorite(News& news);
    bool isFavorite(const News* news, std::string_view userId);
    bool isFavorite(const News& news, std::string_view userId) { return isFavorite(&news, userId); }
    // The user's favourites, newest first, hidden or not.
    std::vector<std::shared_ptr<News>> favoriteNewsList(std::string_view userId);
    // Stores the item when not stored yet (unless the grid channel is
    // active), then writes its read mark.
    bool addNewsToRead(News& news);
    bool isRead(const News* news);
    bool isRead(const News& news) { return isRead(&news); }

    // ---- adverts of news lists ----
    bool saveAdList(const std::vector<std::shared_ptr<Advertising>>& ads);
    std::vector<std::shared_ptr<Advertising>> adList();
    bool deleteAd();

    // ---- clearing and age ----
    // Deletes visible news that is not a favourite, with its list picture and
    // rendered page.
    bool deleteNews();
    // Deletes news stored more than seven days ago and pictures created more
    // than seven days ago; favourites and their pictures are spared.
    bool deleteOutDateNews();

private:
    bool runLocked(std::string_view sql);
    // Runs the steps in one write transaction, or inside the one already
    // open; true only when every step and the COMMIT succeeded, otherwise
    // everything is rolled back.
    bool inTransaction(const std::function<bool()>& steps);
    void rollbackLocked();
    // Opens the file and checks it; nothing when it cannot be opened or
    // is damaged (then `health` says so).
    enum class Health { Good, Damaged };
    sqlite3* openCheckedLocked(const std::string& path, Health& health);
    bool saveImageLocked(const ImageShow& image);
    bool updateImageLocked(const ImageShow& image);
    bool saveNewsLocked(News& news, Replace replace);
    enum class ListForm { Channel, Subject };
    bool saveNewsListLocked(const std::vector<std::shared_ptr<News>>& list, ListForm form);
    std::vector<std::shared_ptr<News>> newsRows(std::string_view sql, std::string_view key, bool withLink);
    bool deleteAdLocked();
    // Writes a favourite row stamped now; a cleared one gets favourite time
    // 0, which marks it for removal.
    enum class Favorite { Now, Cleared };
    bool writeStationInfoLocked(const StationInfo& station, Favorite favorite);
    bool writeRouteInfoLocked(const RouteInfo& route, Favorite favorite);

    sqlite3* database_ = nullptr;
    // Prepared statements of the open connection, kept until it closes.
    std::unique_ptr<storage_internal::StatementCache> statements_;
    // Held for each method and each whole transaction; recursive because
    // the list saves call the single-item saves.
    mutable std::recursive_mutex mutex_;
};
