#pragma once

// The map SDK's resource bundle: the folder kMapBundleName among the
// application's resources, holding the SDK's own icons ("images/…": the
// route start and end flags, the direction arrow). Icons are drawn at
// twice the point size and stored as "<name>@2x.png" beside the plain
// name, as the phone's image loading expects.

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/image/Image.h"

namespace sdk {

inline constexpr std::string_view kMapBundleName = "MapSDK.bundle";

// The path of `fileName` inside the bundle ("images/icon_direction.png"):
// the bundle's own folder for an empty name; nothing when the application
// has no such bundle.
// The file itself need not exist.
std::optional<std::string> mapBundleFilePath(std::string_view fileName);

// The bundle's image at a path as above: the "@2x" file first, then the
// plain one; null when neither exists.
ui::ImagePtr mapBundleImage(std::string_view fileName);

}  // namespace sdk
