#include "app/utilities/UtilitiesUser.h"

#include "app/account/InforResource.h"
#include "app/util/Utility.h"

std::string UtilitiesUser::key() {
    const auto info = InforResource::getPersonalInfo();
    if (!info) return std::string(kSignedOutKey);
    const std::string& id = info->userId();
    if (id.empty() || id == "(null)") return std::string(kSignedOutKey);
    return id;
}

base::Dictionary UtilitiesUser::signedBody(const std::string& userId) {
    return base::Dictionary{{"uid", userId}, {"sign", Utility::settingSign(base::Value(userId))}};
}
