// The comment panel, keyboard following, the older input overlay, the
// placeholder text view and the touch view.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/kit/tests/widgets_fixture.h"
#include "app/kit/widgets/JHFollowKeyboard.h"
#include "app/kit/widgets/QVCommentView.h"
#include "app/kit/widgets/QV_InputTextView.h"
#include "app/kit/widgets/RaskTextView.h"
#include "app/kit/widgets/RaskTouchView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"

namespace widgets_test {
namespace {

// The screen and keyboard geometry most expectations here are built on: a 568-point screen and a
// 216-point keyboard, which puts the keyboard's top at 352.
constexpr double kScreenHeight = 568;
constexpr double kKeyboardTop = 568 - 216;

// --- the comment panel -------------------------------------------------------

class CommentPanelTest : public WidgetsTest {
protected:
    // Adds a panel whose send block notes the text and the button it was called with. The block
    // captures the fixture, so the panel must not send after the test object is gone.
    std::shared_ptr<QVCommentView> makePanel() {
        auto panel = QVCommentView::createCommentView([this](ui::Button& sender, const std::string& text) {
            sent.push_back(text);
            senders.push_back(&sender);
        });
        window->addSubview(panel);
        return panel;
    }
    // Filled in step by the send block: the entry at one index in each list belongs to the same
    // send.
    std::vector<std::string> sent;
    std::vector<ui::Button*> senders;
};

TEST_F(CommentPanelTest, waits_below_the_screen_with_its_borders) {
    auto panel = makePanel();
    ASSERT_TRUE(panel);
    // The resting place starts exactly at the screen's bottom edge, so the panel is in the window
    // but nothing of it shows.
    EXPECT_EQ(panel->frame(), ui::Rect(0, kScreenHeight, 320, QVCommentView::kHeight));
    EXPECT_EQ(panel->layer().borderWidth(), 0.5);
    auto text = panel->contentView();
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->scrollsToTop());
    EXPECT_EQ(text->layer().cornerRadius(), 10);
    EXPECT_EQ(text->layer().borderWidth(), 0.5);
    // A resting panel does not listen to the keyboard. Following begins with open, so other fields
    // on the screen cannot drag the panel up.
    EXPECT_FALSE(JHFollowKeyboard::isFollowingKeyboard(*panel));
}

TEST_F(CommentPanelTest, rides_the_keyboard_up_and_down) {
    auto panel = makePanel();
    // This view is added after the panel and so lies above it. Opening must bring the panel to the
    // front, or it would rise behind its neighbour.
    window->addSubview(ui::View::create({0, 0, 320, 100}));
    panel->open();
    EXPECT_EQ(window->subviews().back(), panel);
    EXPECT_TRUE(panel->contentView()->isFirstResponder());
    // The panel's bottom edge rests on the keyboard's top at 352, so its origin is 352 less its
    // own height.
    EXPECT_EQ(panel->frame().origin.y, kKeyboardTop - QVCommentView::kHeight);
    EXPECT_EQ(JHFollowKeyboard::endKeyboardRect(*panel), ui::Rect(0, kKeyboardTop, 320, 216));

    ui::TextInputDriver::type("好评👍");
    ASSERT_TRUE(ui::TouchDriver::tap(*panel->sendBtn()));
    EXPECT_EQ(sent, std::vector<std::string>{"好评👍"});
    EXPECT_EQ(senders, std::vector<ui::Button*>{panel->sendBtn().get()});
    // Sending leaves the panel open with its text.
    EXPECT_TRUE(panel->contentView()->isFirstResponder());
    EXPECT_EQ(panel->contentView()->text(), "好评👍");

    // Closing in code throws the text away and also resets the following state: no lift, an empty
    // keyboard rectangle and no observers. A leftover lift would be counted again by the next
    // adjustment.
    panel->close();
    EXPECT_EQ(panel->contentView()->text(), "");
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(panel->frame().origin.y, kScreenHeight);
    EXPECT_EQ(JHFollowKeyboard::deltaY(*panel), 0.0f);
    EXPECT_TRUE(JHFollowKeyboard::endKeyboardRect(*panel).isEmpty());
    EXPECT_FALSE(JHFollowKeyboard::isFollowingKeyboard(*panel));
}

TEST_F(CommentPanelTest, the_close_button_keeps_the_text_and_a_taller_keyboard_lifts_it_higher) {
    // The height must be set before the panel opens, as it is read when the keyboard comes up. The
    // keyboard's top is then 568 − 260 = 308, and the panel sits directly above that.
    ui::Keyboard::shared().setHeight(260);
    auto panel = makePanel();
    panel->open();
    EXPECT_EQ(panel->frame().origin.y, kScreenHeight - 260 - QVCommentView::kHeight);
    ui::TextInputDriver::type("draft");
    auto close = ui::query::find<ui::Button>(panel, "comment.close");
    ASSERT_TRUE(close);
    ASSERT_TRUE(ui::TouchDriver::tap(*close));
    // The panel's own close button lowers it but leaves the draft, unlike close() in code, which
    // empties the text.
    EXPECT_EQ(panel->contentView()->text(), "draft");
    EXPECT_EQ(panel->frame().origin.y, kScreenHeight);
}

TEST_F(CommentPanelTest, reopening_observes_the_keyboard_only_once) {
    auto& center = fnd::NotificationCenter::defaultCenter();
    auto panel = makePanel();
    // Counts are compared with this starting value, since other objects may already be observing
    // the shared centre.
    const std::size_t before = center.observerCount();
    panel->open();
    const std::size_t following = center.observerCount();
    // One open panel holds three observers. Closing gives all three back, and opening twice in a
    // row must still leave three, because a second set would run each adjustment twice.
    EXPECT_EQ(following, before + 3);
    panel->close();
    EXPECT_EQ(center.observerCount(), before);
    panel->open();
    panel->open();
    EXPECT_EQ(center.observerCount(), following);

    // One adjustment per keyboard change: a re-open's will-show moves it once.
    ui::AnimationLog::shared().clear();
    panel->contentView()->resignFirstResponder();
    EXPECT_EQ(blockDurations().size(), 1u);
}

TEST_F(CommentPanelTest, a_freed_panel_drops_its_block_and_hears_nothing_more) {
    // The panel's block copies this pointer, so the use count tells whether the block is still
    // alive: 2 while the panel holds it, 1 once the panel is freed.
    auto witness = std::make_shared<int>(0);
    {
        auto panel = QVCommentView::createCommentView([witness](ui::Button&, const std::string&) {});
        window->addSubview(panel);
        panel->open();
        EXPECT_EQ(witness.use_count(), 2);
        // The panel goes away without close() being called, so its observers have to be cleaned up
        // by its own destruction.
        panel->contentView()->resignFirstResponder();
        panel->removeFromSuperview();
    }
    EXPECT_EQ(witness.use_count(), 1);
    // Brings the keyboard up for another field. Any observer left over from the freed panel would
    // be called now, and 0.3 seconds is enough to outlast the quarter-second animation.
    auto field = ui::TextField::create({0, 100, 200, 30});
    window->addSubview(field);
    EXPECT_TRUE(ui::TextInputDriver::focus(field));
    loop.advance(0.3);
}

// --- keyboard following in mode 0 ---------------------------------------------

class FollowKeyboardTest : public WidgetsTest {
protected:
    // The views are built in the constructor, so the base class must have the window ready by the
    // end of its own constructor. The low field ends at 430, below the keyboard's top at 352,
    // while the high one ends at 130 and is never covered at rest.
    FollowKeyboardTest() {
        form = ui::View::create({0, 0, 320, 568});
        window->addSubview(form);
        low = ui::TextField::create({20, 400, 280, 30});
        high = ui::TextField::create({20, 100, 280, 30});
        form->addSubview(low);
        form->addSubview(high);
        JHFollowKeyboard::openFollowKeyboard(form, 0);
    }
    std::shared_ptr<ui::View> form;
    std::shared_ptr<ui::TextField> low, high;
};

TEST_F(FollowKeyboardTest, a_covered_field_moves_the_view_up_by_the_overlap_and_back) {
    // The sum gives 98, so the form moves from 0 to −98. The same amount is remembered as deltaY,
    // which is what brings it back to 0 when the keyboard leaves.
    ASSERT_TRUE(ui::TextInputDriver::focus(low));
    // overlap = 30 + 400 + 20 − 352
    EXPECT_EQ(form->frame(), ui::Rect(0, -98, 320, 568));
    EXPECT_EQ(JHFollowKeyboard::deltaY(*form), 98.0f);
    EXPECT_EQ(blockDurations(), std::vector<double>{0.25});

    ui::TextInputDriver::resign();
    EXPECT_EQ(form->frame(), ui::Rect(0, 0, 320, 568));
    EXPECT_EQ(JHFollowKeyboard::deltaY(*form), 0.0f);
}

TEST_F(FollowKeyboardTest, a_field_above_the_keyboard_leaves_the_view_in_place) {
    // Here the sum is 30 + 100 + 20 − 352 = −202. Nothing is covered and there is no earlier lift
    // to undo, so not even an empty animation runs, yet the keyboard's rectangle is still stored
    // for later focus changes.
    ASSERT_TRUE(ui::TextInputDriver::focus(high));
    EXPECT_EQ(form->frame(), ui::Rect(0, 0, 320, 568));
    EXPECT_EQ(JHFollowKeyboard::deltaY(*form), 0.0f);
    EXPECT_TRUE(blockDurations().empty());
    EXPECT_EQ(JHFollowKeyboard::endKeyboardRect(*form), ui::Rect(0, kKeyboardTop, 320, 216));
}

TEST_F(FollowKeyboardTest, a_new_focus_while_the_keyboard_is_up_readjusts_in_a_quarter_second) {
    ASSERT_TRUE(ui::TextInputDriver::focus(low));
    ASSERT_EQ(form->frame().origin.y, -98);
    ui::AnimationLog::shared().clear();

    // The focused field moved further down; another field began editing.
    low->setFrame({20, 480, 280, 30});
    // Posted by hand because the field was moved in code and the keyboard did not change. Only
    // this notification can tell the follower to measure again.
    fnd::NotificationCenter::defaultCenter().postNotificationName(ui::kTextFieldTextDidBeginEditingNotification);
    EXPECT_EQ(blockDurations(), std::vector<double>{JHFollowKeyboard::kFocusChangeDuration});
    // overlap = 30 + (480 − 98) + 20 − 352 = 80 more
    EXPECT_EQ(form->frame().origin.y, -178);
    EXPECT_EQ(JHFollowKeyboard::deltaY(*form), 178.0f);

    // Switching fields for real ends at the same place.
    ASSERT_TRUE(high->becomeFirstResponder());
    ASSERT_TRUE(low->becomeFirstResponder());
    EXPECT_EQ(form->frame().origin.y, -178);
}

TEST_F(FollowKeyboardTest, a_focus_change_with_the_keyboard_down_does_nothing) {
    // Called directly, as no keyboard notification has arrived yet. Without a known keyboard there
    // is nothing to measure against, so the view must not move.
    JHFollowKeyboard::firstResponderChanged(*form);
    EXPECT_TRUE(blockDurations().empty());
    EXPECT_EQ(form->frame().origin.y, 0);
}

TEST_F(FollowKeyboardTest, other_modes_do_not_move) {
    // The fixture already opened the form in mode 0. Opening it again replaces the mode, and in
    // mode 2 the keyboard neither lifts the view nor starts an animation.
    JHFollowKeyboard::openFollowKeyboard(form, 2);
    ASSERT_TRUE(ui::TextInputDriver::focus(low));
    EXPECT_EQ(form->frame().origin.y, 0);
    ui::TextInputDriver::resign();
    EXPECT_EQ(form->frame().origin.y, 0);
    EXPECT_TRUE(blockDurations().empty());
}

// The adjustment's arithmetic, from a view already lifted (deltaY) or taller
// than the screen: p = field y in the window + origin y + deltaY, overlap =
// 30 + p + 20 − 352, and a target whose screen-high span would end above the
// keyboard's top (target + 568 < 352) comes down by the difference u.
TEST_F(WidgetsTest, the_keyboard_adjustment_follows_the_overlap_and_brings_a_view_ending_above_it_down) {
    // One adjustment from a given starting state: the frame and lift before the focus, and the
    // origin and lift expected after it.
    struct Case {
        const char* what;
        long mode;
        ui::Rect form;
        double fieldY;
        float deltaBefore;
        double yAfter;
        float deltaAfter;
    };
    // The comedown by u works as a floor: the target never ends above 352 − 568 = −216, whatever
    // the overlap. In mode 0 the target is the origin less the overlap. In mode 1 it is the
    // keyboard's top less the view's height, so a 120-point panel goes to 232 and a 700-point one
    // to −348, which u then brings to −216.
    const Case cases[] = {
        // p 400, overlap 98.
        {"covered, no room to spare", 0, {0, 0, 320, 568}, 400, 0, -98, 98},
        // p 100, overlap −202: stays.
        {"above the keyboard", 0, {0, 0, 320, 568}, 100, 0, 0, 0},
        // p 320, overlap 18, target −318 → u 102: −216, deltaY 300 + 18 − 102.
        {"covered while lifted", 0, {0, -300, 320, 700}, 620, 300, -216, 216},
        // p 250, overlap −52, target −248 → u 32: −216, deltaY 300 − 52 − 32.
        {"uncovered while lifted too far", 0, {0, -300, 320, 600}, 550, 300, -216, 216},
        // p 612 + 568, overlap 878, target 352 − 120.
        {"a panel below the screen", 1, {0, 568, 320, 120}, 44, 0, 232, 878},
        // p 600, overlap 298, target −348 → u 132: −216, deltaY 298 − 132.
        {"a panel taller than the screen", 1, {0, 0, 320, 700}, 600, 0, -216, 166},
    };
    for (const Case& c : cases) {
        auto form = ui::View::create(c.form);
        window->addSubview(form);
        auto field = ui::TextField::create({20, c.fieldY, 280, 30});
        form->addSubview(field);
        // Sets up a lift as if an earlier adjustment had made it, so that an origin of −300 goes
        // with a deltaY of 300. It is stored before following starts, and opening must leave it
        // alone.
        form->setAttachedValue(JHFollowKeyboard::kDeltaYKey, c.deltaBefore);
        JHFollowKeyboard::openFollowKeyboard(form, c.mode);
        // Focused in code: a field below the screen is out of a finger's reach.
        ASSERT_TRUE(field->becomeFirstResponder()) << c.what;
        // Only the vertical origin may change; the left edge and the size are those the case began
        // with.
        EXPECT_EQ(form->frame(), ui::Rect(0, c.yAfter, c.form.size.width, c.form.size.height)) << c.what;
        EXPECT_EQ(JHFollowKeyboard::deltaY(*form), c.deltaAfter) << c.what;
        EXPECT_EQ(JHFollowKeyboard::endKeyboardRect(*form), ui::Rect(0, kKeyboardTop, 320, 216)) << c.what;
        // Puts the keyboard away, stops following and removes the form, so the next case starts
        // with the keyboard down and no older form reacting to it.
        ui::TextInputDriver::resign();
        JHFollowKeyboard::closeFollowKeyboard(*form);
        form->removeFromSuperview();
    }
}

// The search includes the view it starts from and everything below it, but never siblings or
// parents. That is why a search from the field finds nothing while the nested text view is
// focused, yet finds the field itself once that has the focus.
TEST_F(WidgetsTest, the_first_responder_is_found_depth_first) {
    auto root = ui::View::create({0, 0, 320, 400});
    window->addSubview(root);
    auto box = ui::View::create({0, 0, 320, 200});
    root->addSubview(box);
    auto nested = ui::TextView::create({0, 0, 300, 80});
    box->addSubview(nested);
    auto field = ui::TextField::create({0, 300, 300, 30});
    root->addSubview(field);

    EXPECT_FALSE(JHExtension::jh_firstResponder(root));
    ASSERT_TRUE(ui::TextInputDriver::focus(nested));
    EXPECT_EQ(JHExtension::jh_firstResponder(root), nested);
    EXPECT_FALSE(JHExtension::jh_firstResponder(field));
    ASSERT_TRUE(ui::TextInputDriver::focus(field));
    EXPECT_EQ(JHExtension::jh_firstResponder(root), field);
    EXPECT_EQ(JHExtension::jh_firstResponder(field), field);
}

// --- the older input overlay -----------------------------------------------------

class InputOwner {
public:
    // Stands in for the screen that opens the overlay. The panel calls these two methods through
    // member pointers, and the tests count how often each one ran.
    void sure(const std::string& text) { confirmed.push_back(text); }
    void cancel() { ++cancelled; }
    std::vector<std::string> confirmed;
    int cancelled = 0;
};

class InputPanelTest : public WidgetsTest {
protected:
    // The host starts at 64 and is 504 high, so its bottom meets the screen's bottom at 568. The
    // keyboard therefore covers the host's last 216 points as well, and the sheet can be checked
    // in host coordinates.
    InputPanelTest() {
        host = ui::View::create({0, 64, 320, 504});
        window->addSubview(host);
        panel = QV_InputTextView::displayTextView(host);
    }
    void show() { panel->showInputViewObj(owner, &InputOwner::sure, &InputOwner::cancel); }

    std::shared_ptr<ui::View> host;
    std::shared_ptr<QV_InputTextView> panel;
    // The only strong reference to the owner that the tests rely on. Resetting it must free the
    // owner even while the panel is shown.
    std::shared_ptr<InputOwner> owner = std::make_shared<InputOwner>();
};

TEST_F(InputPanelTest, covers_its_host_hidden_with_the_sheet_below) {
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->superview(), host);
    EXPECT_EQ(panel->frame(), ui::Rect(0, 0, 320, 504));
    EXPECT_TRUE(panel->isHidden());
    // The sheet's resting frame: 150 points high and starting at the host's lower edge of 504, so
    // it is out of sight even when the overlay is not hidden.
    EXPECT_EQ(panel->frameNow(), ui::Rect(0, 504, 320, 150));
    EXPECT_EQ(panel->inputView()->frame(), panel->frameNow());
    // The button covers what is left above a raised sheet, 504 − 150 = 354. It is disabled while
    // the overlay rests, so it cannot cancel anything then.
    EXPECT_EQ(panel->layButton()->frame(), ui::Rect(0, 0, 320, 354));
    EXPECT_FALSE(panel->layButton()->isEnabled());
    auto text = panel->public_textView();
    EXPECT_EQ(text->frame(), ui::Rect(10, 49, 300, 90));
    EXPECT_EQ(text->returnKeyType(), ui::ReturnKeyType::Done);
    EXPECT_EQ(text->font().pointSize(), 18);
    EXPECT_TRUE(ui::query::findByText(panel, "评论"));
}

TEST_F(WidgetsTest, a_screen_host_gets_a_panel_below_its_bars) {
    struct Case {
        std::string version;
        double top;
    };
    for (const Case& c : {Case{"7.0", 64}, Case{"6.1", 44}}) {
        // The version is changed before the screen and panel are made, and goes back at the end of
        // each pass. The panel starts under the bars, at 64 or 44, and takes the rest of the
        // screen: 504 or 524 points.
        ui::ScopedDeviceProfile profile(ui::DeviceProfile::current().withSystemVersion(c.version));
        auto screen = ui::ViewController::create();
        screen->view()->setFrame({0, 0, 320, 568});
        auto panel = QV_InputTextView::displayTextView(screen);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->superview(), screen->view());
        EXPECT_EQ(panel->frame(), ui::Rect(0, c.top, 320, 568 - c.top)) << c.version;
    }
    EXPECT_FALSE(QV_InputTextView::displayTextView(nullptr));
    // A responder that is neither a view nor a view controller offers nothing to lay the panel
    // over, so the result is empty, as it is for a null host.
    EXPECT_FALSE(QV_InputTextView::displayTextView(std::make_shared<ui::Responder>()));
}

TEST_F(InputPanelTest, rests_on_the_keyboard_while_shown_and_hides_after_it) {
    show();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(panel->layButton()->isEnabled());
    EXPECT_TRUE(panel->public_textView()->isFirstResponder());
    // In host coordinates the sheet's top is at 504 − 216 − 150 = 138, which leaves its lower edge
    // on the keyboard.
    EXPECT_EQ(panel->inputView()->frame(), ui::Rect(0, 504 - 216 - 150, 320, 150));
    EXPECT_TRUE(blockDurations().empty()) << "the sheet is placed at once";

    // A tap above the sheet cancels.
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(160, 150)));
    EXPECT_EQ(owner->cancelled, 1);
    EXPECT_EQ(blockDurations(), std::vector<double>{0.25});
    // The sheet's frame already has its final value while the animation is still running, so
    // hiding the overlay must wait for the animation's end and not for the frame.
    EXPECT_EQ(panel->inputView()->frame(), panel->frameNow());
    EXPECT_FALSE(panel->isHidden()) << "it hides when the sheet has gone down";
    loop.advance(0.25);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(panel->layButton()->isEnabled());
}

TEST_F(InputPanelTest, shown_again_while_the_sheet_goes_down_it_stays_shown) {
    show();
    // Starts the sheet on its way down. Showing it again before the quarter second is over leaves
    // the first animation's completion pending.
    ui::TextInputDriver::pressReturn();
    show();
    // This is the moment the earlier completion would hide the overlay and disable its button. It
    // has to notice that the panel was shown again in between and do nothing.
    loop.advance(0.25);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(panel->layButton()->isEnabled());
    EXPECT_EQ(panel->inputView()->frame().origin.y, 504 - 216 - 150);
}

TEST_F(InputPanelTest, the_buttons_confirm_with_the_text_or_cancel) {
    show();
    ui::TextInputDriver::type("路况很好");
    auto confirm = ui::query::find<ui::Button>(panel, "input.confirm");
    ASSERT_TRUE(ui::TouchDriver::tap(*confirm));
    EXPECT_EQ(owner->confirmed, std::vector<std::string>{"路况很好"});
    // Confirming also gives up the focus, and that is what sends the keyboard and the sheet down.
    EXPECT_FALSE(panel->public_textView()->isFirstResponder());

    show();
    ASSERT_TRUE(ui::TouchDriver::tap(*ui::query::find<ui::Button>(panel, "input.cancel")));
    EXPECT_EQ(owner->cancelled, 1);
    // Still one entry, so cancelling does not pass the text on as a confirmation.
    EXPECT_EQ(owner->confirmed.size(), 1u);
}

TEST_F(InputPanelTest, done_confirms_without_a_line_break) {
    show();
    ui::TextInputDriver::type("ok");
    // The return key counts as confirm, and its line break is refused before it gets into the
    // text. That is why the text below is still exactly "ok".
    ui::TextInputDriver::pressReturn();
    EXPECT_EQ(owner->confirmed, std::vector<std::string>{"ok"});
    EXPECT_EQ(panel->public_textView()->text(), "ok");
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
}

TEST_F(InputPanelTest, emoji_are_refused_while_typing_and_pasting) {
    show();
    // Typing is judged character by character: the emoji is refused and a, b and c are accepted,
    // which makes 3.
    EXPECT_EQ(ui::TextInputDriver::type("ab😀c"), 3u);
    // A paste is judged as one piece, so the harmless x is refused along with the emoji. The final
    // text shows that no part of it got in.
    EXPECT_FALSE(ui::TextInputDriver::paste("x😀"));
    EXPECT_TRUE(ui::TextInputDriver::paste("中文"));
    EXPECT_EQ(panel->public_textView()->text(), "abc中文");
}

TEST_F(InputPanelTest, an_emoji_that_reaches_the_end_of_the_text_is_removed) {
    struct Case {
        std::string text, after;
    };
    auto text = panel->public_textView();
    // The change callback is called by hand after each setText. A trailing pair inside the emoji
    // range is cut off whole, while 🤔 at U+1F914 lies above the range and stays. The single "a"
    // covers a text too short to hold a pair, and "好的" has two units that are not surrogates.
    for (const Case& c : {Case{"ab😀", "ab"}, Case{"😀", ""}, Case{"ab🤔", "ab🤔"}, Case{"a", "a"},
                          Case{"好的", "好的"}}) {
        text->setText(c.text);
        panel->textViewDidChange(*text);
        EXPECT_EQ(text->text(), c.after) << c.text;
    }
}

TEST_F(WidgetsTest, emoji_are_the_surrogate_pairs_from_U1D000_to_U1F77F) {
    struct Case {
        std::string text;
        bool emoji;
    };
    // The true cases include the range's less obvious members: 🀄 at U+1F004 and the music sign at
    // U+1D11E. Newer emoji such as 🥇 at U+1F947 lie above the range, ☀ and ❤ need no surrogate
    // pair at all, and 𠀀 at U+20000 is a Chinese character, which must stay allowed.
    const std::vector<Case> cases = {
        {"", false},         {"plain text", false}, {"中文，标点", false}, {"😀", true},
        {"a😀b", true},      {"🀄", true},          {"𝄞", true},          {"🚗", true},
        {"👍🏽", true},       {"🤔", false},         {"🥇", false},        {"❤️", false},
        {"☀", false},       {"𠀀", false},
    };
    for (const Case& c : cases) EXPECT_EQ(QV_InputTextView::stringContainsEmoji(c.text), c.emoji) << c.text;
}

TEST_F(InputPanelTest, a_confirm_after_the_owner_has_gone_is_dropped) {
    show();
    ui::TextInputDriver::type("x");
    // Frees the owner while the panel is still shown. The panel must hold it weakly, so currentObj
    // is empty afterwards and the return key only puts the keyboard away.
    owner.reset();
    ui::TextInputDriver::pressReturn();
    EXPECT_FALSE(panel->currentObj());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
}

// --- the placeholder text view --------------------------------------------------

TEST_F(WidgetsTest, the_placeholder_shows_only_while_the_text_is_empty_and_a_colour_is_set) {
    auto view = RaskTextView::create({10, 80, 300, 120});
    window->addSubview(view);
    EXPECT_EQ(view->placeholderColor(), RaskTextView::defaultPlaceholderColor());
    // A default colour is already set, but without placeholder text there is nothing to draw.
    EXPECT_FALSE(view->shouldDrawPlaceholder());

    view->setPlaceholder("请输入您的意见");
    EXPECT_TRUE(view->shouldDrawPlaceholder());
    ui::TextInputDriver::type(view, "好");
    EXPECT_FALSE(view->shouldDrawPlaceholder());
    ui::TextInputDriver::deleteBackward();
    EXPECT_TRUE(view->shouldDrawPlaceholder()) << "emptied by typing";
    // Text set in code and text typed by the user reach the view by different paths, and both must
    // update the decision.
    view->setText("set in code");
    EXPECT_FALSE(view->shouldDrawPlaceholder());
    view->setText("");
    EXPECT_TRUE(view->shouldDrawPlaceholder());

    // The decision is stored and not worked out on each question, so removing the colour has no
    // effect yet. The two setText calls below force it to be made again, and without a colour the
    // placeholder then stays away although the text is empty.
    view->setPlaceholderColor(std::nullopt);
    EXPECT_TRUE(view->shouldDrawPlaceholder()) << "a new colour alone re-evaluates nothing";
    view->setText("x");
    view->setText("");
    EXPECT_FALSE(view->shouldDrawPlaceholder());
}

TEST_F(WidgetsTest, the_placeholder_is_drawn_inside_the_eight_point_margin) {
    auto view = RaskTextView::create({0, 0, 200, 60});
    view->setFont(ui::Font::systemFontOfSize(16));
    view->setPlaceholder("WWWW");
    view->setPlaceholderColor(ui::Color::blackColor());
    // The margin of 8 is taken from every side: 200 − 16 = 184 wide and 60 − 16 = 44 high.
    EXPECT_EQ(view->placeholderRect(), ui::Rect(8, 8, 184, 44));
    auto canvas = ui::Canvas::create({200, 60});
    view->drawRect(*canvas, view->bounds());
    // Tells whether any pixel in a rectangle has been drawn on. The right and lower bounds are
    // exclusive, and an untouched canvas counts as empty because its alpha is 0.
    auto inked = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (canvas->pixelAt(x, y).a > 0) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inked(8, 8, 100, 30));
    // Rows 0 to 6 must be blank, and columns 0 to 6 below. Row and column 7 are left out, so a
    // soft glyph edge that reaches one pixel into the margin does not fail the test.
    EXPECT_FALSE(inked(0, 0, 200, 7));
    EXPECT_FALSE(inked(0, 0, 7, 60));

    view->setText("typed");
    // A second, empty canvas is needed, since the first still carries the placeholder's pixels.
    // With text present drawRect must leave it untouched.
    auto blank = ui::Canvas::create({200, 60});
    view->drawRect(*blank, view->bounds());
    bool any = false;
    for (int y = 0; y < 60 && !any; ++y) {
        for (int x = 0; x < 200 && !any; ++x) any = blank->pixelAt(x, y).a > 0;
    }
    EXPECT_FALSE(any);
}

// --- the touch view -------------------------------------------------------------

class TouchRecorder : public RaskTouchViewDelegate {
public:
    // Keeps the address of each view that reported a touch, so the number of entries is the number
    // of callbacks.
    void touchedInView(RaskTouchView& view) override { touched.push_back(&view); }
    std::vector<RaskTouchView*> touched;
};

TEST_F(WidgetsTest, every_part_of_a_touch_view_reaches_its_delegate) {
    auto holder = ui::View::create({0, 64, 320, 504});
    window->addSubview(holder);
    auto touch = RaskTouchView::create({40, 100, 200, 150});
    holder->addSubview(touch);
    auto recorder = std::make_shared<TouchRecorder>();
    touch->setDelegate(recorder);
    EXPECT_EQ(touch->backgroundColor(), ui::Color::clearColor());

    // Screen points: the view spans x 40…240 and y 164…314.
    const std::vector<ui::Point> points = {{41, 165}, {239, 165}, {41, 313}, {239, 313}, {140, 239}};
    for (const ui::Point& p : points) EXPECT_TRUE(ui::TouchDriver::tap(p)) << p.x << "," << p.y;
    loop.advance(1);
    EXPECT_EQ(recorder->touched.size(), points.size());
    // This point is inside the holder but left of the touch view's edge at 40, so the count must
    // not grow.
    ui::TouchDriver::tap(ui::Point(20, 120));
    loop.advance(1);
    EXPECT_EQ(recorder->touched.size(), points.size());

    // The test lets go of the delegate before one more tap. The touch must still land on the view
    // and pass without a failure.
    recorder.reset();
    EXPECT_TRUE(ui::TouchDriver::tap(ui::Point(140, 239)));
}

}  // namespace
}  // namespace widgets_test
