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
    const std::optional<std::string>& username() const { return username_; }
    void setUsername(std::optional<std::string> value) { username_ = std::move(value); }

    // The MD5 hex digest of the login password (keychain).
    const std::optional<std::string>& password() const { return password_; }
    void setPassword(std::optional<std::string> value) { password_ = std::move(value); }

    // The user's id on the user-centre server ("userId"); present in every
    // record getPersonalInfo() returns, though it may be empty or "(null)"
    // when a writer stored such a value.
    const std::string& userId() const { return userId_; }
    void setUserId(std::string value) { userId_ = std::move(value); }

    // The display name ("nickname").
    const std::optional<std::string>& nickname() const { return nickname_; }
    void setNickname(std::optional<std::string> value) { nickname_ = std::move(value); }

    // "0" mobile number or e-mail, "1" WeChat, "2" Sina Weibo, "3" QQ.
    const std::optional<std::string>& userType() const { return userType_; }
    void setUserType(std::optional<std::string> value) { userType_ = std::move(value); }

    const std::optional<std::string>& socialKey() const { return socialKey_; }
    void setSocialKey(std::optional<std::string> value) { socialKey_ = std::move(value); }
    const std::optional<std::string>& sinaName() const { return sinaName_; }
    void setSinaName(std::optional<std::string> value) { sinaName_ = std::move(value); }
    const std::optional<std::string>& filmMuid() const { return filmMuid_; }
    void setFilmMuid(std::optional<std::string> value) { filmMuid_ = std::move(value); }

    // The MD5 hex digest of the pay password (keychain).
    const std::optional<std::string>& payPassWord() const { return payPassWord_; }
    void setPayPassWord(std::optional<std::string> value) { payPassWord_ = std::move(value); }

    // The avatar's address; "" right after registration.
    const std::optional<std::string>& headerImage() const { return headerImage_; }
    void setHeaderImage(std::optional<std::string> value) { headerImage_ = std::move(value); }

    // The session id of the last sign-in ("sessionid"); "" when none.
    const std::string& sessionId() const { return sessionId_; }
    void setSessionId(std::string value) { sessionId_ = std::move(value); }

    // Whether the id names a user: not empty and not the text "(null)" that
    // a formatted missing id leaves behind.
    bool hasUsableUserId() const { return !userId_.empty() && userId_ != "(null)"; }

private:
    std::optional<std::string> username_;
    std::optional<std::string> password_;
    std::string userId_;
    std::optional<std::string> nickname_;
    std::optional<std::string> userType_;
    std::optional<std::string> socialKey_;
    std::optional<std::string> sinaName_;
    std::optional<std::string> filmMuid_;
    std::optional<std::string> payPassWord_;
    std::optional<std::string> headerImage_;
    std::string sessionId_;
};
