/*
 * Keeps the list of queried plates in the user defaults, newest first. Each change reads the
 * stored array, edits a copy and writes the whole list back, so nothing is cached here between
 * calls.
 */
#include "app/traffic/violation/QVIIIegalHistory.h"

#include "platform/base/Value.h"
#include "platform/foundation/UserDefaults.h"

std::vector<std::string> QVIIIegalHistory::load() {
    std::vector<std::string> plates;
    const auto stored = fnd::UserDefaults::standardUserDefaults()->arrayForKey(kDefaultsKey);
    if (!stored) return plates;
    for (const auto& entry : *stored) {
        // An entry that is not text is skipped, so the returned list can be shorter than the
        // stored array.
        if (const std::string* plate = entry.asString()) plates.push_back(*plate);
    }
    return plates;
}

std::vector<std::string> QVIIIegalHistory::add(const std::string& plate) {
    std::vector<std::string> plates = load();
    // A full list gives up its oldest plate to the new one.
    if (plates.size() == kMaxEntries) plates.pop_back();
    plates.insert(plates.begin(), plate);
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    defaults->setObject(base::Value(plates), kDefaultsKey);
    defaults->synchronize();
    return plates;
}

void QVIIIegalHistory::clear() {
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    defaults->removeObjectForKey(kDefaultsKey);
    defaults->synchronize();
}
