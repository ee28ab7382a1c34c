/*
 * Drives the ship search form by touch: its two port wheels, its day wheel, the search button and
 * back. Turning a wheel changes the form at once, so the panels' buttons merely close them, and a
 * search hands the form's current ports and day to the sailings screen. The panels are subviews of
 * the window and not of the form's view, so their lifetime is tested apart, both when the form
 * goes away and when its view is unloaded and loaded again.
 */
#include <gtest/gtest.h>

#include "app/tickets/ship/QVShipSearchViewController.h"
#include "platform/render/Snapshot.h"
#include "platform/runloop/Clock.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "ship_fixture.h"

using namespace ship_test;

namespace {

class ShipFormTest : public ShipTest {};

}  // namespace

TEST_F(ShipFormTest, TheModuleOpensOnTheFormFromTheCitysPortToTheFirstArrivalPortToday) {
    auto form = openModule();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->startCityL()->text(), "Marsk");
    EXPECT_EQ(form->endCityL()->text(), "上海");
    // The expected text is built from the run loop's clock, the same source the form's day is
    // checked against, and not from a fixed date.
    EXPECT_EQ(form->startTimeContentL()->text(), Utility::formateDate(rt::now(), "yyyy年MM月dd日"));
    EXPECT_EQ(form->startCityA(), (std::vector<std::string>{"Marsk"}));
    EXPECT_FALSE(module->isTabBarHidden()) << "the module tab bar stays under the form";
    EXPECT_FALSE(form->cityBackView()->isOpen());
    EXPECT_FALSE(form->backView()->isOpen());
    EXPECT_TRUE(render::snapshotScreen("ship_search_form", goldenOptions()));
}

TEST_F(ShipFormTest, TheWheelsHoldOneAndFourPortsAndCancelKeepsThePortTurnedTo) {
    auto form = openModule();
    ASSERT_TRUE(form);
    ASSERT_TRUE(ui::TouchDriver::tap(*form->startCityButton()));
    EXPECT_TRUE(form->cityBackView()->isOpen());
    // One picker serves both ports; the button that opened the panel decides its rows, 1 for the
    // departure and 4 for the arrival.
    EXPECT_EQ(form->cityPickerView()->numberOfRowsInComponent(0), 1);
    ASSERT_TRUE(ui::TouchDriver::tap(*form->cityBackView()->sureButton()));
    EXPECT_FALSE(form->cityBackView()->isOpen());

    ASSERT_TRUE(ui::TouchDriver::tap(*form->endCityButton()));
    auto& wheel = *form->cityPickerView();
    ASSERT_EQ(wheel.numberOfRowsInComponent(0), 4);
    EXPECT_EQ(wheel.titleForRow(2, 0), "梅山岛") << "the island port is third";
    ASSERT_TRUE(wheel.userSelectRow(1, 0));
    // The label already follows the wheel before a button is pressed, which is why the cancel
    // below has nothing to undo.
    EXPECT_EQ(form->endCityL()->text(), "温州");
    ASSERT_TRUE(ui::TouchDriver::tap(*form->cityBackView()->cancelButton()));
    EXPECT_FALSE(form->cityBackView()->isOpen());
    EXPECT_EQ(form->endCityL()->text(), "温州");
    EXPECT_EQ(form->startCityL()->text(), "Marsk");
}

TEST_F(ShipFormTest, APastDayOrADayAWeekAheadIsHandedOnUnchanged) {
    auto form = openModule();
    ASSERT_TRUE(form);
    const base::Date today = rt::now();
    // Offsets are in seconds: 86400 is one day, so 7 * 86400.0 lands a week ahead at the same time
    // of day.
    const struct {
        const char* what;
        base::Date chosen;
    } cases[] = {
        {"the earliest day", *QVShipViewController::dateFromString(QVShipViewController::kEarliestDay)},
        {"yesterday", today + -86400.0},
        {"a week ahead", today + 7 * 86400.0},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        ASSERT_TRUE(ui::TouchDriver::tap(*form->startTimeContentL()));
        ASSERT_TRUE(form->backView()->isOpen());
        form->datePicker()->userSetDate(one.chosen);
        // Closing with cancel is deliberate here: the day turned to must survive it and still
        // reach the search.
        ASSERT_TRUE(ui::TouchDriver::tap(*form->backView()->cancelButton()));
        EXPECT_EQ(form->startTimeContentL()->text(), Utility::formateDate(one.chosen, "yyyy年MM月dd日"));
        ASSERT_TRUE(ui::TouchDriver::tap(*form->searchButton()));
        finishTransitions();
        auto search = std::dynamic_pointer_cast<QVShipSearchViewController>(top());
        ASSERT_TRUE(search);
        // The full date value is compared, so rounding it to midnight on the way would fail.
        EXPECT_EQ(search->currentDate(), one.chosen);
        EXPECT_EQ(search->startCityStr(), "Marsk");
        EXPECT_EQ(search->endCityStr(), "上海");
        EXPECT_TRUE(search->hidesBottomBarWhenPushed());
        // The same form serves the next round, so the search screen has to be off the stack before
        // its labels are tapped again.
        popToRoot();
    }
    // Nothing before the earliest day.
    form->datePicker()->userSetDate(cases[0].chosen + -86400.0 * 400);
    // The loop left the form a week ahead. Asking for 400 days before the earliest day must
    // therefore move it, and stop at that limit.
    EXPECT_EQ(form->selectDate(), cases[0].chosen);
}

TEST_F(ShipFormTest, OnlyTheDayLabelOpensTheDayPanel) {
    auto form = openModule();
    ASSERT_TRUE(form);
    // Taps below are given as points on the screen, so the label's frame is taken in screen
    // coordinates. The first lands 15 points past its right edge, the second in its middle.
    const ui::Rect day = ui::query::screenFrame(*form->startTimeContentL());
    // The arrow right of the label takes no touch.
    (void)ui::TouchDriver::tap(ui::Point(day.maxX() + 15, day.midY()));
    EXPECT_FALSE(form->backView()->isOpen());
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(day.midX(), day.midY())));
    EXPECT_TRUE(form->backView()->isOpen());
    form->cancelBtnClick();
    EXPECT_FALSE(form->backView()->isOpen());
}

TEST_F(ShipFormTest, BackClosesTheWholeModule) {
    auto form = openModule();
    ASSERT_TRUE(form);
    ASSERT_TRUE(tapBack(*form));
    finishTransitions();
    EXPECT_FALSE(home->presentedViewController());
}

TEST_F(ShipFormTest, TheWheelPanelsLeaveTheWindowWithTheForm) {
    // A weak pointer watches the panel without keeping it alive; a shared one would make the last
    // check fail by itself.
    std::weak_ptr<ShipPickerPanel> panel;
    {
        auto form = QVShipViewController::create();
        showInShipStack(form);
        panel = form->cityBackView();
        ASSERT_TRUE(panel.lock() && panel.lock()->superview() == window);
        window->setRootViewController(ui::ViewController::create());
        // The fixture's own reference to the stack would keep the form alive after the root is
        // replaced, so it is dropped as well.
        navigation.reset();
        ASSERT_TRUE(loop.settle());
    }
    EXPECT_FALSE(panel.lock());
}

TEST_F(ShipFormTest, AFormLoadedAgainPutsItsOwnTwoPanelsBackInTheWindow) {
    auto form = openModule();
    ASSERT_TRUE(form);
    const auto dayPanel = form->backView();
    const auto portPanel = form->cityBackView();
    // Counts the panels directly under the window. A reload that built new ones without removing
    // the old would give more than 2.
    const auto panelsInWindow = [this] {
        std::size_t count = 0;
        for (const auto& subview : window->subviews()) {
            if (std::dynamic_pointer_cast<ShipPickerPanel>(subview)) ++count;
        }
        return count;
    };
    const base::Date chosen = rt::now() + 2 * 86400.0;
    ASSERT_TRUE(ui::TouchDriver::tap(*form->startTimeContentL()));
    form->datePicker()->userSetDate(chosen);
    ASSERT_TRUE(ui::TouchDriver::tap(*form->backView()->sureButton()));
    ASSERT_TRUE(ui::TouchDriver::tap(*form->endCityButton()));
    ASSERT_TRUE(form->cityPickerView()->userSelectRow(2, 0));
    ASSERT_TRUE(ui::TouchDriver::tap(*form->cityBackView()->sureButton()));

    // Under the sailings, the form's view goes at a memory warning and
    // loads again when the form shows once more.
    ASSERT_TRUE(ui::TouchDriver::tap(*form->searchButton()));
    finishTransitions();
    ui::ViewController::simulateMemoryWarning();
    // Guards the premise: if the view had survived the warning, the checks after popToRoot would
    // prove nothing about loading again.
    ASSERT_FALSE(form->isViewLoaded());
    popToRoot();
    ASSERT_TRUE(form->isViewLoaded());

    // Addresses are compared because the form has to reuse its panels, not build equal ones.
    EXPECT_EQ(form->backView().get(), dayPanel.get());
    EXPECT_EQ(form->cityBackView().get(), portPanel.get());
    EXPECT_EQ(panelsInWindow(), 2u);
    EXPECT_EQ(dayPanel->superview().get(), window.get());
    EXPECT_EQ(portPanel->superview().get(), window.get());
    // The ports and the day chosen come back with the view.
    EXPECT_EQ(form->selectDate(), chosen);
    EXPECT_EQ(form->startTimeContentL()->text(), Utility::formateDate(chosen, "yyyy年MM月dd日"));
    EXPECT_EQ(form->endCityL()->text(), "梅山岛");
    EXPECT_EQ(form->startCityL()->text(), "Marsk");
    EXPECT_EQ(form->datePicker()->date(), chosen) << "the wheel shows the form's day";
    // After the reload the button must still open the old panel and the wheel must still write to
    // the new label, so both are used once more.
    ASSERT_TRUE(ui::TouchDriver::tap(*form->endCityButton()));
    EXPECT_TRUE(portPanel->isOpen());
    ASSERT_TRUE(form->cityPickerView()->userSelectRow(3, 0));
    EXPECT_EQ(form->endCityL()->text(), "厦门");
}

TEST_F(ShipFormTest, ASearchWithoutADayOnlyAsksForOne) {
    auto form = openModule();
    ASSERT_TRUE(form);
    form->setSelectDate(std::nullopt);
    ASSERT_TRUE(ui::TouchDriver::tap(*form->searchButton()));
    finishTransitions();
    EXPECT_EQ(sdk::Toast::lastText(), "选择日期");
    // The toast alone would not show that the search stopped; the form also has to remain the top
    // screen.
    EXPECT_EQ(top(), form);
}
