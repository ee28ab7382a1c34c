#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fnd {

// The application's folders all live under one root, as a phone application's
// sandbox does:
//   <root>/Documents          user documents (personal files, small databases)
//   <root>/Library/Caches     caches (the application database, disk caches)
//   <root>/Library/Preferences user defaults
//   <root>/Library/Keychains  the keychain stand-in's file (see Keychain.h)
//   <root>/tmp                temporary files
// The root is, in order: the one set by setApplicationRoot(), the
// environment variable QV_APP_ROOT, or $XDG_DATA_HOME/QuviMarsk (by default
// ~/.local/share/QuviMarsk). Folders are created when first asked for, the
// root among them, each with mode 0700 (see FileManager).
class ApplicationRoot {
public:
    static constexpr std::string_view kEnvironmentVariable = "QV_APP_ROOT";

    static std::string path();
    // Chooses the root for the rest of the process (tests: a temporary
    // folder); nothing resets it to the environment's choice.
    static void setPath(std::string root);
    static void resetToDefault();

    // Why the root must not be used, or nothing when it may: the root, when
    // it exists, and every folder above it must belong to this user (or, above
    // it, to the system's administrator), and none may be writable by others
    // (all users, or a group other than the user's own) unless it is a shared folder that keeps each entry to its owner (the
    // sticky bit, as /tmp). Otherwise another user could read or replace what
    // the application keeps (its settings, keychain and sign-in record). The
    // application checks it before it starts and refuses to run.
    static std::optional<std::string> refusalReason(const std::string& root);
};

enum class SearchPathDirectory { Documents, Caches, Library, ApplicationSupport };

// NSSearchPathForDirectoriesInDomains for the user domain, expanded: the one
// folder of that kind under the application root (created if missing).
std::vector<std::string> searchPathForDirectoriesInDomains(SearchPathDirectory directory);
// NSHomeDirectory(): the application root.
std::string homeDirectory();
// NSTemporaryDirectory(): <root>/tmp/, with its trailing slash.
std::string temporaryDirectory();

// Short forms for the application's own code.
std::string documentsDirectory();
std::string cachesDirectory();
std::string libraryDirectory();

}  // namespace fnd
