#pragma once

#include <string>

#include "platform/base/Value.h"

// The common lower-case digest and the parameter string of the in-house
// OAuth helpers.
class VekOauthCommon {
public:
    // 32 lower-case hex digits of the MD5 of a text's UTF-8 bytes up to (not
    // including) its first zero byte; "" for anything that is not a text,
    // null included.
    static std::string md5HexDigest(const base::Value& object);

    // "k=v&k2=v2" in the dictionary's order, each key and the text form of
    // each value percent-encoded on its own, so "&", "=" and spaces inside a
    // key or value stay inside it; "" for an empty dictionary.
    static std::string normalizedURLParameters(const base::Dictionary& parameters);
};
