/*
 * Two stores share one database file, each with its own table and connection, and take turns under
 * that file's lock. The first keeps an archived object per id. The second keeps a single current
 * image: storing another removes the row held before, in the same transaction. An empty image
 * table is given a placeholder row with id "0" when it is asked what it holds.
 */
#include "app/storage/stores/VoteImageStores.h"

#include "platform/foundation/KeyedArchiver.h"

namespace {
constexpr std::string_view kFileName = "Votied.db";
}

VotidCache::VotidCache()
    : SmallSqliteStore(std::string(kFileName),
                       "CREATE TABLE IF NOT EXISTS VOTIEDCAHCE(VOTIEDID TEXT PRIMARY KEY,VOTIDDATA BLOB)") {
    initTable();
}

bool VotidCache::insertVotidDatas(const base::Value& object, std::string_view votidId) {
    // Archiving comes before the file is locked and opened, so an object that cannot be archived
    // costs no file access.
    auto archive = fnd::KeyedArchiver::archivedDataWithRootObject(object);
    if (!archive) return false;
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        // The id is the primary key, so saving under an existing id replaces its object.
        return db.executeUpdate("INSERT OR REPLACE INTO VOTIEDCAHCE(VOTIEDID,VOTIDDATA) VALUES(?,?)",
                                {base::Value(votidId), base::Value(*archive)});
    });
}

std::optional<base::Value> VotidCache::queryVotidDatas(std::string_view votidId) {
    auto archive = withOpenFile<std::optional<base::Data>>(std::nullopt, [&](StoreConnection& db) {
        return db.dataForQuery("SELECT VOTIDDATA FROM VOTIEDCAHCE WHERE VOTIEDID=?", {base::Value(votidId)});
    });
    // Nothing comes back alike for an unopened file, an unknown id and a failed query. Unarchiving
    // waits until the file is closed and its lock released.
    if (!archive) return std::nullopt;
    return fnd::KeyedUnarchiver::unarchiveObjectWithData(*archive);
}

bool VotidCache::dropTable() {
    // Without IF EXISTS, dropping a table that is not there gives false.
    return withOpenFile<bool>(false, [](StoreConnection& db) { return db.executeUpdate("DROP TABLE VOTIEDCAHCE"); });
}

LoadImageCache::LoadImageCache()
    : SmallSqliteStore(std::string(kFileName),
                       "CREATE TABLE IF NOT EXISTS IMAGECAHCE(imageID TEXT PRIMARY KEY,imageData BLOB)") {
    initTable();
}

// Gives the id of the image held, not a yes or no. "0" stands for none, and also for a file that
// cannot be opened.
std::string LoadImageCache::hasCached() {
    return withOpenFile<std::string>("0", [](StoreConnection& db) {
        if (auto first = db.stringForQuery("SELECT imageID FROM IMAGECAHCE")) return *first;
        // The placeholder has an id but no image data. A later insert of image "12" reads "0" as
        // the held id, deletes that row and stores "12", leaving one row.
        updateInTransaction(db, "INSERT OR REPLACE INTO IMAGECAHCE(imageID)VALUES(?)", {base::Value("0")});
        return std::string("0");
    });
}

bool LoadImageCache::insertVotidDatas(const base::Data& imageData, std::string_view imageId) {
    // The image held so far goes only when the new one is stored.
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        return inTransaction(db, [&] {
            auto held = db.stringForQuery("SELECT imageID FROM IMAGECAHCE");
            // Returning false rolls the transaction back. The same happens when the insert fails
            // after this delete, so the earlier image is still there.
            if (held && !db.executeUpdate("DELETE FROM IMAGECAHCE WHERE imageID=?", {base::Value(*held)})) return false;
            return db.executeUpdate("INSERT OR REPLACE INTO IMAGECAHCE(imageID,imageData) VALUES(?,?)",
                                    {base::Value(imageId), base::Value(imageData)});
        });
    });
}

std::optional<base::Data> LoadImageCache::queryImageDatas(std::string_view imageId) {
    return withOpenFile<std::optional<base::Data>>(std::nullopt, [&](StoreConnection& db) {
        return db.dataForQuery("SELECT imageData FROM IMAGECAHCE WHERE imageID=?", {base::Value(imageId)});
    });
}

bool LoadImageCache::dropTable() {
    return withOpenFile<bool>(false, [](StoreConnection& db) { return db.executeUpdate("DROP TABLE IF EXISTS  IMAGECAHCE"); });
}
