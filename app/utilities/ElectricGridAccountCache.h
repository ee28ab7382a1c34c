#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/storage/stores/SmallSqliteStore.h"
#include "platform/base/Value.h"

// The electricity accounts each user has bound ("ElectridAccount.db"), rows
// with "pid", "UserAccount" and "UserId".
class ElectricGridAccountCache : public SmallSqliteStore {
public:
    ElectricGridAccountCache();

    // Element 0 the account, element 1 the user id.
    bool insertUserHistoryArray(const base::Array& accountAndUser);
    std::optional<base::Array> queryuserHistoryMessage(std::string_view userId);
    // The number of rows.
    std::int64_t hasCached();
    bool deleteRow(std::string_view pid);
    bool emptyTable();
    bool dropTable() override;
};
