#include "platform/net/internal/Easy.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <mutex>
#include <string>

#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/HostMap.h"
#include "platform/net/NetworkSettings.h"
#include "platform/net/URLError.h"

namespace net::internal {

namespace {

// The system store that an additional CA file is trusted together with.
constexpr const char* kSystemCertificateFolder = "/etc/ssl/certs";

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool hasHeader(const URLRequest& request, std::string_view name) {
    return request.valueForHTTPHeaderField(name).has_value();
}

std::string mimeTypeForFile(std::string_view path) {
    const auto dot = path.rfind('.');
    std::string extension;
    if (dot != std::string_view::npos) {
        for (char c : path.substr(dot + 1)) extension.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (extension == "html" || extension == "htm") return "text/html";
    if (extension == "txt") return "text/plain";
    if (extension == "json") return "application/json";
    if (extension == "xml") return "text/xml";
    if (extension == "png") return "image/png";
    if (extension == "jpg" || extension == "jpeg") return "image/jpeg";
    if (extension == "gif") return "image/gif";
    if (extension == "mp4") return "video/mp4";
    if (extension == "mp3") return "audio/mpeg";
    return "application/octet-stream";
}

std::int64_t urlErrorCodeFor(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return kURLErrorTimedOut;
        case CURLE_COULDNT_RESOLVE_HOST: return kURLErrorCannotFindHost;
        case CURLE_COULDNT_CONNECT: return kURLErrorCannotConnectToHost;
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR: return kURLErrorNetworkConnectionLost;
        case CURLE_TOO_MANY_REDIRECTS: return kURLErrorHTTPTooManyRedirects;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return kURLErrorUnsupportedURL;
        case CURLE_FILE_COULDNT_READ_FILE: return kURLErrorFileDoesNotExist;
        case CURLE_BAD_CONTENT_ENCODING: return kURLErrorCannotDecodeContentData;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR: return kURLErrorServerCertificateUntrusted;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_USE_SSL_FAILED: return kURLErrorSecureConnectionFailed;
        default: return kURLErrorUnknown;
    }
}

}  // namespace

void ensureCurlInitialised() {
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)initialised;
}

namespace {

// The caller's headers that may follow a redirect to another origin: those
// any web page may send across origins (the CORS-safelisted Accept,
// Accept-Language, Content-Language and Range) and those a browser adds
// itself (User-Agent, Accept-Encoding); Content-Type and Content-Length
// only while the body goes along. Everything else (credentials, cookies,
// Host, the application's own "token" or "X-Sign") was meant for the first
// server and stays with it.
bool followsToAnotherOrigin(std::string_view name, bool bodyKept) {
    for (const char* safe : {"Accept", "Accept-Language", "Content-Language", "Range", "User-Agent", "Accept-Encoding"}) {
        if (headerNameEquals(name, safe)) return true;
    }
    return bodyKept && (headerNameEquals(name, "Content-Type") || headerNameEquals(name, "Content-Length"));
}

}  // namespace

URLRequest redirectedRequest(const URLRequest& previous, URL target, int status) {
    URLRequest next = previous;
    const bool sameOrigin = previous.url() && previous.url()->schemeAndAuthority() == target.schemeAndAuthority();
    next.setURL(std::move(target));
    const std::string& method = previous.httpMethod();
    if ((status == 303 && method != "HEAD") || ((status == 301 || status == 302) && method == "POST")) {
        next.setHTTPMethod("GET");
        next.setHTTPBody(std::nullopt);
        next.setValue(std::nullopt, "Content-Length");
        next.setValue(std::nullopt, "Content-Type");
    }
    if (!sameOrigin) {
        const bool bodyKept = next.httpBody().has_value();
        for (const auto& [name, value] : previous.allHTTPHeaderFields()) {
            if (!followsToAnotherOrigin(name, bodyKept)) next.setValue(std::nullopt, name);
        }
    }
    return next;
}

EasyHandlePool::~EasyHandlePool() {
    for (CURL* handle : idle_) curl_easy_cleanup(handle);
}

CURL* EasyHandlePool::take() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            CURL* handle = idle_.back();
            idle_.pop_back();
            return handle;
        }
    }
    return curl_easy_init();
}

void EasyHandlePool::give(CURL* handle) {
    curl_easy_reset(handle);
    {
        std::lock_guard lock(mutex_);
        if (idle_.size() < limit_) {
            idle_.push_back(handle);
            return;
        }
    }
    curl_easy_cleanup(handle);
}

EasyTransfer::EasyTransfer(const URLRequest& request, TransferSink& sink, EasyHandlePool* pool)
    : sink_(sink), pool_(pool), request_(request), url_(request.url()) {
    ensureCurlInitialised();
    setupError_ = configure(request);
}

EasyTransfer::~EasyTransfer() {
    if (curl_ != nullptr) {
        if (pool_ != nullptr) {
            pool_->give(curl_);
        } else {
            curl_easy_cleanup(curl_);
        }
    }
    // After the handle has let go of it (reset or freed).
    curl_slist_free_all(headers_);
}

std::optional<fnd::Error> EasyTransfer::configure(const URLRequest& request) {
    if (!url_ || !(url_->hasScheme("http") || url_->hasScheme("https") || url_->hasScheme("file"))) {
        return urlError(kURLErrorUnsupportedURL, url_);
    }
    if (!url_->isFileURL() && (!url_->host() || url_->host()->empty())) return urlError(kURLErrorUnsupportedURL, url_);
    curl_ = pool_ != nullptr ? pool_->take() : curl_easy_init();
    if (curl_ == nullptr) return urlError(kURLErrorUnknown, url_);
    curl_easy_setopt(curl_, CURLOPT_URL, url_->absoluteString().c_str());
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Redirects are followed here, not by libcurl, so each hop's Set-Cookie
    // lines are stored before the next request picks its cookies.
    curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    // The path goes out as written ("/a/../b" is not folded).
    curl_easy_setopt(curl_, CURLOPT_PATH_AS_IS, 1L);
    // Decoding is armed for every reply, so Content-Encoding gzip or deflate
    // is undone when (and only when) the reply carries it; whether an
    // Accept-Encoding goes out is the caller's choice (configureHeaders).
    curl_easy_setopt(curl_, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, &EasyTransfer::onHeader);
    curl_easy_setopt(curl_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &EasyTransfer::onWrite);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl_, CURLOPT_PRIVATE, this);
    if (url_->hasScheme("https")) {
        curl_easy_setopt(curl_, CURLOPT_PREREQFUNCTION, &EasyTransfer::onConnected);
        curl_easy_setopt(curl_, CURLOPT_PREREQDATA, this);
    }
    replyLimit_ = request.maximumReplySize().value_or(NetworkSettings::maximumReplySize());
    configureHeaders(request);
    configureBody(request);
    configureTimeouts(request);
    configureRouting();
    return std::nullopt;
}

namespace {

// "Name:" removes a header libcurl would add on its own: none of Accept,
// Expect: 100-continue, Content-Type or Accept-Encoding goes out unless
// the caller set it.
constexpr std::array<const char*, 4> kRemovedUnlessSet = {"Accept:", "Content-Type:", "Accept-Encoding:", "Expect:"};

// The header list of a request without headers or cookies: the removals
// alone. Built once and never freed; libcurl only reads it.
const curl_slist* removalsOnly() {
    static const curl_slist* const list = [] {
        curl_slist* removals = nullptr;
        for (const char* line : kRemovedUnlessSet) removals = curl_slist_append(removals, line);
        return removals;
    }();
    return list;
}

// libcurl's connect-to lines for the host map as it stands, remade only when
// the map has changed since the last transfer asked.
std::shared_ptr<const curl_slist> connectToLines() {
    struct Cache {
        std::mutex mutex;
        std::optional<std::uint64_t> version;
        std::shared_ptr<const curl_slist> lines;
    };
    static Cache* const cache = new Cache();  // never destroyed: loads may run during exit
    std::lock_guard lock(cache->mutex);
    const std::uint64_t version = HostMap::version();
    if (cache->version == version) return cache->lines;
    curl_slist* lines = nullptr;
    for (const auto& entry : HostMap::entries()) {
        const std::string line = entry.host + ":" + (entry.port ? std::to_string(*entry.port) : std::string()) + ":" +
                                 entry.connectHost + ":" + std::to_string(entry.connectPort);
        lines = curl_slist_append(lines, line.c_str());
    }
    cache->version = version;
    cache->lines = lines == nullptr ? nullptr
                                    : std::shared_ptr<const curl_slist>(lines, [](const curl_slist* list) {
                                          curl_slist_free_all(const_cast<curl_slist*>(list));
                                      });
    return cache->lines;
}

}  // namespace

void EasyTransfer::configureHeaders(const URLRequest& request) {
    const bool sendsCookies = request.httpShouldHandleCookies() && !hasHeader(request, "Cookie") && !url_->isFileURL();
    const auto cookies = sendsCookies ? HTTPCookieStorage::sharedHTTPCookieStorage().cookieHeaderForURL(*url_)
                                      : std::nullopt;
    if (request.allHTTPHeaderFields().empty() && !cookies) {
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, removalsOnly());
        return;
    }
    for (const auto& [name, value] : request.allHTTPHeaderFields()) {
        // "Name;" is libcurl's way to send a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        headers_ = curl_slist_append(headers_, line.c_str());
    }
    if (cookies) headers_ = curl_slist_append(headers_, ("Cookie: " + *cookies).c_str());
    for (const char* removal : kRemovedUnlessSet) {
        const std::string_view line(removal);
        if (!hasHeader(request, line.substr(0, line.size() - 1))) headers_ = curl_slist_append(headers_, removal);
    }
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
}

void EasyTransfer::configureBody(const URLRequest& request) {
    const std::string& method = request.httpMethod();
    if (method == "GET") return;
    if (method == "HEAD") {
        curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
        return;
    }
    if (request.httpBody()) body_ = *request.httpBody();
    if (method == "POST" || !body_.empty()) {
        // POST without a body still sends "Content-Length: 0".
        curl_easy_setopt(curl_, CURLOPT_POST, 1L);
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body_.empty() ? "" : reinterpret_cast<const char*>(body_.data()));
    }
    if (method != "POST") curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (!body_.empty()) {
        curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &EasyTransfer::onProgress);
        curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
    }
}

void EasyTransfer::configureTimeouts(const URLRequest& request) {
    const double seconds = request.timeoutInterval() > 0 ? request.timeoutInterval() : URLRequest::kDefaultTimeoutInterval;
    idleTimeout_ = seconds * NetworkSettings::timeoutScale();
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::ceil(idleTimeout_ * 1000.0)));
}

void EasyTransfer::useLibcurlIdleTimeout() {
    if (curl_ == nullptr) return;
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(std::ceil(idleTimeout_))));
}

void EasyTransfer::configureRouting() {
    connectTo_ = connectToLines();
    if (connectTo_ != nullptr) curl_easy_setopt(curl_, CURLOPT_CONNECT_TO, connectTo_.get());
    // Verification of peer and host name stays on (libcurl's default); an
    // extra CA is trusted beside the system store, never instead of checks.
    if (const auto caFile = NetworkSettings::additionalCertificateAuthorityFile()) {
        curl_easy_setopt(curl_, CURLOPT_CAINFO, caFile->c_str());
        curl_easy_setopt(curl_, CURLOPT_CAPATH, kSystemCertificateFolder);
    }
}

// --- callbacks, on the thread driving the handle -----------------------------

std::size_t EasyTransfer::onHeader(char* bytes, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<EasyTransfer*>(self);
    transfer.moved_ = true;
    transfer.headerLine(std::string_view(bytes, size * count));
    return transfer.replyTooLarge_ ? 0 : size * count;  // a short count stops the transfer
}

void EasyTransfer::headerLine(std::string_view line) {
    if (line.starts_with("HTTP/")) {
        // The status line starts a new header block (after 100 Continue, or
        // the next reply of a redirect).
        pendingHeaders_.clear();
        const auto space = line.find(' ');
        const std::string_view code = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1, 3);
        pendingStatus_ = 0;
        std::from_chars(code.data(), code.data() + code.size(), pendingStatus_);
        return;
    }
    const std::string_view content = trim(line);
    if (content.empty()) {
        endOfHeaderBlock();
        return;
    }
    if ((line.front() == ' ' || line.front() == '\t') && !pendingHeaders_.empty()) {
        pendingHeaders_.back().second += " " + std::string(content);  // folded continuation line
        return;
    }
    const auto colon = content.find(':');
    if (colon == std::string_view::npos) return;
    pendingHeaders_.emplace_back(std::string(trim(content.substr(0, colon))), std::string(trim(content.substr(colon + 1))));
}

void EasyTransfer::endOfHeaderBlock() {
    // 1xx replies are interim: the real one follows.
    if (pendingStatus_ < 200) return;
    if (request_.httpShouldHandleCookies()) {
        HTTPCookieStorage::sharedHTTPCookieStorage().storeCookiesFromResponse(pendingHeaders_, *url_);
    }
    redirect_ = redirectFor(pendingStatus_, pendingHeaders_);
    auto response = std::make_shared<HTTPURLResponse>(*url_, pendingStatus_, std::move(pendingHeaders_));
    pendingHeaders_.clear();
    pendingStatus_ = 0;
    replyBytes_ = 0;
    // A body announced larger than the limit is not waited for.
    if (!redirect_ && request_.httpMethod() != "HEAD" && response->expectedContentLength() > 0 &&
        static_cast<std::uint64_t>(response->expectedContentLength()) > replyLimit_) {
        replyTooLarge_ = true;
        return;
    }
    responseDelivered_ = true;
    sink_.onResponse(std::move(response));
}

std::size_t EasyTransfer::onWrite(char* bytes, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<EasyTransfer*>(self);
    transfer.moved_ = true;
    transfer.replyBytes_ += size * count;
    if (transfer.replyBytes_ > transfer.replyLimit_) {
        transfer.replyTooLarge_ = true;
        return 0;  // a short count stops the transfer
    }
    if (!transfer.responseDelivered_) transfer.deliverPlainResponse();
    if (!transfer.redirect_) transfer.sink_.onData(bytes, size * count);  // a redirect's own body is dropped
    return size * count;
}

int EasyTransfer::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow) {
    auto& transfer = *static_cast<EasyTransfer*>(self);
    if (ulnow > transfer.uploaded_) {
        transfer.moved_ = true;
        const std::int64_t written = ulnow - transfer.uploaded_;
        transfer.uploaded_ = ulnow;
        transfer.sink_.onBodySent(written, ulnow, static_cast<std::int64_t>(transfer.body_.size()));
    }
    return 0;
}

int EasyTransfer::onConnected(void* self, char*, char*, int, int) {
    auto& transfer = *static_cast<EasyTransfer*>(self);
    transfer.sink_.onSecureConnection(*transfer.url_);
    return CURL_PREREQFUNC_OK;
}

std::optional<URLRequest> EasyTransfer::redirectFor(int status, const HTTPHeaderFields& headers) const {
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308) return std::nullopt;
    const auto location = headerValue(headers, "Location");
    if (!location || location->empty()) return std::nullopt;
    // Resolved against this hop's URL with libcurl's own URL parser.
    CURLU* resolver = curl_url();
    char* resolved = nullptr;
    if (curl_url_set(resolver, CURLUPART_URL, url_->absoluteString().c_str(), 0) == CURLUE_OK &&
        curl_url_set(resolver, CURLUPART_URL, location->c_str(), 0) == CURLUE_OK) {
        curl_url_get(resolver, CURLUPART_URL, &resolved, 0);
    }
    std::optional<URL> target = resolved != nullptr ? URL::withString(resolved) : std::nullopt;
    curl_free(resolved);
    curl_url_cleanup(resolver);
    // A target that cannot be loaded leaves the redirect reply as the answer.
    if (!target || !(target->hasScheme("http") || target->hasScheme("https"))) return std::nullopt;
    return redirectedRequest(request_, std::move(*target), status);
}

void EasyTransfer::deliverPlainResponse() {
    // A reply without HTTP headers: a file.
    curl_off_t length = -1;
    curl_easy_getinfo(curl_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    responseDelivered_ = true;
    sink_.onResponse(std::make_shared<URLResponse>(*url_, mimeTypeForFile(url_->rawPath()), length, std::nullopt));
}

void EasyTransfer::completeResponse() {
    if (!responseDelivered_) deliverPlainResponse();
}

fnd::Error EasyTransfer::errorFor(CURLcode code) const {
    if (replyTooLarge_) return urlError(kURLErrorDataLengthExceedsMaximum, url_);
    return urlError(urlErrorCodeFor(code), url_);
}

}  // namespace net::internal
