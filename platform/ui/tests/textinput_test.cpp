/*
 * Drives text fields, a text view and a search bar with simulated keys and touches, then checks
 * the resulting text, delegate calls and keyboard notifications. Focus comes first: it brings up
 * the one shared keyboard and gives later keys their target. In these tests a key, whether typed
 * by the driver or tapped on the drawn keys, is put to the delegate before the text changes, so a
 * refusal leaves both the text and the change notifications as they were. The delegates log their
 * calls as strings in order, which lets a test compare a whole exchange at once. Keyboard
 * animations run on the fixture's loop, so the did-show and did-hide notifications need the loop
 * to be advanced.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/tests/UiTest.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/textinput/KeyboardKeys.h"
#include "platform/ui/textinput/SearchBar.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/textinput/TextView.h"

namespace ui {
namespace {

// A phone-number field's delegate: at most 11 UTF-16 units, as the sign-in
// forms keep them.
struct PhoneLimit : TextFieldDelegate {
    // The log is shared by all callbacks, so it shows order across them as well as content. A
    // first entry of "didBegin" shifts the change entries by one.
    std::vector<std::string> calls;
    bool allowBegin = true;
    bool shouldReturn = true;
    bool shouldChangeCharactersInRange(TextField& field, base::Range range, const std::string& text) override {
        // Logged before the decision is made, so refused edits appear in the log too.
        calls.push_back("change " + std::to_string(range.location) + "," + std::to_string(range.length) + " '" +
                        text + "'");
        const std::size_t length = base::text::utf16Length(field.text());
        // The length after the edit is the old length, less the replaced units, plus the inserted
        // ones. A full field still accepts a deletion, 11 - 1 + 0 = 10, but refuses one more
        // digit, 11 - 0 + 1 = 12. The lengths are unsigned, so the range has to lie within the
        // current text.
        return length - range.length + base::text::utf16Length(text) <= 11;
    }
    // Not logged, so a refused focus leaves the log empty.
    bool textFieldShouldBeginEditing(TextField&) override { return allowBegin; }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("didBegin"); }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("didEnd"); }
    bool textFieldShouldReturn(TextField&) override {
        calls.push_back("shouldReturn");
        return shouldReturn;
    }
};

class TextInputTest : public test::UiTest {
protected:
    // Puts both fields in the window, because a field outside one cannot take focus. The
    // delegate's initialiser has run before this body, so it is ready to be attached. Only the
    // first field gets it; edits in the other one leave no entries.
    TextInputTest() {
        field = TextField::create({20, 100, 280, 30});
        field->setDelegate(delegate);
        window->addSubview(field);
        other = TextField::create({20, 150, 280, 30});
        window->addSubview(other);
    }
    std::shared_ptr<TextField> field, other;
    // Held here as well as handed to the field, so a test can read the log and change the answers
    // while editing goes on.
    std::shared_ptr<PhoneLimit> delegate = std::make_shared<PhoneLimit>();
};

TEST_F(TextInputTest, TypingPastAnElevenCharacterLimitIsRefusedByTheDelegate) {
    fnd::testing::NotificationRecorder changes(kTextFieldTextDidChangeNotification);
    // Typing focuses the field and returns how many characters were accepted. All 15 digits are
    // offered one by one, and the last 4 are refused.
    EXPECT_EQ(TextInputDriver::type(field, "138001380001234"), 11u);
    EXPECT_EQ(field->text(), "13800138000");
    // One notification for each accepted digit; the refused ones post nothing.
    EXPECT_EQ(changes.count(), 11u);
    // Index 1, because entry 0 is the "didBegin" from taking focus.
    EXPECT_EQ(delegate->calls[1], "change 0,0 '1'");
    EXPECT_EQ(delegate->calls.back(), "change 11,0 '4'");
    EXPECT_EQ(TextInputDriver::deleteBackward(2), 2u);
    // The two deletions cover units 10 and then 9, so the last range is 9,1 with an empty
    // replacement.
    EXPECT_EQ(delegate->calls.back(), "change 9,1 ''");
    EXPECT_EQ(field->text(), "138001380");
    EXPECT_FALSE(TextInputDriver::paste("12345"));  // one replacement of 5 would pass 11
    EXPECT_EQ(field->text(), "138001380");
}

TEST_F(TextInputTest, RangesCountUtf16UnitsAndOneComposedCharacterIsOneKeystroke) {
    TextInputDriver::type(field, "好😀a");
    // Locations advance by UTF-16 length: the ideograph fills unit 0, the emoji units 1 and 2, so
    // "a" goes in at 3.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"didBegin", "change 0,0 '好'", "change 1,0 '😀'",
                                                         "change 3,0 'a'"}));
    TextInputDriver::deleteBackward(2);
    EXPECT_EQ(delegate->calls.back(), "change 1,2 ''");  // the emoji goes whole
    EXPECT_EQ(field->text(), "好");
}

TEST_F(TextInputTest, FocusingAFieldPostsKeyboardWillShowWithTheEndFrame) {
    // Without a name this recorder takes in other notifications as well, which is why the lambda
    // below keeps just those that start with the keyboard prefix.
    fnd::testing::NotificationRecorder keyboard;
    fnd::testing::NotificationRecorder willShow(kKeyboardWillShowNotification);
    ASSERT_TRUE(TextInputDriver::focus(field));
    auto names = [&] {
        std::vector<std::string> out;
        for (auto& n : keyboard.names()) {
            if (n.rfind("UIKeyboard", 0) == 0) out.push_back(n);
        }
        return out;
    };
    // No did-show yet: it comes once the animation time has passed on the loop.
    EXPECT_EQ(names(), (std::vector<std::string>{kKeyboardWillChangeFrameNotification, kKeyboardWillShowNotification}));
    const auto shows = willShow.records();
    ASSERT_EQ(shows.size(), 1u);
    const base::Value& info = shows[0].notification.userInfo;
    // The keyboard rises from just below the 568-point screen: it begins at y 568 and ends at 568
    // - 216 = 352, with its size unchanged.
    EXPECT_EQ(rectFromUserInfo(info, kKeyboardFrameEndUserInfoKey), Rect(0, 568 - 216, 320, 216));
    EXPECT_EQ(rectFromUserInfo(info, kKeyboardFrameBeginUserInfoKey), Rect(0, 568, 320, 216));
    EXPECT_EQ(info.asDictionary()->findDouble(kKeyboardAnimationDurationUserInfoKey), Keyboard::kAnimationDuration);
    EXPECT_TRUE(Keyboard::shared().isVisible());
    loop.advance(Keyboard::kAnimationDuration);
    EXPECT_EQ(names().back(), kKeyboardDidShowNotification);

    // Switching fields keeps the keyboard up and reports its frame again.
    ASSERT_TRUE(TextInputDriver::focus(other));
    EXPECT_EQ(names().back(), kKeyboardWillShowNotification);
    const auto seen = names();
    // A hide between the two fields would make a screen that follows these notifications drop and
    // rise again, so the switch must post none.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), kKeyboardWillHideNotification), 0);
    EXPECT_EQ(delegate->calls.back(), "didEnd");

    ASSERT_TRUE(TextInputDriver::resign());
    EXPECT_EQ(names().back(), kKeyboardWillHideNotification);
    // Visibility turns false as soon as hiding starts, before the did-hide notification arrives.
    EXPECT_FALSE(Keyboard::shared().isVisible());
    loop.advance(Keyboard::kAnimationDuration);
    EXPECT_EQ(names().back(), kKeyboardDidHideNotification);
}

TEST_F(TextInputTest, TheKeyboardHeightIsConfigurableAndTheAccessoryRidesOnTop) {
    // Height and accessory are set before focus, so the single will-show already carries the
    // total: 252 + 44 = 296, with the top edge at 568 - 296 = 272.
    Keyboard::shared().setHeight(252);
    auto bar = View::create({0, 0, 320, 44});
    field->setInputAccessoryView(bar);
    fnd::testing::NotificationRecorder show(kKeyboardWillShowNotification);
    ASSERT_TRUE(TextInputDriver::focus(field));
    ASSERT_EQ(show.count(), 1u);
    const auto shows = show.records();
    EXPECT_EQ(rectFromUserInfo(shows[0].notification.userInfo, kKeyboardFrameEndUserInfoKey),
              Rect(0, 568 - 296, 320, 296));
    ASSERT_EQ(bar->window(), Keyboard::shared().window());
    EXPECT_EQ(bar->window()->frame(), Rect(0, 568 - 296, 320, 296));
    // The bar's frame is in the keyboard window's coordinates, so y 0 means the top edge of the
    // keyboard and not of the screen.
    EXPECT_EQ(bar->frame(), Rect(0, 0, 320, 44));
    auto button = Button::create({10, 5, 60, 34});
    int taps = 0;
    button->addAction("done", [&](Control&, const Event*) { ++taps; }, ControlEvent::TouchUpInside);
    bar->addSubview(button);
    // The tap lands on a button inside the accessory, which shows that touches reach the keyboard
    // window's own content.
    EXPECT_TRUE(TouchDriver::tap(*button));
    EXPECT_EQ(taps, 1);
}

// The drawn keys of the keyboard window, and a tap on the key showing
// `title` through the window's hit testing.
std::shared_ptr<KeyboardKeys> shownKeys() {
    auto window = Keyboard::shared().window();
    // Null both when the keyboard has no window and when its window holds no drawn keys, as with a
    // custom input view, so callers test the result before using it.
    return window ? query::find<KeyboardKeys>(window, "keyboard.keys") : nullptr;
}

// Returns false when no keys are drawn or none carries the title, so a missing key fails the
// caller's check instead of tapping some other point.
bool tapKey(const std::string& title) {
    auto keys = shownKeys();
    if (!keys) return false;
    const auto frame = keys->frameOfKey(title);
    if (!frame) return false;
    // The keys' window lies over the keyboard's frame, not the whole screen.
    const Point inWindow = keys->convertPointToView(frame->center(), nullptr);
    // Converting to a null view gives window coordinates, and the window's origin then turns them
    // into screen coordinates. With the window at y 352, a key centred at (20, 30) is tapped at
    // (20, 382).
    const Rect window = keys->window()->frame();
    return TouchDriver::tap(Point(window.minX() + inWindow.x, window.minY() + inWindow.y));
}

TEST_F(TextInputTest, TappingTheDrawnKeysTypesDeletesAndReturnsIntoTheFocusedField) {
    ASSERT_TRUE(TextInputDriver::focus(field));
    auto keys = shownKeys();
    ASSERT_TRUE(keys) << "the keyboard window shows no keys";
    EXPECT_EQ(keys->frame().size, Size(320, Keyboard::kDefaultHeight));
    // The space key is looked up by its title but types a plain space, hence "138 qm" below.
    for (const char* title : {"1", "3", "8", KeyboardKeys::kSpaceTitle, "q", "m"}) {
        EXPECT_TRUE(tapKey(title)) << title;
    }
    EXPECT_EQ(field->text(), "138 qm");
    // Each tap goes through the delegate as a keystroke does.
    EXPECT_EQ(delegate->calls.back(), "change 5,0 'm'");
    EXPECT_TRUE(tapKey(KeyboardKeys::kDeleteTitle));
    EXPECT_EQ(field->text(), "138 q");
    int exits = 0;
    // The action has to be in place before the return key is tapped; without one for this event
    // the field would keep its focus.
    field->addAction("exit", [&](Control&, const Event*) { ++exits; }, ControlEvent::EditingDidEndOnExit);
    EXPECT_TRUE(tapKey(KeyboardKeys::returnKeyTitle(ReturnKeyType::Default)));
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(TextInputTest, TheDrawnKeysFollowTheFocusedInputsKeyboardTypeAndReturnKey) {
    struct Case {
        KeyboardType type;
        ReturnKeyType returnKey;
        // Titles that must have a key, and titles that must have none, for the given type and
        // return key.
        std::vector<std::string> shown, absent;
    };
    // The number pad row lists the Done title as absent: that pad draws no return key, whatever
    // return key type the field asks for.
    const std::vector<Case> cases = {
        {KeyboardType::Default, ReturnKeyType::Search, {"a", "z", "0", KeyboardKeys::kSpaceTitle, "搜索"}, {"."}},
        {KeyboardType::NumberPad, ReturnKeyType::Done, {"1", "9", "0", KeyboardKeys::kDeleteTitle}, {"a", "完成", "."}},
        {KeyboardType::DecimalPad, ReturnKeyType::Default, {".", "0"}, {"a", "+"}},
        {KeyboardType::PhonePad, ReturnKeyType::Default, {"+", "0"}, {"a", "."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Both settings change while the field is not focused, so the focus that follows has to
        // draw the keys for them.
        field->setKeyboardType(c.type);
        field->setReturnKeyType(c.returnKey);
        ASSERT_TRUE(TextInputDriver::focus(field));
        auto keys = shownKeys();
        ASSERT_TRUE(keys);
        for (const auto& title : c.shown) EXPECT_TRUE(keys->frameOfKey(title)) << title;
        for (const auto& title : c.absent) EXPECT_FALSE(keys->frameOfKey(title)) << title;
        // Every key lies inside the keys' bounds, clear of its neighbours.
        const auto all = keys->keys();
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_TRUE(keys->bounds().contains(all[i].frame)) << all[i].title;
            // Starting at i + 1 compares each pair once and keeps a key from being tested against
            // itself.
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                EXPECT_FALSE(all[i].frame.intersects(all[j].frame)) << all[i].title << " " << all[j].title;
            }
        }
        // Resigning here makes the next round start from a hidden keyboard and a fresh focus.
        ASSERT_TRUE(TextInputDriver::resign());
    }
    // A field's own input view replaces the keys.
    auto wheel = View::create({0, 0, 320, 200});
    field->setInputView(wheel);
    ASSERT_TRUE(TextInputDriver::focus(field));
    EXPECT_FALSE(shownKeys());
    EXPECT_EQ(wheel->window(), Keyboard::shared().window());
}

TEST_F(TextInputTest, ADelegateCanRefuseFocusAndTheReturnKeyEndsEditingOnExit) {
    delegate->allowBegin = false;
    EXPECT_FALSE(TextInputDriver::focus(field));
    EXPECT_FALSE(Keyboard::shared().isVisible());
    delegate->allowBegin = true;
    ASSERT_TRUE(TextInputDriver::focus(field));
    TextInputDriver::pressReturn();  // no action for the exit event: the field stays
    EXPECT_TRUE(field->isFirstResponder());
    int exits = 0;
    field->addAction("exit", [&](Control&, const Event*) { ++exits; }, ControlEvent::EditingDidEndOnExit);
    TextInputDriver::pressReturn();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(field->isFirstResponder());
    // The refused focus left no entry. The first return logs just the question, as the field
    // stays; the second logs the question and then the end of editing.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"didBegin", "shouldReturn", "shouldReturn", "didEnd"}));
}

TEST_F(TextInputTest, OnlyAFieldInAWindowCanBeFocusedAndEndEditingResignsIt) {
    auto loose = TextField::create({0, 0, 100, 30});
    // Calls the view directly instead of the driver, so the refusal comes from the field itself.
    EXPECT_FALSE(loose->becomeFirstResponder());
    ASSERT_TRUE(TextInputDriver::focus(field));
    EXPECT_EQ(firstResponderIn(window), field);
    // Ending editing is asked of the window, which finds the focused field beneath it.
    EXPECT_TRUE(endEditing(*window, Force::Yes));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(Keyboard::shared().isVisible());
}

TEST_F(TextInputTest, AFieldLeavingTheWindowEndsEditingHidesTheKeyboardAndTapsReachWhatWasUnderIt) {
    // A button under where the keyboard shows, and the field inside a panel
    // that goes away (as a screen's view does when it is popped), or inside
    // a text view moved out of the window.
    int taps = 0;
    auto under = Button::create({0, 400, 320, 168});
    under->addAction("tap", [&](Control&, const Event*) { ++taps; }, ControlEvent::TouchUpInside);
    window->addSubview(under);
    auto panel = View::create({0, 200, 320, 100});
    window->addSubview(panel);
    panel->addSubview(field);
    // The frame is now relative to the panel: y 30 in a panel at y 200 is y 230 on screen, above
    // the keyboard's top at 352, so the tap below reaches the field.
    field->setFrame({20, 30, 280, 30});
    ASSERT_TRUE(TouchDriver::tap(*field));
    ASSERT_TRUE(field->isFirstResponder());
    ASSERT_TRUE(Keyboard::shared().isVisible());
    // This point lies inside both the button (y 400 to 568) and the keyboard (y 352 to 568). The
    // tap is delivered, but not to the button.
    ASSERT_TRUE(TouchDriver::tap(Point(160, 500)));
    EXPECT_EQ(taps, 0);  // the keyboard takes taps over its frame

    fnd::testing::NotificationRecorder willHide(kKeyboardWillHideNotification);
    // The field stays in its panel and leaves the window only through its ancestor, so losing
    // focus must not depend on the field itself being removed.
    panel->removeFromSuperview();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(delegate->calls.back(), "didEnd");
    EXPECT_FALSE(Keyboard::shared().isVisible());
    EXPECT_EQ(willHide.count(), 1u);
    EXPECT_TRUE(TouchDriver::tap(Point(160, 500)));
    EXPECT_EQ(taps, 1);

    // A text view moved into a view outside any window gives it up too, and
    // a view that stays in the window keeps it.
    auto notes = TextView::create({20, 250, 280, 60});
    window->addSubview(notes);
    ASSERT_TRUE(TouchDriver::tap(*notes));
    ASSERT_TRUE(notes->isFirstResponder());
    window->bringSubviewToFront(notes);
    EXPECT_TRUE(notes->isFirstResponder());
    auto offscreen = View::create({0, 0, 320, 100});
    // Adding to the new parent takes the text view out of the window without an explicit removal,
    // and this path has to end editing too.
    offscreen->addSubview(notes);
    EXPECT_FALSE(notes->isFirstResponder());
    EXPECT_FALSE(Keyboard::shared().isVisible());
}

TEST_F(TextInputTest, AFieldInsideTheKeyboardsAccessoryTakesTheKeyboardOverAndThePanelStays) {
    // A password panel riding on the keys of a hidden field, as payment
    // screens build it: its own field takes the typing.
    auto panel = View::create({0, 0, 320, 44});
    auto inner = TextField::create({10, 7, 300, 30});
    panel->addSubview(inner);
    field->setInputAccessoryView(panel);
    ASSERT_TRUE(TextInputDriver::focus(field));
    ASSERT_EQ(Keyboard::shared().accessoryView(), panel);
    ASSERT_TRUE(TouchDriver::tap(*inner));
    EXPECT_TRUE(inner->isFirstResponder());
    // The inner field has no accessory of its own, yet the panel must stay. Dropping it would take
    // the inner field out of its window and so end its editing.
    EXPECT_EQ(Keyboard::shared().accessoryView(), panel);
    EXPECT_TRUE(Keyboard::shared().isVisible());
    // With no field named, the keys go to whichever input has focus, here the inner one.
    TextInputDriver::type("2468");
    EXPECT_EQ(inner->text(), "2468");
}

TEST_F(TextInputTest, ATextViewTypesReturnAsANewlineThroughShouldChange) {
    // Refuses only a lone newline. The question is logged before the answer and the change after
    // it, so a refused edit shows as a question with no "didChange" behind it.
    struct Limit : TextViewDelegate {
        std::vector<std::string> calls;
        bool shouldChangeTextInRange(TextView&, base::Range range, const std::string& text) override {
            calls.push_back("change " + std::to_string(range.location) + " '" + text + "'");
            return text != "\n";
        }
        void textViewDidChange(TextView& view) override { calls.push_back("didChange " + view.text()); }
    };
    auto view = TextView::create({0, 300, 320, 100});
    auto limit = std::make_shared<Limit>();
    view->setDelegate(limit);
    window->addSubview(view);
    fnd::testing::NotificationRecorder changes(kTextViewTextDidChangeNotification);
    ASSERT_TRUE(TextInputDriver::focus(view));
    TextInputDriver::type("hi");
    TextInputDriver::pressReturn();
    EXPECT_EQ(limit->calls, (std::vector<std::string>{"change 0 'h'", "didChange h", "change 1 'i'", "didChange hi",
                                                      "change 2 '\n'"}));
    EXPECT_EQ(view->text(), "hi");
    // Two notifications for the two letters; the refused newline posts none.
    EXPECT_EQ(changes.count(), 2u);
    // Return is an ordinary edit in a text view, so even a refused one leaves the keyboard up.
    EXPECT_TRUE(Keyboard::shared().isVisible());
}

// A search bar's delegate: each change of the text and the search key.
struct SearchRecorder : SearchBarDelegate {
    // Begin requests are not logged, so the refused focus in the test below leaves no entry.
    std::vector<std::string> calls;
    bool allowBegin = true;
    bool searchBarShouldBeginEditing(SearchBar&) override { return allowBegin; }
    void textDidChange(SearchBar&, const std::string& text) override { calls.push_back("change '" + text + "'"); }
    void searchBarSearchButtonClicked(SearchBar&) override { calls.push_back("search"); }
};

TEST_F(TextInputTest, ASearchBarTellsItsDelegateOfTypedChangesAndTheSearchKey) {
    auto bar = SearchBar::create({0, 200, 320, 44});
    bar->setPlaceholder("搜索");
    window->addSubview(bar);
    auto recorder = std::make_shared<SearchRecorder>();
    bar->setDelegate(recorder);
    // The inner field gets its frame during layout, so layout is forced before reading it. Insets
    // of 8 at the sides and 6 above and below give 320 - 16 = 304 by 44 - 12 = 32.
    window->layoutIfNeeded();
    EXPECT_EQ(bar->searchField()->frame(), Rect(8, 6, 304, 32));
    EXPECT_TRUE(bar->searchField()->isShowingPlaceholder());
    EXPECT_EQ(bar->searchField()->returnKeyType(), ReturnKeyType::Search);

    recorder->allowBegin = false;
    EXPECT_FALSE(TextInputDriver::focus(bar->searchField()));
    recorder->allowBegin = true;
    EXPECT_EQ(TextInputDriver::type(bar->searchField(), "nb"), 2u);
    TextInputDriver::deleteBackward();
    bar->setText("code");  // set in code: no delegate call
    TextInputDriver::pressReturn();
    EXPECT_TRUE(bar->isEditing());  // the search key leaves the keyboard to the delegate
    // Each change entry carries the whole text after the edit, so the deletion reports 'n' again.
    // No entry holds "code".
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"change 'n'", "change 'nb'", "change 'n'", "search"}));
    EXPECT_TRUE(bar->resignFirstResponder());
    EXPECT_FALSE(Keyboard::shared().isVisible());
}

}  // namespace
}  // namespace ui
