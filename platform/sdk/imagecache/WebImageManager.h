#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/runloop/Settle.h"
#include "platform/sdk/imagecache/ImageCache.h"

namespace net {
class URLConnection;
}

namespace sdk {

class WebImageManager;

// What a load reports: the picture (nothing on failure), the error (on
// failure), where the picture came from, and the address.
using WebImageCompletion = std::function<void(ImagePtr image, const std::optional<fnd::Error>& error,
                                              ImageCacheType cacheType, const std::string& url)>;

// One caller's interest in one address. Cancelling it means that caller hears
// nothing more; the download itself stops when nobody else waits for it.
class WebImageOperation {
public:
    explicit WebImageOperation(std::string url) : url_(std::move(url)) {}
    const std::string& url() const { return url_; }
    bool isCancelled() const { return cancelled_.load(); }
    bool isFinished() const { return finished_.load(); }
    // Main thread.
    void cancel();

private:
    friend class WebImageManager;
    std::string url_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
};

// The delegate form (webImageManager:didFinishWithImage: and
// webImageManager:didFailWithError:); held weakly.
class WebImageManagerDelegate {
public:
    virtual ~WebImageManagerDelegate() = default;
    virtual void webImageManager(WebImageManager& manager, const ImagePtr& image, const std::string& url) {}
    virtual void webImageManager(WebImageManager& manager, const fnd::Error& error, const std::string& url) {}
};

// The image download service: an address gives a picture from the memory
// cache (at once, inside the call), else from the disk cache, else from the
// network through platform/net (a GET scheduled on the main loop in the
// common modes, so pictures arrive while a list is dragged). Loads of the same
// address share one download. Every other result comes on the main loop.
//
// Failures: an empty or unusable address (-1002 in the URL-loading domain),
// the network's own errors, a reply outside 200–299 (kErrorDomain, the status
// as code) and bytes that do not decode as PNG, JPEG or GIF (kErrorDomain,
// kUndecodableImage). Failed addresses are tried again on the next load.
//
// Main thread only (the caches behind it are safe anywhere).
class WebImageManager {
public:
    static constexpr const char* kErrorDomain = "WebImageErrorDomain";
    static constexpr std::int64_t kUndecodableImage = -1;
    static constexpr const char* kFacility = "imagecache";

    static WebImageManager& sharedManager();

    ImageCache& imageCache() { return ImageCache::sharedImageCache(); }

    std::shared_ptr<WebImageOperation> downloadImageWithURL(const std::string& url, WebImageCompletion completion);
    // downloadWithURL:delegate: — the answer goes to the delegate while it
    // lives; cancelForDelegate stops every load it asked for.
    void downloadWithURL(const std::string& url, const std::shared_ptr<WebImageManagerDelegate>& delegate);
    void cancelForDelegate(const WebImageManagerDelegate* delegate);

    // Whether a picture for the address is in memory (the share screens ask).
    ImagePtr imageFromMemoryCacheForURL(const std::string& url) { return imageCache().imageFromMemoryCacheForKey(url); }

    // Stops every download; nobody hears of them.
    void cancelAll();
    // Downloads on the network now.
    std::size_t runningDownloads() const { return downloads_.size(); }

private:
    WebImageManager() = default;
    struct Waiter {
        std::shared_ptr<WebImageOperation> operation;
        WebImageCompletion completion;
    };
    struct Download;
    class Loader;

    void startNetworkLoad(const std::string& url, Waiter waiter);
    void finishDownload(const std::string& url, std::string body, int status,
                        const std::optional<fnd::Error>& failure);
    void forget(const WebImageOperation& operation);
    static void complete(const Waiter& waiter, ImagePtr image, const std::optional<fnd::Error>& error,
                         ImageCacheType type);

    std::map<std::string, std::shared_ptr<Download>> downloads_;
    std::map<const WebImageManagerDelegate*, std::vector<std::shared_ptr<WebImageOperation>>> byDelegate_;
    friend class WebImageOperation;
};

// Settles the main loop (rt::settleMainLoop), and again after every picture
// download of the shared manager that was still under way: a download is not
// background work of the main loop. What a headless run waits for before it
// draws the screen.
rt::SettleResult settleMainLoopWithPictures(std::chrono::steady_clock::time_point deadline);

}  // namespace sdk
