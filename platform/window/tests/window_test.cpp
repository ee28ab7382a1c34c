// The window driven by scripted SDL events on SDL's offscreen video driver:
// no display is needed. Time is the test kit's virtual clock; the window's
// events are taken by pumpEvents() as the run loop would each turn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/media/MusicPlayerController.h"
#include "platform/render/Renderer.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Timer.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/alerts/VolumeOverlay.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/web/WebView.h"
#include "platform/window/InputRouter.h"
#include "platform/window/ScreenWindow.h"
#include "platform/window/Viewport.h"
#include "platform/window/WindowLoop.h"

namespace window {
namespace {

// Pixels per point: the 320 by 568 point screen opens as a 640 by 1136 pixel window, and the point
// (160, 222) becomes the pixel (320, 444).
constexpr double kScale = 2;

// Forty rows of 44 points.
struct Rows : ui::TableViewDataSource {
    // At 44 points a row this makes 1760 points of content, four times the height of the table
    // addTable() builds, so a drag or a wheel notch has room to move it.
    long numberOfRowsInSection(ui::TableView&, long) override { return 40; }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "row");
        // Set on reused cells as well as new ones, since a reused cell still carries the text of
        // the row it showed before.
        cell->textLabel()->setText("第 " + std::to_string(ip.row) + " 行 row");
        return cell;
    }
};

// One column of ten numbered rows that records the user's choices.
struct Numbers : ui::PickerViewDataSource, ui::PickerViewDelegate {
    // Rows in the order they were reported. The picker test compares the whole list, so a row
    // reported twice or in passing would fail it.
    std::vector<long> chosen;
    long numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    long numberOfRowsInComponent(ui::PickerView&, long) override { return 10; }
    std::optional<std::string> titleForRow(ui::PickerView&, long row, long) override { return std::to_string(row); }
    void didSelectRow(ui::PickerView&, long row, long) override { chosen.push_back(row); }
};

// Records what the field asks its delegate.
struct FieldDelegate : ui::TextFieldDelegate {
    // One entry a call, in order: "change location,length text" or "return". A deletion ends in a
    // space because its replacement text is empty, as in "change 1,1 ".
    std::vector<std::string> calls;
    bool shouldChangeCharactersInRange(ui::TextField&, base::Range range, const std::string& text) override {
        calls.push_back("change " + std::to_string(range.location) + "," + std::to_string(range.length) + " " + text);
        return true;
    }
    bool textFieldShouldReturn(ui::TextField& field) override {
        calls.push_back("return");
        // Giving up focus here is what lets the field test see Return end the text input.
        field.resignFirstResponder();
        return true;
    }
};

// Puts a white full-screen window on a 320 by 568 point phone and opens an SDL window over it. The
// helpers turn points into pixels, build the SDL event and hand it to push(), which pumps it at
// once, so a test can check the effect on the next line. Time moves only when a test advances
// `loop`; tests that draw twice must therefore advance it past the frame interval.
class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        // SDL reads this hint when its video starts, so it has to be set before
        // ScreenWindow::open(). The two resets below clear the shared application and keyboard,
        // which outlive a single test, before the screen is built on them.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ui::Application::resetForTesting();
        ui::Keyboard::shared().resetForTesting();
        screen = ui::Window::createFullScreen();
        screen->setBackgroundColor(ui::Color::whiteColor());
        screen->makeKeyAndVisible();
        std::string error;
        shown = ScreenWindow::open({kScale}, error);
        // The ASSERT macros return from the function they stand in and do not compile in a
        // constructor, so the failure is recorded this way.
        if (!shown) ADD_FAILURE() << "no offscreen window: " << error;
    }
    ~WindowTest() override {
        // The SDL window closes first, while the application and keyboard it was showing are still
        // in place; only then are those shared objects reset.
        shown.reset();
        ui::Keyboard::shared().resetForTesting();
        ui::Application::resetForTesting();
    }

    // SDL events at a point of the screen, taken at once.
    void mouse(Uint32 type, ui::Point p) { mouseAtPixel(type, p.x * kScale, p.y * kScale); }
    // SDL events at a pixel of the window, taken at once.
    void mouseAtPixel(Uint32 type, double x, double y) {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, so motion and button events fill different members. The motion
        // carries the left button as held, which makes each moveTo() a drag; the casts drop
        // fractions of a pixel.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = static_cast<Sint32>(x);
            event.motion.y = static_cast<Sint32>(y);
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = static_cast<Sint32>(x);
            event.button.y = static_cast<Sint32>(y);
        }
        push(event);
    }
    // Press and release are pumped one after the other with no time passing between them on the
    // test clock.
    void clickAtPixel(double x, double y) {
        mouseAtPixel(SDL_MOUSEBUTTONDOWN, x, y);
        mouseAtPixel(SDL_MOUSEBUTTONUP, x, y);
    }
    // The window's size in pixels, as SDL has it.
    std::pair<int, int> windowSize() const {
        int width = 0, height = 0;
        SDL_GetWindowSize(shown->sdlWindow(), &width, &height);
        return {width, height};
    }
    // A button that counts its taps.
    std::shared_ptr<ui::Button> countingButton(ui::Rect frame, int& taps) {
        // The red fill is what the pixel checks look for as 0xFFFF0000. The action keeps a
        // reference to `taps`, so the counter must outlive the button's last tap.
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setFrame(frame);
        button->setBackgroundColor(ui::Color::rgb255(255, 0, 0));
        screen->addSubview(button);
        button->addAction("count", [&taps](ui::Control&, const ui::Event*) { ++taps; }, ui::ControlEvent::TouchUpInside);
        return button;
    }
    void press(ui::Point p) { mouse(SDL_MOUSEBUTTONDOWN, p); }
    void moveTo(ui::Point p) { mouse(SDL_MOUSEMOTION, p); }
    void release(ui::Point p) { mouse(SDL_MOUSEBUTTONUP, p); }
    void click(ui::Point p) {
        press(p);
        release(p);
    }
    void type(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // SDL's text event holds a small fixed buffer; longer text would be cut to fit, so type()
        // is for short strings.
        SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
        push(event);
    }
    // Sends only the key press: no release follows, and no text event, so printable characters
    // have to go through type().
    void key(SDL_Keycode code) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = code;
        push(event);
    }
    // Positive `y` turns the wheel away from the user, negative towards them. SDL carries the
    // amount both whole and precise, and the pointer's place in the event itself, so no mouse
    // motion is needed first.
    void wheel(ui::Point p, float y) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = static_cast<Sint32>(y);
        event.wheel.preciseY = y;
        event.wheel.mouseX = static_cast<Sint32>(p.x * kScale);
        event.wheel.mouseY = static_cast<Sint32>(p.y * kScale);
        push(event);
    }
    void push(SDL_Event& event) {
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on error. The assertion leaves only this helper, not the test that
        // called it.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        shown->pumpEvents();
    }

    // The table covers y 64 to 504, leaving the status bar above it free. The fixture's shared
    // `rows` feeds it.
    std::shared_ptr<ui::TableView> addTable() {
        auto table = ui::TableView::create({0, 64, 320, 440});
        table->setDataSource(rows);
        screen->addSubview(table);
        table->reloadData();
        return table;
    }

    // The members' order matters: the clock and the device profile are built before the
    // constructor's body makes the screen, and are destroyed after the screen and the window.
    testkit::MainLoop loop;
    ui::ScopedDeviceProfile profile{ui::DeviceProfile::iPhone4Inch()};
    std::shared_ptr<ui::Window> screen;
    std::unique_ptr<ScreenWindow> shown;
    // Held by the fixture, so the source is there for the whole test whatever the table itself
    // keeps.
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
};

TEST_F(WindowTest, AClickOnAButtonRunsItsActionAndAClickBesideItDoesNot) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::System);
    button->setFrame({100, 200, 120, 44});
    button->setTitle("确定 OK", ui::ControlState::Normal);
    screen->addSubview(button);
    int taps = 0;
    button->addAction("count", [&](ui::Control&, const ui::Event*) { ++taps; }, ui::ControlEvent::TouchUpInside);

    // The button covers x 100 to 220 and y 200 to 244, so this is its centre; the next click, at y
    // 300, falls 56 points below its foot.
    click({160, 222});
    EXPECT_EQ(taps, 1);
    click({160, 300});
    EXPECT_EQ(taps, 1);
    // Pressed inside, let go outside: no action, as with a finger.
    press({160, 222});
    moveTo({160, 400});
    release({160, 400});
    EXPECT_EQ(taps, 1);
}

TEST_F(WindowTest, DraggingATableScrollsItWhileDefaultModeTimersWaitAndItDeceleratesAfterRelease) {
    auto table = addTable();
    bool fired = false;
    // Due after 0.2 s in the default mode. The drag's four steps of 0.05 s and the further second
    // spent in tracking mode take the clock well past that, so only the mode can be holding it
    // back.
    rt::Timer::scheduledTimer(0.2, rt::Repeats::No, [&](rt::Timer&) { fired = true; });

    press({160, 400});
    for (double y : {360, 300, 240, 200}) {
        // The mode is asked again at each step, as runWindow() does each turn, because the drag
        // itself switches it to tracking.
        loop.advance(0.05, ui::Application::shared().runLoopMode());
        moveTo({160, y});
    }
    EXPECT_TRUE(table->isDragging());
    EXPECT_EQ(ui::Application::shared().runLoopMode(), rt::kTrackingMode);
    // The pointer went from y 400 to 200, and the content follows it point for point: 40 + 60 + 60
    // + 40 = 200.
    EXPECT_EQ(table->contentOffset().y, 200);
    loop.advance(1, ui::Application::shared().runLoopMode());
    EXPECT_FALSE(fired) << "a default-mode timer fired during the drag";

    release({160, 200});
    EXPECT_FALSE(table->isDragging());
    EXPECT_TRUE(table->isDecelerating()) << "released while moving, the table glides on";
    EXPECT_EQ(ui::Application::shared().runLoopMode(), rt::kDefaultMode);
    // Back in the default mode, one second is enough both for the overdue timer to fire and for
    // the glide to end.
    loop.advance(1);
    EXPECT_TRUE(fired);
    EXPECT_FALSE(table->isDecelerating());
    // The glide has to add to the drag's 200 points without running past the last row.
    EXPECT_GT(table->contentOffset().y, 200);
    EXPECT_LE(table->contentOffset().y, table->maximumContentOffset().y);
}

TEST_F(WindowTest, TheWheelScrollsTheTableUnderThePointerAndStopsAtItsEnds) {
    auto table = addTable();
    wheel({160, 300}, -1);  // towards the user: further down the list
    EXPECT_EQ(table->contentOffset().y, InputRouter::kWheelStep);
    // Two notches back from an offset of one step would lead to minus one step; the table stops at
    // 0 instead.
    wheel({160, 300}, 2);
    EXPECT_EQ(table->contentOffset().y, 0);
    wheel({160, 30}, -1);  // over the status bar, not the table
    EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(WindowTest, DraggingAPickerTurnsItRowByRowAndTheWheelTurnsItARowANotch) {
    auto picker = ui::PickerView::create({0, 300, 320, 216});
    auto numbers = std::make_shared<Numbers>();
    picker->setDataSource(numbers);
    picker->setDelegate(numbers);
    screen->addSubview(picker);
    // The picker is 216 points high from y 300, so its middle, the selected row, is at y 408.
    const ui::Point middle{160, 300 + 108};

    press(middle);
    moveTo({160, middle.y - 40});
    // 64 points up in all counts as two rows, hence row 2. The selection already follows the
    // finger here, while the delegate hears nothing until the release.
    moveTo({160, middle.y - 64});
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    EXPECT_TRUE(numbers->chosen.empty()) << "told before the finger left";
    release({160, middle.y - 64});
    wheel(middle, -1);  // towards the user: the next row
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    // One report for the finished drag and one for the notch; row 1, passed on the way, is never
    // reported.
    EXPECT_EQ(numbers->chosen, (std::vector<long>{2, 3}));
}

TEST_F(WindowTest, HoldingTheButtonStillIsALongPress) {
    auto view = ui::View::create({40, 100, 240, 100});
    screen->addSubview(view);
    std::vector<ui::GestureState> states;
    // This local hides the fixture's press(), which is why the call below goes through `this`.
    auto press = ui::LongPressGestureRecognizer::create();
    press->addAction("record", [&](ui::GestureRecognizer& r) { states.push_back(r.state()); });
    view->addGestureRecognizer(press);

    this->press({160, 150});
    // Nothing may be reported after 0.3 s, and exactly one Began after 0.6 s, so the recognizer's
    // delay must lie between the two. The release then adds Ended, not a second Began.
    loop.advance(0.3);
    EXPECT_TRUE(states.empty());
    loop.advance(0.3);
    EXPECT_EQ(states, std::vector<ui::GestureState>{ui::GestureState::Began});
    release({160, 150});
    EXPECT_EQ(states, (std::vector<ui::GestureState>{ui::GestureState::Began, ui::GestureState::Ended}));
}

TEST_F(WindowTest, TypedTextGoesIntoTheFocusedFieldThroughShouldChangeWithTheKeyboardShown) {
    auto field = ui::TextField::create({20, 100, 280, 40});
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    auto delegate = std::make_shared<FieldDelegate>();
    field->setDelegate(delegate);
    screen->addSubview(field);
    // Made before the click, since it can count only the notifications posted while it exists.
    fnd::testing::NotificationRecorder shows(ui::kKeyboardWillShowNotification);

    type("x");  // nothing is focused: the text goes nowhere
    EXPECT_FALSE(SDL_IsTextInputActive());
    click({160, 120});
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(shows.count(), 1u);
    EXPECT_TRUE(SDL_IsTextInputActive()) << "the desktop's input method opens with the keyboard";

    // One SDL event with two characters reaches the delegate as two changes, each of one
    // character. Ranges count characters, not bytes: 好 takes three bytes in UTF-8, yet the "a"
    // after it goes in at location 1.
    type("好a");
    EXPECT_EQ(field->text(), "好a");
    // Deleting asks the delegate too: the range 1,1 covers the "a" and the replacement is empty.
    key(SDLK_BACKSPACE);
    EXPECT_EQ(field->text(), "好");
    key(SDLK_RETURN);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"change 0,0 好", "change 1,0 a", "change 1,1 ", "return"}));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

// Records the forms a page submits, and stops them (nothing is loaded).
struct FormHook : web::WebViewDelegate {
    std::vector<std::string> submitted;
    bool shouldStartLoadWithRequest(web::WebView&, const net::URLRequest& request, web::NavigationType type) override {
        // Other kinds of navigation may go on, so that the page itself can load; only a form's
        // submission is recorded and refused.
        if (type != web::NavigationType::FormSubmitted) return true;
        submitted.push_back(request.url() ? request.url()->absoluteString() : "");
        return false;
    }
};

TEST_F(WindowTest, TheWindowsKeysGoIntoAWebPagesFieldAsIntoANativeOne) {
    auto page = web::WebView::create({0, 0, 320, 480});
    auto hook = std::make_shared<FormHook>();
    page->setDelegate(hook);
    screen->addSubview(page);
    page->loadHTMLString("<body style='margin:0'><form action='/find'>"
                         "<input id=q name=q style='width:260px;height:30px;margin:100px 20px 0'></form></body>",
                         net::URL::withString("http://api.quvimarsk.test/"));
    // Laid out on the layout worker: the load finishes once it arrives.
    ASSERT_TRUE(loop.runUntil([&] { return page->pageLayout() != nullptr && !page->isLoading(); }));
    // The frame is in the page's coordinates. The view sits at the screen's origin and the page
    // has not been scrolled, so they serve as screen points for the click without conversion.
    const auto box = page->pageLayout()->elementFrame("q");
    ASSERT_TRUE(box);

    click({box->midX(), box->midY()});
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    EXPECT_TRUE(SDL_IsTextInputActive()) << "the desktop's input method opens for the page's field too";
    // The field goes from "好a" to "好" at the backspace, then to "好b c". Typing the space checks
    // the form's encoding below.
    type("好a");
    key(SDLK_BACKSPACE);
    type("b c");
    EXPECT_EQ(page->pageLayout()->fields().at(0).value, "好b c");
    key(SDLK_RETURN);
    // The action is resolved against the page's base address and the value is form-encoded: the
    // three bytes of 好 become %E5%A5%BD and the space becomes a plus sign.
    EXPECT_EQ(hook->submitted, (std::vector<std::string>{"http://api.quvimarsk.test/find?q=%E5%A5%BDb+c"}));
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(WindowTest, TheVolumeKeysStepThePhonesVolumeAndShowItsOverlayWithoutTakingTouches) {
    auto& volume = media::MusicPlayerController::applicationMusicPlayer();
    media::MusicPlayerController::resetForTesting();
    ui::VolumeOverlay::shared().reset();
    int taps = 0;
    // The button fills the screen beneath the overlay, so a click that the overlay swallowed would
    // leave `taps` at 0.
    countingButton({0, 0, 320, 568}, taps);

    // A player's mute left the phone silent: the keys bring the sound back.
    volume.setVolume(0);
    // Each case starts from the volume the one before left, so their order matters. In sixteenths:
    // 0 up 3 is 3, up 1 is 4, down 2 is 2, down 5 stops at 0, and up 20 stops at 16, the full
    // volume.
    const struct {
        SDL_Keycode key;
        int presses;
        float expected;
    } cases[] = {
        {SDLK_PAGEUP, 3, 3.0f / 16}, {SDLK_VOLUMEUP, 1, 4.0f / 16}, {SDLK_PAGEDOWN, 2, 2.0f / 16},
        {SDLK_VOLUMEDOWN, 5, 0}, {SDLK_PAGEUP, 20, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        for (int i = 0; i < c.presses; ++i) key(c.key);
        EXPECT_FLOAT_EQ(volume.volume(), c.expected);
        EXPECT_TRUE(ui::VolumeOverlay::shared().isShowing());
        // Sixteenths are exact in a float, so the product is a whole number and the cast loses
        // nothing: 3/16 gives 3 steps.
        EXPECT_EQ(ui::VolumeOverlay::shared().filledSteps(), static_cast<int>(c.expected * 16));
    }
    // The overlay lets touches through to the screen, and goes a second
    // after the last press.
    click({160, 284});
    EXPECT_EQ(taps, 1);
    // The clock has stood still since the last press, so this is 0.9 s after it. The next advance
    // ends 1.1 s after it plus the fade, when the overlay must be gone.
    loop.advance(0.9);
    EXPECT_TRUE(ui::VolumeOverlay::shared().isShowing());
    loop.advance(ui::VolumeOverlay::kFadeSeconds + 0.2);
    EXPECT_FALSE(ui::VolumeOverlay::shared().isShowing());
    // The player is shared by the whole process, so the full volume set above would otherwise
    // reach the next test.
    media::MusicPlayerController::resetForTesting();
}

TEST_F(WindowTest, TheWindowShowsExactlyWhatTheRendererDraws) {
    auto banner = ui::View::create({0, 64, 320, 120});
    banner->setBackgroundColor(ui::Color::rgb255(88, 120, 201));
    banner->layer().setCornerRadius(8);
    screen->addSubview(banner);
    auto title = ui::Label::create({16, 200, 288, 24});
    title->setText("城市服务 City services");
    title->setFont(ui::Font::boldSystemFontOfSize(18));
    screen->addSubview(title);
    auto icon = ui::ImageView::create({16, 240, 60, 60});
    icon->setImage(ui::Image::filled(30, 30, ui::Color::rgb255(255, 193, 7), 2));
    icon->layer().setBorderWidth(1);
    icon->layer().setBorderColor(ui::Color::grey255(200));
    screen->addSubview(icon);

    // The frame has to be drawn before its pixels can be read back.
    ASSERT_TRUE(shown->drawIfNeeded());
    ui::PixelBuffer pixels = shown->shownPixels();
    // Drawn afresh from the same screen at the window's own scale, so sizes and pixels can be
    // compared one to one.
    ui::ImagePtr expected = render::renderScreen({kScale});
    ASSERT_EQ(pixels.width, expected->pixelWidth());
    ASSERT_EQ(pixels.height, expected->pixelHeight());
    EXPECT_EQ(pixels.width, 640);
    // The comparison has no tolerance: one differing pixel, even on the banner's rounded corner or
    // the edge of a letter, fails it.
    EXPECT_TRUE(pixels.pixels == expected->pixels().pixels) << "the window differs from the renderer's snapshot";
}

TEST_F(WindowTest, AnUnchangedScreenDrawsNothingAndChangesDrawAtMostSixtyFramesASecond) {
    auto label = ui::Label::create({16, 100, 288, 24});
    label->setText("一");
    screen->addSubview(label);
    EXPECT_TRUE(shown->drawIfNeeded());
    EXPECT_EQ(shown->framesDrawn(), 1);

    loop.advance(1);
    shown->pumpEvents();
    EXPECT_FALSE(shown->drawIfNeeded());
    // With nothing to draw there is no frame date, so nextWake() is left with the timers and the
    // poll interval.
    EXPECT_FALSE(shown->nextFrameDate());
    label->setText("一");  // the same text: nothing changed on screen
    label->setFrame({16, 100, 288, 24});
    EXPECT_FALSE(shown->drawIfNeeded());
    EXPECT_EQ(shown->framesDrawn(), 1);

    // A second has passed since the first frame, so this change is drawn at once.
    label->setText("二");
    EXPECT_TRUE(shown->drawIfNeeded());
    // The clock has not moved since the last frame, so this change has to wait. It is kept, not
    // lost: nextFrameDate() gives the moment one interval after that frame, and the draw there
    // succeeds.
    label->setText("三");
    EXPECT_FALSE(shown->drawIfNeeded()) << "a second frame within a sixtieth of a second";
    ASSERT_TRUE(shown->nextFrameDate());
    EXPECT_NEAR(*shown->nextFrameDate() - loop.now(), ScreenWindow::kFrameInterval, 1e-6);
    loop.advance(ScreenWindow::kFrameInterval);
    EXPECT_TRUE(shown->drawIfNeeded());
    // One frame for each of the three texts; setting the same text and frame again added none.
    EXPECT_EQ(shown->framesDrawn(), 3);
    loop.advance(1);
    EXPECT_FALSE(shown->drawIfNeeded());
    EXPECT_EQ(shown->framesDrawn(), 3);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheApplicationAfterTheWorkWillTerminateStarted) {
    fnd::testing::TempAppRoot root;
    const std::filesystem::path flushed = std::filesystem::path(root.path()) / "flushed";
    fnd::testing::NotificationRecorder terminations(ui::Application::kWillTerminateNotification);
    auto token = fnd::NotificationCenter::defaultCenter().addObserverForName(
        ui::Application::kWillTerminateNotification, nullptr, [&](const fnd::Notification&) {
            // The path is copied into the block because it runs on a worker queue. The write
            // starts only once will-terminate is posted, so the file exists afterwards only if the
            // shutdown waited for it.
            rt::DispatchQueue::global()->async([flushed] { std::ofstream(flushed) << "cache"; });
        });

    SDL_Event close{};
    close.type = SDL_QUIT;
    // Queued without push(), so that runWindow() takes it in its own first turn. The loop then
    // breaks before running any work, which leaves the waiting to endApplication().
    SDL_PushEvent(&close);
    runWindow(*shown);
    // The observer refers to locals of this test and is removed before they go.
    fnd::NotificationCenter::defaultCenter().removeObserver(token);

    EXPECT_EQ(terminations.count(), 1u);
    EXPECT_TRUE(std::filesystem::exists(flushed)) << "the cache write had not finished when the window closed";
}

TEST_F(WindowTest, TheVerticalWheelTurnsAStripOfPagesThatMovesOnlySideways) {
    auto strip = ui::ScrollView::create({0, 64, 320, 400});
    strip->setPagingEnabled(true);
    // Three pages across and exactly one view high: there is nothing to scroll vertically, so the
    // notch turns a page instead.
    strip->setContentSize({320 * 3, 400});
    screen->addSubview(strip);

    wheel({160, 300}, -1);  // towards the user: the next page
    // Gives the page turn time to come to rest before the offset is read.
    loop.advance(1);
    EXPECT_EQ(strip->contentOffset().x, 320);
    EXPECT_EQ(strip->contentOffset().y, 0);
    wheel({160, 300}, 1);
    loop.advance(1);
    EXPECT_EQ(strip->contentOffset().x, 0);

    // Over a strip inside a list, the wheel still scrolls the list.
    auto table = addTable();
    // The table lies over the first strip, and this one fills the top 100 points of its content,
    // on screen y 64 to 164; the wheel at y 114 is at its middle. It could turn a page, but the
    // list around it can scroll vertically and takes the notch.
    auto inner = ui::ScrollView::create({0, 0, 320, 100});
    inner->setPagingEnabled(true);
    inner->setContentSize({640, 100});
    table->addSubview(inner);
    wheel({160, 114}, -1);
    loop.advance(1);
    EXPECT_EQ(table->contentOffset().y, InputRouter::kWheelStep);
    EXPECT_EQ(inner->contentOffset().x, 0);
}

TEST(WindowScale, TheChosenScaleIsTheLargestQuarterStepWhoseWindowFitsTheDisplay) {
    const ui::Size phone{320, 568};
    struct Case {
        int width, height;
        double scale;
    };
    // Height decides most cases, and some is kept free beyond the picture: at 1440 a scale of 2.5
    // needs 2.5 × 568 = 1420, yet 2.25 is expected. The last case shows the upper limit of 4,
    // where the picture's 2272 pixels are far below 9000.
    for (const Case& c : {Case{1280, 1024, 1.5}, Case{1920, 1080, 1.75}, Case{2560, 1440, 2.25},
                          Case{3840, 2160, 3.5}, Case{1024, 768, 1.25}, Case{800, 600, 1}, Case{9000, 9000, 4}}) {
        // Quarter steps are exact in binary, so the doubles can be compared for equality.
        EXPECT_EQ(scaleToFit(phone, c.width, c.height), c.scale) << c.width << "x" << c.height;
    }
}

TEST_F(WindowTest, WithNoScaleAskedTheWindowOpensAtTheLargestScaleThatFitsTheDisplay) {
    // Closes the window the fixture opened at a fixed scale before another is opened without one.
    shown.reset();
    std::string error;
    shown = ScreenWindow::open({}, error);
    ASSERT_TRUE(shown) << error;
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    EXPECT_TRUE(shown->scaleWasChosen());
    // The expected scale is worked out from the display SDL reports. For one of 1024 by 768 it is
    // 1.25, which makes the window 400 by 710 pixels.
    EXPECT_EQ(shown->scale(), scaleToFit({320, 568}, usable.w, usable.h));
    const auto [width, height] = windowSize();
    EXPECT_LT(height, usable.h) << "the window is taller than the display";
    EXPECT_EQ(height, pixelsFor(568, shown->scale()));
    EXPECT_EQ(width, pixelsFor(320, shown->scale()));
}

TEST_F(WindowTest, AResizedWindowShowsTheWholeScreenScaledToFitAndClicksLandOnIt) {
    int taps = 0;
    countingButton({0, 524, 80, 44}, taps);  // the screen's bottom-left corner

    // Taller than the picture: the whole screen at scale 1, centred.
    SDL_SetWindowSize(shown->sdlWindow(), 320, 1000);
    // SDL queues the size change as an event, so it has to be pumped before the draw can use the
    // new size.
    shown->pumpEvents();
    ASSERT_TRUE(shown->drawIfNeeded());
    EXPECT_EQ(shown->scale(), 1);
    ui::PixelBuffer pixels = shown->shownPixels();
    ASSERT_EQ(pixels.height, 1000);
    // The width allows only 320 / 320 = 1, so 432 of the 1000 rows are left over, 216 above and
    // 216 below. The button's centre, y 546, lands on row 762; y 570 is two points past the
    // screen's foot.
    const int top = (1000 - 568) / 2;
    // Reads `pixels` by reference, so after the second resize it looks into the new buffer without
    // being made again.
    auto at = [&](int x, int y) { return pixels.pixels[static_cast<std::size_t>(y) * pixels.width + x]; };
    EXPECT_EQ(at(40, top + 546), 0xFFFF0000u) << "the screen's foot is not in the window";
    EXPECT_NE(at(40, top + 570), 0xFFFF0000u);
    clickAtPixel(40, top + 546);
    EXPECT_EQ(taps, 1);

    // Wider than the picture: scale 1.5 across the height, centred across.
    SDL_SetWindowSize(shown->sdlWindow(), 900, 852);
    shown->pumpEvents();
    // Takes the clock past the frame interval; without it the draw below could be put off as too
    // soon after the last one.
    loop.advance(1);
    ASSERT_TRUE(shown->drawIfNeeded());
    EXPECT_EQ(shown->scale(), 1.5);
    pixels = shown->shownPixels();
    // 852 / 568 = 1.5 makes the picture 480 wide, with 210 pixels on each side. Column 60 within
    // it is point 40, and the last row, 851, is point 567, still on the button.
    const int left = (900 - 480) / 2;
    EXPECT_EQ(at(left + 60, 851), 0xFFFF0000u);
    EXPECT_NE(at(left - 2, 851), 0xFFFF0000u) << "no margin beside the picture";
    clickAtPixel(left + 60, 840);
    EXPECT_EQ(taps, 2);
    // 30 pixels left of the picture is 20 points outside the screen; the click must not be pulled
    // in to the button at the edge.
    clickAtPixel(left - 30, 840);  // the margin: beside the screen
    EXPECT_EQ(taps, 2);
}

TEST_F(WindowTest, TheWindowTurnsWithALandscapeScreenShowingThePictureUprightAndTurnsBack) {
    int taps = 0;
    auto portraitButton = countingButton({290, 100, 30, 40}, taps);
    ASSERT_TRUE(shown->drawIfNeeded());
    EXPECT_EQ(windowSize(), std::make_pair(640, 1136));

    // A full-screen player's picture: landscape content turned a quarter
    // clockwise over the whole screen, as on a phone held on its side.
    auto landscape = ui::View::create({0, 0, 568, 320});
    // Centred on the screen's middle, the 568 by 320 view covers all of the 320 by 568 screen once
    // turned. Its point (x, y) lies at the screen's (320 - y, x).
    landscape->setCenter({160, 284});
    landscape->setTransform(ui::AffineTransform::makeRotation(M_PI / 2));
    landscape->setBackgroundColor(ui::Color::blackColor());
    screen->addSubview(landscape);
    int playerTaps = 0;
    auto play = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // Turned, this covers x 290 to 320 and y 100 to 140 of the screen, exactly where the portrait
    // button lies beneath.
    play->setFrame({100, 0, 40, 30});  // along the landscape picture's top
    play->setBackgroundColor(ui::Color::rgb255(255, 0, 0));
    play->addAction("count", [&](ui::Control&, const ui::Event*) { ++playerTaps; }, ui::ControlEvent::TouchUpInside);
    landscape->addSubview(play);

    loop.advance(1);
    ASSERT_TRUE(shown->drawIfNeeded());
    // Turned: wide, and no wider than the offscreen display (1024 pixels).
    const auto [width, height] = windowSize();
    EXPECT_GT(width, height) << "the window did not turn";
    EXPECT_LE(width, 1024);
    const Viewport& turned = shown->viewport();
    EXPECT_EQ(turned.turn, Turn::Counterclockwise);
    // The picture is now 568 across and 320 down, and the tighter of the two sides sets the scale.
    EXPECT_NEAR(turned.scale, std::min(width / 568.0, height / 320.0), 1e-9);
    // A point of the upright landscape picture, in window pixels.
    auto pixel = [&](double x, double y) {
        return std::make_pair(static_cast<int>(turned.left + x * turned.scale),
                              static_cast<int>(turned.top + y * turned.scale));
    };
    ui::PixelBuffer pixels = shown->shownPixels();
    ASSERT_EQ(pixels.width, width);
    auto at = [&](std::pair<int, int> p) { return pixels.pixels[static_cast<std::size_t>(p.second) * pixels.width + p.first]; };
    // Upright: the button stands at the window's top, 100 points in.
    EXPECT_EQ(at(pixel(120, 15)), 0xFFFF0000u);
    // Near the button's lower left corner, while the next two points lie 5 below its foot and 10
    // to its right. Together they show it upright and of the right size.
    EXPECT_EQ(at(pixel(105, 25)), 0xFFFF0000u);
    EXPECT_NE(at(pixel(120, 35)), 0xFFFF0000u);
    EXPECT_NE(at(pixel(150, 15)), 0xFFFF0000u);
    const auto [clickX, clickY] = pixel(120, 15);
    clickAtPixel(clickX, clickY);
    EXPECT_EQ(playerTaps, 1);
    // The portrait button lies under the same spot, so a count here would mean the click went
    // through the landscape view.
    EXPECT_EQ(taps, 0);

    landscape->removeFromSuperview();
    loop.advance(1);
    ASSERT_TRUE(shown->drawIfNeeded());
    const auto [backWidth, backHeight] = windowSize();
    EXPECT_LT(backWidth, backHeight) << "the window did not turn back";
    // The turned-back window is fitted to the display, not returned to its first height of 1136.
    EXPECT_LE(backHeight, 768) << "taller than the offscreen display";
    const Viewport& upright = shown->viewport();
    EXPECT_EQ(upright.turn, Turn::None);
    pixels = shown->shownPixels();
    // (305, 120) is the portrait button's centre, uncovered again. The pixel is worked out from
    // the new viewport, as the scale and margins changed with the turn.
    const int x = static_cast<int>(upright.left + 305 * upright.scale);
    const int y = static_cast<int>(upright.top + 120 * upright.scale);
    EXPECT_EQ(at({x, y}), 0xFFFF0000u);
    clickAtPixel(x, y);
    EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace window
