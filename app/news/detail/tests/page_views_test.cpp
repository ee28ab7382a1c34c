// The screens of this folder report their analytics page views under their
// class names: begun as each comes into sight, ended as it goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/news/detail/AdDetailViewController.h"
#include "app/news/detail/comments/QVJubaoViewController.h"
#include "app/news/detail/favourites/CollectingTimesTamp.h"
#include "app/news/detail/reading/RecommendReading.h"
#include "app/news/detail/tests/detail_fixture.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"

using namespace detail_test;

namespace {

// Pushes four detail screens in turn, from a table of names and factories, and asks the analytics
// which pages are open. A screen's name must be among them once it has been pushed and settled,
// and gone after it is popped. One loop runs the whole table, so a further screen needs only a
// further row whose name matches the one it reports.
class DetailPageViewTest : public DetailTest {};

bool pageIsOpen(const std::string& name) {
    const auto pages = sdk::AppAnalytics::openPages();
    return std::find(pages.begin(), pages.end(), name) != pages.end();
}

TEST_F(DetailPageViewTest, EachScreensPageViewLastsWhileItIsInSight) {
    const std::vector<std::pair<std::string, std::function<std::shared_ptr<ui::ViewController>()>>> screens = {
        {"AdDetailViewController", [] { return AdDetailViewController::initWithAd(nullptr); }},
        {"QVJubaoViewController", [] { return QVJubaoViewController::create(); }},
        {"CollectingTimesTamp", [] { return CollectingTimesTamp::create(); }},
        {"RecommendReading", [] { return RecommendReading::initWithNibName(); }},
    };
    for (const auto& [name, make] : screens) {
        SCOPED_TRACE(name);
        // Starts the round from a reset record, so a page reported by the previous screen cannot
        // decide this one's result.
        sdk::AppAnalytics::resetForTesting();
        // The plain root lies under the pushed screen, so popping to the root takes the tested
        // screen out of sight.
        auto navigation = ui::NavigationController::create(ui::ViewController::create());
        window->setRootViewController(navigation);
        navigation->pushViewController(make(), ui::Animated::No);
        settleWithPictures();
        EXPECT_TRUE(pageIsOpen(name));

        navigation->popToRootViewControllerAnimated(ui::Animated::No);
        settleWithPictures();
        EXPECT_FALSE(pageIsOpen(name)) << "the page view ends as the screen goes";
        window->setRootViewController(nullptr);
        settleWithPictures();
    }
}

}  // namespace
