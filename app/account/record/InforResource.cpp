/*
 * Builds the signed-in user's record from two stores, a property list in the documents folder and
 * the keychain, and takes it apart at sign-out. getPersonalInfo joins the two and caches nothing,
 * so a change to either shows at the next call. secretValue and setSecretValue let just the two
 * digest keys through to the keychain, and writePersonalInfoFile strips the same keys from what it
 * writes. logOut and repairIfDamaged both clear secrets and file, but in opposite order: logOut
 * starts with the secrets, repairIfDamaged with the file.
 */
#include "app/account/record/InforResource.h"

#include <sys/stat.h>

#include "app/account/record/CachedOAuthData.h"
#include "platform/base/Text.h"
#include "platform/foundation/DamagedFiles.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"

namespace {

// A stored value as text: texts as they are, numbers in their text form.
// The writers store texts; a number written by some other path still reads.
std::optional<std::string> textOf(const base::Value* value) {
    if (value == nullptr || value->isNull()) return std::nullopt;
    if (const std::string* text = value->asString()) return *text;
    // An integer 42 stored under "userId" reads as "42".
    if (value->isNumber()) return value->description();
    return std::nullopt;
}

std::string personalInfoFilePath() { return InforResource::dataFilePath(InforResource::kPersonalInfoFileName); }

// The keys a sign-out removes; "nickname", "headerImage", "socialKey",
// "sinaName" and the device switches stay.
constexpr std::string_view kSignedInKeys[] = {"userType", "username",   "password",   "userId",      "filmMuid",
                                              "sinaKey",  "sinaSecret", "sinaUserId", "payPassWord", "sessionid"};

}  // namespace

std::shared_ptr<PersonalInfo> InforResource::signedInUser() {
    auto user = getPersonalInfo();
    return user && user->hasUsableUserId() ? user : nullptr;
}

std::string InforResource::signedInUserId() {
    auto user = signedInUser();
    return user ? user->userId : std::string();
}

std::shared_ptr<PersonalInfo> InforResource::getPersonalInfo() {
    auto file = fnd::dictionaryWithContentsOfFile(personalInfoFilePath());
    if (!file) return nullptr;
    auto userId = textOf(file->find("userId"));
    // The id decides whether there is a record at all; without one the keychain is not consulted.
    if (!userId) return nullptr;
    auto info = std::make_shared<PersonalInfo>();
    info->username = textOf(file->find("username"));
    // Read from the keychain, so a "password" entry that happens to be in the file has no effect
    // on the record.
    info->password = secretValue("password");
    info->nickname = textOf(file->find("nickname"));
    info->userId = std::move(*userId);
    info->socialKey = textOf(file->find("socialKey"));
    info->userType = textOf(file->find("userType"));
    info->sinaName = textOf(file->find("sinaName"));
    info->filmMuid = textOf(file->find("filmMuid"));
    info->payPassWord = secretValue("payPassWord");
    info->headerImage = textOf(file->find("headerImage"));
    // The session id is always text: "" when missing or null, else the
    // stored value's text form, whatever its kind.
    const base::Value* sessionId = file->find("sessionid");
    info->sessionId = sessionId == nullptr || sessionId->isNull() ? std::string() : sessionId->description();
    return info;
}

bool InforResource::logOut() {
    // Every removal is tried, so a second attempt has less to do.
    bool secretsGone = removeSecret("password");
    // The call stands left of &&, so it runs even when an earlier removal failed. The other way
    // round, short-circuiting would skip it.
    secretsGone = removeSecret("payPassWord") && secretsGone;
    secretsGone = CachedOAuthData::remove() && secretsGone;
    if (!secretsGone) return false;

    const std::string path = personalInfoFilePath();
    auto& files = fnd::FileManager::defaultManager();
    if (!files.fileExistsAtPath(path)) return true;
    auto values = fnd::dictionaryWithContentsOfFile(path);
    if (!values) return true;  // unreadable: nobody is signed in
    // The dictionary was just read from the file, so keys not listed here, including those of
    // other features, are carried over into the rewritten file.
    for (std::string_view key : kSignedInKeys) values->erase(key);
    return writePersonalInfoFile(*values) || files.removeItemAtPath(path);
}

bool InforResource::repairIfDamaged() {
    const std::string path = personalInfoFilePath();
    // A missing file is not damage, and neither is a dictionary without "userId": both leave the
    // secrets alone.
    if (!fnd::FileManager::defaultManager().fileExistsAtPath(path) || fnd::dictionaryWithContentsOfFile(path)) {
        return false;
    }
    if (!fnd::setDamagedFileAside(path)) return false;
    // Nobody is signed in now: no secret of the lost user stays behind.
    removeSecret("password");
    removeSecret("payPassWord");
    CachedOAuthData::remove();
    return true;
}

bool InforResource::removeSecret(std::string_view key) {
    // The delete is attempted only when a digest is found, so having nothing to remove counts as
    // success.
    return !secretValue(key) || fnd::Keychain::deletePassword(kSecretService, key);
}

std::string InforResource::dataFilePath(std::string_view fileName) {
    auto folders = fnd::searchPathForDirectoriesInDomains(fnd::SearchPathDirectory::Documents);
    // The fallback also keeps front() from being called on an empty list.
    std::string folder = folders.empty() ? fnd::documentsDirectory() : folders.front();
    return fnd::stringByAppendingPathComponent(folder, fileName);
}

bool InforResource::setSecretValue(const std::optional<std::string>& value, std::string_view key) {
    // Keeps other keys out of the keychain service: "nickname", for instance, gives false and
    // nothing is stored.
    if (!isSecretKey(key)) return false;
    if (!value) {
        fnd::Keychain::deletePassword(kSecretService, key);
        return true;
    }
    return fnd::Keychain::setPassword(*value, kSecretService, key);
}

std::optional<std::string> InforResource::secretValue(std::string_view key) {
    if (!isSecretKey(key)) return std::nullopt;
    return fnd::Keychain::password(kSecretService, key);
}

bool InforResource::writePersonalInfoFile(const base::Dictionary& values) {
    // The secret keys are erased from a copy, so the caller's dictionary still holds them
    // afterwards.
    base::Dictionary kept = values;
    kept.erase("password");
    kept.erase("payPassWord");
    const std::string path = personalInfoFilePath();
    // The owner-only mode is set after the write, because on a first write there is no file to set
    // it on before.
    if (!fnd::writePropertyListToFile(base::Value(std::move(kept)), path, fnd::Atomically::Yes)) return false;
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
    return true;
}

base::Value InforResource::encodeURL(const base::Value& value, fnd::StringEncoding encoding) {
    const std::string* text = value.asString();
    if (!text) return value;
    // Escaping works on encoded bytes, not on characters: "张" is three bytes in UTF-8 and becomes
    // "%E5%BC%A0".
    const auto bytes = fnd::dataUsingEncoding(*text, encoding);
    if (!bytes) return base::Value(std::string());
    const std::string_view raw(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // The ranges are spelled out, so the outcome does not depend on the locale as it would with
    // isalnum. Bytes above 0x7F match none of them, whether char is signed or not, and are
    // escaped.
    return base::Value(base::text::percentEncode(raw, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_';
    }));
}

base::Value InforResource::encodeURL(const base::Value& value) { return encodeURL(value, fnd::StringEncoding::UTF8); }

std::shared_ptr<ui::ImageView> InforResource::verticalLine(const ui::Point& point, double width) {
    // The line straddles the point's y: point (12, 40) with width 296 gives the frame (12, 39,
    // 296, 2).
    auto line = ui::ImageView::create(ui::Rect(point.x, point.y - 1, width, 2));
    line->setImage(ui::Image::imageNamed("line.png"));
    return line;
}

InforResource& InforResource::sharedInstance() {
    // A function-local static: made once, under the runtime's lock.
    static auto* instance = new InforResource();
    return *instance;
}
