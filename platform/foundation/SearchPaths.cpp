#include "platform/foundation/SearchPaths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/FileManager.h"

namespace fnd {
namespace {

struct RootSetting {
    std::mutex mutex;
    std::optional<std::string> chosen;
};

RootSetting& rootSetting() {
    static RootSetting setting;
    return setting;
}

std::string defaultRoot() {
    if (const char* root = std::getenv(std::string(ApplicationRoot::kEnvironmentVariable).c_str()); root && *root) {
        return root;
    }
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        return stringByAppendingPathComponent(data, "QuviMarsk");
    }
    const char* home = std::getenv("HOME");
    std::string base = (home && *home) ? std::string(home) : std::filesystem::temp_directory_path().string();
    return stringByAppendingPathComponent(base, ".local/share/QuviMarsk");
}

std::string ensureFolder(std::string path) {
    FileManager::defaultManager().createDirectoryAtPath(path, Intermediates::Yes);
    return path;
}

std::string underRoot(std::string_view relative) {
    return ensureFolder(stringByAppendingPathComponent(ApplicationRoot::path(), relative));
}

// Why a folder on the way to the root is unsafe, or nothing. The root and the
// folders inside the user's reach must be the user's own; a folder above may
// also be the administrator's. Others may write into none of them, except a
// shared folder with the sticky bit, where nobody may remove or rename what
// another user made.
std::optional<std::string> unsafeFolderReason(const std::filesystem::path& folder, const struct stat& info,
                                              bool isRoot) {
    const uid_t user = ::geteuid();
    const bool administrators = info.st_uid == 0;
    if (info.st_uid != user && (isRoot || !administrators)) {
        return "\"" + folder.string() + "\" belongs to another user (uid " + std::to_string(info.st_uid) + ")";
    }
    // A group that is the user's own (a private group, umask 002) is the user.
    const bool groupOfOthersWrites = (info.st_mode & S_IWGRP) != 0 && info.st_gid != ::getegid();
    const bool othersWrite = (info.st_mode & S_IWOTH) != 0 || groupOfOthersWrites;
    const bool sticky = (info.st_mode & S_ISVTX) != 0;
    if (othersWrite && (isRoot || !sticky)) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return "\"" + folder.string() + "\" can be written by other users (mode " + mode + ")";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ApplicationRoot::refusalReason(const std::string& root) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::path folder = fs::absolute(fs::path(root), ignored).lexically_normal();
    if (!folder.has_filename() && folder.has_parent_path() && folder != folder.root_path()) folder = folder.parent_path();
    bool isRoot = true;
    for (;;) {
        struct stat info {};
        if (::lstat(folder.c_str(), &info) == 0) {
            if (S_ISLNK(info.st_mode) && ::stat(folder.c_str(), &info) != 0) {
                return "\"" + folder.string() + "\" is a broken symbolic link";
            }
            if (auto reason = unsafeFolderReason(folder, info, isRoot)) return reason;
        }
        // Only the root itself must be the user's; above it the
        // administrator's folders are fine.
        isRoot = false;
        if (folder == folder.root_path() || !folder.has_parent_path()) break;
        folder = folder.parent_path();
    }
    return std::nullopt;
}

std::string ApplicationRoot::path() {
    auto& setting = rootSetting();
    std::lock_guard lock(setting.mutex);
    if (!setting.chosen) {
        setting.chosen = defaultRoot();
    }
    return *setting.chosen;
}

void ApplicationRoot::setPath(std::string root) {
    auto& setting = rootSetting();
    std::lock_guard lock(setting.mutex);
    setting.chosen = std::move(root);
}

void ApplicationRoot::resetToDefault() {
    auto& setting = rootSetting();
    std::lock_guard lock(setting.mutex);
    setting.chosen.reset();
}

std::vector<std::string> searchPathForDirectoriesInDomains(SearchPathDirectory directory) {
    switch (directory) {
        case SearchPathDirectory::Documents: return {documentsDirectory()};
        case SearchPathDirectory::Caches: return {cachesDirectory()};
        case SearchPathDirectory::Library: return {libraryDirectory()};
        case SearchPathDirectory::ApplicationSupport: return {underRoot("Library/Application Support")};
    }
    return {};
}

std::string homeDirectory() { return ensureFolder(ApplicationRoot::path()); }
std::string temporaryDirectory() { return underRoot("tmp") + "/"; }
std::string documentsDirectory() { return underRoot("Documents"); }
std::string cachesDirectory() { return underRoot("Library/Caches"); }
std::string libraryDirectory() { return underRoot("Library"); }

}  // namespace fnd
