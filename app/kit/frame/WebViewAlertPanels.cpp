#include "app/kit/frame/WebViewAlertPanels.h"

#include <memory>

#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/web/WebView.h"

namespace {

int& waitingCount() {
    static int count = 0;
    return count;
}

// The state of one confirm panel. Each panel has its own, so that a confirm
// asked for while another waits cannot end the other's wait or take its
// answer.
class ConfirmAnswer : public ui::AlertViewDelegate {
public:
    bool waiting = true;
    bool answer = false;

    void clickedButtonAtIndex(ui::AlertView&, long index) override {
        waiting = false;
        if (index == 0 || index == 1) answer = index == 1;
    }
    void didDismissWithButtonIndex(ui::AlertView&, long) override { waiting = false; }
};

}  // namespace

void WebViewAlertPanels::install() {
    web::JavaScriptPanels::install({
        .alert = [](web::WebView&, const std::string& message) { runJavaScriptAlertPanel(message); },
        .confirm = [](web::WebView&, const std::string& message) { return runJavaScriptConfirmPanel(message); },
        .prompt = [](web::WebView&, const std::string& prompt, const std::string& defaultText) {
            return runJavaScriptTextInputPanel(prompt, defaultText);
        },
    });
}

void WebViewAlertPanels::runJavaScriptAlertPanel(const std::string& message) {
    ui::AlertView::create(std::string(), message, {}, "确定")->show();
}

bool WebViewAlertPanels::runJavaScriptConfirmPanel(const std::string& message) {
    auto state = std::make_shared<ConfirmAnswer>();
    auto alert = ui::AlertView::create(std::string(), message, state, "取消", {"确定"});
    alert->show();
    ++waitingCount();
    rt::RunLoop& loop = rt::RunLoop::main();
    // Also ends when the alert was taken away without any callback.
    while (state->waiting && ui::ModalStack::shared().contains(*alert)) {
        loop.runUntilDate(rt::now() + kRunSlice);
    }
    --waitingCount();
    return state->answer;
}

std::string WebViewAlertPanels::runJavaScriptTextInputPanel(const std::string&, const std::string&) { return {}; }

int WebViewAlertPanels::waitingConfirmPanels() { return waitingCount(); }
