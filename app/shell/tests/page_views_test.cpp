// The screens of this folder report their analytics page views under their
// class names: begun as each comes into sight, ended as it goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/directory/QDRAllNumViewController.h"
#include "app/shell/directory/QDRNumDetailViewController.h"
#include "app/shell/directory/QDRNumMainViewController.h"
#include "app/shell/food/QVCateVC.h"
#include "app/shell/home/HomeAllModelViewController.h"
#include "app/shell/home/HomeSecondViewController.h"
#include "app/shell/home/QVHomePageViewController.h"
#include "app/shell/tests/shell_fixture.h"
#include "app/shell/web/LMMallWebView.h"
#include "app/shell/web/MutableOprationWebViewController.h"
#include "app/shell/web/QVNewWebViewController.h"
#include "app/shell/web/WebModuleScreens.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"

using namespace shell_test;

namespace {

// Pushes one screen after another onto a plain root and checks that a page view under its class
// name is open while it shows and closed once it is popped. The screens come from a table of names
// and factories, so a new screen is covered by adding a row. The open pages are kept statically,
// which is why the record is reset before each screen.
class ShellPageViewTest : public ShellTest {};

bool pageIsOpen(const std::string& name) {
    // Held in a local, so that begin() and end() belong to the same container.
    const auto pages = sdk::AppAnalytics::openPages();
    return std::find(pages.begin(), pages.end(), name) != pages.end();
}

TEST_F(ShellPageViewTest, EachScreensPageViewLastsWhileItIsInSight) {
    // Factories and not finished screens, so that each one is made in its own round, after the
    // reset. The name beside it is compared exactly.
    const std::vector<std::pair<std::string, std::function<std::shared_ptr<ui::ViewController>()>>> screens = {
        {"QDRAllNumViewController", [] { return QDRAllNumViewController::create(); }},
        {"QDRNumDetailViewController", [] { return QDRNumDetailViewController::create(); }},
        {"QDRNumMainViewController", [] { return QDRNumMainViewController::create(); }},
        {"QVCateVC", [] { return QVCateVC::create(); }},
        {"HomeAllModelViewController", [] { return HomeAllModelViewController::create(); }},
        {"HomeSecondViewController", [] { return HomeSecondViewController::create(); }},
        {"QVHomePageViewController", [] { return QVHomePageViewController::create(); }},
        {"LMMallWebView", [] { return LMMallWebView::create(); }},
        {"MutableOprationWebViewController", [] { return MutableOprationWebViewController::create(); }},
        {"QVNewWebViewController", [] { return QVNewWebViewController::create(); }},
        {"GameCenterWebViewController", [] { return GameCenterWebViewController::create(); }},
        {"PublicWebViewController", [] { return PublicWebViewController::create(); }},
        {"QVFilmViewController", [] { return QVFilmViewController::create(); }},
        {"QVYingYongViewController", [] { return QVYingYongViewController::create(); }},
        {"ShowWebViewController", [] { return ShowWebViewController::create(); }},
    };
    for (const auto& [name, make] : screens) {
        SCOPED_TRACE(name);
        sdk::AppAnalytics::resetForTesting();
        // The plain controller underneath gives the pushed screen something to be popped to; the
        // root of a stack cannot be popped.
        auto navigation = ui::NavigationController::create(ui::ViewController::create());
        window->setRootViewController(navigation);
        navigation->pushViewController(make(), ui::Animated::No);
        settleWithPictures();
        // Checked before the pop, since the later check alone would also pass for a screen that
        // reports nothing.
        EXPECT_TRUE(pageIsOpen(name));

        navigation->popToRootViewControllerAnimated(ui::Animated::No);
        settleWithPictures();
        EXPECT_FALSE(pageIsOpen(name)) << "the page view ends as the screen goes";
        // Lets go of this round's stack before the next screen gets its own.
        window->setRootViewController(nullptr);
        settleWithPictures();
    }
}

}  // namespace
