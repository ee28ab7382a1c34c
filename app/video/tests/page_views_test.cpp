// The screens of this folder report their analytics page views under their
// class names: begun as each comes into sight, ended as it goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/video/live/PZLiveDetailViewController.h"
#include "app/video/ondemand/DianBoListViewController.h"
#include "app/video/ondemand/DianBoMainViewController.h"
#include "app/video/players/MPMoviePlayerNewViewController.h"
#include "app/video/players/NewMoviePlayerController.h"
#include "app/video/screens/PZLiveMainViewController.h"
#include "app/video/tests/video_screen_fixture.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"

using namespace video_test;

namespace {

// Puts six video screens, one at a time, on a navigation controller in the test window and takes
// them off again. After the push has settled, the analytics must list an open page under the
// screen's class name, and after the pop has settled that page must be gone. The table pairs each
// expected name with a function that makes the screen, so a screen exists only from its own turn
// on.
class VideoPageViewTest : public VideoScreenTest {};

bool pageIsOpen(const std::string& name) {
    const auto pages = sdk::AppAnalytics::openPages();
    return std::find(pages.begin(), pages.end(), name) != pages.end();
}

TEST_F(VideoPageViewTest, EachScreensPageViewLastsWhileItIsInSight) {
    const std::vector<std::pair<std::string, std::function<std::shared_ptr<ui::ViewController>()>>> screens = {
        {"PZLiveDetailViewController", [] { return PZLiveDetailViewController::create(); }},
        {"DianBoListViewController", [] { return DianBoListViewController::create(); }},
        {"DianBoMainViewController", [] { return DianBoMainViewController::create(); }},
        {"MPMoviePlayerNewViewController", [] { return MPMoviePlayerNewViewController::create(); }},
        {"NewMoviePlayerController", [] { return NewMoviePlayerController::initWithUrl({}); }},
        {"PZLiveMainViewController", [] { return PZLiveMainViewController::create(); }},
    };
    for (const auto& [name, make] : screens) {
        SCOPED_TRACE(name);
        // Analytics state is shared, so it is cleared for each screen; a page left open by one
        // case would otherwise still be listed in the next.
        sdk::AppAnalytics::resetForTesting();
        // A plain controller lies at the bottom of the stack, because popping to the root removes
        // just what was pushed above it.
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
