#include "app/account/signin/SignInRecord.h"

#include "app/account/InforResource.h"
#include "app/network/VekOauthCommon.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/app/Screen.h"

namespace {

// A reply value as the record keeps it: texts as they are, numbers as their
// text; anything else is not a value.
std::optional<std::string> textOf(const base::Value* value) {
    if (value == nullptr) return std::nullopt;
    if (const std::string* text = value->asString()) return *text;
    if (value->isNumber()) return value->description();
    return std::nullopt;
}

void setWhenPresent(base::Dictionary& record, std::string_view key, const std::optional<std::string>& value) {
    if (value) record.set(std::string(key), *value);
}

void setWhenKnown(base::Dictionary& body, std::string_view key, const std::string& value) {
    if (!value.empty()) body.set(std::string(key), value);
}

}  // namespace

bool SignInRecord::write(const base::Dictionary& data, Kind kind, const std::string& userType,
                         const std::string& accountText, const std::string& passwordText) {
    const std::string path = InforResource::dataFilePath(InforResource::kPersonalInfoFileName);
    base::Dictionary record = fnd::dictionaryWithContentsOfFile(path).value_or(base::Dictionary());
    record.set("username", kind == Kind::Social ? std::string("000") : accountText);
    setWhenPresent(record, "userId", textOf(data.find("uid")));
    record.set("userType", userType);
    setWhenPresent(record, "nickname", textOf(data.find("uname")));
    setWhenPresent(record, "headerImage", textOf(data.find("avatar")));
    setWhenPresent(record, "sessionid", textOf(data.find("sessionid")));
    const std::optional<std::string> digest =
        kind == Kind::Password ? std::optional(VekOauthCommon::md5HexDigest(base::Value(passwordText))) : std::nullopt;
    const bool secretKept = InforResource::setSecretValue(digest, "password");
    return InforResource::writePersonalInfoFile(record) && secretKept;
}

std::optional<base::Dictionary> SignInRecord::pushBindingBody(const std::string& pushUserId,
                                                              const std::string& pushChannelId,
                                                              const std::string& uid) {
    if (pushUserId.empty()) return std::nullopt;
    const ui::Device& device = ui::Device::currentDevice();
    auto bundle = fnd::Bundle::mainBundle();
    base::Dictionary body;
    body.set("user_id", pushUserId);
    setWhenKnown(body, "channel_id", pushChannelId);
    setWhenKnown(body, "device", device.model());
    setWhenKnown(body, "norvekt_version", bundle ? bundle->shortVersion() : std::string());
    body.set("platform", "1");
    setWhenKnown(body, "os", device.systemVersion());
    setWhenKnown(body, "uid", uid);
    return body;
}
