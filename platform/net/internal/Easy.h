#pragma once

// libcurl easy handles set up for one request: shared by connections (driven
// by the network thread's multi handle) and blocking sends. Internal: only
// platform/net's own .cpp files include it.

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/Value.h"
#include "platform/foundation/Error.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

namespace net::internal {

// Makes sure curl_global_init has run (once, thread-safe).
void ensureCurlInitialised();

// What a transfer reports while libcurl runs it (on the thread driving it).
class TransferSink {
public:
    virtual ~TransferSink() = default;
    virtual void onResponse(std::shared_ptr<const URLResponse> response) = 0;
    virtual void onData(const char* bytes, std::size_t size) = 0;
    virtual void onBodySent(std::int64_t bytesWritten, std::int64_t totalWritten, std::int64_t totalExpected) {}
    // A secure connection is up (its certificate and host name verified) and
    // the request is about to go out. Only for https.
    virtual void onSecureConnection(const URL& url) {}
};

// How many redirects one load follows before it fails with -1007.
inline constexpr int kMaximumRedirects = 16;

// The request that follows a redirect reply of `status` to `target`: 303
// (and 301/302 after a POST) turn into a GET without body. To another origin
// (scheme, host or port) only the caller's headers that are safe across
// origins go along: Accept, Accept-Language, Content-Language, Range,
// User-Agent, Accept-Encoding, and Content-Type and Content-Length with a
// body kept (307, 308); the jar's cookies for the new origin are added anew.
URLRequest redirectedRequest(const URLRequest& previous, URL target, int status);

// Easy handles kept for reuse: making and freeing one costs as much as a
// small request's own work, and curl_easy_reset() gives back a handle in the
// state curl_easy_init() makes (options at their defaults).
class EasyHandlePool {
public:
    explicit EasyHandlePool(std::size_t limit) : limit_(limit) {}
    ~EasyHandlePool();
    EasyHandlePool(const EasyHandlePool&) = delete;
    EasyHandlePool& operator=(const EasyHandlePool&) = delete;

    // A handle with default options (a kept one, else a new one); null when
    // libcurl cannot make one.
    CURL* take();
    // Resets and keeps the handle, or frees it when the pool is full.
    void give(CURL* handle);

private:
    const std::size_t limit_;
    std::mutex mutex_;
    std::vector<CURL*> idle_;
};

// One easy handle configured for a request, and everything it points into.
// With a pool, the handle comes from it and goes back to it. The request is
// read, not copied: whoever makes the transfer keeps it alive until the
// transfer has gone.
class EasyTransfer {
public:
    EasyTransfer(const URLRequest& request, TransferSink& sink, EasyHandlePool* pool = nullptr);
    ~EasyTransfer();
    EasyTransfer(const EasyTransfer&) = delete;
    EasyTransfer& operator=(const EasyTransfer&) = delete;

    // Nothing when the handle is ready; the error to report otherwise (no
    // URL, a scheme that cannot be loaded).
    const std::optional<fnd::Error>& setupError() const { return setupError_; }
    CURL* handle() const { return curl_; }

    // Seconds without progress after which the load times out (scaled).
    double idleTimeout() const { return idleTimeout_; }
    // When bytes were last seen moving in either direction (or the transfer
    // was attached). The callbacks only raise a flag, so the hot path reads
    // no clock; whoever watches for idleness turns the flag into a time.
    std::chrono::steady_clock::time_point lastActivity() const { return lastActivity_; }
    void noteActivity(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now()) {
        lastActivity_ = now;
    }
    // Whether bytes moved since the last call.
    bool takeActivity() { return std::exchange(moved_, false); }
    // For blocking sends, which no loader watches: libcurl's own low-speed
    // check ends an idle transfer (whole seconds).
    void useLibcurlIdleTimeout();

    // After libcurl has finished: for success, a reply without headers (a
    // file) gets its plain response if none was delivered yet.
    void completeResponse();
    // The URL-loading error for a libcurl result (-1103 when this transfer
    // stopped a reply larger than its limit).
    fnd::Error errorFor(CURLcode code) const;
    // After a successful transfer: the request to send next when the reply
    // was a redirect to follow (its body has been dropped), else nothing.
    const std::optional<URLRequest>& redirect() const { return redirect_; }

private:
    static std::size_t onHeader(char* bytes, std::size_t size, std::size_t count, void* self);
    static std::size_t onWrite(char* bytes, std::size_t size, std::size_t count, void* self);
    static int onProgress(void* self, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow);
    static int onConnected(void* self, char* remoteAddress, char* localAddress, int remotePort, int localPort);

    std::optional<fnd::Error> configure(const URLRequest& request);
    void configureHeaders(const URLRequest& request);
    void configureBody(const URLRequest& request);
    void configureTimeouts(const URLRequest& request);
    void configureRouting();
    void headerLine(std::string_view line);
    void endOfHeaderBlock();
    std::optional<URLRequest> redirectFor(int status, const HTTPHeaderFields& headers) const;
    void deliverPlainResponse();

    TransferSink& sink_;
    EasyHandlePool* const pool_;
    const URLRequest& request_;
    const std::optional<URL>& url_;
    std::optional<URLRequest> redirect_;
    CURL* curl_ = nullptr;
    // The header lines this request needs of its own; a request with no
    // headers and no cookies uses one shared list instead (null here).
    curl_slist* headers_ = nullptr;
    // The host map's connect-to lines, shared by the transfers started while
    // the map is unchanged.
    std::shared_ptr<const curl_slist> connectTo_;
    base::Data body_;
    std::optional<fnd::Error> setupError_;
    // The header block being received.
    int pendingStatus_ = 0;
    HTTPHeaderFields pendingHeaders_;
    bool responseDelivered_ = false;
    // The reply body limit, the bytes of the current reply's body so far, and
    // whether a reply went past the limit (libcurl is then told to stop).
    std::uint64_t replyLimit_ = 0;
    std::uint64_t replyBytes_ = 0;
    bool replyTooLarge_ = false;
    std::int64_t uploaded_ = 0;
    double idleTimeout_ = URLRequest::kDefaultTimeoutInterval;
    std::chrono::steady_clock::time_point lastActivity_ = std::chrono::steady_clock::now();
    bool moved_ = false;
};

}  // namespace net::internal
