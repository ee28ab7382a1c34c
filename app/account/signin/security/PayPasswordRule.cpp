#include "app/account/signin/security/PayPasswordRule.h"

#include <algorithm>

#include "app/account/record/InforResource.h"
#include "app/network/VekOauthCommon.h"

namespace pay_password {

namespace {

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool followsRule(const std::string& text) {
    // Any byte outside ASCII letters and digits (a blank, a symbol, a
    // full-width or non-Latin character) fails, so bytes count characters.
    if (text.size() < kMinimumLength || text.size() > kMaximumLength) return false;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return isAsciiDigit(c) || isAsciiLetter(c); })) {
        return false;
    }
    return std::any_of(text.begin(), text.end(), isAsciiDigit) && std::any_of(text.begin(), text.end(), isAsciiLetter);
}

std::string digestOf(const std::string& password) { return VekOauthCommon::md5HexDigest(base::Value(password)); }

void storeDigestOf(const std::string& password) {
    InforResource::setSecretValue(digestOf(password), "payPassWord");
}

}  // namespace pay_password
