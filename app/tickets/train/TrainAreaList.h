#pragma once

// The bundle's area list ("area.plist") that the ticket-outlet chooser
// offers: provinces under the keys "0", "1", … (each a one-entry dictionary
// of the province's name and its cities), the cities of a province likewise
// under "0", "1", … (each a one-entry dictionary of the city's name and the
// array of its district names). Lists are read in ascending integer order
// of those keys, never by name; a province's key is its row in the list.
// Entries that break this form are skipped (a city entry read as no city).

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Value.h"

namespace tickets {

struct TrainCity {
    std::string name;
    std::vector<std::string> districts;
};

class TrainAreaList {
public:
    TrainAreaList() = default;
    explicit TrainAreaList(base::Dictionary areaDic) : areaDic_(std::move(areaDic)) {}
    // "area.plist" of the main bundle; an empty list when it is missing or
    // unreadable.
    static TrainAreaList fromMainBundle();

    const base::Dictionary& areaDic() const { return areaDic_; }
    // The province names, one per top-level key, ascending.
    std::vector<std::string> provinces() const;
    // The cities of the province in row `row` of the list (found under its
    // key "%d" and its name), ascending; none when the row or name does not
    // match.
    std::vector<TrainCity> cities(long row, const std::string& provinceName) const;

private:
    base::Dictionary areaDic_;
};

// The entry of a one-entry dictionary: its key and value, or none.
std::optional<std::pair<std::string, base::Value>> soleEntry(const base::Value& value);

}  // namespace tickets
