#pragma once

// Block ciphers over OpenSSL (EVP), the stand-in for the platform's
// CommonCrypto cipher calls. Inputs are bytes (any std::string_view, or
// Data through bytesOf). A failure the cipher reports gives nothing: a key
// of the wrong size, or OpenSSL refusing the operation.

#include <optional>
#include <string_view>

#include "platform/base/Value.h"

namespace base::cipher {

inline constexpr std::size_t kAES128KeySize = 16;
inline constexpr std::size_t kAESBlockSize = 16;

// AES-128 in ECB mode with PKCS#7 padding (CommonCrypto's kCCAlgorithmAES128
// with kCCOptionECBMode | kCCOptionPKCS7Padding): n bytes give
// 16 × (n / 16 + 1) bytes, so the empty input gives one block of padding.
// The key must be exactly kAES128KeySize bytes. ECB shows equal blocks as
// equal cipher text; use it only where a peer's format asks for it.
std::optional<Data> aes128EcbEncrypt(std::string_view key, std::string_view bytes);

}  // namespace base::cipher
