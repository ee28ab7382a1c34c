#pragma once

#include <string>
#include <string_view>

#include "backend/Reply.h"

namespace backend {

// The salt of the request sign the application's servers share with it (the
// test deployment's value; the application's setting "sign salt" holds the
// same).
inline constexpr std::string_view kSignSalt = "qvsignsalt";

// The request sign of a text: the lower-case MD5 hex of (the lower-case MD5
// hex of the text, followed by the salt); a signed request carries it in its
// "sign" member, computed over the members its service names, joined.
std::string requestSign(std::string_view signedText);

// Whether `sign` is the sign of `signedText` (compared in constant time).
bool signMatches(std::string_view sign, std::string_view signedText);

// The user-centre services' answer to a request whose sign does not match
// (nothing is done): errorCode 1002 "签名错误", as the services write it.
Reply wrongSignReply();

}  // namespace backend
