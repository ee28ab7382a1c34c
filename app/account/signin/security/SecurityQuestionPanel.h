#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
}

// One question of the server's security-question catalogue: its id, which
// is what a screen sends back, and the text the user reads.
struct SecurityQuestion {
    std::string id;
    std::string value;
};

// The entries of a catalogue reply's "data" array, in the order received;
// an entry that is not a dictionary is left out, a missing id or text
// reads as empty. Nothing for a reply without such an array.
std::vector<SecurityQuestion> securityQuestionsOf(const base::Dictionary& reply);

// A user has three questions of their own. The panel's message when the
// reply with the user's questions holds fewer: the screens that ask them
// then build no form.
inline constexpr const char* kIncompleteQuestionsMessage = "未能取得您的密保问题,请稍后再试";
inline constexpr std::size_t kOwnQuestionCount = 3;
// The user's own questions from a successful reply, or nothing when it
// holds fewer than three.
std::optional<std::vector<SecurityQuestion>> ownSecurityQuestionsOf(const base::Dictionary& reply);

// What the question panel tells its screen.
class SecurityQuestionPanelDelegate {
public:
    virtual ~SecurityQuestionPanelDelegate() = default;
    virtual void questionPanelCancelled() = 0;
    // The row the wheel shows; -1 when the catalogue has no entries.
    virtual void questionPanelConfirmed(long row) = 0;
};

// The panel that picks a security question: a 44-point header (the title
// "问  题" between a cancel and a confirm button) over a one-wheel picker of
// the catalogue's texts, which starts at its first row. The panel is its
// picker's data source and delegate and keeps its own copy of the entries.
class SecurityQuestionPanel : public ui::View, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    static constexpr double kHeight = 200;
    static constexpr double kSlideSeconds = 0.2;

    static std::shared_ptr<SecurityQuestionPanel> create(const ui::Rect& frame,
                                                         std::vector<SecurityQuestion> questions,
                                                         std::weak_ptr<SecurityQuestionPanelDelegate> delegate);
    std::string className() const override { return "SecurityQuestionPanel"; }

    const std::shared_ptr<ui::PickerView>& picker() const { return picker_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancel_; }
    const std::shared_ptr<ui::Button>& confirmButton() const { return confirm_; }

    void cancel();
    void confirm();

    long numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    long numberOfRowsInComponent(ui::PickerView&, long component) override;
    std::optional<std::string> titleForRow(ui::PickerView&, long row, long component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, long row, long component,
                                         std::shared_ptr<ui::View> reusing) override;

protected:
    SecurityQuestionPanel(const ui::Rect& frame, std::vector<SecurityQuestion> questions,
                          std::weak_ptr<SecurityQuestionPanelDelegate> delegate)
        : ui::View(frame), questions_(std::move(questions)), delegate_(std::move(delegate)) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::Button> makeHeaderButton(const ui::Rect& frame, const char* name, const char* image);

    std::vector<SecurityQuestion> questions_;
    std::weak_ptr<SecurityQuestionPanelDelegate> delegate_;
    std::shared_ptr<ui::PickerView> picker_;
    std::shared_ptr<ui::Button> cancel_;
    std::shared_ptr<ui::Button> confirm_;
};
