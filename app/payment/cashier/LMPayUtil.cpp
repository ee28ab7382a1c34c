/*
 * Finds a URL scheme by walking the bundle's URL types, where a missing or wrongly typed value at
 * a step counts as not found.
 */
#include "app/payment/cashier/LMPayUtil.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/Bundle.h"

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    // Taking unsigned char keeps std::tolower defined for bytes above 127.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

std::optional<std::string> LMPayUtil::readURLSchemePlist(std::string_view name) {
    const auto bundle = fnd::Bundle::mainBundle();
    const auto* types = bundle ? bundle->objectForInfoDictionaryKey("CFBundleURLTypes") : nullptr;
    const auto* entries = types ? types->asArray() : nullptr;
    if (!entries) return std::nullopt;
    for (const auto& entry : *entries) {
        const auto* fields = entry.asDictionary();
        const auto* urlName = fields ? fields->find("CFBundleURLName") : nullptr;
        const auto* text = urlName ? urlName->asString() : nullptr;
        if (!text || !equalsIgnoringCase(*text, name)) continue;
        const auto* schemes = fields->find("CFBundleURLSchemes");
        const auto* list = schemes ? schemes->asArray() : nullptr;
        // The first entry with the name decides: if it has no schemes the answer is nothing, even
        // when a later entry of the same name has one.
        if (!list || list->empty()) return std::nullopt;
        const auto* scheme = list->front().asString();
        return scheme ? std::optional<std::string>(*scheme) : std::nullopt;
    }
    return std::nullopt;
}
