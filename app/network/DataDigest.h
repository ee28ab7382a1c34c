#pragma once

#include <string>
#include <string_view>

#include "platform/base/Value.h"

enum class LetterCase { Lower, Upper };

// Digests of byte buffers: every byte counts, zero bytes included.
class Addition_ENCODE {
public:
    // 32 upper-case hex digits.
    static std::string md5(const base::Data& bytes);
    static std::string md5WithlowerCase(const base::Data& bytes, LetterCase letterCase);
};

// AuthBase64::md5, the digest of a text that the authcode encoding uses,
// lives with the authcode encoding in app/util/AuthBase64.h.
