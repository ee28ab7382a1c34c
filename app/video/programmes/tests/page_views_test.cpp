// The screens of this folder report their analytics page views under their
// class names: begun as each comes into sight, ended as it goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/video/programmes/QVFavorLiveViewController.h"
#include "app/video/programmes/QVHotLiveViewController.h"
#include "app/video/programmes/QVLiveDetailViewController.h"
#include "app/video/programmes/QVLiveMainViewController.h"
#include "app/video/programmes/QVLiveVoteDetailViewController.h"
#include "app/video/programmes/QVZBLiveViewController.h"
#include "app/video/programmes/tests/programmes_fixture.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"

using namespace programmes_test;

namespace {

// Checks that a screen's analytics page view is open while the screen is in sight and closed once
// it has gone. One test walks a table that pairs each page name with a maker for its screen,
// pushes the screen onto a new navigation controller, pops it again and asks the analytics for the
// open pages after each step. The loop is settled before each question, so a push or pop has run
// its course by then.
class ProgrammesPageViewTest : public ProgrammesTest {};

bool pageIsOpen(const std::string& name) {
    const auto pages = sdk::AppAnalytics::openPages();
    return std::find(pages.begin(), pages.end(), name) != pages.end();
}

TEST_F(ProgrammesPageViewTest, EachScreensPageViewLastsWhileItIsInSight) {
    // The makers are functions so that each screen is created only in its own turn, after the
    // analytics have been reset.
    const std::vector<std::pair<std::string, std::function<std::shared_ptr<ui::ViewController>()>>> screens = {
        {"QVFavorLiveViewController", [] { return QVFavorLiveViewController::create(); }},
        {"QVHotLiveViewController", [] { return QVHotLiveViewController::create(); }},
        {"QVLiveDetailViewController", [] { return QVLiveDetailViewController::create(); }},
        {"QVLiveMainViewController", [] { return QVLiveMainViewController::create(); }},
        {"QVLiveVoteDetailViewController", [] { return QVLiveVoteDetailViewController::create(); }},
        {"QVZBLiveViewController", [] { return QVZBLiveViewController::create(); }},
    };
    for (const auto& [name, make] : screens) {
        SCOPED_TRACE(name);
        sdk::AppAnalytics::resetForTesting();
        // The plain controller at the bottom gives the pop something to return to; popping to the
        // root never removes the root itself.
        auto navigation = ui::NavigationController::create(ui::ViewController::create());
        window->setRootViewController(navigation);
        navigation->pushViewController(make(), ui::Animated::No);
        settleWithPictures();
        EXPECT_TRUE(pageIsOpen(name));

        navigation->popToRootViewControllerAnimated(ui::Animated::No);
        settleWithPictures();
        EXPECT_FALSE(pageIsOpen(name)) << "the page view ends as the screen goes";
        // Takes the finished stack off the window before the next turn.
        window->setRootViewController(nullptr);
        settleWithPictures();
    }
}

}  // namespace
