// The community's screens count their analytics page views under their own
// class names from the moment they come into sight until they go: covered
// by another screen the page ends, back on top it begins again, and popped
// it ends for good.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/disclose/DiscloseScreens.h"
#include "app/disclose/mine/UserCenter_MyDiscloseController.h"
#include "app/disclose/mine/UserCenter_MyDiscloseDetailController.h"
#include "app/disclose/posting/SendDiscloseViewController.h"
#include "app/disclose/posting/User_editorDiscloseViewController.h"
#include "app/disclose/viewer/Disclose_DisplayImageViewController.h"
#include "form_fixture.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"

using namespace disclose_test;

namespace {

// Adds the analytics record to what the form fixture clears, and builds screens either directly
// through their create() or by class name through the screen table.
class PageViewsTest : public FormTest {
protected:
    // The analytics record is reached through static functions, so it outlives a single test. The
    // base reset still has to run, because this override replaces it.
    void resetState() override {
        FormTest::resetState();
        sdk::AppAnalytics::resetForTesting();
    }

    // One photo is declared and one address given, so imgnum agrees with img1. Four of the cases
    // share this record for the screens that need a cell model.
    static std::shared_ptr<Disclose_listCellModel> record() {
        return listRecord(R"({"disclose_id":"301","uid":"7","uname":"市民","title":"标题","content":"路灯坏了",)"
                          R"("cateid":"13","imgnum":"1","img1":"a.jpg","status":"0"})");
    }

    // Registering comes before the lookup by name. It runs again on each call, twice within the
    // test below, so registration has to bear being repeated.
    static std::shared_ptr<ui::ViewController> fromTable(const std::string& className,
                                                         const ScreenTable::Properties& properties = {}) {
        registerDiscloseScreens();
        return ScreenTable::makeScreen(className, properties);
    }
};

TEST_F(PageViewsTest, EachScreensPageViewLastsWhileItIsOnTop) {
    struct Case {
        const char* className;
        // A function rather than a finished screen, so that each screen is built inside the loop,
        // after the analytics record has been cleared.
        std::function<std::shared_ptr<ui::ViewController>()> make;
    };
    const Case cases[] = {
        {"DiscloseMainViewController", [] { return DiscloseMainViewController::create(); }},
        {"Disclose_ListDetailViewController",
         [] {
             ScreenTable::Properties properties;
             properties.set("discloseId", "301");
             return fromTable("Disclose_ListDetailViewController", properties);
         }},
        {"Disclose_CommentsViewController",
         [] {
             auto screen = Disclose_CommentsViewController::create();
             screen->setDetailCellModel(record());
             return screen;
         }},
        {"Disclose_DisplayImageViewController",
         [] {
             // The viewer is handed an image view that already holds a picture, so this case needs
             // no download to have something to show.
             auto photo = ui::ImageView::create();
             photo->setImage(ui::Image::filled(60, 40, ui::Color::rgb255(90, 90, 200), 1.0));
             auto screen = Disclose_DisplayImageViewController::create();
             screen->setDetailCellModel(record());
             screen->setDiscloseImageArray({photo});
             return screen;
         }},
        {"SendDiscloseViewController", [] { return SendDiscloseViewController::create(); }},
        {"User_editorDiscloseViewController",
         [] {
             auto screen = User_editorDiscloseViewController::create();
             screen->setDetailCellModel(record());
             return screen;
         }},
        {"UserCenter_MyDiscloseController", [] { return fromTable("UserCenter_MyDiscloseController"); }},
        {"UserCenter_MyDiscloseDetailController",
         [] {
             auto screen = UserCenter_MyDiscloseDetailController::create();
             screen->setDetailCellModel(record());
             return screen;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        // Cleared before the screen is made, so a page left open by the previous case can't pass
        // for this one's.
        sdk::AppAnalytics::resetForTesting();
        // Comparing with a list of exactly one name also catches a page opened twice or a second
        // page opened beside it.
        const std::vector<std::string> page{c.className};
        auto screen = c.make();
        ASSERT_TRUE(screen);
        // Settles that the right screen was built first. A mismatch further down then points at
        // the page counting and not at the table or the factory.
        ASSERT_EQ(screen->className(), c.className);
        openForm(screen);
        settleTransitions();
        EXPECT_EQ(sdk::AppAnalytics::openPages(), page) << "begun as the screen came";

        // A plain controller serves as the cover. The empty list expected next means that it must
        // count no page of its own.
        navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
        settleTransitions();
        EXPECT_TRUE(sdk::AppAnalytics::openPages().empty()) << "ended under another screen";
        navigation->popViewControllerAnimated(ui::Animated::No);
        settleTransitions();
        EXPECT_EQ(sdk::AppAnalytics::openPages(), page) << "begun again on top";

        // The local pointer still holds the screen here, so the page has to end because the screen
        // left the stack, not because it was destroyed.
        navigation->popToRootViewControllerAnimated(ui::Animated::No);
        settleTransitions();
        EXPECT_TRUE(sdk::AppAnalytics::openPages().empty()) << "ended as the screen went";
    }
}

}  // namespace
