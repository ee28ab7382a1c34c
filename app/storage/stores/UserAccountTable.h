#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/storage/stores/SmallSqliteStore.h"
#include "platform/base/Value.h"

// The frame of the stores that remember a user's utility accounts: one
// table of (PID, E_userAccount, E_userId) in its own file, rows handed out
// with "pid", "UserAccount" and "UserId". Every value is bound, never
// written into the statement, so any account or user key reads and writes
// as it stands. Nothing keeps the same pair from standing twice.
class UserAccountTable : public SmallSqliteStore {
public:
    // Element 0 the account, element 1 the user key; each insert adds a row.
    bool insertUserHistoryArray(const base::Array& accountAndUser);
    // The key's rows in the order they were stored; nothing when the file
    // cannot be opened, and for a failed statement what the store was made
    // with (see FailedQuery).
    std::optional<base::Array> queryuserHistoryMessage(std::string_view userId);
    // The number of rows; 0 when the file cannot be opened.
    std::int64_t hasCached();
    bool deleteRow(std::string_view pid);
    bool emptyTable();
    bool dropTable() override;

protected:
    // What a query whose statement fails answers: an empty list, or nothing
    // as for a file that cannot be opened.
    enum class FailedQuery { GivesEmptyList, GivesNothing };

    UserAccountTable(std::string fileName, std::string tableName,
                     FailedQuery failedQuery = FailedQuery::GivesEmptyList);

private:
    std::string table_;
    FailedQuery failedQuery_;
};
