#include "app/storage/stores/SmallSqliteStore.h"

#include <mutex>
#include <set>

#include "platform/foundation/DamagedFiles.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"

SmallSqliteStore::SmallSqliteStore(std::string fileName, std::string createSql)
    : fileName_(std::move(fileName)), createSql_(std::move(createSql)) {}

std::string SmallSqliteStore::filePath() const {
    return fnd::stringByAppendingPathComponent(fnd::documentsDirectory(), fileName_);
}

void SmallSqliteStore::initTable() {
    // Opening the file creates the table.
    withOpenFile<bool>(false, [](StoreConnection&) { return true; });
}

namespace {

// Each file is checked once a process, at its first opening: the check reads
// the whole file, and a store opens its file for every operation.
bool isFirstOpening(const std::string& path) {
    static std::mutex mutex;
    static std::set<std::string> checked;
    std::lock_guard lock(mutex);
    return checked.insert(path).second;
}

}  // namespace

bool SmallSqliteStore::openSQl() {
    const std::string path = filePath();
    db_ = std::make_shared<StoreConnection>(path);
    if (!db_->open()) return false;
    if (isFirstOpening(path) && db_->isDamaged()) {
        // A file that is no database (or a corrupt one) would fail every
        // operation for good: it is kept aside and the store starts afresh.
        db_->close();
        fnd::setDamagedFileAside(path);
        tableReady_ = false;
        if (!db_->open()) return false;
    }
    return true;
}

bool SmallSqliteStore::createTable() {
    return db_ && db_->executeUpdate(createSql_);
}

bool SmallSqliteStore::dropTable() {
    return false;
}

bool SmallSqliteStore::inTransaction(StoreConnection& db, const std::function<bool()>& steps) {
    if (!db.beginTransaction()) return false;
    if (steps() && db.commit()) return true;
    db.rollback();
    return false;
}

bool SmallSqliteStore::updateInTransaction(StoreConnection& db, std::string_view sql, const base::Array& arguments) {
    return inTransaction(db, [&] { return db.executeUpdate(sql, arguments); });
}

bool NewBusDataBase::createTable() {
    if (tableSql_.empty()) return false;
    if (db() && db()->isOpen()) return SmallSqliteStore::createTable();
    return withOpenFile<bool>(false, [this](StoreConnection&) { return SmallSqliteStore::createTable(); });
}
