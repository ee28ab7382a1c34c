#include "app/network/CommonRequestParameters.h"

#include <mutex>

#include "app/account/InforResource.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/foundation/Bundle.h"

namespace {

struct DeviceStore {
    std::mutex mutex;
    CommonRequestParameters::DeviceFacts facts{"iPhone", "8.1"};
};

DeviceStore& deviceStore() {
    static auto* store = new DeviceStore();
    return *store;
}

constexpr const char* kPlatform = "1";

}  // namespace

void CommonRequestParameters::setDeviceFacts(DeviceFacts facts) {
    auto& store = deviceStore();
    std::lock_guard lock(store.mutex);
    store.facts = std::move(facts);
}

CommonRequestParameters::DeviceFacts CommonRequestParameters::deviceFacts() {
    auto& store = deviceStore();
    std::lock_guard lock(store.mutex);
    return store.facts;
}

std::string CommonRequestParameters::applicationVersion() { return fnd::Bundle::mainBundle()->shortVersion(); }

std::string CommonRequestParameters::systemVersionAsFloat() {
    return base::format("%f", base::text::floatValue(deviceFacts().systemVersion));
}

std::string CommonRequestParameters::userIdOrEmpty() {
    auto user = InforResource::getPersonalInfo();
    return user ? user->userId() : std::string();
}

base::Dictionary CommonRequestParameters::values() {
    DeviceFacts device = deviceFacts();
    base::Dictionary result;
    result.set("version", applicationVersion());
    result.set("platform", kPlatform);
    result.set("all_api_phone", device.model);
    result.set("all_api_os", device.systemVersion);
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
    result.set("version", applicationVersion());
    result.set("platform", kPlatform);
    return result;
}
