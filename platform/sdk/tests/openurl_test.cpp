/*
 * Checks which addresses may be opened and what opening them records. Once OpenURL is installed,
 * the application's canOpenURL and openURL are answered from its table, which decides by scheme or
 * by a longer prefix set in a test. The table, the opened addresses and the dialled numbers are
 * shared state, so the fixture resets them before and after each test.
 */
#include "platform/sdk/openurl/OpenURL.h"

#include <gtest/gtest.h>

#include "platform/sdk/StandInLog.h"
#include "platform/ui/app/Application.h"

namespace {

using sdk::OpenURL;

class OpenURLTest : public ::testing::Test {
protected:
    OpenURLTest() {
        ui::Application::resetForTesting();
        OpenURL::reset();
        OpenURL::install();
        sdk::StandInLog::shared().clear();
    }
    ~OpenURLTest() override {
        ui::Application::resetForTesting();
        OpenURL::reset();
    }
};

TEST_F(OpenURLTest, SystemSchemesOpenAndOtherApplicationsOnlyWhenTheTableSaysSo) {
    struct Case {
        const char* url;
        bool canOpen;
    };
    const Case cases[] = {
        {"http://www.example.test/page", true},
        {"HTTPS://www.example.test", true},
        {"tel:95598", true},
        {"telprompt:95598", true},
        {"mailto:someone@example.test", true},
        {"itms-apps://itunes.apple.com/app/id123", true},
        {"baidumap://map/direction", false},
        {"qvgame://game-fallback", false},
        {"", false},
        {"no scheme here", false},
    };
    auto& app = ui::Application::shared();
    for (const auto& c : cases) {
        EXPECT_EQ(app.canOpenURL(c.url), c.canOpen) << c.url;
        EXPECT_EQ(app.openURL(c.url), c.canOpen) << c.url;
    }
    // The first six rows open. Asking with canOpenURL adds no log entry, so ten openURL calls and
    // two telephone rows give the twelve counted below.
    EXPECT_EQ(OpenURL::openedURLs().size(), 6u);
    // Every attempt is logged, the refused ones too.
    EXPECT_EQ(sdk::StandInLog::shared().names("openurl").size(), 10u + 2u /* two dials */);
}

TEST_F(OpenURLTest, TestsOpenSchemesAndPrefixesAndAPrefixWinsOverItsScheme) {
    // Schemes are matched without regard to case, so this entry covers baidumap.
    OpenURL::setCanOpenScheme("BaiduMap", true);
    EXPECT_TRUE(OpenURL::canOpenURL("baidumap://map/direction"));

    OpenURL::setCanOpenScheme("qvgame", true);
    OpenURL::setCanOpenPrefix("qvgame://chess", false);
    // The chess address matches the refused prefix although its scheme is allowed; the cards
    // address matches no prefix and falls back to the scheme.
    EXPECT_FALSE(OpenURL::canOpenURL("qvgame://chess-http://fallback.test"));
    EXPECT_TRUE(OpenURL::canOpenURL("qvgame://cards-http://fallback.test"));

    OpenURL::setCanOpenScheme("tel", false);  // a device without a phone
    EXPECT_FALSE(ui::Application::shared().openURL("tel:10086"));
    EXPECT_TRUE(OpenURL::dialedNumbers().empty());

    OpenURL::reset();
    EXPECT_FALSE(OpenURL::canOpenURL("baidumap://map/direction"));
    EXPECT_TRUE(OpenURL::canOpenURL("tel:10086"));
}

TEST_F(OpenURLTest, TelephoneAddressesRecordTheNumberDialled) {
    auto& app = ui::Application::shared();
    app.openURL("tel:0571-88888888");
    app.openURL("tel://95598");
    app.openURL("telprompt:95598");
    app.openURL("mailto:help@example.test");
    EXPECT_EQ(OpenURL::dialedNumbers(), (std::vector<std::string>{"0571-88888888", "95598", "95598"}));
    EXPECT_EQ(OpenURL::telephoneNumber("http://tel.example.test"), std::nullopt);
    auto dials = sdk::StandInLog::shared().events("openurl");
    // Four openURL calls and three dials make seven, as mailto dials nothing. A dial is logged
    // after its opening, so index 1 is the first call's dial.
    ASSERT_EQ(dials.size(), 7u);
    EXPECT_EQ(dials[1].name, "dial");
    EXPECT_EQ(dials[1].details, base::Value("0571-88888888"));
}

}  // namespace
