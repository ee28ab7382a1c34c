#include "app/storage/stores/SmallSqliteStore.h"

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

bool SmallSqliteStore::openSQl() {
    db_ = std::make_shared<StoreConnection>(filePath());
    return db_->open();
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
