#include "platform/foundation/SearchPaths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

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

}  // namespace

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
