/*
 * Turns an account's token texts into a keyed archive record and back. An absent text is written
 * as a null value, and anything that is not a string reads back as absent, so an OAuth 2.0 record
 * keeps its missing secret through the round trip.
 */
#include "app/share/social/VekSMClientData.h"

#include <mutex>

namespace {

base::Value textOrNull(const std::optional<std::string>& text) { return text ? base::Value(*text) : base::Value(); }

std::optional<std::string> textOf(const base::Value& value) {
    if (const std::string* text = value.asString()) return *text;
    return std::nullopt;
}

}  // namespace

std::shared_ptr<VekSMClientData> VekSMClientData::create(std::optional<std::string> key,
                                                         std::optional<std::string> secret) {
    return std::shared_ptr<VekSMClientData>(new VekSMClientData(std::move(key), std::move(secret)));
}

void VekSMClientData::registerArchivable() {
    // Registering ties the class name to initWithCoder, which the unarchiver needs to rebuild a
    // record, so it has to happen before decoding.
    static std::once_flag once;
    std::call_once(once, [] { fnd::ArchivableClasses::registerClass(kClassName, &VekSMClientData::initWithCoder); });
}

void VekSMClientData::encodeWithCoder(fnd::KeyedArchiver& coder) const {
    coder.encodeObject(textOrNull(tokenKey), "tokenKey");
    coder.encodeObject(textOrNull(tokenSecret), "tokenSecret");
}

std::shared_ptr<base::Object> VekSMClientData::initWithCoder(const fnd::KeyedUnarchiver& coder) {
    return create(textOf(coder.decodeObjectForKey("tokenKey")), textOf(coder.decodeObjectForKey("tokenSecret")));
}
