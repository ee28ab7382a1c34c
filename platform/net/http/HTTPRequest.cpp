/*
 * Runs one HTTP exchange over URLConnection, from building the request to telling the delegate how
 * it ended. An asynchronous load starts on the main thread, and its events come back through
 * Loading, which fills memory or a temporary file; a synchronous one loops in the calling thread.
 * Both share makeURLRequest, the time-out retry count and notify. The mutex guards the state that
 * load, cancel and delegate setters share; it is not recursive, so code must release it before
 * calling notify or a delegate. Configure the request before starting it.
 */
#include "platform/net/http/HTTPRequest.h"

#include <cstdio>
#include <filesystem>
#include <limits>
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
// Process-wide source of the default User-Agent: `fixed`, when set, wins over the text computed
// from `device`. Its mutex guards both.
struct UserAgentSettings {
    std::mutex mutex;
    std::optional<std::string> fixed;
    DeviceDescription device;
};
UserAgentSettings& userAgentSettings() {
    // Never deleted, so requests still running while static objects are destroyed at exit can use
    // it.
    static UserAgentSettings* shared = new UserAgentSettings();
    return *shared;
}
}  // namespace

// The temporary file a download is written to while it arrives.
class HTTPRequest::DownloadFile {
public:
    // Opens nothing yet; the file is created by restart or by the first write.
    explicit DownloadFile(std::string path) : path_(std::move(path)) {}
    // Closes the handle but leaves the file on disk; deleting it takes an explicit remove.
    ~DownloadFile() { close(); }
    // A copy would close the same FILE twice.
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    const std::string& path() const { return path_; }
    // Starts the file again (a new response drops what an earlier one brought).
    bool restart() {
        close();
        file_ = std::fopen(path_.c_str(), "wb");
        // Overwrites the failure flag, so an error from the earlier contents does not count
        // against the new ones.
        failed_ = file_ == nullptr;
        return !failed_;
    }
    // False once any write has failed.
    bool write(const base::Data& data) {
        // The flag is checked before opening: after a failed open, later writes return false at
        // once instead of trying again and leaving a file with its start missing.
        if (file_ == nullptr && !failed_ && !restart()) return false;
        if (file_ != nullptr && std::fwrite(data.data(), 1, data.size(), file_) != data.size()) failed_ = true;
        return !failed_;
    }
    // False when any write failed.
    bool close() {
        // fclose flushes buffered bytes, so a full disk may show up only here. A second close does
        // nothing and repeats the earlier verdict.
        if (file_ != nullptr && std::fclose(file_) != 0) failed_ = true;
        file_ = nullptr;
        return !failed_;
    }
    void remove() {
        close();
        // With an error code the removal does not throw, and a file that was never created is no
        // problem.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

// The connection's delegate: it keeps the request alive while it loads (the
// connection retains it until done) and hands every event back.
class HTTPRequest::Loading final : public URLConnectionDelegate {
public:
    // The request holds the connection, which holds this object, which holds the request. The ways
    // a load ends clear connection_, which opens that ring; a new ending must do so too.
    explicit Loading(std::shared_ptr<HTTPRequest> request) : request_(std::move(request)) {}
    void didReceiveResponse(URLConnection&, const std::shared_ptr<const URLResponse>& response) override {
        request_->received(response);
    }
    void didReceiveData(URLConnection&, const base::Data& data) override { request_->appendReceived(data); }
    // The size of the latest piece is dropped; only the running totals are passed on.
    void didSendBodyData(URLConnection&, std::int64_t, std::int64_t sent, std::int64_t total) override {
        request_->bodySent(sent, total);
    }
    void didFinishLoading(URLConnection&) override { request_->loadFinished(); }
    void didFailWithError(URLConnection&, const fnd::Error& error) override { request_->loadFailed(error); }

private:
    std::shared_ptr<HTTPRequest> request_;
};

std::shared_ptr<HTTPRequest> HTTPRequest::requestWithURL(std::optional<URL> url) {
    // The constructor is protected, so make_shared cannot reach it. Shared ownership is required:
    // starting and notifying call shared_from_this, which throws for an object no shared_ptr owns.
    return std::shared_ptr<HTTPRequest>(new HTTPRequest(std::move(url)));
}

HTTPRequest::HTTPRequest(std::optional<URL> url) : url_(std::move(url)) {}

// Defined here because destroying the unique_ptr to DownloadFile needs the complete type, which
// the header only declares.
HTTPRequest::~HTTPRequest() = default;

void HTTPRequest::addRequestHeader(std::string_view name, std::string value) {
    for (auto& header : headers_) {
        // A replaced header keeps its position and the spelling of the name first used.
        if (headerNameEquals(header.first, name)) {
            header.second = std::move(value);
            return;
        }
    }
    headers_.emplace_back(std::string(name), std::move(value));
}

// Since makeURLRequest runs again on an asynchronous retry, this check also keeps default headers
// from piling up.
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

void HTTPRequest::setUploadProgressDelegate(std::weak_ptr<HTTPRequestProgressDelegate> delegate) {
    std::lock_guard lock(mutex_);
    uploadProgress_ = std::move(delegate);
}

void HTTPRequest::setDownloadProgressDelegate(std::weak_ptr<HTTPRequestProgressDelegate> delegate) {
    std::lock_guard lock(mutex_);
    downloadProgress_ = std::move(delegate);
}

// For "/tmp/a.zip" the default is "/tmp/a.zip.download". Staying in the same directory lets
// completeDownload finish with a plain rename, which fails across file systems; a path set by the
// caller should respect that. Empty when neither path is set.
std::string HTTPRequest::temporaryFileDownloadPath() const {
    if (temporaryDownload_) return *temporaryDownload_;
    return downloadDestination_ ? *downloadDestination_ + ".download" : std::string();
}

std::optional<URLRequest> HTTPRequest::makeURLRequest() {
    // Must come first, as it may replace the body and add headers that are copied below. On
    // failure the delegate has already been dealt with by failUnsent, so callers just return.
    if (auto error = buildPostBody()) {
        failUnsent(std::move(*error));
        return std::nullopt;
    }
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
    // The captured pointer keeps the request alive until the main thread gets to it. A cancel
    // before then is noticed at the top of startConnection.
    rt::performOnMainThread([self = shared_from_this()] { self->startConnection(); });
}

void HTTPRequest::startConnection() {
    {
        std::lock_guard lock(mutex_);
        if (cancelled_) return;
    }
    auto request = makeURLRequest();
    if (!request) return;
    // A download goes to its file as it arrives, not to memory, so the
    // in-memory reply limit does not apply: the disk bounds it, and a write
    // that fails stops the download at once.
    if (downloadDestination_) request->setMaximumReplySize(std::numeric_limits<std::uint64_t>::max());
    auto connection = URLConnection::create(std::move(*request), std::make_shared<Loading>(shared_from_this()),
                                            StartImmediately::No);
    {
        std::lock_guard lock(mutex_);
        // A cancel may have arrived while the body was built. The connection has not started, so
        // dropping it is enough. Storing it under this same lock means a later cancel finds it.
        if (cancelled_) return;
        connection_ = connection;
        // A retry finds the file object of the previous attempt and keeps it; received empties the
        // file when the new response comes.
        if (downloadDestination_ && !downloadFile_) downloadFile_ = std::make_unique<DownloadFile>(temporaryFileDownloadPath());
    }
    // Scheduling precedes the start so that events are delivered on the main run loop, which is
    // why creation asked for no immediate start.
    connection->scheduleInRunLoop(rt::RunLoop::main(), rt::kCommonModes);
    connection->start();
}

void HTTPRequest::received(std::shared_ptr<const URLResponse> response) {
    std::lock_guard lock(mutex_);
    response_ = std::move(response);
    responseData_.clear();
    received_ = 0;
    // The result can be ignored: a failed open is remembered and surfaces at the next write, or in
    // completeDownload if no data follows.
    if (downloadFile_) downloadFile_->restart();
}

// Results are copied out under the lock and acted on after it, because loadFailed takes the same
// mutex and a progress delegate may call back into the request. Chunks of 400 and 600 bytes from a
// 1000-byte reply report 400 of 1000, then 1000 of 1000.
void HTTPRequest::appendReceived(const base::Data& data) {
    std::shared_ptr<HTTPRequestProgressDelegate> progress;
    std::int64_t received = 0;
    std::int64_t expected = -1;
    std::shared_ptr<URLConnection> stopped;
    {
        std::lock_guard lock(mutex_);
        if (downloadFile_) {
            if (!downloadFile_->write(data)) stopped = connection_;
        } else {
            responseData_.insert(responseData_.end(), data.begin(), data.end());
        }
        received_ += static_cast<std::int64_t>(data.size());
        received = received_;
        if (response_) expected = response_->expectedContentLength();
        progress = downloadProgress_.lock();
    }
    if (stopped) {
        // The connection is stopped before the failure is recorded. The local pointer keeps it
        // alive while loadFailed drops the member.
        stopped->cancel();
        loadFailed(urlError(kURLErrorCannotWriteToFile, url_));
        return;
    }
    if (progress) progress->didReceiveBytes(*this, received, expected);
}

void HTTPRequest::bodySent(std::int64_t sent, std::int64_t total) {
    std::shared_ptr<HTTPRequestProgressDelegate> progress;
    {
        std::lock_guard lock(mutex_);
        progress = uploadProgress_.lock();
    }
    if (progress) progress->didSendBytes(*this, sent, total);
}

// Call with mutex_ held. The destination must still be set, since it is dereferenced below; do not
// clear it during a load.
std::optional<fnd::Error> HTTPRequest::completeDownload() {
    if (!downloadFile_) return std::nullopt;
    // Taking the file out leaves the member empty, so a later discardDownload cannot touch the
    // result.
    auto file = std::move(downloadFile_);
    // An empty reply still makes its (empty) file.
    if (!file->close() || (!std::filesystem::exists(file->path()) && !file->restart()) || !file->close()) {
        file->remove();
        return urlError(kURLErrorCannotWriteToFile, url_);
    }
    std::error_code error;
    // Rename replaces an existing destination in one step; if it fails, that older file stays and
    // only the temporary one is removed.
    std::filesystem::rename(file->path(), *downloadDestination_, error);
    if (error) {
        file->remove();
        return urlError(kURLErrorCannotCreateFile, url_);
    }
    return std::nullopt;
}

// Call with mutex_ held; does nothing when no download is under way.
void HTTPRequest::discardDownload() {
    if (downloadFile_) downloadFile_->remove();
    downloadFile_.reset();
}

void HTTPRequest::loadFinished() {
    bool failed = false;
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        connection_.reset();
        // The file is moved before the delegate hears, so requestFinished can open it at the
        // destination. A failed move turns a complete reply into requestFailed.
        if (auto error = completeDownload()) {
            error_ = std::move(error);
            failed = true;
        }
    }
    notify(failed);
}

// For a request that never reached a connection, so there is no retry and no download to discard.
void HTTPRequest::failUnsent(fnd::Error error) {
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        error_ = std::move(error);
    }
    notify(true);
}

void HTTPRequest::loadFailed(const fnd::Error& error) {
    {
        std::lock_guard lock(mutex_);
        connection_.reset();
        // Only time-outs are retried. With 2 retries allowed there are up to 3 attempts, and the
        // third time-out is reported. The delegate hears nothing of the earlier ones.
        if (isTimeout(error) && retryCount_ < retriesAllowed_ && !cancelled_) {
            ++retryCount_;
            response_.reset();
            responseData_.clear();
            rt::performOnMainThread([self = shared_from_this()] { self->startConnection(); });
            return;
        }
        finished_ = true;
        error_ = error;
        discardDownload();
    }
    notify(true);
}

// Takes mutex_ itself, so the caller must have released it. On the main thread the delegate runs
// before this returns, hence inside cancel or startSynchronous when those were called there.
void HTTPRequest::notify(bool failed) {
    std::shared_ptr<HTTPRequestDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        delegate = delegate_.lock();
    }
    if (!delegate) return;
    // The queued call holds the request strongly but the delegate weakly, so waiting for the main
    // thread does not prolong the delegate's life.
    auto call = [self = shared_from_this(), weak = std::weak_ptr<HTTPRequestDelegate>(delegate), failed] {
        // Delegates cleared meanwhile hear nothing.
        std::shared_ptr<HTTPRequestDelegate> current;
        {
            std::lock_guard lock(self->mutex_);
            current = self->delegate_.lock();
        }
        // A delegate swapped for another after the ending was queued is not told either: the one
        // set now must be the one the call was made for.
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
    // Built once and sent again unchanged on each retry, whereas asynchronous retries rebuild the
    // body and reread its files.
    const auto request = makeURLRequest();
    if (!request) return;
    for (;;) {
        SynchronousReply reply = URLConnection::sendSynchronousRequest(*request);
        std::unique_lock lock(mutex_);
        response_ = reply.response;
        responseData_ = reply.data.value_or(base::Data{});
        if (reply.error && isTimeout(*reply.error) && retryCount_ < retriesAllowed_) {
            ++retryCount_;
            // Leaving the iteration destroys the lock, so the next blocking send runs without it.
            continue;
        }
        finished_ = true;
        error_ = reply.error;
        if (!error_ && downloadDestination_) {
            // The whole body is in memory by now and is written in one go. Failures of the open or
            // the write are remembered by the file and reported by completeDownload.
            downloadFile_ = std::make_unique<DownloadFile>(temporaryFileDownloadPath());
            downloadFile_->restart();
            downloadFile_->write(responseData_);
            responseData_.clear();
            error_ = completeDownload();
        }
        const bool failed = error_.has_value();
        // notify locks the same mutex, so holding it here would deadlock.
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
        // The first ending wins: cancelling a finished request changes nothing, and a second
        // cancel sends no second notification.
        if (finished_ || cancelled_) return;
        cancelled_ = true;
        finished_ = true;
        error_ = urlError(kURLErrorCancelled, url_);
        // Moved out so the connection is cancelled after the lock is released. It is null before
        // startConnection has stored one; the flag then stops the start.
        connection = std::move(connection_);
        discardDownload();
    }
    if (connection) connection->cancel();
    notify(true);
}

void HTTPRequest::clearDelegatesAndCancel() {
    // Delegates go first, because cancel would otherwise report the cancellation to them. An
    // ending already queued finds no delegate and is dropped.
    setDelegate({});
    setUploadProgressDelegate({});
    setDownloadProgressDelegate({});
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
    // The cast gives null both without a response and for one that is not HTTP; either way the
    // headers come back empty.
    const auto* http = dynamic_cast<const HTTPURLResponse*>(response_.get());
    return http != nullptr ? http->headers() : HTTPHeaderFields{};
}

std::optional<std::string> HTTPRequest::responseString() const {
    const auto named = response_ ? response_->textEncoding() : std::nullopt;
    return fnd::stringWithData(responseData_, named.value_or(fnd::StringEncoding::ISOLatin1));
}

// --- the User-Agent --------------------------------------------------------------

std::string HTTPRequest::defaultUserAgentString() {
    DeviceDescription device;
    {
        // Settings are copied so the lock is not held during the bundle and locale lookups.
        std::lock_guard lock(userAgentSettings().mutex);
        if (userAgentSettings().fixed) return *userAgentSettings().fixed;
        device = userAgentSettings().device;
    }
    const auto bundle = fnd::Bundle::mainBundle();
    std::string name = bundle ? bundle->displayName() : std::string();
    std::string version = bundle ? bundle->shortVersion() : std::string();
    const std::string build = bundle ? bundle->buildVersion() : std::string();
    // Version "2.1" with build "345" becomes "2.1 rv:345"; a build that is also "2.1" adds
    // nothing.
    if (!build.empty() && build != version) version += " rv:" + build;
    return name + " " + version + " (" + device.model + "; " + device.systemName + " " + device.systemVersion + "; " +
           fnd::Locale::currentLocale().localeIdentifier() + ")";
}

// Affects requests prepared later. One that already has its User-Agent header keeps it, even
// through retries.
void HTTPRequest::setDefaultUserAgentString(std::optional<std::string> userAgent) {
    std::lock_guard lock(userAgentSettings().mutex);
    userAgentSettings().fixed = std::move(userAgent);
}

// Has no visible effect while a fixed text is set.
void HTTPRequest::setDeviceDescription(DeviceDescription description) {
    std::lock_guard lock(userAgentSettings().mutex);
    userAgentSettings().device = std::move(description);
}

}  // namespace net
