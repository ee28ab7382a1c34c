#pragma once

// The search history of the flight and train queries: under one user
// defaults key per query ("PlanQureyRecord", "BUSLINERecord") an array of
// "departure-arrival" texts, newest first, at most six, an equal pair added
// again rather than merged. One list per device. Main thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TicketQueryHistory {
public:
    static constexpr std::size_t kMaxEntries = 6;

    // The stored list; empty when absent (entries that are no text are
    // skipped).
    static std::vector<std::string> load(std::string_view key);
    // Puts the entry first (with six stored, the last goes), stores, synchronises
    // and returns the list.
    static std::vector<std::string> add(std::string_view key, const std::string& entry);
    static void clear(std::string_view key);

    // "departure-arrival".
    static std::string entryFor(const std::string& departure, const std::string& arrival);
    // The first two pieces of the entry cut at every "-" (a piece that is
    // not there is empty).
    static std::pair<std::string, std::string> splitEntry(const std::string& entry);
};
