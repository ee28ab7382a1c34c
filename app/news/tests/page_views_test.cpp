// The screens of this folder report their analytics page views under their
// class names: begun as each comes into sight, ended as it goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/news/screens/NewsListViewController.h"
#include "app/news/screens/PublicOtherNewsViewController.h"
#include "app/news/screens/parsed_detail/QVNewsDetailViewController.h"
#include "app/news/tests/news_fixture.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"

using namespace news_test;

namespace {

class NewsPageViewTest : public NewsScreenTest {};

// Matches the whole name. The list is kept in a local so that both iterators come from one
// container.
bool pageIsOpen(const std::string& name) {
    const auto pages = sdk::AppAnalytics::openPages();
    return std::find(pages.begin(), pages.end(), name) != pages.end();
}

TEST_F(NewsPageViewTest, EachScreensPageViewLastsWhileItIsInSight) {
    // Holds functions that make the screens rather than the screens themselves, so each one is
    // created in its own round, after the analytics were reset.
    const std::vector<std::pair<std::string, std::function<std::shared_ptr<ui::ViewController>()>>> screens = {
        {"NewsListViewController", [] { return NewsListViewController::initWithNibName(); }},
        {"PublicOtherNewsViewController", [] { return PublicOtherNewsViewController::create(); }},
        {"QVNewsDetailViewController", [] { return QVNewsDetailViewController::create(); }},
    };
    for (const auto& [name, make] : screens) {
        SCOPED_TRACE(name);
        sdk::AppAnalytics::resetForTesting();
        // The screen under test goes on top of a plain root controller. A root can't be popped, so
        // without it the pop below would have nothing to return to and the page view would not
        // end.
        auto navigation = ui::NavigationController::create(ui::ViewController::create());
        window->setRootViewController(navigation);
        navigation->pushViewController(make(), ui::Animated::No);
        settleWithPictures();
        EXPECT_TRUE(pageIsOpen(name));

        navigation->popToRootViewControllerAnimated(ui::Animated::No);
        settleWithPictures();
        EXPECT_FALSE(pageIsOpen(name)) << "the page view ends as the screen goes";
        // Takes the old navigation off the window before the next round installs its own, and
        // settles so that its leaving is over by then.
        window->setRootViewController(nullptr);
        settleWithPictures();
    }
}

}  // namespace
