#pragma once

#include <optional>
#include <string>

// The signed-in user, as read from the personal-information file by
// InforResource::getPersonalInfo(). A plain record: a later step adds the
// other fields of the file (username, password, userType, …) here.
class PersonalInfo {
public:
    // The user's id on the user-centre server ("userId"); present in every
    // record getPersonalInfo() returns, though it may be empty or "(null)"
    // when a writer stored such a value.
    const std::string& userId() const { return userId_; }
    void setUserId(std::string value) { userId_ = std::move(value); }

    // The display name ("nickname"); nothing when the file has none.
    const std::optional<std::string>& nickname() const { return nickname_; }
    void setNickname(std::optional<std::string> value) { nickname_ = std::move(value); }

    // Whether the id names a user: not empty and not the text "(null)" that
    // a formatted missing id leaves behind.
    bool hasUsableUserId() const { return !userId_.empty() && userId_ != "(null)"; }

private:
    std::string userId_;
    std::optional<std::string> nickname_;
};
