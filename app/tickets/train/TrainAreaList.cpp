/*
 * Turns the nested, numbered dictionaries of the bundled area list into ordered provinces, cities
 * and districts. Both numbered levels pass through byNumericKey for their order and soleEntry for
 * the name and content of each one-entry dictionary. Nothing is cached: provinces and cities walk
 * the held dictionary on each call and return copies.
 */
#include "app/tickets/train/TrainAreaList.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"

namespace tickets {

namespace {

constexpr const char* kAreaResource = "area";

// The values of the entries whose keys are decimal integers, in ascending
// order of those integers.
std::vector<const base::Value*> byNumericKey(const base::Dictionary& dic) {
    // The value pointers point into dic, so the result is usable only while dic lives unchanged.
    std::vector<std::pair<long, const base::Value*>> numbered;
    for (const auto& entry : dic) {
        long number = 0;
        const char* first = entry.key.data();
        const char* last = first + entry.key.size();
        const auto [end, error] = std::from_chars(first, last, number);
        // The whole key must parse: "12" is kept, while "", "1a" and a number too large for long
        // are dropped.
        if (error == std::errc() && end == last && !entry.key.empty()) numbered.emplace_back(number, &entry.value);
    }
    // Numeric order puts "2" before "10", which text order would reverse; keys of equal value,
    // such as "1" and "01", keep their dictionary order.
    std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const base::Value*> values;
    for (const auto& [number, value] : numbered) values.push_back(value);
    return values;
}

std::vector<std::string> namesOf(const base::Value* districts) {
    std::vector<std::string> names;
    const base::Array* list = districts ? districts->asArray() : nullptr;
    if (!list) return names;
    for (const auto& name : *list) {
        if (const std::string* text = name.asString()) names.push_back(*text);
    }
    return names;
}

}  // namespace

std::optional<std::pair<std::string, base::Value>> soleEntry(const base::Value& value) {
    const base::Dictionary* dic = value.asDictionary();
    // With no entry or several, there is no single name to take, so the value is refused.
    if (!dic || dic->size() != 1) return std::nullopt;
    const auto& entry = dic->entryAt(0);
    return std::make_pair(entry.key, entry.value);
}

TrainAreaList TrainAreaList::fromMainBundle() {
    auto bundle = fnd::Bundle::mainBundle();
    const auto path = bundle ? bundle->pathForResource(kAreaResource, "plist") : std::nullopt;
    if (!path) return {};
    auto dic = fnd::dictionaryWithContentsOfFile(*path);
    return TrainAreaList(dic ? std::move(*dic) : base::Dictionary());
}

std::vector<std::string> TrainAreaList::provinces() const {
    std::vector<std::string> names;
    for (const base::Value* province : byNumericKey(areaDic_)) {
        if (auto entry = soleEntry(*province)) names.push_back(entry->first);
    }
    return names;
}

std::vector<TrainCity> TrainAreaList::cities(long row, const std::string& provinceName) const {
    std::vector<TrainCity> found;
    // The row is used as the key itself, so it matches a position in provinces() only while the
    // keys run from "0" without gaps or skipped entries.
    const base::Value* province = areaDic_.find(std::to_string(row));
    const base::Dictionary* entry = province ? province->asDictionary() : nullptr;
    const base::Value* cityDic = entry ? entry->find(provinceName) : nullptr;
    if (!cityDic || !cityDic->asDictionary()) return found;
    for (const base::Value* city : byNumericKey(*cityDic->asDictionary())) {
        // A city whose value is not an array is still listed, with no districts.
        if (auto cityEntry = soleEntry(*city)) found.push_back({cityEntry->first, namesOf(&cityEntry->second)});
    }
    return found;
}

}  // namespace tickets
