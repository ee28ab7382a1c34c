// The pay password panel from its interface file: the secure field, the send
// button that follows the field's text, and the taps its delegate gets.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/widgets/FilmInputPasswardView.h"
#include "bank_fixture.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"

namespace bank_test {
namespace {

// Stands in for the paying screen. Each tap is stored in order as its kind and the button's name,
// so one comparison checks the callback chosen, the button passed and the sequence.
struct RecordingPayer : FilmInputPasswardViewDelegate {
    void filmInputSendButtonSelect(FilmInputPasswardView& view, ui::Button& button) override {
        taps.push_back("send:" + button.name());
        // Read through the view argument during the callback, which also checks that the panel
        // handed over is the one that was typed into. Cancel stores no password.
        passwords.push_back(view.contentTextField()->text());
    }
    void filmInputCancleButtonSelect(FilmInputPasswardView&, ui::Button& button) override {
        taps.push_back("cancel:" + button.name());
    }
    std::vector<std::string> taps;
    std::vector<std::string> passwords;
};

// Relies on the base fixture's SetUp, whose registerBankScreens call makes the panel's nib name
// known before a test loads it.
class PasswordPanelTest : public BankTest {
protected:
    // The panel as the paying screen loads it: by its nib name, on screen
    // above the keyboard.
    std::shared_ptr<FilmInputPasswardView> loadPanel() {
        auto panel = ui::NibRegistry::loadFirst<FilmInputPasswardView>("FilmInputPasswardView");
        // The null goes back to the test, where ASSERT_TRUE reports it before anything is
        // dereferenced.
        if (!panel) return nullptr;
        // Moves the panel away from the frame it woke with, which gives backToDefault something to
        // undo.
        panel->setFrame({0, 100, FilmInputPasswardView::kWidth, FilmInputPasswardView::kHeight});
        window->addSubview(panel);
        panel->setDelegate(payer);
        panel->setLineNumMax(4);
        return panel;
    }

    // The fixture holds the delegate itself, so a test can drop it with reset() while the panel
    // stays on screen.
    std::shared_ptr<RecordingPayer> payer = std::make_shared<RecordingPayer>();
};

// Checks the state before any typing: the field's traits, the counters, and send switched off.
TEST_F(PasswordPanelTest, the_panel_wakes_with_a_secure_field_and_send_off) {
    auto panel = loadPanel();
    ASSERT_TRUE(panel);
    const auto& field = panel->contentTextField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->superview().get(), panel.get());
    EXPECT_EQ(field->frame(), ui::Rect(10, 45, 300, 50));
    EXPECT_TRUE(field->isSecureTextEntry());
    EXPECT_EQ(field->returnKeyType(), ui::ReturnKeyType::Next);
    EXPECT_EQ(panel->num(), 0);
    EXPECT_EQ(panel->lineCount(), 1);
    EXPECT_EQ(panel->defaultFrame(), ui::Rect(0, 0, FilmInputPasswardView::kWidth, FilmInputPasswardView::kHeight));
    ASSERT_TRUE(panel->sentButton());
    EXPECT_FALSE(panel->sentButton()->isEnabled());

    panel->backToDefault();
    // loadPanel put the panel at y 100 and defaultFrame starts at y 0, so this holds only if
    // backToDefault really moved it.
    EXPECT_EQ(panel->frame(), panel->defaultFrame());
}

TEST_F(PasswordPanelTest, send_is_enabled_only_while_the_field_holds_text_and_the_text_shows_as_dots) {
    auto panel = loadPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(ui::TextInputDriver::focus(panel->contentTextField()));
    EXPECT_EQ(panel->heightOfTextView(), 37);
    ui::TextInputDriver::type("8");
    EXPECT_TRUE(panel->sentButton()->isEnabled());
    ui::TextInputDriver::type("642");
    // Looks at what is drawn, not at the field's text, which still holds the typed characters.
    EXPECT_EQ(panel->contentTextField()->displayText().find("8642"), std::string::npos);
    // Four deletions remove "8" and "642" together, bringing the field back to empty.
    ui::TextInputDriver::deleteBackward(4);
    EXPECT_FALSE(panel->sentButton()->isEnabled());
}

TEST_F(PasswordPanelTest, send_and_cancel_reach_the_delegate_with_the_panel_and_the_button) {
    auto panel = loadPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(ui::TextInputDriver::focus(panel->contentTextField()));
    ui::TextInputDriver::type("123456");
    // The typing has to come first, as send is disabled while the field is empty.
    ASSERT_TRUE(ui::TouchDriver::tap(*panel->sentButton()));
    auto cancel = ui::query::find<ui::Button>(panel, "cancelButton");
    ASSERT_TRUE(cancel);
    ASSERT_TRUE(ui::TouchDriver::tap(*cancel));
    EXPECT_EQ(payer->taps, (std::vector<std::string>{"send:sentButton", "cancel:cancelButton"}));
    EXPECT_EQ(payer->passwords, (std::vector<std::string>{"123456"}));

    // Without a delegate the taps go nowhere.
    payer.reset();
    // Checks only that the touch still lands on the button and that handling it without the
    // delegate does no harm.
    EXPECT_TRUE(ui::TouchDriver::tap(*cancel));
}

}  // namespace
}  // namespace bank_test
