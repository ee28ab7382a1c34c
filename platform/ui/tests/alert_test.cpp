/*
 * Shows alerts and action sheets, taps them by title, by index or with a touch, and checks what
 * the delegate hears, where the panels stand and which view gets the touch. AlertDriver reads and
 * taps the stack of shown panels, while TouchDriver sends touches through the window. The recorder
 * turns each delegate call into a string, so one vector comparison covers both content and order.
 * The fixture resets the modal stack around each test, so each starts with nothing shown.
 */
#include <cmath>

#include "platform/ui/alerts/ActionSheet.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/tests/UiTest.h"

namespace ui {
namespace {

using AlertTest = test::UiTest;

// Serves both delegate interfaces; the overloads differ only in their first parameter. Alert
// entries carry tag then index, so button 1 of the alert tagged 777 gives "clicked:777:1". Sheet
// entries carry the index alone.
struct AlertRecorder : AlertViewDelegate, ActionSheetDelegate {
    std::vector<std::string> calls;
    void clickedButtonAtIndex(AlertView& a, long i) override { calls.push_back("clicked:" + std::to_string(a.tag()) + ":" + std::to_string(i)); }
    void didDismissWithButtonIndex(AlertView& a, long i) override { calls.push_back("dismissed:" + std::to_string(a.tag()) + ":" + std::to_string(i)); }
    void clickedButtonAtIndex(ActionSheet&, long i) override { calls.push_back("sheet-clicked:" + std::to_string(i)); }
    void didDismissWithButtonIndex(ActionSheet&, long i) override { calls.push_back("sheet-dismissed:" + std::to_string(i)); }
};

TEST_F(AlertTest, AnAlertsButtonReachesTheDelegateWithItsIndexThenDismisses) {
    auto delegate = std::make_shared<AlertRecorder>();
    {
        auto alert = AlertView::create("提示", "确定要退出吗？", delegate, "取消", {"确定"});
        alert->setTag(777);
        EXPECT_EQ(alert->cancelButtonIndex(), 0);
        // The cancel button takes index 0 here, so the other titles count from 1.
        EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
        EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
        // An index past the last button yields nullopt rather than an empty title.
        EXPECT_EQ(alert->buttonTitleAtIndex(5), std::nullopt);
        alert->show();  // the screen keeps it; the caller lets go
    }
    auto shown = AlertDriver::visible();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "提示");
    EXPECT_EQ(shown[0].message, "确定要退出吗？");
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"取消", "确定"}));
    EXPECT_EQ(shown[0].tag, 777);
    ASSERT_TRUE(AlertDriver::tapButton("确定"));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"clicked:777:1", "dismissed:777:1"}));
    EXPECT_TRUE(AlertDriver::visible().empty());
    // With the alert gone there is nothing to tap, so the driver reports false.
    EXPECT_FALSE(AlertDriver::tapButtonAtIndex(0));
}

TEST_F(AlertTest, TextInputStylesCarryRealTextFieldsTheSecondOfALoginSecure) {
    auto alert = AlertView::create("登录", "", {}, "取消", {"确定"});
    // The default style has no text fields, so even index 0 gives null.
    EXPECT_EQ(alert->textFieldAtIndex(0), nullptr);

    alert->setAlertViewStyle(AlertViewStyle::LoginAndPasswordInput);
    auto login = alert->textFieldAtIndex(0), password = alert->textFieldAtIndex(1);
    ASSERT_TRUE(login && password);
    EXPECT_FALSE(login->isSecureTextEntry());
    EXPECT_TRUE(password->isSecureTextEntry());
    EXPECT_EQ(alert->textFieldAtIndex(2), nullptr);
    alert->show();
    View::layoutAllWindows();
    EXPECT_LT(login->frame().maxY(), password->frame().minY());

    // Changing the style while the alert is shown must drop the extra field. The local pointer
    // keeps the password field alive so that its missing superview can be checked.
    alert->setAlertViewStyle(AlertViewStyle::PlainTextInput);
    EXPECT_EQ(alert->textFieldAtIndex(1), nullptr);
    EXPECT_EQ(password->superview(), nullptr);
}

TEST_F(AlertTest, AlertsStackAndTheNewestTakesTheTaps) {
    auto delegate = std::make_shared<AlertRecorder>();
    auto first = AlertView::create("一", "", delegate, "好", {});
    first->setTag(1);
    // Without a cancel title the others start at 0, so A, B and C are 0, 1 and 2, and the cancel
    // index is -1.
    auto second = AlertView::create("二", "", delegate, std::nullopt, {"A", "B", "C"});
    second->setTag(2);
    first->show();
    second->show();
    EXPECT_EQ(second->cancelButtonIndex(), -1);
    EXPECT_TRUE(second->isVisible());
    // A covered alert is not "visible" by its own account, yet the driver still lists it: the size
    // below is 2.
    EXPECT_FALSE(first->isVisible());
    ASSERT_EQ(AlertDriver::visible().size(), 2u);
    EXPECT_EQ(AlertDriver::top()->title, "二");
    // Taps C on the second alert, which uncovers the first; the next tap, at index 0, therefore
    // lands on the first alert's cancel button.
    ASSERT_TRUE(AlertDriver::tapButtonAtIndex(2));
    EXPECT_TRUE(first->isVisible());
    ASSERT_TRUE(AlertDriver::tapButtonAtIndex(0));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"clicked:2:2", "dismissed:2:2", "clicked:1:0", "dismissed:1:0"}));
}

TEST_F(AlertTest, AVisibleAlertTakesEveryTouchAndAGoneDelegateIsSkipped) {
    // Covers the whole 320 by 568 screen, so a touch that got past the alert would be counted.
    auto button = Button::create(Rect(0, 0, 320, 568));
    window->addSubview(button);
    int taps = 0;
    button->addAction("t", [&](Control&, const Event*) { ++taps; }, ControlEvent::TouchUpInside);
    auto delegate = std::make_shared<AlertRecorder>();
    auto alert = AlertView::create("提示", "", delegate, "确定", {});
    alert->show();
    TouchDriver::tap(Point(10, 10));
    EXPECT_EQ(taps, 0);
    // The alert's own button is a real button under the finger.
    delegate.reset();
    // Relies on the button being the alert's last subview; a view added after it would make this
    // cast give null.
    auto okButton = std::dynamic_pointer_cast<Button>(alert->subviews().back());
    ASSERT_TRUE(okButton);
    ASSERT_TRUE(TouchDriver::tap(*okButton));
    EXPECT_TRUE(AlertDriver::visible().empty());
    // The same point as before now reaches the button, which shows that the earlier zero was the
    // alert's doing.
    TouchDriver::tap(Point(10, 10));
    EXPECT_EQ(taps, 1);
}

TEST_F(AlertTest, ActionSheetsNumberDestructiveOthersThenCancel) {
    auto delegate = std::make_shared<AlertRecorder>();
    auto sheet = ActionSheet::create("分享到", delegate, "取消", "删除", {"微信", "微博"});
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    // A button added later goes after cancel instead of before it: the order is destructive 0,
    // others 1 and 2, cancel 3, "QQ" 4, and the cancel index stays 3.
    EXPECT_EQ(sheet->addButtonWithTitle("QQ"), 4);
    sheet->showInView(window);
    EXPECT_EQ(sheet->shownInView(), window);
    auto top = AlertDriver::top();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->kind, ModalInfo::Kind::ActionSheet);
    EXPECT_EQ(top->buttons, (std::vector<std::string>{"删除", "微信", "微博", "取消", "QQ"}));
    EXPECT_EQ(sheet->frame().maxY(), 568);  // at the bottom of the screen
    ASSERT_TRUE(AlertDriver::tapButton("微博"));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"sheet-clicked:2", "sheet-dismissed:2"}));
    EXPECT_FALSE(AlertDriver::tapButton("微博"));
}

TEST_F(AlertTest, AlertsAndSheetsStandWithTheInterfaceTheScreenShowsTurned) {
    // A landscape interface: a full-screen view turned a quarter, as a
    // full-screen player is. The alert and the sheet turn with it, so the
    // person holding the phone sideways reads them upright.
    const struct {
        double angle;
        double sheetEdgeX;  // where the turned interface's bottom lies on the screen
    } cases[] = {{M_PI / 2, 0}, {-M_PI / 2, 320}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        auto landscape = View::create(Rect(0, 0, 320, 568));
        // The bounds are 568 by 320 about the same centre, so the quarter turn below makes the
        // view cover the upright 320 by 568 screen exactly.
        landscape->setBounds(Rect(0, 0, 568, 320));
        // With y pointing down, a turn by +90 degrees sends the view's bottom edge, 160 below its
        // centre, to 160 left of it: x = 160 - 160 = 0. The opposite turn sends it to x = 320.
        // These are the sheetEdgeX values.
        landscape->setTransform(AffineTransform::makeRotation(c.angle));
        auto beneath = Button::create(landscape->bounds());
        int taps = 0;
        beneath->addAction("t", [&](Control&, const Event*) { ++taps; }, ControlEvent::TouchUpInside);
        landscape->addSubview(beneath);
        window->addSubview(landscape);

        auto delegate = std::make_shared<AlertRecorder>();
        auto alert = AlertView::create("错误", "无法载入媒体", delegate, "确定", {});
        alert->show();
        View::layoutAllWindows();
        const Rect onScreen = alert->convertRectToView(alert->bounds(), window.get());
        // A quarter turn swaps the axes, so the panel's width is measured as height in window
        // coordinates.
        EXPECT_NEAR(onScreen.size.height, AlertView::kPanelWidth, 0.01) << "the panel's width runs along the long side";
        EXPECT_NEAR(onScreen.midX(), 160, 0.01);
        EXPECT_NEAR(onScreen.midY(), 284, 0.01);
        // The turn is carried by the stage the panels stand on, which must match the interface's
        // own transform.
        EXPECT_EQ(ModalStack::shared().stage()->transform(), landscape->transform());
        TouchDriver::tap(Point(10, 10));
        EXPECT_EQ(taps, 0) << "the alert takes every touch";
        auto okButton = std::dynamic_pointer_cast<Button>(alert->subviews().back());
        ASSERT_TRUE(okButton);
        ASSERT_TRUE(TouchDriver::tap(*okButton));
        // No tag was set, so it reads 0, and the single cancel button is index 0.
        EXPECT_EQ(delegate->calls, (std::vector<std::string>{"clicked:0:0", "dismissed:0:0"}));

        auto sheet = ActionSheet::create("分享到", delegate, "取消", std::nullopt, {"微信"});
        sheet->showInView(landscape);
        const Rect sheetOnScreen = sheet->convertRectToView(sheet->bounds(), window.get());
        EXPECT_NEAR(sheetOnScreen.size.height, 568, 0.01) << "across the landscape screen";
        // The sheet's bottom is its left side on screen after a positive turn and its right side
        // after a negative one.
        EXPECT_NEAR(c.angle > 0 ? sheetOnScreen.minX() : sheetOnScreen.maxX(), c.sheetEdgeX, 0.01)
            << "at the bottom of the turned interface";
        // The sheet is dismissed and the turned view removed, so the next round, and the upright
        // check after the loop, start from a bare window.
        ASSERT_TRUE(AlertDriver::tapButton("取消"));
        landscape->removeFromSuperview();
    }
    // Upright again: the next alert stands as the screen does.
    auto alert = AlertView::create("提示", "", {}, "确定", {});
    alert->show();
    View::layoutAllWindows();
    // Width is again measured as width, so no turn was left over from the landscape rounds.
    EXPECT_EQ(alert->convertRectToView(alert->bounds(), window.get()).size.width, AlertView::kPanelWidth);
}

}  // namespace
}  // namespace ui
