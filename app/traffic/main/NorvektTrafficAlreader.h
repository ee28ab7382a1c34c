#pragma once

// The ids of the road reports the broadcast has read aloud, kept in the
// documents file "NorvektTrafficAlreader.plist" (an array of texts, oldest
// first) so that a restart does not read them again. At most 50 are kept:
// a new id beyond that drops the oldest. Every addition is written at
// once, atomically. Main thread only.

#include <cstddef>
#include <string>
#include <vector>

class NorvektTrafficAlreader {
public:
    static constexpr const char* kFileName = "NorvektTrafficAlreader.plist";
    static constexpr std::size_t kMostIds = 50;

    // Replaces the ids with the file's (none when it is missing or damaged).
    void load();
    bool contains(const std::string& id) const;
    // Appends the id (dropping the oldest at the limit) and writes the file.
    void add(const std::string& id);
    const std::vector<std::string>& ids() const { return ids_; }

    static std::string filePath();

private:
    std::vector<std::string> ids_;
};
