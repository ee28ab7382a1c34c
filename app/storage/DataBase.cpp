#include "app/storage/DataBase.h"

#include <sqlite3.h>

#include "app/storage/internal/SqlStatement.h"
#include "app/storage/internal/Stamps.h"
#include "app/util/Util.h"
#include "platform/base/Format.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"

using storage_internal::nowStamp;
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
