/*
 * Builds a small screen in a window, taps through it and renders it, to check layout, hit testing,
 * actions, alerts and animation together. Button actions, alert callbacks and the animation's
 * completion append to one log, so their order is checked as well as their arrival. Confirming the
 * alert starts the logo's animation, and the test moves the loop's clock to see it end. The screen
 * has to be held by a shared_ptr before it is built, and the device profile has to be set by then.
 */
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/tests/UiTest.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace ui {
namespace {

// A small screen as the application's screens are built: a title bar with a
// back button and a title, a logo, a "log out" button that asks first, and a
// hidden and a disabled button under it.
class DemoScreen : public AlertViewDelegate, public std::enable_shared_from_this<DemoScreen> {
public:
    // The views are null until build has run.
    std::shared_ptr<View> root;
    std::shared_ptr<Label> title;
    std::shared_ptr<Button> back, logout, hidden, disabled;
    std::shared_ptr<ImageView> logo;
    std::vector<std::string> calls;

    // Without an owning shared_ptr, shared_from_this throws here. root is made before the buttons
    // because makeButton adds to it.
    void build(const std::shared_ptr<Window>& window) {
        // Read once, so a later profile change does not move the bar. From 7.0 the bar is 20 + 44
        // = 64 points high, before that 44.
        bool ios7 = DeviceProfile::current().systemVersionFloat() >= 7.0;
        double top = ios7 ? 20 : 0;
        double width = window->bounds().size.width;
        root = View::create(window->bounds());
        root->setBackgroundColor(Color::grey255(248));
        auto bar = View::create(Rect(0, 0, width, top + 44));
        bar->setName("bar");
        bar->setBackgroundColor(Color::rgb255(88, 120, 201));
        title = Label::create(Rect(0, top, width, 44));
        title->setName("title");
        title->setText("QuviMarsk");
        title->setFont(Font::boldSystemFontOfSize(20));
        title->setTextColor(Color::whiteColor());
        title->setTextAlignment(TextAlignment::Center);
        title->setBackgroundColor(Color::clearColor());  // before iOS 7 labels start white
        back = Button::buttonWithType(ButtonType::Custom);
        back->setFrame(Rect(0, top, 50, 44));
        back->setName("back");
        back->setBackgroundImage(Image::imageNamed("Home_Back_ButImage"), ControlState::Normal);
        back->setBackgroundImage(Image::imageNamed("Home_Back_ButImageOn"), ControlState::Highlighted);
        back->addTarget(shared_from_this(), &DemoScreen::backPressed, ControlEvent::TouchUpInside);
        bar->addSubview(title);
        // The title spans the full width, so the button is added after it to lie on top.
        bar->addSubview(back);
        root->addSubview(bar);

        logo = ImageView::createWithImage(Image::imageNamed("Home_Back_ButImage"));
        // The image gives the view its size: 20 by 10 centred on (160, 200) puts the origin at
        // (150, 195).
        logo->setCenter(Point(width / 2, 200));
        root->addSubview(logo);

        hidden = makeButton("hidden", Rect(20, 300, 280, 44));
        hidden->setHidden(true);
        disabled = makeButton("disabled", Rect(20, 360, 280, 44));
        disabled->setEnabled(false);
        logout = makeButton("退出登录", Rect(20, 420, 280, 44));
        // This is a second action beside the one from makeButton, so a tap both logs "pressed:"
        // and opens the alert.
        logout->addTarget(shared_from_this(), &DemoScreen::logoutPressed, ControlEvent::TouchUpInside);
        window->addSubview(root);
    }

    // The text serves as name and title, so one string finds the button and identifies it in the
    // log. The hidden and disabled buttons get the action too, so a tap reaching them would be
    // logged.
    std::shared_ptr<Button> makeButton(const std::string& text, Rect frame) {
        auto b = Button::create(frame);
        b->setName(text);
        b->setTitle(text, ControlState::Normal);
        b->setTitleColor(Color::rgb255(88, 120, 201), ControlState::Normal);
        b->addTarget(shared_from_this(), &DemoScreen::anyPressed, ControlEvent::TouchUpInside);
        root->addSubview(b);
        return b;
    }

    void backPressed(Button& sender) { calls.push_back("back:" + sender.name()); }
    void anyPressed(Button& sender) { calls.push_back("pressed:" + sender.name()); }
    void logoutPressed() {
        // The screen is handed over as a weak reference. Cancel is button 0 and the confirming
        // button is 1.
        auto alert = AlertView::create("提示", "确定要退出登录吗？", weak_from_this(), "取消", {"确定"});
        alert->setTag(888);
        alert->show();
    }
    void clickedButtonAtIndex(AlertView& alert, long index) override {
        calls.push_back("alert " + std::to_string(alert.tag()) + " clicked " + std::to_string(index));
        if (index == 1) {
            // Both closures hold a plain this, so the screen must live until the completion has
            // run.
            View::animateWithDuration(0.3, [this] { logo->setFrame(Rect(0, 0, 20, 10)); },
                                      [this](bool finished) { calls.push_back(finished ? "moved" : "stopped"); });
        }
    }
    void didDismissWithButtonIndex(AlertView&, long index) override {
        calls.push_back("alert dismissed " + std::to_string(index));
    }
};

using DemoScreenTest = test::UiTest;

TEST_F(DemoScreenTest, BehavesAsTheScreensOfTheApplicationExpect) {
    auto screen = std::make_shared<DemoScreen>();
    screen->build(window);
    loop.runUntilIdle();  // the end-of-turn layout pass

    // The layout reads back as built.
    EXPECT_EQ(query::screenFrame(*screen->title), Rect(0, 20, 320, 44));
    EXPECT_EQ(screen->logo->frame(), Rect(150, 195, 20, 10));
    // The hidden button's text is left out, the disabled one's is not.
    EXPECT_EQ(query::visibleTexts(window),
              (std::vector<std::string>{"QuviMarsk", "disabled", "退出登录"}));
    EXPECT_EQ(query::find<Button>(window, "back")->currentBackgroundImage()->name(), "Home_Back_ButImage");

    // A tap on a button reaches its action; hidden and disabled buttons are not hit.
    ASSERT_TRUE(TouchDriver::tap(*screen->back));
    EXPECT_FALSE(TouchDriver::tap(*screen->hidden));
    EXPECT_FALSE(TouchDriver::tap(*screen->disabled));
    // These points are the centres of the two frames, 300 + 22 and 360 + 22.
    TouchDriver::tap(Point(160, 322));  // where the hidden one would be
    TouchDriver::tap(Point(160, 382));  // on the disabled one
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"back:back"}));

    // The alert's button reaches the delegate with its index; the animation
    // it starts holds its end frame at once and completes after 0.3 s.
    ASSERT_TRUE(TouchDriver::tap(*query::findByText(window, "退出登录")));
    ASSERT_EQ(AlertDriver::visible().size(), 1u);
    EXPECT_EQ(AlertDriver::top()->message, "确定要退出登录吗？");
    ASSERT_TRUE(AlertDriver::tapButton("确定"));
    EXPECT_EQ(screen->logo->frame(), Rect(0, 0, 20, 10));
    // Just short of 0.3 s: the alert is dismissed but "moved" is not logged yet. The next step
    // brings the total to 0.31.
    loop.advance(0.29);
    EXPECT_EQ(screen->calls.back(), "alert dismissed 1");
    loop.advance(0.02);
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"back:back", "pressed:退出登录", "alert 888 clicked 1",
                                                       "alert dismissed 1", "moved"}));
}

TEST_F(DemoScreenTest, TheBarMovesUpBeforeIOS7AndTheScreenRenders) {
    ScopedDeviceProfile six(DeviceProfile::iPhone35Inch().withSystemVersion("6.1"));
    // The fixture's window was made before the profile changed, so the test opens its own.
    auto small = Window::createFullScreen();
    small->makeKeyAndVisible();
    auto screen = std::make_shared<DemoScreen>();
    screen->build(small);
    EXPECT_EQ(query::screenFrame(*screen->title), Rect(0, 0, 320, 44));
    // Lays out at once, as this test does not run the loop.
    small->layoutIfNeeded();

    // At scale 1 a pixel is a point, so the positions below match the frames in build.
    auto canvas = Canvas::create(Size(320, 480), 1);
    small->layer().renderInContext(*canvas);
    EXPECT_EQ(canvas->pixelAt(300, 5), (Rgba{88, 120, 201, 255}));    // the bar
    EXPECT_EQ(canvas->pixelAt(10, 30), (Rgba{0, 0, 255, 255}));       // back button: the @2x (blue) file
    EXPECT_EQ(canvas->pixelAt(160, 200), (Rgba{0, 0, 255, 255}));     // the logo
    // Left of the buttons, which start at x 20, and below the last one, which ends at y 464.
    EXPECT_EQ(canvas->pixelAt(5, 470), (Rgba{248, 248, 248, 255}));   // the background
}

}  // namespace
}  // namespace ui
