#pragma once

// The transfer plans that signed-in users saved, in "NewBus.db": one row
// per save, tagged with the saver's user id, holding the saved entry
// {"transferDic": the plan, "startAddress", "endAddress"} as a keyed
// archive. Rows of every user stay on the device; each user reads only
// their own. A store object is made afresh for each use and holds no
// data. Every value of a statement is bound, never written into the SQL.

#include <cstdint>
#include <optional>
#include <string>

#include "app/storage/stores/SmallSqliteStore.h"
#include "platform/base/Value.h"

class TransferCollectDataCache : public NewBusDataBase {
public:
    static constexpr const char* kEntryKey = "transferClDic";
    static constexpr const char* kUserKey = "UserId";
    static constexpr const char* kPidKey = "pid";

    TransferCollectDataCache();

    // Adds a row (every save a new one); false when the entry cannot be
    // archived or the file cannot be written.
    bool cacheDeptmentList(const base::Dictionary& entry, const std::string& userId);
    // The user's rows oldest first, each {"transferClDic": the entry,
    // "UserId", "pid": PID as text}; a row whose archive cannot be read is
    // left out. Nothing when the file cannot be opened.
    std::optional<base::Array> queryuserHistoryMessage(const std::string& userId);
    // Deletes the row of that PID; a PID that is not there deletes nothing.
    bool deleteRow(const std::string& pid);
    // The first row's PID; 0 for an empty table.
    std::int64_t hasCached();
    bool deleteTableContent();
    bool dropTable() override;
};
