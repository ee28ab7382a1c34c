#include "platform/web/ExternalURLHandler.h"

#include <utility>

#include "platform/ui/app/Application.h"

namespace web {
namespace {

ExternalURLHandler::Handler& installed() {
    static ExternalURLHandler::Handler* handler = new ExternalURLHandler::Handler();
    return *handler;
}

}  // namespace

void ExternalURLHandler::set(Handler handler) { installed() = std::move(handler); }

void ExternalURLHandler::open(const std::string& url) {
    // A copy, so a handler that replaces itself while it runs stays alive.
    Handler handler = installed();
    if (handler) {
        handler(url);
    } else {
        ui::Application::shared().openURL(url);
    }
}

}  // namespace web
