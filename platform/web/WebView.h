#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/View.h"
#include "platform/web/HTMLDocument.h"
#include "platform/web/PageLayout.h"

namespace net {
class URLConnection;
class URLResponse;
}  // namespace net

namespace rt {
class Timer;
}

namespace web {

class WebView;
class WebContentView;
class WebViewDriver;

// UIWebViewNavigationType.
enum class NavigationType {
    LinkClicked = 0,
    FormSubmitted = 1,
    BackForward = 2,
    Reload = 3,
    FormResubmitted = 4,
    Other = 5,
};

// The page engine's error domain and its "frame load interrupted" code: a
// navigation stopped by a policy decision (a vetoed redirect, a reply the
// page cannot show).
inline constexpr std::string_view kWebKitErrorDomain = "WebKitErrorDomain";
inline constexpr std::int64_t kWebKitErrorFrameLoadInterruptedByPolicyChange = 102;

// A page whose server answered with an HTTP error status (400 and above)
// fails in this domain with the status as its code: the reply's body is
// an error page of the server, not the page the screen asked for, so the
// screen's own failure handling shows rather than that body as text.
inline constexpr std::string_view kHTTPStatusErrorDomain = "WebViewHTTPStatusErrorDomain";

// UIWebViewDelegate, plus the page's JavaScript panels. Every method is
// optional; all are called on the main thread.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // webView:shouldStartLoadWithRequest:navigationType: — asked for every
    // navigation (a first load, a link click, a redirect, a refresh, a
    // script's location change, back and forward, reload); false stops it.
    virtual bool shouldStartLoadWithRequest(WebView&, const net::URLRequest&, NavigationType) { return true; }
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void didFailLoadWithError(WebView&, const fnd::Error&) {}

    // webView:runJavaScriptAlertPanelWithMessage:initiatedByFrame: — true
    // when the delegate showed the panel.
    virtual bool runJavaScriptAlertPanel(WebView&, const std::string& message) { return false; }
    // …ConfirmPanelWithMessage: — the user's answer; nothing: not answered.
    virtual std::optional<bool> runJavaScriptConfirmPanel(WebView&, const std::string& message) { return std::nullopt; }
    // …TextInputPanelWithPrompt:defaultText: — the text; nothing: not answered.
    virtual std::optional<std::string> runJavaScriptTextInputPanel(WebView&, const std::string& prompt,
                                                                   const std::string& defaultText) {
        return std::nullopt;
    }
};

// The answers every web view of the process gives a page's alert(), confirm()
// and prompt() when its delegate does not answer (what an extension of the
// platform's web view installs once). Without them: an alert shows nothing,
// confirm() is false, prompt() is "". Main thread.
struct JavaScriptPanels {
    std::function<void(WebView&, const std::string& message)> alert;
    std::function<bool(WebView&, const std::string& message)> confirm;
    std::function<std::string(WebView&, const std::string& prompt, const std::string& defaultText)> prompt;

    static void install(JavaScriptPanels panels);
    static void reset() { install({}); }
    static const JavaScriptPanels& installed();
};

// One page in the back-forward list.
struct HistoryItem {
    std::string url;
    std::string title;
};

// A web view (UIWebView): pages load through net::URLConnection on the main
// run loop (sharing its cookies), are laid out by litehtml off the main loop
// (PageLayout) and painted by the content view through PageLayout::draw;
// their HTML is also scanned for title, links, refresh, body text and element
// ids, from which scripts are answered, else from the page's fixture (there
// is no script engine). See WebViewDriver for the page's side of things in
// tests.
//
// Every load that reports webViewDidStartLoad ends with exactly one of
// webViewDidFinishLoad or didFailLoadWithError: a load replaced by a new one,
// or stopped by stopLoading(), fails with -999. Addresses the view does not
// load itself go to ExternalURLHandler and are reported as a cancelled load
// (-999) without a start. A page that is not itself a local file cannot
// lead to one (a link, refresh, script or redirect to "file:"): that
// navigation is refused with 102 in "WebKitErrorDomain", without a start;
// the application's own loadRequest and loadHTMLString may open local
// files. Delegate calls other than the should-start
// question arrive on later turns of the main loop, never inside the call that
// caused them. The delegate is held weakly; a view that goes away cancels its
// load and nothing more is reported.
class WebView : public ui::View {
public:
    static std::shared_ptr<WebView> create(const ui::Rect& frame = {});
    ~WebView() override;
    std::string className() const override { return "UIWebView"; }

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The page's scroll view: content size follows the page; its delegate,
    // bounces, indicators and scrollsToTop are the app's to set.
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    // The view that shows the page inside the scroll view.
    const std::shared_ptr<WebContentView>& contentView() const { return contentView_; }

    // --- loading ------------------------------------------------------------
    // loadRequest: — http, https and file through the network layer (the
    // request keeps its cache policy and time-out, 60 s when none is given,
    // and gets the user agent unless it has one), "about:blank" at once,
    // other schemes handed off. A request without URL fails with -1002.
    void loadRequest(const net::URLRequest& request);
    // loadHTMLString:baseURL: — links resolve against `baseURL`; the page's
    // address is the base, or "about:blank" without one.
    void loadHTMLString(std::string html, const std::optional<net::URL>& baseURL);
    void stopLoading();
    void reload();
    void goBack();
    void goForward();
    bool canGoBack() const { return historyIndex_ > 0; }
    bool canGoForward() const { return historyIndex_ >= 0 && historyIndex_ + 1 < static_cast<int>(history_.size()); }
    // True from a load's start until its finish (which waits for the page's
    // style sheets and pictures) or failure.
    bool isLoading() const { return pending_ != nullptr || finishOwed_; }
    // The request being loaded, else the one of the page shown; nothing
    // before the first load.
    std::optional<net::URLRequest> request() const;

    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool s) { scalesPageToFit_ = s; }
    bool allowsInlineMediaPlayback() const { return allowsInlineMediaPlayback_; }
    void setAllowsInlineMediaPlayback(bool a) { allowsInlineMediaPlayback_ = a; }
    bool mediaPlaybackRequiresUserAction() const { return mediaPlaybackRequiresUserAction_; }
    void setMediaPlaybackRequiresUserAction(bool r) { mediaPlaybackRequiresUserAction_ = r; }

    // The user agent this view sends: the "UserAgent" user default when the
    // view was made (the app registers it), else the platform's own.
    const std::string& userAgent() const { return userAgent_; }
    // The platform's own user agent for the current device profile.
    static std::string systemUserAgent();

    // --- the page -------------------------------------------------------------
    // stringByEvaluatingJavaScriptFromString:. Answered from the page shown:
    // "document.title", "document.body.offsetHeight", "document.body.innerText",
    // "document.getElementsByTagName('html')[0].innerHTML",
    // "document.getElementById('ID').innerText" / ".innerHTML",
    // "navigator.userAgent", "location.href" (also "document.URL"); an
    // assignment to "location"/"location.href"/"window.location…" navigates;
    // everything else from the page's fixture. Unknown: "".
    std::string stringByEvaluatingJavaScriptFromString(std::string_view script);
    // Every script evaluated, in order, as given.
    const std::vector<std::string>& evaluatedScripts() const { return evaluatedScripts_; }

    // The page shown (nothing before the first finished load).
    const HTMLDocument* document() const { return page_ ? &page_->document : nullptr; }
    // The address of the page shown; empty before the first finished load.
    std::string pageURL() const { return page_ ? page_->url : std::string(); }
    // The page's title as the page answers "document.title".
    std::string pageTitle() const;
    // The page's height: the fixture's, else its laid-out height at the
    // view's width.
    double contentHeight() const;
    // The page shown as laid out (nothing before the first finished load).
    std::shared_ptr<PageLayout> pageLayout() const { return page_ ? page_->layout : nullptr; }
    // The width a page is laid out at while the view has none.
    static constexpr double kDefaultPageWidth = 320;

    // The back-forward list and the index of the page shown (-1: none).
    std::vector<HistoryItem> backForwardList() const;
    int currentHistoryIndex() const { return historyIndex_; }

    std::string describeContent() const override;

    void layoutSubviews() override;

protected:
    explicit WebView(const ui::Rect& frame);
    void didCreate() override;

private:
    friend class WebViewDriver;
    class LoadClient;

    enum class Source { Network, Markup, Blank, Invalid };
    struct Page {
        net::URLRequest request;
        std::string url;
        std::string html;
        HTMLDocument document;
        std::optional<double> fixtureHeight;
        std::optional<std::string> fixtureTitle;
        std::shared_ptr<PageLayout> layout;
    };
    struct HistoryEntry {
        net::URLRequest request;
        std::string url;
        std::string html;  // the page as loaded (back and forward show it again)
        bool fromMarkup = false;
        std::string title;
    };
    struct Navigation {
        std::uint64_t id = 0;
        net::URLRequest request;
        NavigationType type = NavigationType::Other;
        Source source = Source::Network;
        std::string html;  // Markup: the page to show
        int historyTarget = -1;
        bool replacesEntry = false;  // a refresh: takes the place of the page it refreshes
        bool started = false;
        std::shared_ptr<net::URLConnection> connection;
        std::shared_ptr<const net::URLResponse> response;
        std::string body;
        std::optional<fnd::Error> failure;  // set: the load ends with it
    };

    // Asks the hook and starts the navigation; false when it was vetoed or
    // handed off.
    bool navigate(net::URLRequest request, NavigationType type, std::optional<std::string> markup = std::nullopt,
                  int historyTarget = -1);
    bool askShouldStart(const net::URLRequest& request, NavigationType type);
    void handOff(const net::URL& url);
    // A page's navigation the view refuses (a local file from a web page):
    // reported as a policy failure (102) on a later turn, without a start.
    void reportRefused(const net::URL& url);
    void startNetworkLoad(Navigation& navigation);
    void didStart(std::uint64_t id);
    // Shows a page that needs no network (markup, blank), or ends the load
    // with its recorded failure.
    void showPage(std::uint64_t id);
    // Ends the pending load; `error` reported when it had started.
    void endPending(const std::optional<fnd::Error>& error, bool reportLater);
    void commit(std::string html);
    void scheduleRefresh();

    // Load events, from LoadClient.
    void loadReceivedResponse(std::uint64_t id, const std::shared_ptr<const net::URLResponse>& response);
    void loadReceivedData(std::uint64_t id, const std::string& bytes);
    void loadFinished(std::uint64_t id);
    void loadFailed(std::uint64_t id, const fnd::Error& error);
    bool isCurrent(std::uint64_t id) const { return pending_ && pending_->id == id; }

    // The page's side (WebViewDriver).
    bool followLink(std::string_view textOrHref);
    // A finger lifted on a link or a submit button.
    void followTarget(const PageLayout::Target& target);
    void submitForm(const PageLayout::Target& form);
    void reportFinish();
    void finishOwedLoadLater();
    void layOutPage();
    void fitContentToPage();
    void pageLayoutChanged();
    std::optional<std::string> restyleFromScript(const std::string& script);
    bool navigateFromPage(std::string_view address, NavigationType type);
    void runAlert(const std::string& message);
    bool runConfirm(const std::string& message);
    std::string runPrompt(const std::string& prompt, const std::string& defaultText);
    bool failPendingLoad(std::int64_t code);
    std::optional<std::string> scriptedNavigation(std::string_view script) const;

    std::weak_ptr<WebViewDelegate> delegate_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<WebContentView> contentView_;
    std::string userAgent_;
    bool scalesPageToFit_ = false;
    bool allowsInlineMediaPlayback_ = false;
    bool mediaPlaybackRequiresUserAction_ = true;

    std::unique_ptr<Navigation> pending_;
    std::uint64_t nextNavigationId_ = 1;
    std::shared_ptr<const Page> page_;
    std::vector<HistoryEntry> history_;
    int historyIndex_ = -1;
    std::shared_ptr<rt::Timer> refreshTimer_;
    // The shortest wait of a refresh, and how many refreshes may follow one
    // another with nothing else starting a load between them.
    static constexpr double kMinRefreshDelay = 0.5;
    static constexpr int kMaxRefreshesInARow = 5;
    int refreshesInARow_ = 0;
    bool refreshing_ = false;  // the navigation being started is a refresh
    std::vector<std::string> evaluatedScripts_;
    // The page is shown; its finish waits for its sheets and pictures.
    bool finishOwed_ = false;
};

}  // namespace web
