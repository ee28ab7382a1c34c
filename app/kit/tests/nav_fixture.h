#pragma once

// The fixture of the navigation-item, browser, web page and tab bar tests: a
// fresh application on a chosen device with a key window, a temporary
// application root (documents for the user record), the application's own
// bundle and appearance, the local backend with every host mapped to it,
// and the main loop on a virtual clock.

#include <optional>
#include <string>
#include <vector>

#include "app/account/record/InforResource.h"
#include "app/kit/nav/NavigationBarBackground.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/nav/WebLinkPolicy.h"
#include "app/kit/tests/kit_test_support.h"
#include "app/network/ServerSettings.h"
#include "app/storage/GlobalStatus.h"
#include "backend/Server.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/net/HostMap.h"
#include "platform/net/URLStubs.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/openurl/OpenURL.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/web/PageFixtures.h"

namespace nav_test {

class NavTest : public kit_test::ScreenTest {
protected:
    NavTest() {
        openAppScreen(QV_RESOURCES_DIR, ui::DeviceProfile::iPhone4Inch());
    }
    ~NavTest() override {
        ui::NibRegistry::clear();
        NavigationBarBackground::uninstall();
        WebLinkPolicy::reset();
        GlobalStatus::reset();
        ServerSettings::resetToDefaults();
        sdk::AppAnalytics::resetForTesting();
        sdk::OpenURL::reset();
        net::URLStubs::clear();
        ScreenTable::resetForTesting();
    }

    void SetUp() override {
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
    }

    void resetState() override {
        ScreenTest::resetState();
        sdk::OpenURL::install();
    }

    // An HTML page on a host of the local backend.
    void page(const std::string& role, const std::string& path, const std::string& title, const std::string& body) {
        server.route(role, "GET", path,
                     backend::Reply::html("<html><head><title>" + title + "</title></head><body>" + body +
                                          "</body></html>"));
    }

    // Signs a user in by writing the personal-information file.
    static void signIn(const std::string& userId) {
        ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(base::Dictionary{{"userId", userId}}),
                                                 InforResource::dataFilePath(InforResource::kPersonalInfoFileName),
                                                 fnd::Atomically::Yes));
    }

    web::PageFixtures::Scope fixtures;
    backend::Server server{
        backend::ServerOptions{.dataDir = {}, .hostsFile = backend::defaultDataDir() / "hosts.json"}};
    std::optional<net::HostMap::Scope> hosts;
};

}  // namespace nav_test
