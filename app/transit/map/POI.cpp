#include "app/transit/map/POI.h"

#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"

namespace {

constexpr std::size_t kDistrictPrefixLength = 4;

const base::Dictionary& cityCodes() {
    static const base::Dictionary codes = [] {
        auto bundle = fnd::Bundle::mainBundle();
        auto path = bundle ? bundle->pathForResource("cityCode", "plist") : std::nullopt;
        if (!path) return base::Dictionary();
        return fnd::dictionaryWithContentsOfFile(*path).value_or(base::Dictionary());
    }();
    return codes;
}

}  // namespace

std::string POI::description() const {
    // The position in the platform's text form of a point, "{x, y}".
    return base::format("name:%@,position:%@", name, ui::toString(position()));
}

std::string POI::district() const {
    if (!code) return kUnknownDistrict;
    // A code shorter than the prefix is looked up whole.
    const std::string prefix = base::text::substringToIndex(*code, kDistrictPrefixLength);
    const std::string* name = cityCodes().findString(prefix);
    return name ? *name : kUnknownDistrict;
}
