#include "platform/net/http/HTTPRequest.h"

#include <utility>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/StringEncoding.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLError.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Thread.h"

namespace net {

namespace {
struct UserAgentSettings {
    std::mutex mutex;
    std::optional<std::string> fixed;
    DeviceDescription device;
};
UserAgentSettings& userAgentSettings() {
    static UserAgentSettings* shared = new UserAgentSettings();
    return *shared;
}
}  // namespace

// The connection's delegate: it keeps the request alive while it loads (the
// connection retains it until done) and hands every event back.
class HTTPRequest::Loading final : public URLConnectionDelegate {
public:
    explicit Loading(std::shared_ptr<HTTPRequest> request) : request_(std::move(request)) {}
    void didReceiveResponse(URLConnection&, const std::shared_ptr<const URLResponse>& response) override {
        request_->received(response);
    }
    void didReceiveData(URLConnection&, const base::Data& data) override { request_->appendReceived(data); }
    void didFinishLoading(URLConnection&) override { request_->loadFinished(); }
    void didFailWithError(URLConnection&, const fnd::Error& error) override { request_->loadFailed(error); }

private:
    std::shared_ptr<HTTPRequest> request_;
};

std::shared_ptr<HTTPRequest> HTTPRequest::requestWithURL(std::optional<URL> url) {
    return std::shared_ptr<HTTPRequest>(new HTTPRequest(std::move(url)));
}

HTTPRequest::HTTPRequest(std::optional<URL> url) : url_(std::move(url)) {}

HTTPRequest::~HTTPRequest() = default;

void HTTPRequest::addRequestHeader(std::string_view name, std::string value) {
    for (auto& header : headers_) {
        if (headerNameEquals(header.first, name)) {
            header.second = std::move(value);
            return;
        }
    }
    headers_.emplace_back(std::string(name), std::move(value));
}

void HTTPRequest::setHeaderIfAbsent(std::string_view name, std::string value) {
    for (const auto& header : headers_) {
        if (headerNameEquals(header.first, name)) return;
    }
    headers_.emplace_back(std::string(name), std::move(value));
}

void HTTPRequest::appendPostData(std::string_view bytes) { postBody_.insert(postBody_.end(), bytes.begin(), bytes.end()); }

void HTTPRequest::setDelegate(std::weak_ptr<HTTPRequestDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

URLRequest HTTPRequest::makeURLRequest() {
    buildPostBody();
    setHeaderIfAbsent("User-Agent", defaultUserAgentString());
    setHeaderIfAbsent("Accept-Encoding", "gzip");
    URLRequest request(url_, URLRequestCachePolicy::UseProtocolCachePolicy, timeOutSeconds_);
    request.setHTTPMethod(method_);
    for (const auto& [name, value] : headers_) request.setValue(value, name);
    if (!postBody_.empty()) request.setHTTPBody(postBody_);
    return request;
}

// --- asynchronous ----------------------------------------------------------------

void HTTPRequest::startAsynchronous() {
    rt::performOnMainThread([self = shared_from_this()] { self->startConnection(); });
}

void HTTPRequest::startConnection() {
    auto connection = URLConnection::create(makeURLRequest(), std::make_shared<Loading>(shared_from_this()),
                                            StartImmediately::No);
    {
        std::lock_guard lock(mutex_);
        if (cancelled_) return;
        connection_ = connection;
    }
    connection->scheduleInRunLoop(rt::RunLoop::main(), rt::kCommonModes);
    connection->start();
}

void HTTPRequest::received(std::shared_ptr<const URLResponse> response) {
    std::lock_guard lock(mutex_);
    response_ = std::move(response);
    responseData_.clear();
}

void HTTPRequest::appendReceived(const base::Data& data) {
    std::lock_guard lock(mutex_);
    responseData_.insert(responseData_.end(), data.begin(), data.end());
}

void HTTPRequest::loadFinished() {
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        connection_.reset();
    }
    notify(false);
}

void HTTPRequest::loadFailed(const fnd::Error& error) {
    {
        std::lock_guard lock(mutex_);
        connection_.reset();
        if (isTimeout(error) && retryCount_ < retriesAllowed_ && !cancelled_) {
            ++retryCount_;
            response_.reset();
            responseData_.clear();
            rt::performOnMainThread([self = shared_from_this()] { self->startConnection(); });
            return;
        }
        finished_ = true;
        error_ = error;
    }
    notify(true);
}

void HTTPRequest::notify(bool failed) {
    std::shared_ptr<HTTPRequestDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        delegate = delegate_.lock();
    }
    if (!delegate) return;
    auto call = [self = shared_from_this(), weak = std::weak_ptr<HTTPRequestDelegate>(delegate), failed] {
        // Delegates cleared meanwhile hear nothing.
        std::shared_ptr<HTTPRequestDelegate> current;
        {
            std::lock_guard lock(self->mutex_);
            current = self->delegate_.lock();
        }
        if (!current || current != weak.lock()) return;
        if (failed) {
            current->requestFailed(*self);
        } else {
            current->requestFinished(*self);
        }
    };
    if (rt::isMainThread()) {
        call();
    } else {
        rt::performOnMainThread(std::move(call));
    }
}

// --- synchronous -----------------------------------------------------------------

void HTTPRequest::startSynchronous() {
    const URLRequest request = makeURLRequest();
    for (;;) {
        SynchronousReply reply = URLConnection::sendSynchronousRequest(request);
        std::unique_lock lock(mutex_);
        response_ = reply.response;
        responseData_ = reply.data.value_or(base::Data{});
        if (reply.error && isTimeout(*reply.error) && retryCount_ < retriesAllowed_) {
            ++retryCount_;
            continue;
        }
        finished_ = true;
        error_ = reply.error;
        const bool failed = reply.error.has_value();
        lock.unlock();
        notify(failed);
        return;
    }
}

// --- cancelling ------------------------------------------------------------------

void HTTPRequest::cancel() {
    std::shared_ptr<URLConnection> connection;
    {
        std::lock_guard lock(mutex_);
        if (finished_ || cancelled_) return;
        cancelled_ = true;
        finished_ = true;
        error_ = urlError(kURLErrorCancelled, url_);
        connection = std::move(connection_);
    }
    if (connection) connection->cancel();
    notify(true);
}

void HTTPRequest::clearDelegatesAndCancel() {
    setDelegate({});
    cancel();
}

bool HTTPRequest::isFinished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

bool HTTPRequest::isCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

// --- the reply -------------------------------------------------------------------

int HTTPRequest::responseStatusCode() const { return statusCodeOf(response_.get()); }

HTTPHeaderFields HTTPRequest::responseHeaders() const {
    const auto* http = dynamic_cast<const HTTPURLResponse*>(response_.get());
    return http != nullptr ? http->headers() : HTTPHeaderFields{};
}

std::optional<std::string> HTTPRequest::responseString() const {
    fnd::StringEncoding encoding = fnd::StringEncoding::ISOLatin1;
    if (response_ && response_->textEncodingName()) {
        encoding = fnd::encodingForIANACharsetName(*response_->textEncodingName()).value_or(encoding);
    }
    return fnd::stringWithData(responseData_, encoding);
}

// --- the User-Agent --------------------------------------------------------------

std::string HTTPRequest::defaultUserAgentString() {
    DeviceDescription device;
    {
        std::lock_guard lock(userAgentSettings().mutex);
        if (userAgentSettings().fixed) return *userAgentSettings().fixed;
        device = userAgentSettings().device;
    }
    const auto bundle = fnd::Bundle::mainBundle();
    std::string name = bundle ? bundle->displayName() : std::string();
    std::string version = bundle ? bundle->shortVersion() : std::string();
    const std::string build = bundle ? bundle->buildVersion() : std::string();
    if (!build.empty() && build != version) version += " rv:" + build;
    return name + " " + version + " (" + device.model + "; " + device.systemName + " " + device.systemVersion + "; " +
           fnd::Locale::currentLocale().localeIdentifier() + ")";
}

void HTTPRequest::setDefaultUserAgentString(std::optional<std::string> userAgent) {
    std::lock_guard lock(userAgentSettings().mutex);
    userAgentSettings().fixed = std::move(userAgent);
}

void HTTPRequest::setDeviceDescription(DeviceDescription description) {
    std::lock_guard lock(userAgentSettings().mutex);
    userAgentSettings().device = std::move(description);
}

}  // namespace net
