#include "app/network/VekOauthCommon.h"

#include "app/network/QueryString.h"
#include "platform/base/Digest.h"

namespace {

// A text as the platform hands it to C: its bytes up to the first zero.
std::string_view untilFirstZero(const std::string& text) {
    return std::string_view(text.c_str());
}

}  // namespace

std::string VekOauthCommon::md5HexDigest(const base::Value& object) {
    const std::string* text = object.asString();
    if (text == nullptr) return {};
    return base::digest::md5Hex(untilFirstZero(*text));
}

std::string VekOauthCommon::normalizedURLParameters(const base::Dictionary& parameters) {
    return QueryString::pairs(parameters);
}
