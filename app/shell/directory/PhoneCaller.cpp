/*
 * Checks the device model first, then loads the number's cleaned address in a web view that is
 * kept between calls.
 */
#include "app/shell/directory/PhoneCaller.h"

#include <algorithm>
#include <array>

#include "app/util/Utility.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/app/Screen.h"
#include "platform/web/WebView.h"

std::string PhoneCaller::telephoneAddress(std::string_view number) { return Utility::telephoneAddress(number); }

bool PhoneCaller::deviceCanCall() {
    static constexpr std::array<std::string_view, 3> kWithoutTelephone = {"iPod touch", "iPad", "iPhone Simulator"};
    const std::string model = ui::Device::currentDevice().model();
    // Models are compared whole, so "iPhone" can call although "iPhone Simulator" is in the list.
    return std::find(kWithoutTelephone.begin(), kWithoutTelephone.end(), model) == kWithoutTelephone.end();
}

void PhoneCaller::call(std::string_view number, ui::View& host) {
    if (!deviceCanCall()) {
        ui::AlertView::create(std::string(kCannotCallTitle), std::string(kCannotCallMessage), {},
                              std::string(kCannotCallButton))
            ->show();
        return;
    }
    const std::string address = telephoneAddress(number);
    // Made once and added to the host of that first call. Later calls load their address in the
    // same view and leave it where it is, even when given another host.
    if (!phoneCallWebView_) {
        phoneCallWebView_ = web::WebView::create(ui::Rect());
        phoneCallWebView_->setName("phoneCallWebView");
        phoneCallWebView_->setHidden(true);
        host.addSubview(phoneCallWebView_);
    }
    phoneCallWebView_->loadRequest(net::URLRequest(net::URL::withString(address)));
}
