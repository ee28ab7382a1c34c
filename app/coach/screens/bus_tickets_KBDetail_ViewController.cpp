/*
 * Shows one web page chosen by the tag and runs a spinner while it loads. The tag picks both the
 * title picture and the address. The address is worked out once, in viewDidLoad, so the opener
 * must set the tag before the view loads; a later change doesn't load another page. The web view
 * reports back through the delegate methods at the end, which start the spinner and stop it on
 * success and failure alike.
 */
#include "app/coach/screens/bus_tickets_KBDetail_ViewController.h"

#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "app/coach/screens/CoachOrderLook.h"
#include "app/network/ServerSettings.h"
#include "platform/base/Format.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/ImageView.h"

std::shared_ptr<bus_tickets_KBDetail_ViewController> bus_tickets_KBDetail_ViewController::create() {
    return std::shared_ptr<bus_tickets_KBDetail_ViewController>(new bus_tickets_KBDetail_ViewController());
}

// Tests the tag in the same way as pageAddress, so title and page stay in step. A tag of 0, the
// value before setTag, falls to the procedure.
std::optional<std::string> bus_tickets_KBDetail_ViewController::titleImageViewName() {
    return tag_ == 1 ? "bus_tickets_kbdetail_title.png" : "bus_tickets_kb_workflow_title.png";
}

std::string bus_tickets_KBDetail_ViewController::navBarBGImageName() {
    return coach::orderBarImage(wantsFullScreen(), "bus_tickets_navbar_bg_alt.png");
}

// Both paths begin with "%@", which takes the host, so tag 1 gives the host followed by
// "/serviceapi/coach/instruction".
std::string bus_tickets_KBDetail_ViewController::pageAddress() const {
    return base::format(tag_ == 1 ? kInstructionPath : kProcedurePath, ServerSettings::value(ServerSettings::kNewHost));
}

void bus_tickets_KBDetail_ViewController::viewDidLoad() {
    bus_tickets_BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    webView_ = web::WebView::create(view()->bounds());
    webView_->setName("webView");
    view()->addSubview(webView_);
    const coach::Spinner spinner = coach::placeHiddenSpinner(view());
    spinnerView_ = spinner.wheel;
    spinnerShadow_ = spinner.shadow;
    // Set before the request goes out, so that the spinner also hears of the load's start.
    webView_->setDelegate(std::static_pointer_cast<web::WebViewDelegate>(
        sharedFromThis<bus_tickets_KBDetail_ViewController>()));
    // Text that makes no URL sends no request, and the web view stays empty.
    if (const auto address = net::URL::withString(pageAddress())) webView_->loadRequest(net::URLRequest(*address));
}

void bus_tickets_KBDetail_ViewController::viewWillAppear(bool animated) {
    bus_tickets_BaseViewController::viewWillAppear(animated);
    auto scroll = bus_tickets_CommonMgr::scrollViewFromWebView(webView_);
    // Starts from the present inset so that only the top changes and the other three edges keep
    // their values.
    ui::EdgeInsets inset = scroll ? scroll->contentInset() : ui::EdgeInsets();
    if (ui::DeviceProfile::current().systemVersionFloat() >= 7) {
        setExtendedLayoutIncludesOpaqueBars(true);
        setAutomaticallyAdjustsScrollViewInsets(false);
        // 20 points of status bar and 44 of navigation bar. The automatic adjustment is turned off
        // above, as it would set an inset of its own.
        inset.top = 64;
    } else {
        inset.top = 44;
    }
    if (scroll) scroll->setContentInset(inset);
}

void bus_tickets_KBDetail_ViewController::viewDidUnload() {
    bus_tickets_BaseViewController::viewDidUnload();
    webView_.reset();
    spinnerView_.reset();
    spinnerShadow_.reset();
}

void bus_tickets_KBDetail_ViewController::webViewDidStartLoad(web::WebView&) {
    ViewControllerBusTickets::startSpin(*this, spinnerView_, spinnerShadow_);
}

void bus_tickets_KBDetail_ViewController::webViewDidFinishLoad(web::WebView&) {
    ViewControllerBusTickets::stopSpin(*this, spinnerView_, spinnerShadow_);
}

void bus_tickets_KBDetail_ViewController::didFailLoadWithError(web::WebView&, const fnd::Error&) {
    ViewControllerBusTickets::stopSpin(*this, spinnerView_, spinnerShadow_);
}
