/*
 * Resolves file names against the SDK's bundle folder, looking the folder up again on each call,
 * and loads images through those paths with the double-size file tried first.
 */
#include "platform/sdk/map/MapBundle.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"

namespace sdk {

std::optional<std::string> mapBundleFilePath(std::string_view fileName) {
    auto main = fnd::Bundle::mainBundle();
    if (!main) return std::nullopt;
    const std::string folder = main->resourcePath() + "/" + std::string(kMapBundleName);
    bool isDirectory = false;
    if (!fnd::FileManager::defaultManager().fileExistsAtPath(folder, &isDirectory) || !isDirectory) return std::nullopt;
    // An empty name gives the bundle's own folder, as appending an empty
    // path component does.
    if (fileName.empty()) return folder;
    return folder + "/" + std::string(fileName);
}

ui::ImagePtr mapBundleImage(std::string_view fileName) {
    auto path = mapBundleFilePath(fileName);
    if (!path) return nullptr;
    const auto dot = path->rfind('.');
    const auto slash = path->rfind('/');
    if (dot != std::string::npos && dot > slash) {
        const std::string doubled = path->substr(0, dot) + "@2x" + path->substr(dot);
        if (auto image = ui::Image::imageWithContentsOfFile(doubled)) return image;
    }
    return ui::Image::imageWithContentsOfFile(*path);
}

}  // namespace sdk
