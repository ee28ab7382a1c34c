#pragma once

#include <string>

// The rule every new pay password follows: 8 to 20 characters, ASCII
// letters and digits only, at least one letter and at least one digit.
// Upper and lower case are different characters. The text is judged
// exactly as typed: a blank anywhere, even at the end, breaks the rule.
namespace pay_password {

inline constexpr std::size_t kMinimumLength = 8;
inline constexpr std::size_t kMaximumLength = 20;

bool followsRule(const std::string& text);

// The digest the device keeps of a pay password: 32 lower-case hex digits
// of the MD5 of its UTF-8 bytes.
std::string digestOf(const std::string& password);

// Keeps the digest of the pay password just set on this device (the
// keychain stand-in, never the personal-information file).
void storeDigestOf(const std::string& password);

}  // namespace pay_password
