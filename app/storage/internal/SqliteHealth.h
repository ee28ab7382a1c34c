#pragma once

// Whether an SQLite file is damaged, for the stores that set a damaged file
// aside and start afresh.

struct sqlite3;

namespace storage_internal {

// An SQLite result code that says the file is no database or is corrupt.
bool isDamageCode(int code);

// Damaged when the quick check names a problem or the file is no database
// at all. A check that cannot run for another reason (the file is busy)
// says nothing about the file, which is kept.
bool failsQuickCheck(sqlite3* db);

}  // namespace storage_internal
