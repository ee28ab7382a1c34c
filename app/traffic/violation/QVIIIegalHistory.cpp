#include "app/traffic/violation/QVIIIegalHistory.h"

#include "platform/base/Value.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// Every user's list, by user id; empty when the key holds anything else.
base::Dictionary storedLists() {
    auto stored = fnd::UserDefaults::standardUserDefaults()->dictionaryForKey(QVIIIegalHistory::kDefaultsKey);
    return stored ? *stored : base::Dictionary();
}

void storeLists(const base::Dictionary& lists) {
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    if (lists.empty()) {
        defaults->removeObjectForKey(QVIIIegalHistory::kDefaultsKey);
    } else {
        defaults->setObject(base::Value(lists), QVIIIegalHistory::kDefaultsKey);
    }
    defaults->synchronize();
}

}  // namespace

std::vector<std::string> QVIIIegalHistory::load(const std::string& userId) {
    std::vector<std::string> plates;
    if (userId.empty()) return plates;
    const base::Dictionary lists = storedLists();
    const base::Array* stored = lists.findArray(userId);
    if (!stored) return plates;
    for (const auto& entry : *stored) {
        if (const std::string* plate = entry.asString()) plates.push_back(*plate);
    }
    return plates;
}

std::vector<std::string> QVIIIegalHistory::add(const std::string& userId, const std::string& plate) {
    if (userId.empty()) return {};
    std::vector<std::string> plates = load(userId);
    // A full list gives up its oldest plate to the new one.
    if (plates.size() == kMaxEntries) plates.pop_back();
    plates.insert(plates.begin(), plate);
    base::Dictionary lists = storedLists();
    lists.set(userId, base::Value(plates));
    storeLists(lists);
    return plates;
}

void QVIIIegalHistory::clear(const std::string& userId) {
    base::Dictionary lists = storedLists();
    lists.erase(userId);
    storeLists(lists);
}
