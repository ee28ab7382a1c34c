#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/textinput/TextView.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
}

// The comment panel of the detail, live, video and tip-off screens. It
// waits just below the bottom edge of the screen, rises onto the keyboard
// when opened (it follows the keyboard in mode 1), and hands the typed text
// to the caller's block on send. It comes from the interface file
// "QVCommentView": a text view, a send button wired to sendBtnClicked and a
// close button wired to closeBtnClicked. The panel is the delegate of its
// text view and accepts every edit. Main thread.
class QVCommentView : public ui::View, public ui::TextViewDelegate {
public:
    static constexpr const char* kInterfaceFileName = "QVCommentView";
    using SuccessBlock = std::function<void(ui::Button& sender, const std::string& text)>;

    // Loads the panel from the interface file (the kit's own layout unless
    // one is registered under the name), gives it and its text view their
    // grey borders, places it below the screen and keeps the block. Nothing
    // when the interface file yields no panel.
    static std::shared_ptr<QVCommentView> createCommentView(SuccessBlock block);
    // The kit's layout: a 320-wide strip (the screen's width) with the close
    // button at the left, the send button at the right and the text view
    // under them.
    static void registerInterfaceFileIfNeeded();
    static std::shared_ptr<QVCommentView> create(const ui::Rect& frame = {});
    ~QVCommentView() override;
    std::string className() const override { return "QVCommentView"; }

    // Follows the keyboard in mode 1, comes to the front of its superview and
    // focuses the text view (the keyboard comes up and the panel rises).
    void open();
    // closeWithClean(true).
    void close();
    // Empties the text first when asked, then closes as the close button.
    void closeWithClean(bool clean);
    // The text view resigns (the panel sinks with the keyboard), then the
    // panel stops following the keyboard.
    void closeBtnClicked(ui::Button& sender);
    // Calls the block with the button and the current text; the panel stays
    // open and keeps the text until the caller closes it.
    void sendBtnClicked(ui::Button& sender);

    // --- text view delegate --------------------------------------------
    // Every edit is accepted.
    bool shouldChangeTextInRange(ui::TextView&, base::Range, const std::string&) override { return true; }
    // The end of editing changes nothing; close() is what puts the panel away.
    void textViewDidEndEditing(ui::TextView&) override {}

    const std::shared_ptr<ui::TextView>& contentView() const { return contentView_; }
    void setContentView(std::shared_ptr<ui::TextView> view) { contentView_ = std::move(view); }
    const std::shared_ptr<ui::Button>& sendBtn() const { return sendBtn_; }
    void setSendBtn(std::shared_ptr<ui::Button> button) { sendBtn_ = std::move(button); }
    const SuccessBlock& successBlcok() const { return successBlcok_; }
    void setSuccessBlcok(SuccessBlock block) { successBlcok_ = std::move(block); }

    // Layout of the kit's interface file.
    static constexpr double kHeight = 120;

protected:
    using ui::View::View;

private:
    void stopFollowing();

    std::shared_ptr<ui::TextView> contentView_;
    std::shared_ptr<ui::Button> sendBtn_;
    SuccessBlock successBlcok_;
};
