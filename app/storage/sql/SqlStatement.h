#pragma once

// One prepared SQLite statement, finalized when it goes out of scope. Only
// the database's own .cpp files include this (it brings in sqlite3.h).
// A statement that failed to prepare binds nothing and steps to no row, so
// a method using it returns what it returns when nothing is found.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/base/Value.h"

namespace storage_internal {

// The prepared statements of one connection, kept by their SQL text so that
// a query prepares once per connection. Used under the database's lock; a
// statement already in use (a query run inside another) is prepared afresh.
class StatementCache {
public:
    StatementCache() = default;
    ~StatementCache() { clear(); }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    sqlite3_stmt* take(sqlite3* db, std::string_view sql) {
        if (!db) return nullptr;
        auto found = entries_.find(std::string(sql));
        if (found != entries_.end() && !found->second.inUse) {
            found->second.inUse = true;
            return found->second.stmt;
        }
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (stmt && found == entries_.end()) entries_.emplace(std::string(sql), Entry{stmt, true});
        return stmt;
    }

    // Back for the next use, reset and without bindings; one that was
    // prepared beside a busy cached twin is finalized.
    void give(std::string_view sql, sqlite3_stmt* stmt) {
        if (!stmt) return;
        auto found = entries_.find(std::string(sql));
        if (found == entries_.end() || found->second.stmt != stmt) {
            sqlite3_finalize(stmt);
            return;
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        found->second.inUse = false;
    }

    // Before the connection closes.
    void clear() {
        for (auto& [sql, entry] : entries_) sqlite3_finalize(entry.stmt);
        entries_.clear();
    }

private:
    struct Entry {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    std::unordered_map<std::string, Entry> entries_;
};

class SqlStatement {
public:
    SqlStatement(sqlite3* db, std::string_view sql) {
        if (db) sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    }
    // A statement of the cache, handed back when this goes out of scope.
    SqlStatement(StatementCache& cache, sqlite3* db, std::string_view sql)
        : cache_(&cache), sql_(sql), stmt_(cache.take(db, sql)) {}
    ~SqlStatement() {
        if (cache_) cache_->give(sql_, stmt_);
        else sqlite3_finalize(stmt_);
    }
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool isValid() const { return stmt_ != nullptr; }

    // A missing text binds NULL.
    void bindText(int index, const std::optional<std::string>& text) {
        if (!stmt_) return;
        if (text) sqlite3_bind_text(stmt_, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        else sqlite3_bind_null(stmt_, index);
    }
    void bindText(int index, std::string_view text) {
        if (stmt_) sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void bindText(int index, const std::string& text) { bindText(index, std::string_view(text)); }
    void bindText(int index, const char* text) { bindText(index, std::string_view(text)); }
    void bindInt(int index, std::int64_t value) {
        if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    }
    void bindDouble(int index, double value) {
        if (stmt_) sqlite3_bind_double(stmt_, index, value);
    }
    // Missing bytes bind NULL.
    void bindBlob(int index, const std::optional<std::string>& bytes) {
        if (!stmt_) return;
        if (bytes) sqlite3_bind_blob(stmt_, index, bytes->data(), static_cast<int>(bytes->size()), SQLITE_TRANSIENT);
        else sqlite3_bind_null(stmt_, index);
    }
    void bindBlob(int index, const base::Data& bytes) {
        if (stmt_) sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }

    // True while a row comes back.
    bool step() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
    // Runs a statement that returns no rows; true when it completed.
    bool run() { return stmt_ && sqlite3_step(stmt_) == SQLITE_DONE; }
    // Ready for the next item: the same statement with fresh bindings.
    void reset() {
        if (!stmt_) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    bool isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    // A NULL column reads as a missing text, never as an empty one.
    std::optional<std::string> text(int column) const {
        const unsigned char* bytes = sqlite3_column_text(stmt_, column);
        if (!bytes) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
    }
    std::string textOrEmpty(int column) const { return text(column).value_or(std::string()); }
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    double real(int column) const { return sqlite3_column_double(stmt_, column); }
    std::optional<std::string> blob(int column) const {
        const void* bytes = sqlite3_column_blob(stmt_, column);
        if (!bytes) return std::nullopt;
        return std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
    }

    // The current row as column name → value, in column order; NULL
    // columns are left out.
    base::Dictionary row() const {
        base::Dictionary values;
        const int count = sqlite3_column_count(stmt_);
        for (int column = 0; column < count; ++column) {
            const char* name = sqlite3_column_name(stmt_, column);
            std::string key = name ? name : "";
            switch (sqlite3_column_type(stmt_, column)) {
                case SQLITE_INTEGER: values.set(std::move(key), base::Value(integer(column))); break;
                case SQLITE_FLOAT: values.set(std::move(key), base::Value(real(column))); break;
                case SQLITE_TEXT: values.set(std::move(key), base::Value(textOrEmpty(column))); break;
                case SQLITE_BLOB: values.set(std::move(key), base::Value(base::toData(blob(column).value_or(std::string())))); break;
                default: break;
            }
        }
        return values;
    }

private:
    StatementCache* cache_ = nullptr;
    std::string_view sql_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace storage_internal
