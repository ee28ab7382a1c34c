#pragma once

// Test kit: a temporary application root for one test. Header-only so that
// any test executable can use it without another library.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/foundation/Keychain.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/UserDefaults.h"

namespace fnd::testing {

// Makes a new empty folder the application root (Documents, Library/Caches,
// tmp and the keychain file all live under it) and a fresh shared user
// defaults store; on destruction restores the default root and removes the
// folder with everything in it.
class TempAppRoot {
public:
    TempAppRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-app-root-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) {
            root_ = made;
        }
        ApplicationRoot::setPath(root_);
        Keychain::resetPath();
        UserDefaults::resetStandardUserDefaults();
    }

    ~TempAppRoot() {
        UserDefaults::resetStandardUserDefaults();
        Keychain::resetPath();
        ApplicationRoot::resetToDefault();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    TempAppRoot(const TempAppRoot&) = delete;
    TempAppRoot& operator=(const TempAppRoot&) = delete;

    const std::string& path() const { return root_; }

    // What the application finds after a restart: the shared user defaults
    // read their file again, and the registration domain is empty.
    static void simulateRestart() { UserDefaults::resetStandardUserDefaults(); }

private:
    std::string root_;
};

}  // namespace fnd::testing
