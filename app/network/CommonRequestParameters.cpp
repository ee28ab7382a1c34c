/*
 * Builds the parameters sent along with requests, reading the bundle, the device and the stored
 * personal information on each call and caching nothing here. Both merging methods work on a copy,
 * so the caller's dictionary is never changed. They differ on a clash: addedWhenAbsent keeps the
 * caller's value, while withVersionAndPlatform replaces it.
 */
#include "app/network/CommonRequestParameters.h"

#include "app/account/record/InforResource.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/app/Screen.h"

namespace {

constexpr const char* kPlatform = "1";

}  // namespace

std::string CommonRequestParameters::applicationVersion() { return fnd::Bundle::mainBundle()->shortVersion(); }

std::string CommonRequestParameters::systemVersionAsFloat() {
    // "%f" prints six decimals, so version "9" becomes "9.000000".
    return base::format("%f", base::text::floatValue(ui::Device::currentDevice().systemVersion()));
}

std::string CommonRequestParameters::userIdOrEmpty() {
    auto user = InforResource::getPersonalInfo();
    // With no stored user, "all_api_uid" is still sent, holding the empty text.
    return user ? user->userId : std::string();
}

base::Dictionary CommonRequestParameters::values() {
    const ui::Device& device = ui::Device::currentDevice();
    base::Dictionary result;
    result.set("version", applicationVersion());
    result.set("platform", kPlatform);
    result.set("all_api_phone", device.model());
    result.set("all_api_os", device.systemVersion());
    result.set("all_api_version", systemVersionAsFloat());
    result.set("all_api_uid", userIdOrEmpty());
    return result;
}

base::Dictionary CommonRequestParameters::addedWhenAbsent(const base::Dictionary* parameters) {
    base::Dictionary result = parameters ? *parameters : base::Dictionary();
    for (auto& [key, value] : values()) {
        if (!result.contains(key)) result.set(key, std::move(value));
    }
    return result;
}

base::Dictionary CommonRequestParameters::withVersionAndPlatform(const base::Dictionary* parameters) {
    base::Dictionary result = parameters ? *parameters : base::Dictionary();
    // Set after the copy, so a caller's "platform" of "2" goes out as "1".
    result.set("version", applicationVersion());
    result.set("platform", kPlatform);
    return result;
}
