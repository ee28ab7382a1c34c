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
// The pixels at a smaller size, each the average of the source pixels it
// covers (a box filter: what the eye sees of them). Premultiplied pixels
// average correctly as they are. Any size up to the source's.
PixelBuffer downscale(const PixelBuffer& source, int width, int height);
std::optional<std::string> encodePng(const PixelBuffer& pixels);
std::optional<std::string> encodeJpeg(const PixelBuffer& pixels, int quality);

// Premultiplied ARGB word ↔ straight RGBA.
std::uint32_t premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
Rgba unpremultiply(std::uint32_t argb);

}  // namespace ui::codec
