#pragma once

// Helpers the small stores share.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/storage/stores/StoreConnection.h"
#include "platform/base/Value.h"

// Store rows: the column names turned into the keys the screens read.
base::Array storeRows(const std::vector<base::Dictionary>& rows);
// The query's rows as store rows; nothing when the query fails.
std::optional<base::Array> queryStoreRows(StoreConnection& db, std::string_view sql, const base::Array& arguments);
// The typed text as a LIKE pattern matching it as a prefix, with "\" as the
// escape character.
std::string likePrefixPattern(std::string_view text);
