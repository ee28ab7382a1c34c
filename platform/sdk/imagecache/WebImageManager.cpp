/*
 * Finds a picture in memory, then on disk, then on the network, and reports to a completion.
 * Network loads of one address share a single entry in downloads_ that lists everyone waiting. A
 * download passes from startNetworkLoad through finishDownload, decodeOffMainLoop and
 * finishDecoding to deliver, holding one of a limited number of slots until its decoding ends. The
 * tables and the slot count have no lock: network, disk and decoding results come back on the main
 * loop, so calls into the manager belong there too. Only decoding and resizing run on decoder_.
 */
#include "platform/sdk/imagecache/WebImageManager.h"

#include <algorithm>

#include "platform/base/Guard.h"
#include "platform/net/URL.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLError.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/RunLoop.h"
#include "platform/sdk/StandInLog.h"

namespace sdk {

// One download on the network, then its decoding, and everyone waiting for
// it. The manager's table holds it; a decoded picture whose download has
// been dropped meanwhile (nobody waits any more) is dropped too.
struct WebImageManager::Download {
    // A waiting download has no slot and its address is queued in waiting_. Both later stages hold
    // a slot.
    enum class Stage { Waiting, OnNetwork, Decoding };
    std::shared_ptr<net::URLConnection> connection;
    std::vector<Waiter> waiters;
    Stage stage = Stage::Waiting;
    // Lets releaseSlot be called at any stage and give the slot back once at most.
    bool holdsSlot = false;
};

// Collects one reply and hands it to the manager on the main loop (the
// connection is scheduled there).
class WebImageManager::Loader : public net::URLConnectionDelegate {
public:
    explicit Loader(std::string url) : url_(std::move(url)) {}

    void didReceiveResponse(net::URLConnection& connection,
                            const std::shared_ptr<const net::URLResponse>& response) override {
        status_ = net::statusCodeOf(response.get());
        body_.clear();  // a redirect's body is not the picture
        // Refuses early when the reply declares its size. One that declares too little is caught
        // by the count in didReceiveData.
        if (response && response->expectedContentLength() > static_cast<std::int64_t>(kMaxPictureBytes)) {
            refuse(connection);
        }
    }
    void didReceiveData(net::URLConnection& connection, const base::Data& data) override {
        if (refused_) return;
        // Tested before the append, so the body never grows past the limit; a picture of exactly
        // kMaxPictureBytes is accepted.
        if (body_.size() + data.size() > kMaxPictureBytes) return refuse(connection);
        body_.append(reinterpret_cast<const char*>(data.data()), data.size());
    }
    void didFinishLoading(net::URLConnection&) override {
        if (refused_) return;
        WebImageManager::sharedManager().finishDownload(url_, std::move(body_), status_, std::nullopt);
    }
    void didFailWithError(net::URLConnection&, const fnd::Error& error) override {
        if (refused_) return;
        WebImageManager::sharedManager().finishDownload(url_, {}, status_, error);
    }

private:
    // Too large to be a picture: the transfer stops and the load fails.
    void refuse(net::URLConnection& connection) {
        // Set first, so callbacks arriving during or after the cancel are ignored and
        // finishDownload hears of this transfer only once.
        refused_ = true;
        body_.clear();
        body_.shrink_to_fit();
        connection.cancel();
        WebImageManager::sharedManager().finishDownload(
            url_, {}, status_,
            fnd::Error::withDescription(kErrorDomain, kPictureTooLarge,
                                        "The picture is larger than " + std::to_string(kMaxPictureBytes) + " bytes"));
    }

    bool refused_ = false;
    std::string url_;
    std::string body_;
    int status_ = 0;
};

namespace {

void recordEvent(const char* name, const std::string& url) {
    base::Dictionary details;
    details.set("url", base::Value(url));
    StandInLog::shared().record(WebImageManager::kFacility, name, base::Value(std::move(details)));
}

// Addresses the service can load: http(s) and file URLs.
std::optional<net::URL> loadableURL(const std::string& text) {
    if (text.empty()) return std::nullopt;
    auto url = net::URL::withString(text);
    if (!url) return std::nullopt;
    if (!url->hasScheme("http") && !url->hasScheme("https") && !url->hasScheme("file")) return std::nullopt;
    return url;
}

}  // namespace

void WebImageOperation::cancel() {
    // The flag is set even when the load has finished, and a second cancel stops here. complete
    // reads the flag, so cancelling also silences a load that is in no table yet, such as one
    // still being looked up on disk.
    if (cancelled_.exchange(true) || finished_.load()) return;
    WebImageManager::sharedManager().forget(*this);
}

WebImageManager& WebImageManager::sharedManager() {
    static WebImageManager* instance = new WebImageManager();  // never destroyed: loads may end during exit
    return *instance;
}

// Every outcome passes through here. The operation is marked finished before its completion runs,
// so a cancel made inside the completion returns without searching the downloads.
void WebImageManager::complete(const Waiter& waiter, ImagePtr image, const std::optional<fnd::Error>& error,
                               ImageCacheType type) {
    if (waiter.operation->isCancelled()) return;
    waiter.operation->finished_ = true;
    if (waiter.completion) waiter.completion(std::move(image), error, type, waiter.operation->url());
}

bool WebImageManager::worthScalingDown(const ui::Image& image, DrawnSize drawn) {
    if (!drawn.isKnown()) return false;
    // The larger ratio is the scale at which the picture still covers both sides. A picture of
    // 1000 by 800 drawn at 100 by 200 gives max(0.1, 0.25) = 0.25, so it is scaled down when
    // kScaleDownRatio is 4 or less.
    const double cover = std::max(static_cast<double>(drawn.pixelWidth) / image.pixelWidth(),
                                  static_cast<double>(drawn.pixelHeight) / image.pixelHeight());
    return cover * kScaleDownRatio <= 1;
}

// False for an unknown drawn size, so sizedForDrawing, which needs real sides, is reached only
// with a known one.
bool WebImageManager::worthSizing(const ui::Image& image, DrawnSize drawn) {
    return worthScalingDown(image, drawn) ||
           (drawn.isKnown() && ui::Image::canPrepareForDrawing(image, drawn.pixelWidth, drawn.pixelHeight));
}

// Off the main loop: the smaller form, resampled for its drawn size when a
// renderer would keep it so, kept in memory for the next load.
ImagePtr WebImageManager::sizedForDrawing(const ImagePtr& image, const std::string& url, DrawnSize drawn) {
    ImagePtr sized = worthScalingDown(*image, drawn) ? image->scaledDownToCover(drawn.pixelWidth, drawn.pixelHeight)
                                                     : image;
    sized = ui::Image::preparedForDrawing(sized, drawn.pixelWidth, drawn.pixelHeight);
    // Stored under the address's sized key, so removing the address from the cache removes this
    // form too.
    ImageCache::sharedImageCache().storeImageInMemory(sized,
                                                      ImageCache::sizedKey(url, drawn.pixelWidth, drawn.pixelHeight));
    return sized;
}

// Completes within the call when the picture suits its drawn size as it is, and otherwise later on
// the main loop. Callers must be ready for both.
void WebImageManager::completeSized(const Waiter& waiter, const ImagePtr& image, ImageCacheType type) {
    if (!worthSizing(*image, waiter.drawn)) {
        complete(waiter, image, std::nullopt, type);
        return;
    }
    // The waiter (its completion may hold the caller's objects) goes back to
    // the main loop with the picture, so it is released there too.
    const std::string url = waiter.operation->url();
    const DrawnSize drawn = waiter.drawn;
    decoder_->async([held = std::make_shared<Waiter>(waiter), image, type, url, drawn]() mutable {
        ImagePtr smaller = sizedForDrawing(image, url, drawn);
        // Moving the waiter on leaves the decoding queue without a hold on it. A cancel made
        // during the resizing is noticed by complete.
        rt::DispatchQueue::main()->async(
            [held = std::move(held), smaller, type] { complete(*held, smaller, std::nullopt, type); });
    });
}

// The completion may run before this returns, when memory holds a picture ready to show. Failures,
// disk results and network results come later on the main loop.
std::shared_ptr<WebImageOperation> WebImageManager::downloadImageWithURL(const std::string& url,
                                                                         WebImageCompletion completion,
                                                                         DrawnSize drawn) {
    auto operation = std::make_shared<WebImageOperation>(url);
    Waiter waiter{operation, std::move(completion), drawn};

    const auto parsed = loadableURL(url);
    if (!parsed) {
        // Reported like every other failure: later, on the main loop.
        auto error = net::urlError(net::kURLErrorUnsupportedURL, net::URL::withString(url));
        rt::DispatchQueue::main()->async(
            [waiter, error] { complete(waiter, nullptr, error, ImageCacheType::None); });
        return operation;
    }

    // The form made for this size is tried before the full picture, which spares resizing it
    // again.
    if (drawn.isKnown()) {
        if (auto sized = imageCache().imageFromMemoryCacheForKey(
                ImageCache::sizedKey(url, drawn.pixelWidth, drawn.pixelHeight))) {
            complete(waiter, sized, std::nullopt, ImageCacheType::Memory);
            return operation;
        }
    }
    if (auto image = imageCache().imageFromMemoryCacheForKey(url)) {
        completeSized(waiter, image, ImageCacheType::Memory);
        return operation;
    }

    imageCache().queryDiskCacheForKey(url, [this, url, waiter](ImagePtr image) {
        // During the disk lookup the waiter is in no download, so forget can't remove it; this
        // test keeps a cancelled load from reaching the network.
        if (waiter.operation->isCancelled()) return;
        if (image) {
            completeSized(waiter, image, ImageCacheType::Disk);
            return;
        }
        startNetworkLoad(url, waiter);
    });
    return operation;
}

void WebImageManager::startNetworkLoad(const std::string& url, Waiter waiter) {
    // Two loads of one address may both search the disk, but they meet here: the second joins the
    // first one's waiters at whatever stage the download is.
    if (auto it = downloads_.find(url); it != downloads_.end()) {
        it->second->waiters.push_back(std::move(waiter));
        return;
    }
    auto download = std::make_shared<Download>();
    download->waiters.push_back(std::move(waiter));
    // Entered before the transfer starts, because finishDownload finds the download by its address
    // and drops a reply that has no entry.
    downloads_.emplace(url, download);
    if (slotsHeld_ < kMaxDownloadsAtOnce) {
        startTransfer(url, *download);
    } else {
        waiting_.push_back(url);
    }
}

// The caller has checked that a slot is free and that the download is in the table.
void WebImageManager::startTransfer(const std::string& url, Download& download) {
    ++slotsHeld_;
    download.holdsSlot = true;
    download.stage = Download::Stage::OnNetwork;
    recordEvent("download", url);
    auto request = net::URLRequest::requestWithURL(net::URL::withString(url));
    // Created without starting, so that it is scheduled on the main loop before any callback can
    // come. The common modes keep it going while the loop runs in another of those modes.
    download.connection =
        net::URLConnection::create(std::move(request), std::make_shared<Loader>(url), net::StartImmediately::No);
    download.connection->scheduleInRunLoop(rt::RunLoop::main(), rt::kCommonModes);
    download.connection->start();
}

// Does nothing for a download that was still waiting. Otherwise the freed slot goes at once to the
// next address in the queue.
void WebImageManager::releaseSlot(Download& download) {
    if (!download.holdsSlot) return;
    download.holdsSlot = false;
    if (slotsHeld_ > 0) --slotsHeld_;
    startWaitingDownloads();
}

void WebImageManager::startWaitingDownloads() {
    // Addresses start in the order they were queued. One dropped and asked for again can be queued
    // twice: the first entry starts it, and the second then finds a stage other than Waiting and
    // is skipped.
    while (slotsHeld_ < kMaxDownloadsAtOnce && !waiting_.empty()) {
        const std::string url = std::move(waiting_.front());
        waiting_.pop_front();
        const auto it = downloads_.find(url);
        // Dropped while it waited (nobody wants it any more).
        if (it == downloads_.end() || it->second->stage != Download::Stage::Waiting) continue;
        startTransfer(url, *it->second);
    }
}

std::string WebImageManager::describeRunningDownloads() const {
    std::string text;
    for (const auto& [url, download] : downloads_) {
        if (!text.empty()) text += "; ";
        const char* stage = download->stage == Download::Stage::Waiting    ? "waiting for a slot"
                            : download->stage == Download::Stage::OnNetwork ? "on the network"
                                                                            : "decoding";
        text += url + " (" + stage + ")";
    }
    return text.empty() ? "none" : text;
}

WebImageManager::WebImageManager() : decoder_(rt::DispatchQueue::createSerial("WebImageManager.decode")) {}

void WebImageManager::finishDownload(const std::string& url, std::string body, int status,
                                     const std::optional<fnd::Error>& failure) {
    const auto it = downloads_.find(url);
    // No entry means the load was dropped in the meantime, so its reply is ignored.
    if (it == downloads_.end()) return;
    // A hold of its own, since erasing the entry below would otherwise destroy the download while
    // it is still in use.
    const auto download = it->second;

    std::optional<fnd::Error> error = failure;
    // A file's reply has no status; an HTTP reply must be a success.
    const bool isFile = url.rfind("file:", 0) == 0;
    // An HTTP 404 becomes an error with code 404, and status 0 passes only for a file address. A
    // 204 passes here too and then fails in decoding for want of an image.
    if (!error && !(isFile && status == 0) && (status < 200 || status > 299)) {
        error = fnd::Error::withDescription(kErrorDomain, status, "The image server answered " + std::to_string(status));
    }
    if (error) {
        // Out of the table before anyone is told, so a completion that asks for the address again
        // begins a new download instead of joining this finished one.
        downloads_.erase(it);
        releaseSlot(*download);
        deliver(url, *download, nullptr, error, {});
        return;
    }
    // The slot is kept while decoding, which also limits how many downloaded bodies wait in memory
    // at once.
    download->stage = Download::Stage::Decoding;
    decodeOffMainLoop(url, download, std::move(body));
}

// The bytes are decoded on the decoding queue, one picture at a time (so the
// pixels being made at once stay bounded), and the picture, ready to draw,
// comes back to the main loop. The download stays in the table meanwhile:
// another load of the address joins it, and cancelling every waiter drops
// it, and with it the late picture.
void WebImageManager::decodeOffMainLoop(const std::string& url, const std::shared_ptr<Download>& download,
                                        std::string body) {
    recordEvent("decode", url);
    struct Decoded {
        std::string body;
        std::vector<DrawnSize> drawn;  // of the waiters so far
        ui::ImageDecodeResult result;
        std::vector<Sized> sized;
    };
    // Shared by the two threads without a lock: the main loop fills it before queueing, the
    // decoding queue then has it alone, and the main loop reads it only after that work is done.
    auto decoded = std::make_shared<Decoded>(Decoded{std::move(body), {}, {}, {}});
    // Each drawn size is listed once, so waiters for 100x100, 100x100 and 200x200 lead to two
    // resizings at most.
    for (const auto& waiter : download->waiters) {
        const auto& drawn = decoded->drawn;
        if (std::find(drawn.begin(), drawn.end(), waiter.drawn) == drawn.end()) decoded->drawn.push_back(waiter.drawn);
    }
    // Held weakly, so a download dropped from the table isn't kept alive by its own decoding.
    decoder_->async([url, decoded, weak = std::weak_ptr<Download>(download)] {
        decoded->result = ui::Image::decode(decoded->body, ImageCache::scaleForKey(url));
        if (const auto& image = decoded->result.image) {
            for (const DrawnSize drawn : decoded->drawn) {
                if (worthSizing(*image, drawn)) decoded->sized.push_back({drawn, sizedForDrawing(image, url, drawn)});
            }
        }
        rt::DispatchQueue::main()->async(base::guard(weak, [url, decoded](Download& download) {
            sharedManager().finishDecoding(url, download, std::move(decoded->result), std::move(decoded->body),
                                           decoded->sized);
        }));
    });
}

void WebImageManager::finishDecoding(const std::string& url, Download& download, ui::ImageDecodeResult decoded,
                                     std::string body, const std::vector<Sized>& sized) {
    // Compares the download itself and not just its address, so a newer download of the same
    // address keeps its entry. The caller must hold the download, because the erase gives up the
    // table's hold.
    if (const auto it = downloads_.find(url); it != downloads_.end() && it->second.get() == &download) {
        downloads_.erase(it);
    }
    releaseSlot(download);
    std::optional<fnd::Error> error;
    if (!decoded.image) {
        error = fnd::Error::withDescription(kErrorDomain, kUndecodableImage,
                                            "The downloaded bytes are not an image: " +
                                                (decoded.error ? decoded.error->message : std::string()));
    }
    deliver(url, download, std::move(decoded.image), error, std::move(body), sized);
}

void WebImageManager::deliver(const std::string& url, const Download& download, ImagePtr image,
                              const std::optional<fnd::Error>& error, std::string body,
                              const std::vector<Sized>& sized) {
    // Stored before the waiters are told, so a completion that asks for the address again can find
    // it. The disk gets the bytes as downloaded, not the smaller forms.
    if (image) imageCache().storeImage(image, std::move(body), url);
    recordEvent(image ? "downloaded" : "failed", url);
    // The download has left the table by now, so a completion that cancels another waiter can't
    // change this list under the loop; complete skips the cancelled one.
    for (const auto& waiter : download.waiters) {
        if (!image) {
            complete(waiter, nullptr, error, ImageCacheType::None);
            continue;
        }
        const auto made = std::find_if(sized.begin(), sized.end(), [&](const Sized& s) { return s.drawn == waiter.drawn; });
        if (made != sized.end()) {
            complete(waiter, made->image, std::nullopt, ImageCacheType::None);
        } else {
            completeSized(waiter, image, ImageCacheType::None);  // one that joined after the decoding began
        }
    }
}

// Takes only this operation out. While others still wait for the address, the transfer or decoding
// goes on for them.
void WebImageManager::forget(const WebImageOperation& operation) {
    const auto it = downloads_.find(operation.url());
    if (it == downloads_.end()) return;
    auto& waiters = it->second->waiters;
    waiters.erase(std::remove_if(waiters.begin(), waiters.end(),
                                 [&](const Waiter& w) { return w.operation.get() == &operation; }),
                  waiters.end());
    if (waiters.empty()) {
        // Nobody wants it any more: the transfer stops and reports nothing.
        const auto download = it->second;
        // Erased before the cancel, so nothing the connection still reports can find the download.
        // If it was decoding, its last hold ends with this block and the late picture is dropped.
        downloads_.erase(it);
        if (download->connection) download->connection->cancel();
        recordEvent("cancelled", operation.url());
        releaseSlot(*download);
    }
}

void WebImageManager::downloadWithURL(const std::string& url, const std::shared_ptr<WebImageManagerDelegate>& delegate) {
    if (!delegate) return;
    // Serves only as the key of byDelegate_; the delegate itself is reached through the weak
    // pointer.
    const WebImageManagerDelegate* key = delegate.get();
    std::weak_ptr<WebImageManagerDelegate> weak = delegate;
    // The completion needs the operation, which exists only once downloadImageWithURL has
    // returned. This holder is captured empty and filled afterwards.
    auto holder = std::make_shared<std::weak_ptr<WebImageOperation>>();
    auto operation = downloadImageWithURL(
        url, [this, key, weak, holder](ImagePtr image, const std::optional<fnd::Error>& error, ImageCacheType,
                                       const std::string& address) {
            if (auto op = holder->lock()) {
                auto& list = byDelegate_[key];
                list.erase(std::remove(list.begin(), list.end(), op), list.end());
                if (list.empty()) byDelegate_.erase(key);
            }
            auto d = weak.lock();
            if (!d) return;
            if (image) {
                d->webImageManager(*this, image, address);
            } else {
                d->webImageManager(*this, error.value_or(fnd::Error(kErrorDomain, kUndecodableImage)), address);
            }
        });
    // When memory answered within the call, the completion has already run with an empty holder.
    // Listing the operation now would leave an entry that nothing takes out.
    if (!operation->isFinished()) {
        *holder = operation;
        byDelegate_[key].push_back(operation);
    }
}

void WebImageManager::cancelForDelegate(const WebImageManagerDelegate* delegate) {
    const auto it = byDelegate_.find(delegate);
    if (it == byDelegate_.end()) return;
    // Moved out and erased first, so the loop doesn't depend on a table that may change while it
    // cancels. Cancelled loads never run their completion, so their entries have to be removed
    // here.
    const auto operations = std::move(it->second);
    byDelegate_.erase(it);
    for (const auto& operation : operations) operation->cancel();
}

void WebImageManager::cancelAll() {
    // The tables are emptied before any connection is cancelled, so late reports find no entry and
    // no queued address starts.
    auto downloads = std::move(downloads_);
    downloads_.clear();
    waiting_.clear();
    slotsHeld_ = 0;
    for (auto& [url, download] : downloads) {
        // The flag is set directly because cancel would call forget, which looks in the table just
        // emptied.
        for (auto& waiter : download->waiters) waiter.operation->cancelled_ = true;
        // The count is already back at zero, so these downloads must not give a slot back later.
        download->holdsSlot = false;
        if (download->connection) download->connection->cancel();
    }
    byDelegate_.clear();
}

// The main loop can look settled while a picture is still on the network or being decoded. So this
// waits until no download runs and then settles again, since completions may have queued new work
// or new loads. The deadline holds for all rounds together.
rt::SettleResult settleMainLoopWithPictures(std::chrono::steady_clock::time_point deadline) {
    auto& pictures = WebImageManager::sharedManager();
    for (;;) {
        const rt::SettleResult result = rt::settleMainLoop(deadline);
        if (result != rt::SettleResult::Settled || pictures.runningDownloads() == 0) return result;
        while (pictures.runningDownloads() > 0) {
            if (std::chrono::steady_clock::now() >= deadline) return rt::SettleResult::TimedOut;
            rt::RunLoop::main().runPendingWork(rt::kDefaultMode);
            // Asked again because the work just run may have ended the last download, and waiting
            // then could last until the deadline.
            if (pictures.runningDownloads() > 0) rt::RunLoop::main().waitForWork(rt::kDefaultMode, deadline);
        }
    }
}

}  // namespace sdk
