#pragma once

// Helpers the small stores share.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Value.h"

// Store rows: the column names turned into the keys the screens read.
base::Array storeRows(const std::vector<base::Dictionary>& rows);
// The typed text as a LIKE pattern matching it as a prefix, with "\" as the
// escape character.
std::string likePrefixPattern(std::string_view text);
