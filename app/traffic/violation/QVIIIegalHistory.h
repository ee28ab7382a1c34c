#pragma once

// The violation query's history: the plates a signed-in user queried, newest
// first, at most six, equal plates kept each time. The user defaults key
// "IIIegalRecord" holds one list per user id, so each account sees only its
// own queries and nobody signed in sees none. Main thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class QVIIIegalHistory {
public:
    static constexpr std::string_view kDefaultsKey = "IIIegalRecord";
    static constexpr std::size_t kMaxEntries = 6;

    // The user's list; empty for an empty user id or when none is kept.
    static std::vector<std::string> load(const std::string& userId);
    // Puts the plate first (dropping the oldest beyond six), stores and
    // returns the list; stores nothing and returns an empty list for an
    // empty user id.
    static std::vector<std::string> add(const std::string& userId, const std::string& plate);
    // Forgets the user's list; the key goes when no user's list is left.
    static void clear(const std::string& userId);
};
