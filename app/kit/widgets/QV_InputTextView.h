#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Guard.h"
#include "platform/ui/textinput/TextView.h"
#include "platform/ui/views/View.h"

namespace fnd {
struct Notification;
}
namespace ui {
class Button;
class Responder;
}  // namespace ui

// The older comment overlay: a panel over its host with a 150-point sheet
// ("评论" title, cancel and confirm buttons, a text view) that rests on the
// keyboard while shown. It reports to a target through a confirm action
// (given the text) and a cancel action; the target is held weakly. Emoji
// are refused while typing. The panel watches the keyboard from its
// creation until it goes away. Main thread.
class QV_InputTextView : public ui::View, public ui::TextViewDelegate {
public:
    // The target's confirm action (given the text) and cancel action, bound
    // to the weakly held target; empty when none was given.
    using Sure = std::function<void(const std::string&)>;
    using Cancel = std::function<void()>;

    static constexpr double kSheetHeight = 150;
    static constexpr double kSheetWidth = 320;
    static constexpr long kCancelTag = 1;
    static constexpr long kConfirmTag = 2;

    // For a view host, a panel over the whole host; for a screen (view
    // controller), a panel over its view below the bars (64 points from
    // system 7, 44 before). The panel starts hidden. Any other host (or
    // none) gives nothing.
    static std::shared_ptr<QV_InputTextView> displayTextView(const std::shared_ptr<ui::Responder>& host);
    static std::shared_ptr<QV_InputTextView> create(const ui::Rect& frame);
    std::string className() const override { return "QV_InputTextView"; }

    // Enables the backdrop button, shows the panel, keeps the target and its
    // two actions (either may be null) and focuses the text view.
    template <class T>
    void showInputViewObj(const std::shared_ptr<T>& target, void (T::*sure)(const std::string& text),
                          void (T::*cancel)()) {
        std::weak_ptr<T> weak = target;
        Sure onSure;
        Cancel onCancel;
        if (sure) onSure = base::guard(weak, [sure](T& t, const std::string& text) { (t.*sure)(text); });
        if (cancel) onCancel = base::guard(weak, [cancel](T& t) { (t.*cancel)(); });
        show(std::weak_ptr<void>(target), std::move(onSure), std::move(onCancel));
    }
    // Tag 2 (confirm): resigns, then the target gets the text. Tag 1 (cancel,
    // or the backdrop button): resigns, then the target gets the cancel.
    void buttonOpration(ui::Button& button);
    void addContentToTextView(const std::string& text);
    void clearnTextView();
    // True when a composed character of the text starts with a surrogate
    // pair whose code point lies in U+1D000 … U+1F77F.
    static bool stringContainsEmoji(std::string_view text);

    // --- text view delegate --------------------------------------------
    // "\n" (the Done key) ends editing and confirms instead of inserting;
    // any other replacement holding an emoji is refused.
    bool shouldChangeTextInRange(ui::TextView& view, base::Range range, const std::string& replacement) override;
    // Removes an emoji that ended up at the end of the text.
    void textViewDidChange(ui::TextView& view) override;
    // The end of editing changes nothing; the buttons decide what happens.
    void textViewDidEndEditing(ui::TextView&) override {}

    const std::shared_ptr<ui::TextView>& public_textView() const { return textView_; }
    const std::shared_ptr<ui::Button>& layButton() const { return layButton_; }
    const std::shared_ptr<ui::View>& inputView() const { return sheet_; }
    ui::Rect frameNow() const { return frameNow_; }
    std::shared_ptr<void> currentObj() const { return currentObj_.lock(); }
    const Sure& currentSure() const { return currentSure_; }
    const Cancel& currentCancel() const { return currentCancel_; }

protected:
    using ui::View::View;
    void didCreate() override;

private:
    void show(std::weak_ptr<void> target, Sure sure, Cancel cancel);
    void confirm();
    void keyboardWillShow(const fnd::Notification& notification);
    void keyboardWillHide(const fnd::Notification& notification);

    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::Button> layButton_;
    std::shared_ptr<ui::View> sheet_;
    ui::Rect frameNow_;
    Sure currentSure_;
    Cancel currentCancel_;
    std::weak_ptr<void> currentObj_;
};
