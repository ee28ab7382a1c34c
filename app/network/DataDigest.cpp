/*
 * Turns bytes into MD5 hex text; md5 fixes capitals, while md5WithlowerCase takes the case from
 * its argument, not its name.
 */
#include "app/network/DataDigest.h"

#include "platform/base/Digest.h"

std::string Addition_ENCODE::md5(const base::Data& bytes) {
    return md5WithlowerCase(bytes, LetterCase::Upper);
}

std::string Addition_ENCODE::md5WithlowerCase(const base::Data& bytes, LetterCase letterCase) {
    auto digest = base::digest::md5(base::bytesOf(bytes));
    return base::digest::hex(digest, letterCase == LetterCase::Upper);
}

