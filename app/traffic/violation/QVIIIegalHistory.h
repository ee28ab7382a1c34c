#pragma once

// The violation query's history: the plates queried on this device while a
// user was signed in, newest first, at most six, equal plates kept each
// time. The user defaults key "IIIegalRecord" holds them as one array of
// texts for the whole device, whichever account stored them. Main thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class QVIIIegalHistory {
public:
    static constexpr std::string_view kDefaultsKey = "IIIegalRecord";
    static constexpr std::size_t kMaxEntries = 6;

    // The stored list; empty when the key is absent or holds no array.
    static std::vector<std::string> load();
    // A list of exactly six gives up its last plate; the plate goes first;
    // the list is stored, the defaults synchronised, and the list returned.
    static std::vector<std::string> add(const std::string& plate);
    // Removes the key.
    static void clear();
};
