#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/textinput/TextInput.h"
#include "platform/ui/views/View.h"
#include "platform/web/PageLayout.h"

namespace web {

// The page as the screen shows it inside the web view's scroll view: laid
// out and painted by the page's layout (litehtml), only the part the scroll
// view shows drawn. A finger lifted where it was put down on a link (its
// text, a picture or a block inside <a href>) or a form's submit button is
// told to the tap handler.
//
// The page's text fields take typing as the platform's text fields do: a
// tap on one makes this view the first responder (the previous one resigns,
// the keyboard shows or is handed over, as for a ui::TextField), and the
// keyboard's keys reach it as ui::TextInput (the window's key events and
// ui::TextInputDriver go to the first responder). Typed text replaces the
// field's value (bounded by its maxlength and PageLimits::kMaxFieldLength),
// the page is laid out and drawn again with the caret after the text.
// Editing ends on a tap elsewhere in the page, on a link or button, on
// return (which submits the field's form through the tap handler), when
// the page changes, or when the view leaves the window.
class WebContentView : public ui::View, public ui::TextInput {
public:
    static std::shared_ptr<WebContentView> create(const ui::Rect& frame = {});
    std::string className() const override { return "UIWebBrowserView"; }

    // The page shown (nothing: a blank page) and its title (for dumps).
    void setPage(std::shared_ptr<PageLayout> layout, std::string title);
    const std::shared_ptr<PageLayout>& layout() const { return layout_; }
    const std::string& title() const { return title_; }

    // Told what a tap ends on (a link or a form's submission).
    void setTapHandler(std::function<void(const PageLayout::Target&)> handler) { tapHandler_ = std::move(handler); }
    // Each shown link's href, text and box (own coordinates).
    std::vector<PageLayout::LinkBox> linkBoxes() const;
    // The field being edited (nothing: none).
    std::optional<std::size_t> editingField() const { return editing_; }
    // Starts editing a text field of the page, as a tap on it does; false
    // when it is not one or the view cannot take the keyboard.
    bool beginEditing(std::size_t field);

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;
    std::string describeContent() const override;

    // --- ui::TextInput (the field being edited) ---------------------------
    bool insertText(const std::string& text) override;
    bool deleteBackward() override;
    void pressReturn() override;
    bool hasText() const override { return !text_.empty(); }
    const std::string& inputText() const override { return text_; }
    void forceEndEditing() override { endEditing(); }

    // --- first responder --------------------------------------------------
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override { return endEditing(); }
    void forceResignFirstResponder() override { endEditing(); }

protected:
    explicit WebContentView(const ui::Rect& frame) : View(frame) {}

private:
    std::optional<PageLayout::Target> targetAt(const ui::TouchSet& touches) const;
    // Takes up a field's value, keyboard and caret.
    void focusField(const PageLayout::Field& field);
    bool replace(base::Range range, const std::string& replacement);
    bool endEditing();
    // Scrolls the page so the field shows above the keyboard (the scroll
    // view gets room below the page for it while the keyboard is up), as
    // the platform's web view does; and gives that room back.
    void revealAboveKeyboard(const ui::Rect& field);
    void giveBackKeyboardRoom();

    std::shared_ptr<PageLayout> layout_;
    std::string title_;
    std::function<void(const PageLayout::Target&)> tapHandler_;
    std::optional<PageLayout::Target> pressed_;
    // A touch that began on nothing of the page's (a tap there ends editing).
    bool pressedOutside_ = false;
    std::optional<std::size_t> editing_;
    std::string text_;
    std::size_t maxLength_ = PageLimits::kMaxFieldLength;
    // The room added below the page for the keyboard (0: none).
    double keyboardRoom_ = 0;
};

}  // namespace web
