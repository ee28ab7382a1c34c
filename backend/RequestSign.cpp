/*
 * Computes a salted MD5 sign, checks received signs against it and builds the reply for a
 * mismatch.
 */
#include "backend/RequestSign.h"

#include <openssl/crypto.h>

#include "backend/Authcode.h"
#include "backend/internal/JsonBody.h"

namespace backend {

std::string requestSign(std::string_view signedText) {
    return authcode::md5Hex(authcode::md5Hex(signedText) + std::string(kSignSalt));
}

bool signMatches(std::string_view sign, std::string_view signedText) {
    const std::string expected = requestSign(signedText);
    // The length test must come first, since CRYPTO_memcmp() reads expected.size() bytes from both
    // sides.
    return sign.size() == expected.size() && CRYPTO_memcmp(sign.data(), expected.data(), expected.size()) == 0;
}

Reply wrongSignReply() { return jsonEnvelope(1002, "签名错误", nlohmann::json::array()); }

}  // namespace backend
