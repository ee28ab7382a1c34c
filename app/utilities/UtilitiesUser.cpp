/*
 * Derives the current user's store key from the personal record on each call, keeping no copy.
 */
#include "app/utilities/UtilitiesUser.h"

#include "app/account/record/InforResource.h"

std::string UtilitiesUser::key() {
    const auto info = InforResource::getPersonalInfo();
    if (!info) return std::string(kSignedOutKey);
    const std::string& id = info->userId;
    if (id.empty() || id == "(null)") return std::string(kSignedOutKey);
    return id;
}
