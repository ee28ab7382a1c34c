#pragma once

// The thin layer over SQLite that the small stores use: open a file, run an
// update with bound values, run a query and read its rows by column name,
// read the first column of a query's first row, transactions, close.
// Every value reaches SQL as a bound parameter. A failed update gives
// false, a failed query nothing. A statement waits for another
// connection's lock up to the busy timeout of StorageLimits.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Value.h"

struct sqlite3;

class StoreConnection {
public:
    explicit StoreConnection(std::string path) : path_(std::move(path)) {}
    ~StoreConnection() { close(); }
    StoreConnection(const StoreConnection&) = delete;
    StoreConnection& operator=(const StoreConnection&) = delete;

    const std::string& path() const { return path_; }
    // Creates the file on first use.
    bool open();
    void close();
    bool isOpen() const { return db_ != nullptr; }
    // Whether the open file is no database or fails SQLite's quick check.
    bool isDamaged() const;

    // Texts bind as text, data as blobs, numbers as numbers, null as NULL.
    bool executeUpdate(std::string_view sql, const base::Array& arguments = {});
    // Each row as column name → value (integers, reals, texts, blobs; NULL
    // columns are left out); nothing when the statement fails.
    std::optional<std::vector<base::Dictionary>> executeQuery(std::string_view sql, const base::Array& arguments = {});
    // The first column of the first row.
    std::optional<std::int64_t> intForQuery(std::string_view sql, const base::Array& arguments = {});
    std::optional<std::string> stringForQuery(std::string_view sql, const base::Array& arguments = {});
    std::optional<base::Data> dataForQuery(std::string_view sql, const base::Array& arguments = {});

    // BEGIN IMMEDIATE: the write lock is taken at once, so a busy file
    // fails here, before anything is written.
    bool beginTransaction();
    bool commit();
    // Rolls back the transaction still open, if any: a COMMIT that failed
    // as busy leaves its transaction open.
    void rollback();

    // The lock that serialises every operation on one file within the
    // process, whichever store object or thread runs it. Recursive, so an
    // operation may call another on the same file.
    static std::unique_lock<std::recursive_mutex> lockFile(const std::string& path);

private:
    std::string path_;
    sqlite3* db_ = nullptr;
};
