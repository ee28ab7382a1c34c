/*
 * Encrypts a whole buffer in one call through OpenSSL's init, update and final steps; a step that
 * fails returns nothing, and the unique_ptr frees the context on every path.
 */
#include "platform/base/Cipher.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace base::cipher {

namespace {

struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

}  // namespace

std::optional<Data> aes128EcbEncrypt(std::string_view key, std::string_view bytes) {
    // EVP counts in int, so the limit leaves one block below INT_MAX for the padding.
    if (key.size() != kAES128KeySize || bytes.size() > static_cast<std::size_t>(INT_MAX) - kAESBlockSize) {
        return std::nullopt;
    }
    std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context) {
        return std::nullopt;
    }
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    // PKCS#7 padding is EVP's default.
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, keyBytes, nullptr) != 1) {
        return std::nullopt;
    }
    Data out(bytes.size() + kAESBlockSize);
    int written = 0;
    if (EVP_EncryptUpdate(context.get(), out.data(), &written, reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size())) != 1) {
        return std::nullopt;
    }
    int last = 0;
    // Writes the padded last block behind Update's output. For 20 bytes, Update gives 16 and this
    // gives 16, so out shrinks from 36 to 32.
    if (EVP_EncryptFinal_ex(context.get(), out.data() + written, &last) != 1) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace base::cipher
