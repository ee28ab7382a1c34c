#pragma once

#include <optional>
#include <string>

// The signed-in user, as read from the personal-information file by
// InforResource::getPersonalInfo(). A plain record: every field but the id
// is nothing when the file has no such key; the session id is always text.
// The two password digests come from the keychain, never from the file.
class PersonalInfo {
public:
    // The account name typed at sign-in or registration; "000" after a
    // social sign-in.
    std::optional<std::string> username;

    // The MD5 hex digest of the login password (keychain).
    std::optional<std::string> password;

    // The user's id on the user-centre server ("userId"); present in every
    // record getPersonalInfo() returns, though it may be empty or "(null)"
    // when a writer stored such a value.
    std::string userId;

    // The display name ("nickname").
    std::optional<std::string> nickname;

    // "0" mobile number or e-mail, "1" WeChat, "2" Sina Weibo, "3" QQ.
    std::optional<std::string> userType;

    std::optional<std::string> socialKey;
    std::optional<std::string> sinaName;
    std::optional<std::string> filmMuid;

    // The MD5 hex digest of the pay password (keychain).
    std::optional<std::string> payPassWord;

    // The avatar's address; "" right after registration.
    std::optional<std::string> headerImage;

    // The session id of the last sign-in ("sessionid"); "" when none.
    std::string sessionId;

    // Whether the id names a user: not empty and not the text "(null)" that
    // a formatted missing id leaves behind.
    bool hasUsableUserId() const { return !userId.empty() && userId != "(null)"; }
};
