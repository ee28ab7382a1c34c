#pragma once

// The payment web page the cashier pushes for a web payment. It loads the
// payment host's page, watches where the page goes for the notify address
// that carries the result, and hands a link to the service city's bank
// application on to that application. Left by its back button or by the
// notify address, it pops itself and tells its delegate the result:
// 1 paid, 2 not paid, 3 no result seen.
//
// A secure host is first contacted by a connection of the page's own: the
// request waits until that connection has its response (the platform has
// verified the server by then), and is then loaded; further pages of that
// host load at once. The notify address counts only on the payment host
// (ServerSettings kPayHost: scheme, host and port); elsewhere it is an
// ordinary page. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/QVBasicViewController.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLRequest.h"
#include "platform/web/WebView.h"

class LMPayWebViewControllerDelegate {
public:
    virtual ~LMPayWebViewControllerDelegate() = default;
    virtual void lmpayWebResult(long payResult) = 0;
};

class LMPayWebViewController : public QVBasicViewController, public web::WebViewDelegate {
public:
    static constexpr long kResultPaid = 1;
    static constexpr long kResultNotPaid = 2;
    static constexpr long kResultNotSeen = 3;
    static constexpr const char* kNotifyMark = "/payment_notify/front/notify?params=";
    static constexpr const char* kBankAppMissing = "您还没有安装Belvo银行客户端";

    // init: the page the cashier pushes once it has set urlString and
    // delegate.
    static std::shared_ptr<LMPayWebViewController> init();
    static std::shared_ptr<LMPayWebViewController> create() { return init(); }
    std::string className() const override { return "LMPayWebViewController"; }

    const std::string& urlString() const { return urlString_; }
    void setUrlString(std::string address) { urlString_ = std::move(address); }
    std::shared_ptr<LMPayWebViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LMPayWebViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    // Pops the page and reports the result.
    void backBtnClicked(ui::Button& sender) override;

    // ---- web::WebViewDelegate ----
    bool shouldStartLoadWithRequest(web::WebView& webView, const net::URLRequest& request,
                                    web::NavigationType type) override;

    // ---- the first contact with a secure host ----
    void preContactDidReceiveResponse(net::URLConnection& connection);
    void preContactDidFail(net::URLConnection& connection);

    long payResult() const { return payResult_; }
    const std::string& domain() const { return domain_; }
    bool authenticated() const { return authenticated_; }
    const std::shared_ptr<web::WebView>& webView() const { return webView_; }
    // The request held back while its secure host is first contacted.
    const std::optional<net::URLRequest>& heldRequest() const { return request_; }
    const std::optional<net::URLRequest>& request() const { return request_; }
    // The first contact of that secure host, while it runs.
    const std::shared_ptr<net::URLConnection>& urlConnection() const { return urlConnection_; }

    // The result a notify address carries: 1 for a "status" of "success",
    // 2 for anything else (also a parameter that does not read as JSON).
    static long resultOfNotify(const std::string& address);
    // Whether the address is the payment host's notify address.
    static bool isPaymentHostNotify(const net::URL& url);

protected:
    LMPayWebViewController() = default;

private:
    void startPreContact(const net::URLRequest& request);
    void stopPreContact();
    bool handOffToBankApp(const std::string& address);
    void leave();

    std::string urlString_;
    std::weak_ptr<LMPayWebViewControllerDelegate> delegate_;
    long payResult_ = kResultNotSeen;
    std::string domain_;
    bool authenticated_ = false;
    bool left_ = false;
    std::optional<net::URLRequest> request_;
    std::shared_ptr<net::URLConnection> urlConnection_;
    std::shared_ptr<web::WebView> webView_;
};
