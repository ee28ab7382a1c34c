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

// The text scramble of the weather replies: the bytes as Base64, then every
// character at an odd index XORed with the one-digit key (its own inverse).
// The application reads such a body by scrambling it again with its copy of
// the key and decoding the Base64.
std::string scramble(std::string_view data, int key);

}  // namespace backend
