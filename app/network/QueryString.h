#pragma once

#include <string>
#include <string_view>

#include "platform/base/Value.h"

// Building query strings and addresses so that every key and value reaches
// the server as it was given: each key and value is percent-encoded on its
// own (RFC 3986 unreserved characters kept), so an "&", "=", "+" or "#"
// inside a value stays inside that value; the address itself is escaped
// once, leaving "%XX" escapes already in it as they are.
class QueryString {
public:
    // A key or value: A-Z a-z 0-9 - . _ ~ kept, every other UTF-8 byte %XX
    // (upper-case hex).
    static std::string encodeComponent(std::string_view text);
    // "k=v&k2=v2" in the dictionary's order; each key and the text form of
    // each value (%@: a number as its decimal digits) encoded. "" for none.
    static std::string pairs(const base::Dictionary& parameters);
    // The address escaped once: characters that may stand in a URL (letters,
    // digits, ! # $ & ' ( ) * + , - . / : ; = ? @ _ ~) and a "%" that starts
    // a valid "%XX" stay; anything else (space, non-ASCII, a lone "%") becomes
    // %XX of its UTF-8 bytes.
    static std::string escapeAddressOnce(std::string_view address);
    // The address followed by the encoded pairs: after "?" when the address
    // has no query yet, after "&" when it has one (nothing more when it ends
    // in "?" or "&"). The address is returned unchanged without parameters.
    static std::string appendPairs(std::string_view address, const base::Dictionary& parameters);
};
