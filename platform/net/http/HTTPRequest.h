#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"
#include "platform/foundation/Error.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

namespace net {

class HTTPRequest;
class URLConnection;

// Told of a request's end, always on the main thread.
class HTTPRequestDelegate {
public:
    virtual ~HTTPRequestDelegate() = default;
    // The reply was received in full, whatever its status code.
    virtual void requestFinished(HTTPRequest& request) {}
    // The connection failed, timed out (after the retries) or was cancelled.
    virtual void requestFailed(HTTPRequest& request) {}
};

// Told of a request's progress, on the main thread: bytes of the body sent
// so far out of its size, and bytes of the reply received so far out of the
// announced length (-1 when the reply announces none).
class HTTPRequestProgressDelegate {
public:
    virtual ~HTTPRequestProgressDelegate() = default;
    virtual void didSendBytes(HTTPRequest& request, std::int64_t sent, std::int64_t total) {}
    virtual void didReceiveBytes(HTTPRequest& request, std::int64_t received, std::int64_t expected) {}
};

// What the default User-Agent says of the device; the interface layer sets
// it from its device profile.
struct DeviceDescription {
    std::string model = "iPhone";
    std::string systemName = "iPhone OS";
    std::string systemVersion = "7.0";
};

enum class ClearDelegates { No, Yes };

// The HTTP client package (a small stand-in): one request over URLConnection,
// asynchronous (delegate told on the main thread) or synchronous, with a
// retry count on time-out. Default headers, added unless the caller set them:
// User-Agent (defaultUserAgentString()) and "Accept-Encoding: gzip" (a gzip
// reply with Content-Encoding is inflated). Failures carry the URL-loading
// error (NSURLErrorDomain) as the connection reported it; a cancel gives -999.
//
// With a download destination, the reply body goes to a temporary file
// beside it ("<destination>.download" unless set) and is moved over the
// destination only when the reply has arrived in full, so a failed or
// cancelled download leaves an earlier file untouched. An asynchronous
// download streams to its file and is not held to the in-memory reply
// limit (NetworkSettings::maximumReplySize); a write that fails (a full
// disk) fails it at once with -3003. Replies kept in memory, synchronous
// downloads included, are held to the limit (-1103). Like any reply, a
// download finishes whatever its status: the caller checks the status.
//
// While it loads, the request keeps itself alive; its delegates are weak.
class HTTPRequest : public std::enable_shared_from_this<HTTPRequest> {
public:
    static constexpr double kDefaultTimeOutSeconds = 10.0;

    static std::shared_ptr<HTTPRequest> requestWithURL(std::optional<URL> url);
    virtual ~HTTPRequest();
    HTTPRequest(const HTTPRequest&) = delete;
    HTTPRequest& operator=(const HTTPRequest&) = delete;

    const std::optional<URL>& url() const { return url_; }
    const std::string& requestMethod() const { return method_; }
    void setRequestMethod(std::string method) { method_ = std::move(method); }
    // Set (or replace) a header; order of first setting kept.
    void addRequestHeader(std::string_view name, std::string value);
    const HTTPHeaderFields& requestHeaders() const { return headers_; }
    void appendPostData(std::string_view bytes);
    void setPostBody(base::Data body) { postBody_ = std::move(body); }
    const base::Data& postBody() const { return postBody_; }

    double timeOutSeconds() const { return timeOutSeconds_; }
    void setTimeOutSeconds(double seconds) { timeOutSeconds_ = seconds; }
    int numberOfTimesToRetryOnTimeout() const { return retriesAllowed_; }
    void setNumberOfTimesToRetryOnTimeout(int count) { retriesAllowed_ = count; }
    // Retries made so far.
    int retryCount() const { return retryCount_; }

    void setDelegate(std::weak_ptr<HTTPRequestDelegate> delegate);
    void setUploadProgressDelegate(std::weak_ptr<HTTPRequestProgressDelegate> delegate);
    void setDownloadProgressDelegate(std::weak_ptr<HTTPRequestProgressDelegate> delegate);

    // Where the reply body is written; nothing (the default) keeps it in
    // responseData().
    const std::optional<std::string>& downloadDestinationPath() const { return downloadDestination_; }
    void setDownloadDestinationPath(std::optional<std::string> path) { downloadDestination_ = std::move(path); }
    // The file that receives the body until it is complete.
    std::string temporaryFileDownloadPath() const;
    void setTemporaryFileDownloadPath(std::optional<std::string> path) { temporaryDownload_ = std::move(path); }

    // Loads on the network thread; the delegate hears on the main thread.
    void startAsynchronous();
    // Blocks the calling thread until the reply (retries included); the
    // delegate, if any, then hears on the main thread too (at once when
    // called there).
    void startSynchronous();
    // Stops the load; the delegate hears requestFailed with -999.
    void cancel();
    // Clears the delegate and the progress delegates, then cancels: nothing
    // is heard afterwards.
    void clearDelegatesAndCancel();

    bool isFinished() const;
    bool isCancelled() const;

    // The reply: status (0 without one), headers, body, text.
    int responseStatusCode() const;
    HTTPHeaderFields responseHeaders() const;
    const base::Data& responseData() const { return responseData_; }
    // The body decoded with the charset of the reply's Content-Type, else
    // ISO-8859-1; nothing when the bytes are not valid in that encoding.
    std::optional<std::string> responseString() const;
    const std::optional<fnd::Error>& error() const { return error_; }

    // "%@ %@ (%@; %@ %@; %@)": the application's display name (else bundle
    // name), its short version ("short rv:build" when the build differs),
    // the device model, system name, system version and locale identifier.
    static std::string defaultUserAgentString();
    // Replaces the computed text; nothing puts the computed one back.
    static void setDefaultUserAgentString(std::optional<std::string> userAgent);
    static void setDeviceDescription(DeviceDescription description);

protected:
    explicit HTTPRequest(std::optional<URL> url);
    // Subclasses write their body and headers just before sending; an error
    // (a file to upload that cannot be read) fails the request unsent.
    virtual std::optional<fnd::Error> buildPostBody() { return std::nullopt; }
    void setHeaderIfAbsent(std::string_view name, std::string value);

private:
    class Loading;
    class DownloadFile;
    std::optional<URLRequest> makeURLRequest();
    void bodySent(std::int64_t sent, std::int64_t total);
    void startConnection();
    void received(std::shared_ptr<const URLResponse> response);
    void appendReceived(const base::Data& data);
    void loadFinished();
    void loadFailed(const fnd::Error& error);
    void notify(bool failed);
    void failUnsent(fnd::Error error);
    // Download: moves the finished temporary file into place (an error when it cannot).
    std::optional<fnd::Error> completeDownload();
    void discardDownload();

    std::optional<URL> url_;
    std::string method_ = "GET";
    HTTPHeaderFields headers_;
    base::Data postBody_;
    double timeOutSeconds_ = kDefaultTimeOutSeconds;
    int retriesAllowed_ = 0;
    int retryCount_ = 0;

    mutable std::mutex mutex_;
    std::weak_ptr<HTTPRequestDelegate> delegate_;
    std::weak_ptr<HTTPRequestProgressDelegate> uploadProgress_;
    std::weak_ptr<HTTPRequestProgressDelegate> downloadProgress_;
    std::optional<std::string> downloadDestination_;
    std::optional<std::string> temporaryDownload_;
    std::unique_ptr<DownloadFile> downloadFile_;
    std::int64_t received_ = 0;
    std::shared_ptr<URLConnection> connection_;
    bool finished_ = false;
    bool cancelled_ = false;
    std::shared_ptr<const URLResponse> response_;
    base::Data responseData_;
    std::optional<fnd::Error> error_;
};

}  // namespace net
