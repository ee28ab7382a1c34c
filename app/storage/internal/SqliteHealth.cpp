/*
 * Judges a database by its result codes and by SQLite's own quick check.
 */
#include "app/storage/internal/SqliteHealth.h"

#include <sqlite3.h>

#include <string_view>

namespace storage_internal {

bool isDamageCode(int code) {
    // Extended codes keep the primary code in their low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool failsQuickCheck(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        sqlite3_finalize(check);
        return isDamageCode(sqlite3_extended_errcode(db));
    }
    bool damaged = false;
    int code = sqlite3_step(check);
    if (code == SQLITE_ROW) {
        const unsigned char* verdict = sqlite3_column_text(check, 0);
        // A sound database gives exactly one row, "ok". The text is compared before the next step,
        // which invalidates it.
        damaged = !verdict || std::string_view(reinterpret_cast<const char*>(verdict)) != "ok" ||
                  sqlite3_step(check) != SQLITE_DONE;
    } else {
        damaged = isDamageCode(code);
    }
    sqlite3_finalize(check);
    return damaged;
}

}  // namespace storage_internal
