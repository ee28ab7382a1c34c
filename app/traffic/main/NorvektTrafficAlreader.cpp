/*
 * Keeps the read ids in memory and mirrors them to a property list: load replaces the memory copy,
 * add rewrites the whole file.
 */
#include "app/traffic/main/NorvektTrafficAlreader.h"

#include <algorithm>

#include "app/account/record/InforResource.h"
#include "platform/foundation/PropertyList.h"

std::string NorvektTrafficAlreader::filePath() { return InforResource::dataFilePath(kFileName); }

void NorvektTrafficAlreader::load() {
    ids_.clear();
    const auto stored = fnd::arrayWithContentsOfFile(filePath());
    if (!stored) return;
    for (const auto& entry : *stored) {
        if (const std::string* id = entry.asString()) ids_.push_back(*id);
    }
}

bool NorvektTrafficAlreader::contains(const std::string& id) const {
    return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

void NorvektTrafficAlreader::add(const std::string& id) {
    // The oldest id sits at the front, so with 50 kept the 51st pushes out ids_[0]. An id added
    // twice takes two places.
    if (ids_.size() >= kMostIds) ids_.erase(ids_.begin());
    ids_.push_back(id);
    base::Array stored;
    for (const auto& kept : ids_) stored.push_back(base::Value(kept));
    fnd::writePropertyListToFile(base::Value(std::move(stored)), filePath(), fnd::Atomically::Yes);
}
