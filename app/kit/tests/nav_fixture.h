#pragma once

// The fixture of the navigation-item, browser, web page and tab bar tests: a
// fresh application on a chosen device with a key window, a temporary
// application root (documents for the user record), a bundle of generated
// artwork whose sizes and colours the tests know, the local backend with
// every host mapped to it, and the main loop on a virtual clock.

#include <optional>
#include <string>
#include <vector>

#include "app/account/InforResource.h"
#include "app/kit/nav/NavigationBarBackground.h"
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

// The artwork the kit's navigation pieces name.
inline const std::vector<kit_test::Artwork>& artwork() {
    static const std::vector<kit_test::Artwork> all = {
        {"Home_Back_ButImage", 20, 20, ui::Color::rgb255(250, 250, 250)},
        {"Home_Back_ButImage_ON", 20, 20, ui::Color::rgb255(200, 200, 200)},
        {"Public-BackBtn", 22, 22, ui::Color::rgb255(255, 255, 255)},
        {"Public-BackBtnOn", 22, 22, ui::Color::rgb255(220, 220, 220)},
        {"Public-BackBtnON", 22, 22, ui::Color::rgb255(210, 210, 210)},
        {"Public_navDetailBack_Image", 22, 22, ui::Color::rgb255(87, 189, 235)},
        {"Public_navDetailBack_ImageON", 22, 22, ui::Color::rgb255(60, 150, 200)},
        {"Public_navDetail_Image", 32, 16, ui::Color::rgb255(245, 245, 245)},
        {"Public-NarBar-Image", 32, 16, ui::Color::rgb255(87, 189, 235)},
        {"TVhome", 75, 33, ui::Color::rgb255(200, 60, 60)},
        {"BicycleHome", 71, 32, ui::Color::rgb255(60, 160, 60)},
        {"RightShare", 60, 40, ui::Color::rgb255(240, 160, 40)},
        {"RightShareOn", 60, 40, ui::Color::rgb255(200, 120, 20)},
        {"BarBg", 40, 30, ui::Color::rgb255(70, 110, 190)},
        {"combine-image", 500, 60, ui::Color::rgb255(230, 230, 230)},
        {"infoNews_topbntbg", 40, 30, ui::Color::rgb255(255, 255, 255)},
        {"Infor_commentNull_Image", 30, 24, ui::Color::rgb255(180, 180, 180)},
        {"Infor_commentNull_ImageON", 30, 24, ui::Color::rgb255(150, 150, 150)},
        {"Infor_Comment_BackImage", 30, 24, ui::Color::rgb255(240, 120, 60)},
        {"Infor_Comment_BackImageON", 30, 24, ui::Color::rgb255(200, 90, 40)},
        {"back", 12, 20, ui::Color::rgb255(88, 120, 201)},
        {"forward", 12, 20, ui::Color::rgb255(88, 120, 201)},
    };
    return all;
}

// Writes the artwork as "<name>@2x.png" into `folder`.
inline void writeArtwork(const std::string& folder) { kit_test::writeArtwork(folder, artwork()); }

class NavTest : public kit_test::ScreenTest {
protected:
    NavTest() {
        writeArtwork(makeBundleFolder());
        openScreen(bundlePath, ui::DeviceProfile::iPhone4Inch());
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
