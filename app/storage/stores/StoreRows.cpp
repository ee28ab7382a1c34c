/*
 * Turns query results into the rows handed to callers and prepares typed text for LIKE. Rows come
 * from the connection by column name, and a fixed table renames the known columns. A failed query
 * stays distinct from one without rows: nothing against an empty array.
 */
#include "app/storage/stores/StoreRows.h"

#include <utility>

namespace {

constexpr std::pair<std::string_view, std::string_view> kColumnKeys[] = {
    {"PID", "pid"},           {"F_userId", "userId"},         {"F_cityname", "cityname"},
    {"F_cityid", "cityid"},   {"F_pinyin", "pinyin"},         {"F_firstletter", "firstletter"},
    {"E_userAccount", "UserAccount"}, {"E_userId", "UserId"},
};

// A column missing from the table keeps its own name, so new columns pass through unrenamed.
std::string_view keyForColumn(std::string_view column) {
    for (const auto& [name, key] : kColumnKeys) {
        if (name == column) return key;
    }
    return column;
}

}  // namespace

base::Array storeRows(const std::vector<base::Dictionary>& rows) {
    base::Array result;
    for (const auto& row : rows) {
        base::Dictionary renamed;
        // A row with PID 7 and E_userId "a" comes out as pid "7" and UserId "a".
        for (const auto& [column, value] : row) {
            // PID is read as text, like every other column of these tables.
            renamed.set(std::string(keyForColumn(column)), value.isInt() ? base::Value(value.stringValue()) : value);
        }
        result.emplace_back(std::move(renamed));
    }
    return result;
}

std::optional<base::Array> queryStoreRows(StoreConnection& db, std::string_view sql, const base::Array& arguments) {
    auto rows = db.executeQuery(sql, arguments);
    if (!rows) return std::nullopt;
    return storeRows(*rows);
}

std::string likePrefixPattern(std::string_view text) {
    std::string pattern;
    for (char c : text) {
        // Escaping keeps typed wildcards literal: "5%_" becomes "5\%\_%", where only the last %
        // matches freely. SQLite's LIKE has no default escape character, so the statement must
        // name the backslash in an ESCAPE clause.
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}
