#pragma once

// The maker's servers' authcode text encoding, as their pages and the
// payment host use it to hand order tokens to the application: a keyed,
// reversible encoding (MD5-derived keys, a four-character time key, RC4, a
// ten-digit expiry field that is always 0 here, a sixteen-character check
// field, Base64 without "="). The application decodes what these encode
// and the other way round.

#include <optional>
#include <string>
#include <string_view>

namespace backend::authcode {

std::string encode(std::string_view text, std::string_view key);
// Nothing when the text does not decode under the key (a wrong key, a
// changed text, an expiry set).
std::optional<std::string> decode(std::string_view text, std::string_view key);

// 32 lower-case hex digits of the MD5 of the bytes.
std::string md5Hex(std::string_view bytes);

}  // namespace backend::authcode
