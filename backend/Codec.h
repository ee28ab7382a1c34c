#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace backend {

// gzip stream (with the gzip header), as servers send "Content-Encoding: gzip"
// and as the city-data server sends raw gzip bodies.
std::string gzip(std::string_view data);

// zlib stream, as "Content-Encoding: deflate" means.
std::string deflate(std::string_view data);

// Inflates a gzip or zlib stream (told apart by its header); nothing when the
// bytes are not a complete, valid stream.
std::optional<std::string> inflate(std::string_view compressed);

}  // namespace backend
