/*
 * Keeps a finished sign-in in two places, the personal-info file for the profile fields and a
 * separate secret store for the password digest, and builds the request body for the push binding.
 * write loads the stored record, lays the reply over it and saves it in one go, while
 * writeRegistration sets one key after another through Util. Both read the reply through textOf,
 * but a missing field leaves the stored value alone in write and is passed on as an empty optional
 * in writeRegistration.
 */
#include "app/account/signin/SignInRecord.h"

#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountReplyValues.h"
#include "app/network/VekOauthCommon.h"
#include "app/util/Util.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/app/Screen.h"

namespace {

using account_reply::textOf;

void setWhenPresent(base::Dictionary& record, std::string_view key, const std::optional<std::string>& value) {
    if (value) record.set(std::string(key), *value);
}

// Leaves the key out for an empty string, so the body never carries a blank value for something
// unknown.
void setWhenKnown(base::Dictionary& body, std::string_view key, const std::string& value) {
    if (!value.empty()) body.set(std::string(key), value);
}

}  // namespace

bool SignInRecord::write(const base::Dictionary& data, Kind kind, const std::string& userType,
                         const std::string& accountText, const std::string& passwordText) {
    const std::string path = InforResource::dataFilePath(InforResource::kPersonalInfoFileName);
    // Starting from the stored record keeps the keys that are not set below; when the file yields
    // no dictionary, the record starts empty.
    base::Dictionary record = fnd::dictionaryWithContentsOfFile(path).value_or(base::Dictionary());
    record.set("username", kind == Kind::Social ? std::string("000") : accountText);
    setWhenPresent(record, "userId", textOf(data.find("uid")));
    record.set("userType", userType);
    setWhenPresent(record, "nickname", textOf(data.find("uname")));
    setWhenPresent(record, "headerImage", textOf(data.find("avatar")));
    setWhenPresent(record, "sessionid", textOf(data.find("sessionid")));
    const std::optional<std::string> digest =
        kind == Kind::Password ? std::optional(VekOauthCommon::md5HexDigest(base::Value(passwordText))) : std::nullopt;
    // The result is held back so that the file is written even when storing the secret fails.
    // Either failure makes the method return false, so false does not mean that nothing was saved.
    const bool secretKept = InforResource::setSecretValue(digest, "password");
    return InforResource::writePersonalInfoFile(record) && secretKept;
}

void SignInRecord::writeRegistration(const base::Dictionary& data, const std::string& accountText,
                                     const std::string& passwordText) {
    // Keeps "missing" apart from "empty": nullopt stays nullopt, which removes the key, while an
    // empty text would be stored.
    const auto valueOf = [](const std::optional<std::string>& text) {
        return text ? std::optional(base::Value(*text)) : std::nullopt;
    };
    Util::setPersonalInfoValue(valueOf(textOf(data.find("uid"))), "userId");
    Util::setPersonalInfoValue(valueOf(textOf(data.find("uname"))), "nickname");
    Util::setPersonalInfoValue(base::Value(accountText), "username");
    InforResource::setSecretValue(VekOauthCommon::md5HexDigest(base::Value(passwordText)), "password");
    Util::setPersonalInfoValue(base::Value("0"), "userType");
    Util::setPersonalInfoValue(base::Value(""), "headerImage");
    Util::setPersonalInfoValue(valueOf(textOf(data.find("sessionid"))), "sessionid");
}

std::optional<base::Dictionary> SignInRecord::pushBindingBody(const std::string& pushUserId,
                                                              const std::string& pushChannelId,
                                                              const std::string& uid) {
    if (pushUserId.empty()) return base::Dictionary();
    const ui::Device& device = ui::Device::currentDevice();
    auto bundle = fnd::Bundle::mainBundle();
    base::Dictionary body;
    body.set("user_id", pushUserId);
    setWhenKnown(body, "channel_id", pushChannelId);
    setWhenKnown(body, "device", device.model());
    // Without a main bundle the version is empty, and setWhenKnown then drops the key.
    setWhenKnown(body, "norvekt_version", bundle ? bundle->shortVersion() : std::string());
    body.set("platform", "1");
    setWhenKnown(body, "os", device.systemVersion());
    setWhenKnown(body, "uid", uid);
    return body;
}
