#pragma once

// Pictures as the application database keeps them: PNG blobs.

#include <optional>
#include <string>

#include "platform/ui/image/Image.h"

namespace storage_internal {

inline std::optional<std::string> pngOf(const ui::ImagePtr& image) {
    if (!image) return std::nullopt;
    return image->pngRepresentation();
}

// No picture for a missing or empty blob, or one that does not decode.
inline ui::ImagePtr imageOfBlob(const std::optional<std::string>& blob) {
    if (!blob || blob->empty()) return nullptr;
    return ui::Image::imageWithData(*blob);
}

}  // namespace storage_internal
