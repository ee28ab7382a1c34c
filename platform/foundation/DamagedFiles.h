#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fnd {

// The stores that were found damaged and rebuilt in this process, so that the
// application can tell the person (a store that rebuilt itself in silence
// loses what it held without a word). Each store that sets a damaged file
// aside as "<file>.damaged" and starts afresh records the file here; the
// record also goes to the standard error stream at once. Safe from any
// thread.
class DamagedFiles {
public:
    // Records the file (its path) and says so on stderr.
    static void record(std::string_view path);
    // The files recorded since the last call, oldest first; clears the list.
    static std::vector<std::string> take();
};

// Keeps a damaged file as "<path>.damaged" (replacing one kept before) and
// removes it from its place, so that its store starts afresh; records it in
// DamagedFiles. False when the file could not be moved (it is then left).
bool setDamagedFileAside(std::string_view path);

}  // namespace fnd
