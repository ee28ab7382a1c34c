#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/account/record/PersonalInfo.h"
#include "platform/base/Value.h"
#include "platform/foundation/StringEncoding.h"
#include "platform/ui/geometry/Geometry.h"

namespace ui {
class ImageView;
}

// Class-level access to the personal-information file
// "personalInfoFile.plist" in the documents folder: a user is signed in
// exactly when the file exists and holds a "userId" value.
//
// The two password digests ("password", "payPassWord") are secrets: they
// live in the keychain stand-in under kSecretService (account: the key),
// never in the file, which other features read and write key by key.
class InforResource {
public:
    static constexpr std::string_view kPersonalInfoFileName = "personalInfoFile.plist";
    static constexpr std::string_view kSecretService = "personalInfoFile";
    // The key of the social clients' cached authorisation (CachedOAuthData).
    static constexpr std::string_view kAuthDataKey = "authData";

    // The signed-in user, read afresh from the file (and the keychain) at
    // each call; nothing when the file is missing, is not a dictionary, or
    // has no "userId".
    static std::shared_ptr<PersonalInfo> getPersonalInfo();
    // The signed-in user when the record names one: nothing also for an
    // empty "userId" or the text "(null)".
    static std::shared_ptr<PersonalInfo> signedInUser();
    // That user's id; empty when nobody is signed in.
    static std::string signedInUserId();

    // Signs the user out on this device. The secrets go first: both password
    // digests and the cached social authorisation ("authData",
    // CachedOAuthData) are removed from the keychain. Then the user's keys
    // are removed from the file ("userType", "username", "password",
    // "userId", "filmMuid", "sinaKey", "sinaSecret", "sinaUserId",
    // "payPassWord", "sessionid"), keeping the others (nickname, avatar,
    // switches); when the smaller file cannot be written (a full disk) the
    // file is removed instead, which needs no space, and the others go with
    // it. Tells no server. A missing or unreadable file is left as it is.
    //
    // True when it worked: nobody is signed in and no secret is kept. False
    // when a secret could not be removed (the file is then left alone, so
    // the user stays signed in) or the file could be neither rewritten nor
    // removed: the caller tells the user (kSignOutFailedMessage), who may
    // try again.
    static bool logOut();
    static constexpr const char* kSignOutFailedMessage = "退出登录失败，请清理手机存储空间后重试";

    // A record file that is no dictionary is set aside as
    // "personalInfoFile.plist.damaged" (fnd::DamagedFiles records it) and
    // nobody is signed in; the secrets kept for its user are removed with it.
    // True when it was damaged. The application calls it at start, so the
    // person is told (the record of whoever was signed in is lost).
    static bool repairIfDamaged();

    // The path of a file of that name in the documents folder. Creates no
    // file and cannot fail.
    static std::string dataFilePath(std::string_view fileName);

    // Whether the key names a secret that never goes into the file.
    static bool isSecretKey(std::string_view key) { return key == "password" || key == "payPassWord"; }
    // Stores (nothing: removes) a password digest in the keychain; false for
    // a key that is not a secret or when the keychain fails.
    static bool setSecretValue(const std::optional<std::string>& value, std::string_view key);
    static std::optional<std::string> secretValue(std::string_view key);

    // Writes the whole file atomically, readable by the owner only. Secret
    // keys are dropped on the way. False when it could not be written.
    static bool writePersonalInfoFile(const base::Dictionary& values);

    // Percent-escapes a text for an address in the given encoding: every
    // byte but ASCII letters, digits, "-", "." and "_" (so ":", "/", "?",
    // "&", "=", "~" and the like too). A value that is not a text comes
    // back as it is; a text the encoding cannot hold gives "".
    static base::Value encodeURL(const base::Value& value, fnd::StringEncoding encoding);
    static base::Value encodeURL(const base::Value& value);
    // A 2-point line picture ("line.png") of the given width, its top one
    // point above the point.
    static std::shared_ptr<ui::ImageView> verticalLine(const ui::Point& point, double width);

    // One shared instance, made on first use, with a channel list and the
    // time of its last update.
    static InforResource& sharedInstance();
    const base::Array& channels() const { return channels_; }
    void setChannels(base::Array value) { channels_ = std::move(value); }
    const std::optional<base::Date>& lastUpdateTime() const { return lastUpdateTime_; }
    void setLastUpdateTime(std::optional<base::Date> value) { lastUpdateTime_ = value; }

private:
    base::Array channels_;
    std::optional<base::Date> lastUpdateTime_;

    // Removes a password digest from the keychain; true when none is kept
    // afterwards.
    static bool removeSecret(std::string_view key);
};
