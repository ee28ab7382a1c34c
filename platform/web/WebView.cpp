#include "platform/web/WebView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/base/Guard.h"
#include "platform/foundation/StringEncoding.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLError.h"
#include "platform/net/URLResponse.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/ImageView.h"
#include "platform/web/ExternalURLHandler.h"
#include "platform/web/PageFixtures.h"
#include "platform/web/URLResolution.h"
#include "platform/web/WebContentView.h"

namespace web {

// --- the process-wide JavaScript panels -------------------------------------------

namespace {

JavaScriptPanels& panelStore() {
    static JavaScriptPanels* panels = new JavaScriptPanels();
    return *panels;
}

constexpr double kDefaultTimeout = 60.0;
constexpr std::string_view kUserAgentKey = "UserAgent";

// Replies the page model can show; anything else (a download) stops the
// load as a policy change, as the platform's engine does.
bool isDisplayable(const std::string& mimeType) {
    return mimeType.empty() || mimeType.rfind("text/", 0) == 0 || mimeType.rfind("image/", 0) == 0 ||
           mimeType == "application/xhtml+xml" || mimeType == "application/xml" || mimeType == "application/json" ||
           mimeType == "application/javascript" || mimeType == "application/pdf";
}

fnd::Error policyError(const std::optional<net::URL>& url) {
    fnd::Error error = fnd::Error::withDescription(kWebKitErrorDomain, kWebKitErrorFrameLoadInterruptedByPolicyChange,
                                                   "Frame load interrupted");
    if (url) error.userInfo.set(std::string(net::kURLErrorFailingURLStringErrorKey), url->absoluteString());
    return error;
}

fnd::Error httpStatusError(int status, const std::optional<net::URL>& url) {
    fnd::Error error = fnd::Error::withDescription(kHTTPStatusErrorDomain, status, "HTTP " + std::to_string(status));
    if (url) error.userInfo.set(std::string(net::kURLErrorFailingURLStringErrorKey), url->absoluteString());
    return error;
}

std::string decodeUnmarkedPage(const std::string& bytes, const net::URLResponse* response);

// The page's text in UTF-8 (a NUL read as U+FFFD): a byte-order mark's
// encoding, else the reply's charset, else UTF-8 when the bytes
// are valid UTF-8, else the charset a <meta> names, else GB 18030 (pages of
// this region without a declaration); the bytes as they are when none fits.
std::string decodePage(const std::string& bytes, const net::URLResponse* response) {
    // A byte-order mark decides, before any declaration, as a browser reads it.
    static constexpr std::pair<std::string_view, fnd::StringEncoding> kMarks[] = {
        {"\xEF\xBB\xBF", fnd::StringEncoding::UTF8},
        {"\xFF\xFE", fnd::StringEncoding::UTF16LittleEndian},
        {"\xFE\xFF", fnd::StringEncoding::UTF16BigEndian},
    };
    for (const auto& [mark, encoding] : kMarks) {
        if (bytes.compare(0, mark.size(), mark) != 0) continue;
        if (auto text = fnd::stringWithData(bytes.substr(mark.size()), encoding)) return withNulReplaced(*text);
        break;
    }
    return withNulReplaced(decodeUnmarkedPage(bytes, response));
}

std::string decodeUnmarkedPage(const std::string& bytes, const net::URLResponse* response) {
    auto convert = [&](const std::optional<std::string>& charset) -> std::optional<std::string> {
        if (!charset) return std::nullopt;
        const auto encoding = fnd::encodingForIANACharsetName(*charset);
        if (!encoding) return std::nullopt;
        return fnd::stringWithData(bytes, *encoding);
    };
    if (response) {
        if (auto text = convert(response->textEncodingName())) return *text;
    }
    if (auto text = fnd::stringWithData(bytes, fnd::StringEncoding::UTF8)) return *text;
    if (auto text = convert(HTMLDocument::parse(bytes).declaredCharset())) return *text;
    if (auto text = fnd::stringWithData(bytes, fnd::StringEncoding::GB18030)) return *text;
    return bytes;
}

std::string formatHeight(double height) {
    return std::to_string(static_cast<long long>(std::llround(std::max(0.0, height))));
}

// The quoted text of `'…'` or `"…"`, when that is all `text` holds.
std::optional<std::string> quoted(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.size() < 2 || (text.front() != '\'' && text.front() != '"') || text.back() != text.front()) {
        return std::nullopt;
    }
    std::string_view inner = text.substr(1, text.size() - 2);
    if (inner.find(text.front()) != std::string_view::npos) return std::nullopt;
    return std::string(inner);
}

}  // namespace

void JavaScriptPanels::install(JavaScriptPanels panels) { panelStore() = std::move(panels); }
const JavaScriptPanels& JavaScriptPanels::installed() { return panelStore(); }

// --- the connection's delegate ---------------------------------------------------

// Forwards one load's events to the view while the view lives; the
// connection retains it, the view is held weakly.
class WebView::LoadClient : public net::URLConnectionDelegate {
public:
    LoadClient(std::weak_ptr<WebView> view, std::uint64_t id) : view_(std::move(view)), id_(id) {}

    void didReceiveResponse(net::URLConnection&, const std::shared_ptr<const net::URLResponse>& response) override {
        if (auto view = view_.lock()) view->loadReceivedResponse(id_, response);
    }
    void didReceiveData(net::URLConnection&, const base::Data& data) override {
        if (auto view = view_.lock()) {
            view->loadReceivedData(id_, std::string(reinterpret_cast<const char*>(data.data()), data.size()));
        }
    }
    // The redirect's reply has been through loadReceivedResponse, which asked
    // the hook: a vetoed or replaced load is no longer current, and its
    // redirect is not followed (nothing is sent to the address refused).
    std::optional<net::URLRequest> willSendRequest(net::URLConnection&, const net::URLRequest& request,
                                                   const std::shared_ptr<const net::URLResponse>&) override {
        const auto view = view_.lock();
        if (!view || !view->isCurrent(id_)) return std::nullopt;
        return request;
    }
    void didFinishLoading(net::URLConnection&) override {
        if (auto view = view_.lock()) view->loadFinished(id_);
    }
    void didFailWithError(net::URLConnection&, const fnd::Error& error) override {
        if (auto view = view_.lock()) view->loadFailed(id_, error);
    }

private:
    std::weak_ptr<WebView> view_;
    std::uint64_t id_;
};

// --- making ----------------------------------------------------------------------

std::shared_ptr<WebView> WebView::create(const ui::Rect& frame) { return adopt(new WebView(frame)); }

WebView::WebView(const ui::Rect& frame) : View(frame) {}

WebView::~WebView() {
    if (pending_ && pending_->connection) pending_->connection->cancel();
    if (refreshTimer_) refreshTimer_->invalidate();
}

void WebView::didCreate() {
    View::didCreate();
    // A page shows on white until it says otherwise, as the platform's web
    // view does; a screen that wants its own background behind the page
    // sets one.
    setBackgroundColor(ui::Color::whiteColor());
    const ui::Rect area(0, 0, bounds().size.width, bounds().size.height);
    scrollView_ = ui::ScrollView::create(area);
    scrollView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    addSubview(scrollView_);
    contentView_ = WebContentView::create(area);
    contentView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    contentView_->setTapHandler([weak = std::weak_ptr<WebView>(sharedFromThis<WebView>())](const PageLayout::Target& target) {
        if (auto view = weak.lock()) view->followTarget(target);
    });
    scrollView_->addSubview(contentView_);
    // The edge shadows the platform's page view carries (hidden from iOS 7
    // on, but present: screens strip their images).
    for (const char* edge : {"shadow-top", "shadow-bottom", "shadow-left", "shadow-right"}) {
        auto shadow = ui::ImageView::create(ui::Rect(0, 0, area.size.width, 10));
        shadow->setName(edge);
        shadow->setImage(ui::Image::filled(1, 10, ui::Color::colorWithWhite(0, 0.2)));
        shadow->setHidden(true);
        scrollView_->addSubview(shadow);
    }
    userAgent_ = fnd::UserDefaults::standardUserDefaults()->stringForKey(kUserAgentKey).value_or(systemUserAgent());
}

std::string WebView::systemUserAgent() {
    std::string version = ui::Device::currentDevice().systemVersion();
    std::replace(version.begin(), version.end(), '.', '_');
    const std::string model = ui::Device::currentDevice().model();
    return "Mozilla/5.0 (" + model + "; CPU " + model + " OS " + version +
           " like Mac OS X) AppleWebKit/537.51.1 (KHTML, like Gecko) Mobile/11A465";
}

// --- loading ---------------------------------------------------------------------

void WebView::loadRequest(const net::URLRequest& request) { navigate(request, NavigationType::Other); }

void WebView::loadHTMLString(std::string html, const std::optional<net::URL>& baseURL) {
    navigate(net::URLRequest(baseURL ? baseURL : net::URL::withString("about:blank")), NavigationType::Other,
             std::move(html));
}

void WebView::stopLoading() {
    if (refreshTimer_) refreshTimer_->invalidate();
    finishOwedLoadLater();
    if (pending_) endPending(net::cancelledError(pending_->request.url()), true);
}

void WebView::reload() {
    if (pending_) {
        navigate(pending_->request, NavigationType::Reload,
                 pending_->source == Source::Markup ? std::optional<std::string>(pending_->html) : std::nullopt);
        return;
    }
    if (historyIndex_ < 0) return;
    const HistoryEntry& entry = history_[static_cast<std::size_t>(historyIndex_)];
    navigate(entry.request, NavigationType::Reload,
             entry.fromMarkup ? std::optional<std::string>(entry.html) : std::nullopt);
}

// Back and forward show the page as it was loaded (the page cache), after
// asking the hook.
void WebView::goBack() {
    if (!canGoBack()) return;
    const HistoryEntry entry = history_[static_cast<std::size_t>(historyIndex_ - 1)];
    navigate(entry.request, NavigationType::BackForward, entry.html, historyIndex_ - 1);
}

void WebView::goForward() {
    if (!canGoForward()) return;
    const HistoryEntry entry = history_[static_cast<std::size_t>(historyIndex_ + 1)];
    navigate(entry.request, NavigationType::BackForward, entry.html, historyIndex_ + 1);
}

std::optional<net::URLRequest> WebView::request() const {
    if (pending_) return pending_->request;
    if (page_) return page_->request;
    return std::nullopt;
}

bool WebView::askShouldStart(const net::URLRequest& request, NavigationType type) {
    auto self = sharedFromThis<WebView>();  // the delegate may drop the view meanwhile
    if (auto delegate = delegate_.lock()) return delegate->shouldStartLoadWithRequest(*this, request, type);
    return true;
}

bool WebView::navigate(net::URLRequest request, NavigationType type, std::optional<std::string> markup,
                       int historyTarget) {
    if (!askShouldStart(request, type)) return false;
    const auto& url = request.url();
    Source source = Source::Network;
    std::string html;
    if (markup) {
        source = Source::Markup;
        html = std::move(*markup);
    } else if (!url) {
        source = Source::Invalid;
    } else if (!isLoadableScheme(*url)) {
        // Scripts and inline data are not run by the page model; other
        // schemes belong to the system.
        if (!url->hasScheme("javascript") && !url->hasScheme("data")) handOff(*url);
        return false;
    } else if (url->hasScheme("about")) {
        source = Source::Blank;
    } else if (auto fixture = PageFixtures::lookup(url->absoluteString()); fixture && fixture->html) {
        source = Source::Markup;
        html = *fixture->html;
    }

    if (refreshTimer_) refreshTimer_->invalidate();
    finishOwedLoadLater();
    if (pending_) endPending(net::cancelledError(pending_->request.url()), true);

    auto navigation = std::make_unique<Navigation>();
    navigation->id = nextNavigationId_++;
    navigation->type = type;
    navigation->source = source;
    navigation->html = std::move(html);
    navigation->historyTarget = historyTarget;
    // A refresh stands in for the page it refreshes (no history entry of
    // its own); anything else the page or the person starts ends a run of
    // refreshes.
    navigation->replacesEntry = refreshing_;
    if (!refreshing_) refreshesInARow_ = 0;
    if (source == Source::Invalid) navigation->failure = net::urlError(net::kURLErrorUnsupportedURL, std::nullopt);
    if (source == Source::Network) {
        if (!request.valueForHTTPHeaderField("User-Agent")) request.setValue(userAgent_, "User-Agent");
        if (request.timeoutInterval() <= 0) request.setTimeoutInterval(kDefaultTimeout);
    }
    navigation->request = std::move(request);
    pending_ = std::move(navigation);

    const std::uint64_t id = pending_->id;
    std::weak_ptr<WebView> weak = sharedFromThis<WebView>();
    rt::RunLoop::main().post(base::guard(weak, [id](WebView& view) { view.didStart(id); }));
    if (source == Source::Network) {
        startNetworkLoad(*pending_);
    } else {
        rt::RunLoop::main().post(base::guard(weak, [id](WebView& view) { view.showPage(id); }));
    }
    return true;
}

void WebView::handOff(const net::URL& url) {
    ExternalURLHandler::open(url.absoluteString());
    std::weak_ptr<WebView> weak = sharedFromThis<WebView>();
    rt::RunLoop::main().post(base::guard(weak, [error = net::cancelledError(url)](WebView& view) {
        if (auto delegate = view.delegate_.lock()) delegate->didFailLoadWithError(view, error);
    }));
}

void WebView::startNetworkLoad(Navigation& navigation) {
    auto client = std::make_shared<LoadClient>(sharedFromThis<WebView>(), navigation.id);
    navigation.connection = net::URLConnection::create(navigation.request, client, net::StartImmediately::No);
    navigation.connection->scheduleInRunLoop(rt::RunLoop::main(), rt::kCommonModes);
    navigation.connection->start();
}

void WebView::didStart(std::uint64_t id) {
    if (!isCurrent(id)) return;
    pending_->started = true;
    if (auto delegate = delegate_.lock()) delegate->webViewDidStartLoad(*this);
}

void WebView::showPage(std::uint64_t id) {
    if (!isCurrent(id)) return;
    if (pending_->failure) {
        endPending(*pending_->failure, false);
        return;
    }
    commit(pending_->html);
}

void WebView::endPending(const std::optional<fnd::Error>& error, bool reportLater) {
    std::unique_ptr<Navigation> navigation = std::move(pending_);
    if (!navigation) return;
    if (navigation->connection) navigation->connection->cancel();
    if (!navigation->started || !error) return;
    if (reportLater) {
        std::weak_ptr<WebView> weak = sharedFromThis<WebView>();
        rt::RunLoop::main().post(base::guard(weak, [error = *error](WebView& view) {
            if (auto delegate = view.delegate_.lock()) delegate->didFailLoadWithError(view, error);
        }));
        return;
    }
    auto self = sharedFromThis<WebView>();
    if (auto delegate = delegate_.lock()) delegate->didFailLoadWithError(*this, *error);
}

void WebView::commit(std::string html) {
    std::unique_ptr<Navigation> navigation = std::move(pending_);
    auto page = std::make_shared<Page>();
    page->request = navigation->request;
    page->url = page->request.url() ? page->request.url()->absoluteString() : std::string("about:blank");
    page->document = HTMLDocument::parse(html);
    page->html = std::move(html);
    page->layout = PageLayout::create(page->html, page->url);

    HistoryEntry entry{page->request, page->url, page->html, navigation->source != Source::Network,
                       page->document.title()};
    if (navigation->historyTarget >= 0 && navigation->historyTarget < static_cast<int>(history_.size())) {
        historyIndex_ = navigation->historyTarget;
    } else if ((navigation->type == NavigationType::Reload || navigation->replacesEntry) && historyIndex_ >= 0) {
        history_[static_cast<std::size_t>(historyIndex_)] = std::move(entry);
    } else {
        history_.resize(static_cast<std::size_t>(historyIndex_ + 1));
        history_.push_back(std::move(entry));
        historyIndex_ = static_cast<int>(history_.size()) - 1;
    }
    page_ = std::move(page);

    std::weak_ptr<WebView> weak = sharedFromThis<WebView>();
    page_->layout->setChangeHandler(base::guard(weak, [](WebView& view) { view.pageLayoutChanged(); }));
    contentView_->setPage(page_->layout, pageTitle());
    layOutPage();

    // As a browser's load event, the finish waits for the page's style
    // sheets and pictures (each ends, arrived or failed, on its own); a
    // refresh tag's delay counts from it, as a browser's does.
    if (page_->layout->isComplete()) {
        reportFinish();
    } else {
        finishOwed_ = true;
    }
}

void WebView::reportFinish() {
    finishOwed_ = false;
    scheduleRefresh();
    auto self = sharedFromThis<WebView>();
    if (auto delegate = delegate_.lock()) delegate->webViewDidFinishLoad(*this);
}

// A page still waiting for its sheets or pictures when another navigation
// begins, or the load is stopped, finishes as it stands (on a later turn).
void WebView::finishOwedLoadLater() {
    if (!finishOwed_) return;
    finishOwed_ = false;
    std::weak_ptr<WebView> weak = sharedFromThis<WebView>();
    rt::RunLoop::main().post(base::guard(weak, [](WebView& view) {
        if (auto delegate = view.delegate_.lock()) delegate->webViewDidFinishLoad(view);
    }));
}

// A <meta http-equiv="refresh"> navigates after its delay on the main clock,
// unless the page was left or another load began first.
// As a browser: a delay of 0 or less waits kMinRefreshDelay, and after
// kMaxRefreshesInARow refreshes with nothing else between them (a page
// refreshing itself, two pages refreshing to each other) the page stays.
void WebView::scheduleRefresh() {
    const auto& refresh = page_->document.refresh();
    if (!refresh || refreshesInARow_ >= kMaxRefreshesInARow) return;
    std::weak_ptr<const Page> page = page_;
    std::weak_ptr<WebView> weak = sharedFromThis<WebView>();
    const std::string target = refresh->url;
    const double delay = std::max(refresh->delaySeconds, kMinRefreshDelay);
    refreshTimer_ = rt::Timer::oneShot(delay, base::guard(weak, [page, target](WebView& view) {
        if (view.pending_ || view.page_ != page.lock()) return;
        ++view.refreshesInARow_;
        view.refreshing_ = true;
        view.navigateFromPage(target.empty() ? view.page_->url : target, NavigationType::Other);
        view.refreshing_ = false;
    }));
    rt::RunLoop::main().addTimer(refreshTimer_, rt::kDefaultMode);
}

// --- load events -----------------------------------------------------------------

void WebView::loadReceivedResponse(std::uint64_t id, const std::shared_ptr<const net::URLResponse>& response) {
    if (!isCurrent(id)) return;
    const int status = net::statusCodeOf(response.get());
    const auto* http = dynamic_cast<const net::HTTPURLResponse*>(response.get());
    const auto location = http ? http->valueForHTTPHeaderField("Location") : std::nullopt;
    if (status >= 300 && status < 400 && location) {
        // A server redirect is a navigation of its own: the hook may stop it.
        const auto target = resolveURL(response->url(), *location);
        if (!target) return;
        if (!mayOpenFromPage(response->url(), *target)) {
            endPending(policyError(target), false);
            return;
        }
        net::URLRequest redirected = pending_->request;
        redirected.setURL(target);
        const bool allowed = askShouldStart(redirected, NavigationType::Other);
        if (!isCurrent(id)) return;  // the hook began something else
        if (!allowed) {
            endPending(policyError(target), false);
        } else if (!isLoadableScheme(*target)) {
            ExternalURLHandler::open(target->absoluteString());
            endPending(net::cancelledError(target), false);
        } else {
            pending_->request = std::move(redirected);
            pending_->body.clear();
        }
        return;
    }
    if (status >= 400) {
        endPending(httpStatusError(status, response->url()), false);
        return;
    }
    pending_->response = response;
    pending_->body.clear();
    if (!isDisplayable(response->mimeType())) endPending(policyError(response->url()), false);
}

void WebView::loadReceivedData(std::uint64_t id, const std::string& bytes) {
    if (isCurrent(id)) pending_->body += bytes;
}

void WebView::loadFinished(std::uint64_t id) {
    if (!isCurrent(id)) return;
    if (pending_->response) pending_->request.setURL(pending_->response->url());
    commit(decodePage(pending_->body, pending_->response.get()));
}

void WebView::loadFailed(std::uint64_t id, const fnd::Error& error) {
    if (isCurrent(id)) endPending(error, false);
}

// --- the page ---------------------------------------------------------------------

std::string WebView::pageTitle() const {
    if (!page_) return {};
    if (auto fixture = PageFixtures::lookup(page_->url); fixture && fixture->title) return *fixture->title;
    return page_->document.title();
}

double WebView::contentHeight() const {
    if (!page_) return 0;
    if (auto fixture = PageFixtures::lookup(page_->url); fixture && fixture->bodyHeight) return *fixture->bodyHeight;
    return page_->layout ? page_->layout->height() : 0;
}

// The page is laid out at the view's width (its viewport, whatever its
// <meta name=viewport> says: these screens show pages at their own width),
// and the scroll view scrolls through its laid-out height.
void WebView::layOutPage() {
    if (!page_ || !page_->layout) return;
    const double width = bounds().size.width > 0 ? bounds().size.width : kDefaultPageWidth;
    page_->layout->layout(width, bounds().size.height);
    fitContentToPage();
}

void WebView::fitContentToPage() {
    const double width = bounds().size.width > 0 ? bounds().size.width : kDefaultPageWidth;
    const double height = contentHeight();
    contentView_->setFrame(ui::Rect(0, 0, width, std::max(height, bounds().size.height)));
    scrollView_->setContentSize(ui::Size(width, height));
    contentView_->setNeedsDisplay();
}

void WebView::pageLayoutChanged() {
    fitContentToPage();
    if (finishOwed_ && page_ && page_->layout->isComplete()) reportFinish();
}

void WebView::layoutSubviews() {
    View::layoutSubviews();
    if (page_ && page_->layout && bounds().size.width > 0 && bounds().size.width != page_->layout->laidOutWidth()) {
        layOutPage();
    }
}

std::vector<HistoryItem> WebView::backForwardList() const {
    std::vector<HistoryItem> items;
    for (const auto& entry : history_) items.push_back({entry.url, entry.title});
    return items;
}

std::optional<std::string> WebView::scriptedNavigation(std::string_view script) const {
    for (std::string_view target : {"window.location.href", "document.location.href", "location.href",
                                    "window.location", "document.location", "location"}) {
        if (script.rfind(target, 0) != 0) continue;
        std::string_view rest = script.substr(target.size());
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        if (!rest.empty() && rest.front() == '=' && (rest.size() < 2 || rest[1] != '=')) return quoted(rest.substr(1));
        for (std::string_view call : {".replace(", ".assign("}) {
            if (rest.rfind(call, 0) == 0 && rest.back() == ')') {
                return quoted(rest.substr(call.size(), rest.size() - call.size() - 1));
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::string WebView::stringByEvaluatingJavaScriptFromString(std::string_view script) {
    evaluatedScripts_.emplace_back(script);
    const std::string s = PageFixtures::normalizeScript(script);
    if (s == "navigator.userAgent") return userAgent_;
    if (auto target = scriptedNavigation(s)) {
        navigateFromPage(*target, NavigationType::Other);
        return {};
    }
    if (!page_) return {};
    if (auto assigned = restyleFromScript(s)) return *assigned;
    if (auto fixture = PageFixtures::lookup(page_->url)) {
        if (fixture->evaluate) {
            if (auto answer = fixture->evaluate(s)) return *answer;
        }
        if (auto it = fixture->answers.find(s); it != fixture->answers.end()) return it->second;
    }
    const HTMLDocument& doc = page_->document;
    if (s == "document.title") return pageTitle();
    if (s == "document.body.offsetHeight" || s == "document.body.scrollHeight") return formatHeight(contentHeight());
    if (s == "document.body.innerText" || s == "document.body.textContent") return doc.bodyText();
    if (s == "document.getElementsByTagName('html')[0].innerHTML" ||
        s == "document.getElementsByTagName(\"html\")[0].innerHTML" || s == "document.documentElement.innerHTML") {
        return doc.htmlInnerHTML();
    }
    if (s == "location.href" || s == "window.location.href" || s == "document.URL" || s == "document.location.href") {
        return page_->url;
    }
    static constexpr std::string_view kById = "document.getElementById(";
    if (s.rfind(kById, 0) == 0) {
        const std::size_t close = s.find(')', kById.size());
        if (close != std::string::npos) {
            const auto id = quoted(std::string_view(s).substr(kById.size(), close - kById.size()));
            const HTMLDocument::Element* element = id ? doc.elementById(*id) : nullptr;
            const std::string_view member = std::string_view(s).substr(close + 1);
            if (element && (member == ".innerText" || member == ".textContent")) return element->innerText;
            if (element && member == ".innerHTML") return element->innerHTML;
        }
    }
    return {};
}

// The scripts that restyle the page (a class set on an element by id, the
// body's text size): the page is styled and laid out again. The assigned
// value is the script's answer, as it is in a browser.
std::optional<std::string> WebView::restyleFromScript(const std::string& script) {
    std::string_view s = script;
    for (std::string_view prefix : {"window.", "document."}) {
        if (s.rfind(prefix, 0) == 0) s.remove_prefix(prefix.size());
    }
    if (s.rfind("document.", 0) == 0) s.remove_prefix(9);
    const std::size_t equals = s.find('=');
    if (equals == std::string_view::npos || !page_ || !page_->layout) return std::nullopt;
    std::string_view target = s.substr(0, equals);
    while (!target.empty() && target.back() == ' ') target.remove_suffix(1);
    auto value = quoted(s.substr(equals + 1));
    if (!value) {
        std::string_view rest = s.substr(equals + 1);
        while (!rest.empty() && (rest.back() == ';' || rest.back() == ' ')) rest.remove_suffix(1);
        value = quoted(rest);
    }
    if (!value) return std::nullopt;
    static constexpr std::string_view kById = "getElementById(";
    static constexpr std::string_view kClass = ").className";
    if (target.rfind(kById, 0) == 0 && target.size() > kById.size() + kClass.size() &&
        target.substr(target.size() - kClass.size()) == kClass) {
        const auto id = quoted(target.substr(kById.size(), target.size() - kById.size() - kClass.size()));
        if (!id) return std::nullopt;
        page_->layout->setElementClass(*id, *value);
        fitContentToPage();
        return value;
    }
    if (target == "body.style.fontSize") {
        page_->layout->setBodyFontSize(*value);
        fitContentToPage();
        return value;
    }
    return std::nullopt;
}

std::string WebView::describeContent() const {
    std::string out = "url=\"" + pageURL() + "\" title=\"" + pageTitle() + "\"";
    if (isLoading()) out += " loading";
    return out;
}

// --- the page's side ------------------------------------------------------------------

bool WebView::followLink(std::string_view textOrHref) {
    if (!page_) return false;
    const auto& links = page_->document.links();
    auto it = std::find_if(links.begin(), links.end(), [&](const auto& link) { return link.text == textOrHref; });
    if (it == links.end()) {
        it = std::find_if(links.begin(), links.end(), [&](const auto& link) { return link.href == textOrHref; });
    }
    if (it == links.end()) return false;
    navigateFromPage(it->href, NavigationType::LinkClicked);
    return true;
}

// A finger lifted on a link follows it; on a form's submit button it submits
// the form to its action (the page itself when it names none).
void WebView::followTarget(const PageLayout::Target& target) {
    if (!page_) return;
    if (target.kind == PageLayout::Target::Kind::Link) {
        navigateFromPage(target.address, NavigationType::LinkClicked);
    } else if (target.kind == PageLayout::Target::Kind::Submit) {
        submitForm(target);
    }
}

// A form's submission: its values encoded (never spliced in as typed) into
// the action's query for GET, or into a form-encoded body for POST.
void WebView::submitForm(const PageLayout::Target& form) {
    const std::optional<net::URL> base = page_->request.url();
    auto action = resolveURL(base, form.address.empty() ? page_->url : form.address);
    if (!action) return;
    const std::string encoded = formURLEncoded(form.formValues);
    if (form.method != "post") action = withFormQuery(*action, encoded);
    if (!action) return;
    if (!mayOpenFromPage(base, *action)) {
        reportRefused(*action);
        return;
    }
    net::URLRequest request(action);
    if (form.method == "post") {
        request.setHTTPMethod("POST");
        request.setValue("application/x-www-form-urlencoded", "Content-Type");
        request.setHTTPBody(encoded);
    }
    navigate(std::move(request), NavigationType::FormSubmitted);
}

bool WebView::navigateFromPage(std::string_view address, NavigationType type) {
    const std::optional<net::URL> base = page_ ? page_->request.url() : std::nullopt;
    const auto target = resolveURL(base, address);
    if (!target) return false;
    if (!mayOpenFromPage(base, *target)) {
        // A page from the web (or an HTML string on a web base) may not show
        // local files: nothing is loaded or asked, the load is reported refused.
        reportRefused(*target);
        return true;
    }
    navigate(net::URLRequest(target), type);
    return true;
}

void WebView::reportRefused(const net::URL& url) {
    std::weak_ptr<WebView> weak = sharedFromThis<WebView>();
    rt::RunLoop::main().post(base::guard(weak, [error = policyError(url)](WebView& view) {
        if (auto delegate = view.delegate_.lock()) delegate->didFailLoadWithError(view, error);
    }));
}

void WebView::runAlert(const std::string& message) {
    auto self = sharedFromThis<WebView>();
    if (auto delegate = delegate_.lock(); delegate && delegate->runJavaScriptAlertPanel(*this, message)) return;
    if (const auto alert = JavaScriptPanels::installed().alert) alert(*this, message);
}

bool WebView::runConfirm(const std::string& message) {
    auto self = sharedFromThis<WebView>();
    if (auto delegate = delegate_.lock()) {
        if (auto answer = delegate->runJavaScriptConfirmPanel(*this, message)) return *answer;
    }
    if (const auto confirm = JavaScriptPanels::installed().confirm) return confirm(*this, message);
    return false;
}

std::string WebView::runPrompt(const std::string& prompt, const std::string& defaultText) {
    auto self = sharedFromThis<WebView>();
    if (auto delegate = delegate_.lock()) {
        if (auto answer = delegate->runJavaScriptTextInputPanel(*this, prompt, defaultText)) return *answer;
    }
    if (const auto input = JavaScriptPanels::installed().prompt) return input(*this, prompt, defaultText);
    return {};
}

// The failure is reported where the load would have reported its end: after
// its start, on a later turn.
bool WebView::failPendingLoad(std::int64_t code) {
    if (!pending_) return false;
    const auto& url = pending_->request.url();
    pending_->failure = code == kWebKitErrorFrameLoadInterruptedByPolicyChange ? policyError(url) : net::urlError(code, url);
    if (pending_->connection) pending_->connection->cancel();
    pending_->source = Source::Invalid;
    const std::uint64_t id = pending_->id;
    std::weak_ptr<WebView> weak = sharedFromThis<WebView>();
    rt::RunLoop::main().post(base::guard(weak, [id](WebView& view) { view.showPage(id); }));
    return true;
}

}  // namespace web
