// The screen table: screens of other libraries by class name, made with the
// opener's values, and the placeholder of a class that has no maker.

#include <gtest/gtest.h>

#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/nav/ScreenTableLoaders.h"
#include "app/kit/tests/kit_test_support.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Label.h"

namespace {

// Follows a class name to a screen: a registered maker is called with the opener's values, a
// registered loader hands further values to a screen that already exists, and a name without a
// usable maker ends in a placeholder that its back button can leave. Makers and loaders are
// registered through static functions, so they are state shared between tests, and the fixture
// clears them after each one. TitledScreen is the type the loader recognises by a cast.
class TitledScreen : public ui::ViewController {
public:
    std::string className() const override { return "TitledScreen"; }
};

class ScreenTableTest : public kit_test::ScreenTest {
protected:
    ScreenTableTest() { openAppScreen(QV_RESOURCES_DIR); }
    void TearDown() override {
        // Without this a maker from one test would still be registered in the next, and the
        // comparison of the whole classNames() list would depend on the order the tests run in.
        ScreenTable::resetForTesting();
        kit_test::ScreenTest::TearDown();
    }
};

TEST_F(ScreenTableTest, a_registered_class_is_made_with_the_openers_values) {
    ScreenTable::registerMaker("TitledScreen", [](const ScreenTable::Properties& properties) {
        auto screen = std::make_shared<TitledScreen>();
        // findString gives a pointer that is null when there is no such value, so an opener that
        // passes no title leaves the screen's own.
        if (const std::string* title = properties.findString("title")) screen->setTitle(*title);
        return screen;
    });
    ScreenTable::registerMaker("Nothing", [](const ScreenTable::Properties&) { return nullptr; });
    EXPECT_TRUE(ScreenTable::hasMaker("TitledScreen"));
    // The names come back in the order of registration; sorted, "Nothing" would stand first.
    EXPECT_EQ(ScreenTable::classNames(), (std::vector<std::string>{"TitledScreen", "Nothing"}));

    auto screen = ScreenTable::makeScreen("TitledScreen", base::Dictionary{{"title", "天气"}});
    ASSERT_EQ(screen->className(), "TitledScreen");
    EXPECT_EQ(screen->title(), "天气");

    // A maker that makes nothing gives the placeholder all the same.
    EXPECT_EQ(ScreenTable::makeScreen("Nothing")->className(), "NotBuiltYetViewController");
}

TEST_F(ScreenTableTest, a_kept_screen_takes_further_values_through_its_classs_loader) {
    // Shared by the maker and the loader, so a new screen and a kept one take their values in the
    // same way. The result tells whether the screen was of the right class, not whether anything
    // changed: without a title it is still true.
    const auto applyTitle = [](ui::ViewController& screen, const ScreenTable::Properties& properties) {
        auto* titled = dynamic_cast<TitledScreen*>(&screen);
        if (!titled) return false;
        if (const std::string* title = properties.findString("title")) titled->setTitle(*title);
        return true;
    };
    // Captured by value because the table keeps the maker beyond this statement.
    ScreenTable::registerMaker("TitledScreen", [applyTitle](const ScreenTable::Properties& properties) {
        auto screen = std::make_shared<TitledScreen>();
        applyTitle(*screen, properties);
        return screen;
    });
    ScreenTableLoaders::registerLoader("TitledScreen", applyTitle);
    // Makes the right type of screen but gets no loader, so a refusal under this name can't be
    // blamed on the cast.
    ScreenTable::registerMaker("Unloadable", [](const ScreenTable::Properties&) { return std::make_shared<TitledScreen>(); });

    auto kept = ScreenTable::makeScreen("TitledScreen", base::Dictionary{{"title", "一"}});
    EXPECT_TRUE(ScreenTableLoaders::loadScreen(*kept, "TitledScreen", base::Dictionary{{"title", "二"}}));
    EXPECT_EQ(kept->title(), "二");

    // No loader, no class, or a screen of another class: nothing changes.
    auto placeholder = ScreenTable::makeScreen("Missing");
    struct Case {
        ui::ViewController* screen;
        const char* className;
    };
    // In turn: a maker but no loader, neither of the two, and a loader whose cast fails because
    // the placeholder is not a TitledScreen.
    for (const Case& c : {Case{kept.get(), "Unloadable"}, Case{kept.get(), "Missing"},
                          Case{placeholder.get(), "TitledScreen"}}) {
        SCOPED_TRACE(c.className);
        EXPECT_FALSE(ScreenTableLoaders::loadScreen(*c.screen, c.className, base::Dictionary{{"title", "三"}}));
    }
    EXPECT_EQ(kept->title(), "二");
    EXPECT_NE(placeholder->title(), "三");

    // A reset forgets the loaders with the makers.
    ScreenTable::resetForTesting();
    // The same screen and name were accepted above, so the refusal comes from the cleared
    // registration.
    EXPECT_FALSE(ScreenTableLoaders::loadScreen(*kept, "TitledScreen", base::Dictionary{{"title", "四"}}));
}

TEST_F(ScreenTableTest, a_class_without_a_maker_opens_a_placeholder_naming_it_whose_back_button_leaves) {
    // The cast gives null for a screen of another type, which the assertion below catches before
    // the pointer is used.
    auto screen = std::dynamic_pointer_cast<NotBuiltYetViewController>(
        ScreenTable::makeScreen("WeatherMainViewController", base::Dictionary{{"city", "Ostrel"}}));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->screenClassName(), "WeatherMainViewController");
    EXPECT_EQ(*screen->properties().findString("city"), "Ostrel");

    auto opener = ui::ViewController::create();
    window->setRootViewController(opener);
    auto navigation = ui::NavigationController::create(screen);
    // The stack's own bar is hidden; the back button tapped below belongs to the screen's title
    // bar.
    navigation->setNavigationBarHidden(true);
    opener->presentViewController(navigation, ui::Animated::No);
    loop.settle();
    EXPECT_TRUE(ui::query::findByText(screen->view(), "WeatherMainViewController"));
    EXPECT_TRUE(ui::query::findByText(screen->view(), "not built yet"));

    // As the first screen of its stack, back dismisses the presentation.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->titleBarView()->backButton()));
    loop.advance(1);
    loop.settle();
    EXPECT_FALSE(opener->presentedViewController());

    // Pushed onto a stack, back pops it.
    auto root = ui::ViewController::create();
    auto stack = ui::NavigationController::create(root);
    stack->setNavigationBarHidden(true);
    window->setRootViewController(stack);
    auto pushed = NotBuiltYetViewController::create("UserCenterViewController", "detail");
    stack->pushViewController(pushed, ui::Animated::No);
    loop.settle();
    EXPECT_EQ(pushed->detailLabel()->text(), "detail");
    ASSERT_TRUE(ui::TouchDriver::tap(*pushed->titleBarView()->backButton()));
    loop.advance(1);
    loop.settle();
    // The stack held root and pushed, so one controller left means that the pushed one is gone.
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

}  // namespace
