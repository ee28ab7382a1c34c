#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace fnd {

// A read-only folder of resources with an Info.plist (NSBundle). The main
// bundle is the repository's resources/ folder, or the folder named by the
// environment variable QV_BUNDLE_PATH, or one a test sets. Resource names are
// case-sensitive ("icon.png" is not "Icon.png").
class Bundle {
public:
    static constexpr std::string_view kEnvironmentVariable = "QV_BUNDLE_PATH";
    static constexpr std::string_view kShortVersionKey = "CFBundleShortVersionString";
    static constexpr std::string_view kVersionKey = "CFBundleVersion";
    static constexpr std::string_view kIdentifierKey = "CFBundleIdentifier";
    static constexpr std::string_view kDisplayNameKey = "CFBundleDisplayName";
    static constexpr std::string_view kNameKey = "CFBundleName";
    static constexpr std::string_view kExecutableKey = "CFBundleExecutable";

    static std::shared_ptr<Bundle> mainBundle();
    // Replaces the main bundle for the rest of the process (tests).
    static void setMainBundlePath(std::string path);
    static void resetMainBundle();
    // A bundle at that folder (a sub-bundle such as "X.bundle"); nothing when
    // the folder does not exist.
    static std::shared_ptr<Bundle> bundleWithPath(std::string_view path);

    const std::string& bundlePath() const { return path_; }
    // On the phone the resources lie in the bundle folder itself.
    const std::string& resourcePath() const { return path_; }

    // Info.plist as read when the bundle was opened (empty when missing or
    // damaged).
    const base::Dictionary& infoDictionary() const { return info_; }
    const base::Value* objectForInfoDictionaryKey(std::string_view key) const { return info_.find(key); }
    std::optional<std::string> bundleIdentifier() const;
    // CFBundleShortVersionString, CFBundleVersion; "" when absent.
    std::string shortVersion() const;
    std::string buildVersion() const;
    // CFBundleDisplayName, falling back to CFBundleName.
    std::string displayName() const;

    // The path of a resource by name and type ("icon", "png"); a name that
    // already carries its extension takes an empty type. Searches the bundle
    // folder, then a "subdirectory" when given. Nothing when absent.
    std::optional<std::string> pathForResource(std::string_view name, std::string_view type = {},
                                               std::string_view subdirectory = {}) const;

private:
    explicit Bundle(std::string path);
    std::string path_;
    base::Dictionary info_;
};

}  // namespace fnd
