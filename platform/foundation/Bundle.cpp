/*
 * Opens a resource folder, reads its Info.plist once in the constructor, and answers name, version
 * and resource lookups from that copy and the file system. One main bundle is shared by the
 * process and built on first request, under a mutex held in a function-local static. Changing or
 * resetting its path just drops the cached pointer, so the next request builds a new bundle while
 * callers still holding the old one keep it alive.
 */
#include "platform/foundation/Bundle.h"

#include <cstdlib>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"

#ifndef QV_DEFAULT_BUNDLE_PATH
#define QV_DEFAULT_BUNDLE_PATH "resources"
#endif

namespace fnd {
namespace {

struct MainBundle {
    std::mutex mutex;
    std::shared_ptr<Bundle> bundle;
    std::optional<std::string> chosenPath;
};

MainBundle& mainBundleState() {
    static MainBundle state;
    return state;
}

std::string defaultBundlePath() {
    // A variable that is set but empty counts as unset. The copy into a string supplies the
    // terminating null that getenv needs.
    if (const char* path = std::getenv(std::string(Bundle::kEnvironmentVariable).c_str()); path && *path) {
        return path;
    }
    return QV_DEFAULT_BUNDLE_PATH;
}

std::string stringOr(const base::Dictionary& info, std::string_view key, std::string fallback) {
    const std::string* text = info.findString(key);
    return text ? *text : fallback;
}

}  // namespace

Bundle::Bundle(std::string path) : path_(std::move(path)) {
    if (auto info = dictionaryWithContentsOfFile(stringByAppendingPathComponent(path_, "Info.plist"))) {
        info_ = std::move(*info);
    }
}

std::shared_ptr<Bundle> Bundle::mainBundle() {
    auto& state = mainBundleState();
    std::lock_guard lock(state.mutex);
    if (!state.bundle) {
        // The constructor is private, out of reach of make_shared, hence the plain new. Unlike in
        // bundleWithPath, nothing here checks that the folder exists.
        state.bundle = std::shared_ptr<Bundle>(new Bundle(state.chosenPath.value_or(defaultBundlePath())));
    }
    return state.bundle;
}

void Bundle::setMainBundlePath(std::string path) {
    auto& state = mainBundleState();
    std::lock_guard lock(state.mutex);
    state.chosenPath = std::move(path);
    state.bundle.reset();
}

void Bundle::resetMainBundle() {
    auto& state = mainBundleState();
    std::lock_guard lock(state.mutex);
    state.chosenPath.reset();
    state.bundle.reset();
}

std::shared_ptr<Bundle> Bundle::bundleWithPath(std::string_view path) {
    bool isDirectory = false;
    if (!FileManager::defaultManager().fileExistsAtPath(path, &isDirectory) || !isDirectory) {
        return nullptr;
    }
    return std::shared_ptr<Bundle>(new Bundle(std::string(path)));
}

std::optional<std::string> Bundle::bundleIdentifier() const {
    const std::string* identifier = info_.findString(kIdentifierKey);
    return identifier ? std::optional(*identifier) : std::nullopt;
}

std::string Bundle::shortVersion() const { return stringOr(info_, kShortVersionKey, ""); }
std::string Bundle::buildVersion() const { return stringOr(info_, kVersionKey, ""); }
// CFBundleName steps in when the display name is missing, not when it is present but empty.
std::string Bundle::displayName() const { return stringOr(info_, kDisplayNameKey, stringOr(info_, kNameKey, "")); }

std::optional<std::string> Bundle::pathForResource(std::string_view name, std::string_view type,
                                                   std::string_view subdirectory) const {
    if (name.empty()) {
        return std::nullopt;
    }
    std::string fileName(name);
    if (!type.empty()) {
        // Both "png" and ".png" turn "icon" into "icon.png".
        if (type.front() != '.') fileName += '.';
        fileName += type;
    }
    // A given subdirectory replaces the bundle folder as the place searched; there is no second
    // look in the other.
    std::string folder = subdirectory.empty() ? path_ : stringByAppendingPathComponent(path_, subdirectory);
    std::string path = stringByAppendingPathComponent(folder, fileName);
    bool isDirectory = false;
    // A folder counts only when it is a bundle ("X.bundle"), as resources go.
    if (FileManager::defaultManager().fileExistsAtPath(path, &isDirectory) && (!isDirectory || pathExtension(path) == "bundle")) {
        return path;
    }
    return std::nullopt;
}

}  // namespace fnd
