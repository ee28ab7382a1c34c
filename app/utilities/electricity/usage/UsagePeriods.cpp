/*
 * Turns the picker's quarter and month texts into the first day of that period, or nothing when
 * the text does not parse.
 */
#include "app/utilities/electricity/usage/UsagePeriods.h"

#include <regex>

#include "app/util/VekTaAddition.h"

namespace usage_period {

namespace {

constexpr const char* kDayFormat = "yyyy-MM-dd";

}  // namespace

std::optional<std::string> quarterStartDate(const std::string& text) {
    static const std::regex quarterText("^([0-9]{2})年([0-9]+)季$");
    std::smatch parts;
    if (!std::regex_match(text, parts, quarterText)) return std::nullopt;
    // At most three digits reach stoi, so a long digit run cannot make it throw; quarter 4 passes
    // and gives month 3 * 4 - 2 = 10.
    const int quarter = std::stoi(parts[2].str().substr(0, 3));
    if (quarter < 1 || quarter > 4) return std::nullopt;
    const auto day = VekTaAddition::dateWithYear(2000 + std::stoi(parts[1].str()), 3 * quarter - 2, 1);
    if (!day) return std::nullopt;
    return VekTaAddition::stringFromDate(*day, kDayFormat);
}

std::optional<std::string> monthStartDate(const std::string& text) {
    const auto month = VekTaAddition::dateFromString(text, "yy年M月");
    if (!month) return std::nullopt;
    return VekTaAddition::stringFromDate(*month, kDayFormat);
}

}  // namespace usage_period
