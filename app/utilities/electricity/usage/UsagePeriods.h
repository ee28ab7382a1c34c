#pragma once

#include <optional>
#include <string>

// The first day ("yyyy-MM-dd") of a period as the period picker writes it;
// nothing for a text that does not read as such a period, so no query goes
// out without a usable date.
namespace usage_period {

// "%02d年%d季": 2000 plus the two-digit year, the first day of the quarter's
// first month ("14年2季" gives "2014-04-01"); quarters 1 to 4 only.
std::optional<std::string> quarterStartDate(const std::string& text);
// "%02d年%d月" read as "yy年M月" ("14年3月" gives "2014-03-01").
std::optional<std::string> monthStartDate(const std::string& text);

}  // namespace usage_period
