#pragma once

// The common frame of the small SQLite stores kept in the documents folder.
// A store creates its table when made, then opens its file around every
// single operation and closes it before returning, so two stores on one
// file never share a connection. When the file cannot be opened an
// operation does nothing and gives its "nothing" value.
//
// Every operation on one file runs under that file's lock
// (StoreConnection::lockFile), so store objects on one file used from
// several threads take turns instead of failing as busy; other
// connections are waited for up to the busy timeout. Writes report
// whether they reached the file: a transaction whose statement or COMMIT
// fails is rolled back and gives false. A table that could not be created
// when the store was made is created by the next operation.
//
// At its first opening in a process a file that is no database or fails
// SQLite's quick check is set aside as "<file>.damaged" (fnd::DamagedFiles
// records it, so the application tells the person) and a fresh file with an
// empty table takes its place; left as it was, it would fail every operation
// at every start.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/storage/stores/StoreConnection.h"

class SmallSqliteStore {
public:
    virtual ~SmallSqliteStore() = default;

    // A new connection object for the store's file, opened.
    bool openSQl();
    // Runs the table's CREATE statement (the file must be open).
    virtual bool createTable();
    virtual bool dropTable();

    // The connection of the last open.
    const std::shared_ptr<StoreConnection>& db() const { return db_; }
    std::string filePath() const;

protected:
    SmallSqliteStore(std::string fileName, std::string createSql);
    // init: open, create the table, close. Called by each store's
    // constructor once the object is whole.
    void initTable();

    // Under the file's lock: opens, makes sure of the table, runs the work,
    // closes; `closed` when the file cannot be opened.
    template <class R>
    R withOpenFile(R closed, const std::function<R(StoreConnection&)>& work) {
        auto fileLock = StoreConnection::lockFile(filePath());
        if (!openSQl()) return closed;
        if (!tableReady_) tableReady_ = createTable();
        R result = work(*db_);
        db_->close();
        return result;
    }

    // The steps in one transaction: true only when every step and the
    // COMMIT succeeded; otherwise rolled back.
    static bool inTransaction(StoreConnection& db, const std::function<bool()>& steps);
    // One statement in a transaction of its own.
    static bool updateInTransaction(StoreConnection& db, std::string_view sql, const base::Array& arguments);

private:
    std::string fileName_;
    std::string createSql_;
    std::shared_ptr<StoreConnection> db_;
    bool tableReady_ = false;
};

// The frame of the bus history stores, all in "NewBus.db". The base itself
// has no table: createTable gives false and dropTable true. A store's
// createTable opens the file, creates the table and closes the file by
// itself when called on its own (within an operation the file is open).
class NewBusDataBase : public SmallSqliteStore {
public:
    static constexpr std::string_view kFileName = "NewBus.db";

    bool createTable() override;
    bool dropTable() override { return true; }

protected:
    explicit NewBusDataBase(std::string createSql) : SmallSqliteStore(std::string(kFileName), createSql), tableSql_(createSql) {}

private:
    std::string tableSql_;
};
