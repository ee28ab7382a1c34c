#pragma once

// libcurl easy handles set up for one request: shared by connections (driven
// by the network thread's multi handle) and blocking sends. Internal: only
// platform/net's own .cpp files include it.

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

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
// (and 301/302 after a POST) turn into a GET without body; the caller's
// Host, Authorization and Cookie headers are not carried to another origin.
URLRequest redirectedRequest(const URLRequest& previous, URL target, int status);

// One easy handle configured for a request, and everything it points into.
class EasyTransfer {
public:
    EasyTransfer(const URLRequest& request, TransferSink& sink);
    ~EasyTransfer();
    EasyTransfer(const EasyTransfer&) = delete;
    EasyTransfer& operator=(const EasyTransfer&) = delete;

    // Nothing when the handle is ready; the error to report otherwise (no
    // URL, a scheme that cannot be loaded).
    const std::optional<fnd::Error>& setupError() const { return setupError_; }
    CURL* handle() const { return curl_; }

    // Seconds without progress after which the load times out (scaled).
    double idleTimeout() const { return idleTimeout_; }
    // When bytes last moved in either direction (or the transfer was made).
    std::chrono::steady_clock::time_point lastActivity() const { return lastActivity_; }
    void noteActivity() { lastActivity_ = std::chrono::steady_clock::now(); }
    // For blocking sends, which no loader watches: libcurl's own low-speed
    // check ends an idle transfer (whole seconds).
    void useLibcurlIdleTimeout();

    // After libcurl has finished: for success, a reply without headers (a
    // file) gets its plain response if none was delivered yet.
    void completeResponse();
    // The URL-loading error for a libcurl result.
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
    const URLRequest request_;
    std::optional<URLRequest> redirect_;
    CURL* curl_ = nullptr;
    curl_slist* headers_ = nullptr;
    curl_slist* connectTo_ = nullptr;
    std::optional<URL> url_;
    std::string urlText_;
    base::Data body_;
    std::optional<fnd::Error> setupError_;
    // The header block being received.
    int pendingStatus_ = 0;
    HTTPHeaderFields pendingHeaders_;
    bool responseDelivered_ = false;
    std::int64_t uploaded_ = 0;
    double idleTimeout_ = URLRequest::kDefaultTimeoutInterval;
    std::chrono::steady_clock::time_point lastActivity_ = std::chrono::steady_clock::now();
};

}  // namespace net::internal
