#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/web/WebContentView.h"
#include "platform/web/WebView.h"

namespace web {

// The page's side of a web view, for tests: what a user does inside the page
// and what the page's scripts do. Each navigation passes the view's
// should-start hook like any other; the results arrive on later turns of the
// main loop (run it with testkit::MainLoop::runUntil).
class WebViewDriver {
public:
    explicit WebViewDriver(std::shared_ptr<WebView> view) : view_(std::move(view)) {}

    // The user taps the first link whose text is `textOrHref`, else whose
    // href is; false when the page shows no such link.
    bool clickLink(std::string_view textOrHref) { return view_->followLink(textOrHref); }
    // A finger taps the first link whose text is `text` where the window
    // shows it (through hit testing, as a person would); false when the page
    // shows no such link or something else takes the tap.
    bool tapLink(std::string_view text) {
        const auto content = view_->contentView();
        if (!view_->document()) return false;
        for (const auto& link : content->linkBoxes()) {
            if (collapsed(link.text) != collapsed(text)) continue;
            const ui::Rect& frame = link.frame;
            const ui::Point centre(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2);
            return ui::TouchDriver::tap(content->convertPointToView(centre, nullptr));
        }
        return false;
    }
    // A finger taps the text field whose name (else id) is `nameOrId` where
    // the window shows it; true when the field is then being edited (the
    // keys of ui::TextInputDriver and the window go to it).
    // A field the keyboard or the view's edge hides is first scrolled to, as
    // a person drags the page to it.
    bool tapField(std::string_view nameOrId) {
        auto field = findField(nameOrId);
        if (!field) return false;
        scrollToShow(field->frame);
        const auto content = view_->contentView();
        const ui::Rect& frame = field->frame;
        const ui::Point centre(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2);
        ui::TouchDriver::tap(content->convertPointToView(centre, nullptr));
        return content->editingField() == field->index;
    }
    // A finger taps the middle of the element with that id (a button, a
    // link's block), scrolled to first as tapField does; false when the
    // page has no such element.
    bool tapElement(std::string_view id) {
        const auto layout = view_->pageLayout();
        const auto frame = layout ? layout->elementFrame(std::string(id)) : std::nullopt;
        if (!frame) return false;
        scrollToShow(*frame);
        const ui::Point centre(frame->origin.x + frame->size.width / 2, frame->origin.y + frame->size.height / 2);
        return ui::TouchDriver::tap(view_->contentView()->convertPointToView(centre, nullptr));
    }
    // The text field whose name (else id) is `nameOrId`, as it stands.
    std::optional<PageLayout::Field> findField(std::string_view nameOrId) const {
        const auto layout = view_->pageLayout();
        if (!layout) return std::nullopt;
        const auto fields = layout->fields();
        for (const bool byName : {true, false}) {
            for (const auto& field : fields) {
                if ((byName ? field.name : field.id) == nameOrId) return field;
            }
        }
        return std::nullopt;
    }
    // The page's script sets location (relative addresses resolve against
    // the page); false when the address cannot be a URL.
    bool navigate(std::string_view address) { return view_->navigateFromPage(address, NavigationType::Other); }
    // The page redirects itself (a script or refresh replacing it).
    bool redirect(std::string_view address) { return view_->navigateFromPage(address, NavigationType::Other); }
    // The user submits a form whose action is `address`.
    bool submitForm(std::string_view address) {
        return view_->navigateFromPage(address, NavigationType::FormSubmitted);
    }

    // The page calls alert(), confirm() and prompt(): the answer the page gets.
    void alert(const std::string& message) { view_->runAlert(message); }
    bool confirm(const std::string& message) { return view_->runConfirm(message); }
    std::string prompt(const std::string& message, const std::string& defaultText = {}) {
        return view_->runPrompt(message, defaultText);
    }

    // The load in progress fails with `code` (102 in the page engine's
    // domain, others in the URL-loading domain); false when nothing loads.
    bool failLoad(std::int64_t code) { return view_->failPendingLoad(code); }

    // The back-forward list as addresses, and the index shown.
    std::vector<std::string> history() const {
        std::vector<std::string> urls;
        for (const auto& item : view_->backForwardList()) urls.push_back(item.url);
        return urls;
    }
    int historyIndex() const { return view_->currentHistoryIndex(); }

    WebView& view() const { return *view_; }

private:
    void scrollToShow(const ui::Rect& frame) {
        const auto& scroll = view_->scrollView();
        const ui::Rect shown = scroll->convertRectToView(scroll->bounds(), nullptr);
        double bottom = shown.maxY();
        if (ui::Keyboard::shared().isVisible()) bottom = std::min(bottom, ui::Keyboard::shared().frame().minY());
        const double visibleHeight = std::max(0.0, bottom - shown.minY());
        ui::Point offset = scroll->contentOffset();
        if (frame.maxY() > offset.y + visibleHeight) offset.y = frame.maxY() + 8 - visibleHeight;
        if (frame.minY() < offset.y) offset.y = frame.minY() - 8;
        scroll->setContentOffset(scroll->clampedOffset(offset));
    }

    // Blanks collapsed and trimmed, as a link's text reads.
    static std::string collapsed(std::string_view text) {
        std::string out;
        bool blank = false;
        for (char c : text) {
            if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
                blank = !out.empty();
                continue;
            }
            if (blank) out += ' ';
            blank = false;
            out += c;
        }
        return out;
    }

    std::shared_ptr<WebView> view_;
};

}  // namespace web
