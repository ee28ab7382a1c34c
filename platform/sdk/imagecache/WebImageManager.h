#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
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
namespace rt {
class DispatchQueue;
}

namespace sdk {

class WebImageManager;

// What a load reports: the picture (nothing on failure), the error (on
// failure), where the picture came from, and the address.
using WebImageCompletion = std::function<void(ImagePtr image, const std::optional<fnd::Error>& error,
                                              ImageCacheType cacheType, const std::string& url)>;

// The pixel size a picture will be drawn at (an image view's bounds at the
// screen's scale); zero when not known.
struct DrawnSize {
    int pixelWidth = 0;
    int pixelHeight = 0;
    bool isKnown() const { return pixelWidth > 0 && pixelHeight > 0; }
    bool operator==(const DrawnSize&) const = default;
};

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
// Downloaded bytes are decoded off the main loop, one picture at a time, and
// the picture comes back ready to draw (the decoder's size limits apply: see
// ui::Image::imageWithData); a download counts as running until then.
//
// Memory stays bounded however many large pictures a screen asks for at
// once: at most kMaxDownloadsAtOnce downloads hold a slot, from their start
// on the network until their picture is decoded and handed to the main loop
// (the others wait their turn, in the order asked, and count as running), so
// the bytes downloading are at most kMaxDownloadsAtOnce × kMaxPictureBytes,
// one picture is decoded at a time, and the decoded pictures on their way to
// the main loop are at most kMaxDownloadsAtOnce. A reply larger than
// kMaxPictureBytes (by its Content-Length or as it arrives) is stopped and
// fails (kErrorDomain, kPictureTooLarge). The
// stand-in log has "download" when a transfer starts, "decode" when its bytes
// go to the decoder, then "downloaded", "failed" or "cancelled".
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
    static constexpr std::int64_t kPictureTooLarge = -2;
    static constexpr std::size_t kMaxDownloadsAtOnce = 2;
    // The largest reply taken as a picture: a PNG of the decoder's largest
    // picture (kMaxDecodedPixels in RGBA, 32 MiB) with room for its framing.
    static constexpr std::size_t kMaxPictureBytes = std::size_t{36} << 20;
    static constexpr const char* kFacility = "imagecache";
    // The renderer shrinks a picture by up to 4/3 with a bilinear filter,
    // and by more with a convolution over every source pixel it covers, in
    // every frame that draws it.
    static constexpr double kScaleDownRatio = 4.0 / 3;

    static WebImageManager& sharedManager();

    ImageCache& imageCache() { return ImageCache::sharedImageCache(); }

    // With a drawn size, a picture at least kScaleDownRatio times that size
    // comes smaller, just covering it, with its size in points kept
    // (ui::Image::scaledDownToCover): drawing it then costs no more than its
    // pixels in each frame. A picture a renderer keeps resampled at the drawn
    // size (ui::Image::preparedForDrawing) comes with that resampling made,
    // so its first frame copies it instead of filtering it on the main loop.
    // Both are made off the main loop (a downloaded picture's in the job that
    // decodes it) and kept in memory under ImageCache::sizedKey; the picture
    // itself is kept as well.
    std::shared_ptr<WebImageOperation> downloadImageWithURL(const std::string& url, WebImageCompletion completion,
                                                            DrawnSize drawn = {});
    // downloadWithURL:delegate: — the answer goes to the delegate while it
    // lives; cancelForDelegate stops every load it asked for.
    void downloadWithURL(const std::string& url, const std::shared_ptr<WebImageManagerDelegate>& delegate);
    void cancelForDelegate(const WebImageManagerDelegate* delegate);

    // Whether a picture for the address is in memory (the share screens ask).
    ImagePtr imageFromMemoryCacheForURL(const std::string& url) { return imageCache().imageFromMemoryCacheForKey(url); }

    // Stops every download; nobody hears of them.
    void cancelAll();
    // Downloads on the network or being decoded now.
    std::size_t runningDownloads() const { return downloads_.size(); }
    // Their addresses, each with where it is (on the network, decoding), for
    // a failure to name.
    std::string describeRunningDownloads() const;
    // The serial queue the downloaded pictures are decoded on, in the order
    // their bytes arrived.
    const std::shared_ptr<rt::DispatchQueue>& decodingQueue() const { return decoder_; }

private:
    WebImageManager();
    struct Waiter {
        std::shared_ptr<WebImageOperation> operation;
        WebImageCompletion completion;
        DrawnSize drawn;
    };
    // A picture made smaller for one drawn size.
    struct Sized {
        DrawnSize drawn;
        ImagePtr image;
    };
    struct Download;
    class Loader;

    void startNetworkLoad(const std::string& url, Waiter waiter);
    // Starts the transfer of a download that holds a slot.
    void startTransfer(const std::string& url, Download& download);
    // A download gave its slot back (ended, failed or dropped): the next
    // waiting one starts.
    void releaseSlot(Download& download);
    void startWaitingDownloads();
    void finishDownload(const std::string& url, std::string body, int status,
                        const std::optional<fnd::Error>& failure);
    void decodeOffMainLoop(const std::string& url, const std::shared_ptr<Download>& download, std::string body);
    void finishDecoding(const std::string& url, Download& download, ui::ImageDecodeResult decoded, std::string body,
                        const std::vector<Sized>& sized);
    // Hands the outcome to every waiter; a picture joins the cache (and its
    // bytes the disk, its smaller forms memory) first.
    void deliver(const std::string& url, const Download& download, ImagePtr image,
                 const std::optional<fnd::Error>& error, std::string body, const std::vector<Sized>& sized = {});
    // Completes with the picture at the waiter's drawn size: as it is, or
    // made smaller on the decoding queue first.
    void completeSized(const Waiter& waiter, const ImagePtr& image, ImageCacheType type);
    static bool worthScalingDown(const ui::Image& image, DrawnSize drawn);
    static bool worthSizing(const ui::Image& image, DrawnSize drawn);
    static ImagePtr sizedForDrawing(const ImagePtr& image, const std::string& url, DrawnSize drawn);
    void forget(const WebImageOperation& operation);
    static void complete(const Waiter& waiter, ImagePtr image, const std::optional<fnd::Error>& error,
                         ImageCacheType type);

    std::shared_ptr<rt::DispatchQueue> decoder_;
    std::map<std::string, std::shared_ptr<Download>> downloads_;
    // Addresses waiting for a slot, in the order asked.
    std::deque<std::string> waiting_;
    std::size_t slotsHeld_ = 0;
    std::map<const WebImageManagerDelegate*, std::vector<std::shared_ptr<WebImageOperation>>> byDelegate_;
    friend class WebImageOperation;
};

// Settles the main loop (rt::settleMainLoop), and again after every picture
// download of the shared manager that was still under way: a download is not
// background work of the main loop. What a headless run waits for before it
// draws the screen.
rt::SettleResult settleMainLoopWithPictures(std::chrono::steady_clock::time_point deadline);

}  // namespace sdk
