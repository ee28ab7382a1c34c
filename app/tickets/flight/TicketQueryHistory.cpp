/*
 * Keeps the recent searches of each query as an array of texts in the user defaults. add reads the
 * list through load, changes the copy in memory and writes the whole array back. splitEntry undoes
 * entryFor as long as neither name holds a "-".
 */
#include "app/tickets/flight/TicketQueryHistory.h"

#include "platform/base/Value.h"
#include "platform/foundation/UserDefaults.h"

std::vector<std::string> TicketQueryHistory::load(std::string_view key) {
    std::vector<std::string> entries;
    auto stored = fnd::UserDefaults::standardUserDefaults()->arrayForKey(key);
    if (!stored) return entries;
    for (const auto& element : *stored) {
        if (const std::string* text = element.asString()) entries.push_back(*text);
    }
    return entries;
}

std::vector<std::string> TicketQueryHistory::add(std::string_view key, const std::string& entry) {
    std::vector<std::string> entries = load(key);
    // The oldest entry leaves before the new one enters: with a to f stored, adding g gives g, a,
    // b, c, d, e.
    if (entries.size() == kMaxEntries) entries.pop_back();
    entries.insert(entries.begin(), entry);
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    defaults->setObject(base::Value(entries), key);
    defaults->synchronize();
    return entries;
}

void TicketQueryHistory::clear(std::string_view key) {
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    defaults->removeObjectForKey(key);
    defaults->synchronize();
}

std::string TicketQueryHistory::entryFor(const std::string& departure, const std::string& arrival) {
    return departure + "-" + arrival;
}

std::pair<std::string, std::string> TicketQueryHistory::splitEntry(const std::string& entry) {
    const std::size_t first = entry.find('-');
    if (first == std::string::npos) return {entry, {}};
    // For "A-B-C" the cuts are at 1 and 3, giving "A" and "B".
    const std::size_t second = entry.find('-', first + 1);
    return {entry.substr(0, first),
            entry.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1)};
}
