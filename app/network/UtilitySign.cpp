// The request sign and digests of Utility, which need the server settings.
#include "app/util/Utility.h"

#include <algorithm>
#include <vector>

#include "app/network/QueryString.h"
#include "app/network/ServerSettings.h"
#include "app/network/VekOauthCommon.h"
#include "platform/base/Digest.h"
#include "platform/base/Text.h"

namespace {

// The view shares the caller's bytes and is valid only as long as they are; text without a zero
// byte comes back whole.
std::string_view untilFirstZero(std::string_view text) {
    auto zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

// The pointers refer into parameters, which must outlive the result and stay unchanged while it is
// in use.
std::vector<const base::DictionaryEntry*> sortedByKey(const base::Dictionary& parameters) {
    std::vector<const base::DictionaryEntry*> entries;
    entries.reserve(parameters.size());
    for (const auto& entry : parameters) entries.push_back(&entry);
    std::stable_sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) {
        return base::text::compare(a->key, b->key) < 0;
    });
    return entries;
}

}  // namespace

base::Dictionary Utility::signedUserBody(const std::string& userId) {
    return base::Dictionary{{"uid", userId}, {"sign", settingSign(base::Value(userId))}};
}

// Two rounds: the hex digest of the text is joined with the sign salt and digested again, so the
// sign changes with that server setting as well as with the text.
std::string Utility::settingSign(const base::Value& text) {
    std::string first = VekOauthCommon::md5HexDigest(text);
    return VekOauthCommon::md5HexDigest(base::Value(first + ServerSettings::value(ServerSettings::kSignSalt)));
}

std::string Utility::stringWithMD5(std::string_view text) {
    return base::digest::md5HexUpper(untilFirstZero(text));
}

std::string Utility::UpperCaseStringWithMD5(std::string_view text) {
    // stringWithMD5 already writes upper-case digits.
    return stringWithMD5(text);
}

// Unlike stringWithMD5, this passes the whole view to the digest, zero bytes included, and writes
// lower-case digits.
std::string Utility::creat32Md5(std::string_view text) { return base::digest::md5Hex(text); }

// The secret goes on both ends of the pairs, which follow in key order without separators: secret
// "s" with b=2 and a=1 digests "sa1b2s".
std::string Utility::dictionaryToMD5String(const base::Dictionary& parameters, std::string_view appSecret) {
    std::string text(appSecret);
    for (const auto* entry : sortedByKey(parameters)) {
        text += entry->key;
        text += entry->value.description();
    }
    text += appSecret;
    return stringWithMD5(text);
}

// Without parameters the base comes back as it is, and "?" is written only before a first pair, so
// an empty dictionary adds nothing. Base "/p" with b=2, a=1 and Prefixed::Yes gives "/p?a=1&b=2".
std::string Utility::queryStringWithBase(const std::optional<std::string>& base,
                                         const std::optional<base::Dictionary>& parameters, Prefixed prefixed) {
    std::string text = base.value_or(std::string());
    if (!parameters) return text;
    bool first = true;
    for (const auto* entry : sortedByKey(*parameters)) {
        if (!first) text += '&';
        else if (prefixed == Prefixed::Yes) text += '?';
        first = false;
        text += QueryString::encodeComponent(entry->key);
        text += '=';
        text += QueryString::encodeComponent(entry->value.description());
    }
    return text;
}
