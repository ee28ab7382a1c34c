/*
 * Shows a bundled page in a web view. The shared base does the layout and loading, and the
 * subclasses' create functions differ just in the title and resource their constructors fix.
 */
#include "app/tickets/ship/ShipNotePages.h"

#include "platform/foundation/Bundle.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/app/Screen.h"

void ShipNotePage::viewDidLoad() {
    ShipScreen::viewDidLoad();
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    webView_ = web::WebView::create(ui::Rect(0, 0, screen.width, screen.height - 64));
    webView_->setName("webView");
    view()->addSubview(webView_);
    // Comes after webView_ is created, because loadDataFile uses it without a null test.
    loadDataFile();
}

void ShipNotePage::loadDataFile() {
    auto bundle = fnd::Bundle::mainBundle();
    // No bundle and no such resource both end as an empty path, which returns before any request
    // is made.
    const auto path = bundle ? bundle->pathForResource(resource_, "htm") : std::nullopt;
    if (!path) return;
    webView_->loadRequest(net::URLRequest(net::URL::fileURLWithPath(*path)));
}

// The constructor is private, so std::make_shared could not reach it; hence the plain new.
std::shared_ptr<QVBuyTicketProcessViewController> QVBuyTicketProcessViewController::create() {
    return std::shared_ptr<QVBuyTicketProcessViewController>(new QVBuyTicketProcessViewController());
}

std::shared_ptr<QVGetTicketTipViewController> QVGetTicketTipViewController::create() {
    return std::shared_ptr<QVGetTicketTipViewController>(new QVGetTicketTipViewController());
}

std::shared_ptr<QVOnlineTicketRuleViewController> QVOnlineTicketRuleViewController::create() {
    return std::shared_ptr<QVOnlineTicketRuleViewController>(new QVOnlineTicketRuleViewController());
}

std::shared_ptr<QVCancelTicketViewController> QVCancelTicketViewController::create() {
    return std::shared_ptr<QVCancelTicketViewController>(new QVCancelTicketViewController());
}
