/*
 * Turns an address into a three-way answer by testing rules in turn, so a caller must tell an
 * empty optional from one holding false before it decides to load.
 */
#include "app/news/detail/PageLinkRules.h"

#include "app/kit/nav/WebLinkPolicy.h"
#include "platform/base/Text.h"
#include "platform/ui/app/Application.h"

std::optional<bool> houseLinkDecision(const std::string& address) {
    if (WebLinkPolicy::isAppStoreAddress(address)) return true;
    if (base::text::contains(address, "GAMEID") && base::text::contains(address, "GAMENAME") &&
        base::text::contains(address, "PACKNAME")) {
        return false;
    }
    if (auto target = WebLinkPolicy::handOffAddress(address)) {
        if (WebLinkPolicy::mayHandOff(*target)) ui::Application::shared().openURL(*target);
        return false;
    }
    return std::nullopt;
}
