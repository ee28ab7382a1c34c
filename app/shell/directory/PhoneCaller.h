#pragma once

// Calls a public service number for the directory's screens. Devices that
// cannot call (an iPod touch, an iPad, the simulator) say so in an alert;
// others load the number's "tel:" address in a hidden, zero-size web view
// that the caller keeps, so the system offers the call. Main thread only.

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class View;
}
namespace web {
class WebView;
}

class PhoneCaller {
public:
    static constexpr const char* kCannotCallTitle = "提示";
    static constexpr const char* kCannotCallMessage = "您的设备不能打电话";
    static constexpr const char* kCannotCallButton = "好的,知道了";

    // The "tel:" address of a number. Only its digits and "+", "*", "#" and
    // "-" are kept, so a number from the server cannot turn into another
    // address.
    static std::string telephoneAddress(std::string_view number);
    // False on the device models that have no telephone.
    static bool deviceCanCall();

    // Calls the number; the web view is made in `host` on first use.
    void call(std::string_view number, ui::View& host);
    const std::shared_ptr<web::WebView>& phoneCallWebView() const { return phoneCallWebView_; }

private:
    std::shared_ptr<web::WebView> phoneCallWebView_;
};
