/*
 * Moves a damaged file out of its store's way and remembers its path, under a mutex, until the
 * application collects the list.
 */
#include "platform/foundation/DamagedFiles.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace fnd {
namespace {

struct Recorded {
    std::mutex mutex;
    std::vector<std::string> paths;
};

Recorded& recorded() {
    static auto* instance = new Recorded();  // never destroyed: stores may record during exit
    return *instance;
}

}  // namespace

void DamagedFiles::record(std::string_view path) {
    // The precision bounds the print, since a string_view need not end in a null.
    std::fprintf(stderr, "quvimarsk: %.*s was damaged; kept as %.*s.damaged and started afresh\n",
                 static_cast<int>(path.size()), path.data(), static_cast<int>(path.size()), path.data());
    auto& state = recorded();
    std::lock_guard lock(state.mutex);
    state.paths.emplace_back(path);
}

std::vector<std::string> DamagedFiles::take() {
    auto& state = recorded();
    std::lock_guard lock(state.mutex);
    return std::exchange(state.paths, {});
}

bool setDamagedFileAside(std::string_view path) {
    const std::string from(path);
    // Recording follows the rename, so a file that stayed in place is not reported.
    if (std::rename(from.c_str(), (from + ".damaged").c_str()) != 0) return false;
    DamagedFiles::record(path);
    return true;
}

}  // namespace fnd
