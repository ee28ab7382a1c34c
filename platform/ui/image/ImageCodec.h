#pragma once

// Decoders and encoders behind ui::Image (libpng, libjpeg-turbo, giflib).
// Internal to the ui layer: the library headers stay in ImageCodec.cpp.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/ui/image/Image.h"

namespace ui::codec {

ImageFormat sniff(std::string_view bytes);
// Pixels, or why they could not be read.
std::variant<PixelBuffer, ImageError> decode(std::string_view bytes);
std::optional<std::string> encodePng(const PixelBuffer& pixels);
std::optional<std::string> encodeJpeg(const PixelBuffer& pixels, int quality);

// Premultiplied ARGB word ↔ straight RGBA.
std::uint32_t premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
Rgba unpremultiply(std::uint32_t argb);

}  // namespace ui::codec
