// The screens of this folder report their analytics page views under their
// class names: begun as each comes into sight, ended as it goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/help/AbountInfoViewController.h"
#include "app/settings/help/FAQDetailViewController.h"
#include "app/settings/notices/PrivatesInfoDetailViewController.h"
#include "app/settings/skins/HuanFuNewViewController.h"
#include "app/settings/tests/settings_fixture.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"

using namespace settings_test;

namespace {

// Pushes each listed screen onto a fresh navigation stack, checks that analytics holds an open
// page under its class name, then pops it and checks that the page has closed. The open pages are
// state shared by the whole process, so they are reset before each screen.
class SettingsPageViewTest : public SettingsTest {};

// A page counts as open from its begin until its end, so one lookup serves both checks.
bool pageIsOpen(const std::string& name) {
    const auto pages = sdk::AppAnalytics::openPages();
    return std::find(pages.begin(), pages.end(), name) != pages.end();
}

TEST_F(SettingsPageViewTest, EachScreensPageViewLastsWhileItIsInSight) {
    // Holds factories rather than screens, so each is created only on its own turn, after the
    // reset.
    const std::vector<std::pair<std::string, std::function<std::shared_ptr<ui::ViewController>()>>> screens = {
        {"AbountInfoViewController", [] { return AbountInfoViewController::create(); }},
        {"FAQDetailViewController", [] { return FAQDetailViewController::create(); }},
        {"PrivatesInfoDetailViewController", [] { return PrivatesInfoDetailViewController::create(); }},
        {"HuanFuNewViewController", [] { return HuanFuNewViewController::create(); }},
    };
    for (const auto& [name, make] : screens) {
        SCOPED_TRACE(name);
        sdk::AppAnalytics::resetForTesting();
        // The plain root gives the screen something to be popped back to.
        auto navigation = ui::NavigationController::create(ui::ViewController::create());
        window->setRootViewController(navigation);
        navigation->pushViewController(make(), ui::Animated::No);
        settleWithPictures();
        EXPECT_TRUE(pageIsOpen(name));

        navigation->popToRootViewControllerAnimated(ui::Animated::No);
        settleWithPictures();
        EXPECT_FALSE(pageIsOpen(name)) << "the page view ends as the screen goes";
        // Takes this round's stack off the window before the next one is built.
        window->setRootViewController(nullptr);
        settleWithPictures();
    }
}

}  // namespace
