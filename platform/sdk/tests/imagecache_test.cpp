#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/Server.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/net/HostMap.h"
#include "platform/net/URLError.h"
#include "platform/net/URLStubs.h"
#include "platform/sdk/imagecache/ImageCache.h"
#include "platform/sdk/imagecache/RemoteImageView.h"
#include "platform/sdk/imagecache/WebImageManager.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/runloop/Dispatch.h"
#include "platform/sdk/StandInLog.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/tests/HeapGrowth.h"
#include "platform/ui/tests/PictureFiles.h"
#include "platform/ui/views/Button.h"

namespace {

using sdk::ImageCache;
using sdk::ImageCacheType;
using sdk::ImagePtr;
using sdk::WebImageManager;

constexpr const char* kHost = "img.quvimarsk.test";

std::string address(const std::string& path) { return std::string("http://") + kHost + path; }

// A small PNG of one colour, as the image server sends it.
std::string pngBytes(const ui::Color& color, int size = 4) {
    return ui::Image::filled(size, size, color)->pngRepresentation().value();
}

ui::Rgba colourOf(const ImagePtr& image) { return image ? image->pixelAt(0, 0) : ui::Rgba{}; }

const ui::Rgba kRed{255, 0, 0, 255};
const ui::Rgba kBlue{0, 0, 255, 255};

class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
        cache().clearMemory();
        server.route(kHost, "GET", "/red.png", backend::Reply{.contentType = "image/png", .body = pngBytes(ui::Color::redColor())});
        server.route(kHost, "GET", "/blue.png", backend::Reply{.contentType = "image/png", .body = pngBytes(ui::Color::blueColor())});
        server.route(kHost, "GET", "/hang.png", backend::Reply{.fault = backend::Fault::Hang});
    }
    void TearDown() override {
        WebImageManager::sharedManager().cancelAll();
        loop.settle();
        cache().clearMemory();
        net::URLStubs::clear();
    }

    static ImageCache& cache() { return ImageCache::sharedImageCache(); }

    // Serves a red PNG of the given pixel size at `path`; its address.
    std::string serveRedPicture(const std::string& path, int width, int height) {
        server.route(kHost, "GET", path,
                     backend::Reply{.contentType = "image/png",
                                    .body = ui::Image::filled(width, height, ui::Color::redColor())->pngRepresentation().value()});
        return address(path);
    }

    // Loads `url` into `view` over `shown` and waits for it; the picture the
    // completion was given, or null when it never came.
    ImagePtr loadInto(const std::shared_ptr<ui::ImageView>& view, const std::string& url, const ImagePtr& shown) {
        ImagePtr completed;
        sdk::setImageWithURL(view, url, shown,
                             [&](ImagePtr image, const std::optional<fnd::Error>&, ImageCacheType, const std::string&) {
                                 completed = image;
                             });
        EXPECT_TRUE(loop.runUntil([&] { return completed != nullptr; }));
        return completed;
    }
    std::size_t requestsFor(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& r : server.requests()) {
            if (r.target == path) ++n;
        }
        return n;
    }

    testkit::MainLoop loop;
    fnd::testing::TempAppRoot root;
    backend::Server server{backend::ServerOptions{.dataDir = {}, .hostsFile = backend::defaultDataDir() / "hosts.json"}};
    std::optional<net::HostMap::Scope> hosts;
    ImagePtr placeholder = ui::Image::filled(2, 2, ui::Color::grayColor());
};

TEST_F(ImageCacheTest, ARemoteImageViewShowsThePlaceholderThenTheImage) {
    auto view = sdk::RemoteImageView::create(ui::Rect(0, 0, 320, 160), placeholder);
    EXPECT_EQ(view->image(), placeholder);

    view->setImageURL(address("/red.png"));
    EXPECT_EQ(view->image(), placeholder);
    EXPECT_FALSE(view->hasLoadedImage());
    ASSERT_TRUE(loop.runUntil([&] { return view->hasLoadedImage(); }));
    EXPECT_EQ(colourOf(view->image()), kRed);
    EXPECT_EQ(view->imageURL(), address("/red.png"));
    EXPECT_EQ(requestsFor("/red.png"), 1u);
}

TEST_F(ImageCacheTest, ASecondAddressCancelsTheFirstDownload) {
    auto view = sdk::RemoteImageView::create(ui::Rect(0, 0, 100, 100), placeholder);
    view->setImageURL(address("/hang.png"));
    ASSERT_TRUE(loop.runUntil([&] { return WebImageManager::sharedManager().runningDownloads() == 1; }));

    view->setImageURL(address("/blue.png"));
    EXPECT_EQ(view->image(), placeholder);
    ASSERT_TRUE(loop.runUntil([&] { return view->hasLoadedImage(); }));
    EXPECT_EQ(colourOf(view->image()), kBlue);
    // The first transfer was stopped, not left to finish.
    EXPECT_EQ(WebImageManager::sharedManager().runningDownloads(), 0u);
}

TEST_F(ImageCacheTest, AReusedViewDropsTheLateResultOfItsEarlierAddress) {
    // The slow picture is held by the server until the test lets it go.
    std::promise<void> release;
    auto released = release.get_future().share();
    server.handle(kHost, "GET", "/slow.png", [released](const backend::RecordedRequest&) {
        released.wait();
        return backend::Reply{.contentType = "image/png", .body = pngBytes(ui::Color::redColor())};
    });
    struct Releaser {
        std::promise<void>& p;
        ~Releaser() {
            try {
                p.set_value();
            } catch (const std::future_error&) {
            }
        }
    } releaser{release};

    auto cell = ui::ImageView::create(ui::Rect(0, 0, 50, 50));
    auto other = ui::ImageView::create(ui::Rect(0, 0, 50, 50));
    sdk::setImageWithURL(cell, address("/slow.png"), placeholder);
    sdk::setImageWithURL(other, address("/slow.png"), placeholder);  // keeps the slow download alive
    // Both disk lookups missed: both views wait for the one download held.
    ASSERT_TRUE(loop.settleLeaving(1));
    ASSERT_EQ(WebImageManager::sharedManager().runningDownloads(), 1u);
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));

    int cellCompletions = 0;
    sdk::setImageWithURL(cell, address("/blue.png"), placeholder,
                         [&](ImagePtr, const std::optional<fnd::Error>&, ImageCacheType, const std::string&) {
                             ++cellCompletions;
                         });
    ASSERT_TRUE(loop.runUntil([&] { return colourOf(cell->image()) == kBlue; }));

    release.set_value();
    ASSERT_TRUE(loop.runUntil([&] { return colourOf(other->image()) == kRed; }));
    loop.runUntilIdle();
    EXPECT_EQ(colourOf(cell->image()), kBlue);
    EXPECT_EQ(cellCompletions, 1);
    EXPECT_EQ(requestsFor("/slow.png"), 1u);  // two views, one download
    EXPECT_EQ(sdk::imageURLOf(*cell), address("/blue.png"));
}

TEST_F(ImageCacheTest, PicturesAreKeptInMemoryThenOnDiskAndCanBeCleared) {
    const std::string url = address("/red.png");
    std::optional<ImageCacheType> source;
    auto record = [&](ImagePtr image, const std::optional<fnd::Error>&, ImageCacheType type, const std::string&) {
        ASSERT_TRUE(image);
        source = type;
    };

    WebImageManager::sharedManager().downloadImageWithURL(url, record);
    ASSERT_TRUE(loop.runUntil([&] { return source.has_value(); }));
    EXPECT_EQ(*source, ImageCacheType::None);  // from the network
    EXPECT_EQ(colourOf(WebImageManager::sharedManager().imageFromMemoryCacheForURL(url)), kRed);

    // A memory hit answers inside the call.
    source.reset();
    WebImageManager::sharedManager().downloadImageWithURL(url, record);
    EXPECT_EQ(source, ImageCacheType::Memory);

    ASSERT_TRUE(loop.settle());  // the disk write
    EXPECT_TRUE(cache().diskImageExistsWithKey(url));
    EXPECT_EQ(cache().cachePathForKey(url).rfind(cache().diskCachePath(), 0), 0u);
    cache().clearMemory();
    EXPECT_EQ(WebImageManager::sharedManager().imageFromMemoryCacheForURL(url), nullptr);
    source.reset();
    WebImageManager::sharedManager().downloadImageWithURL(url, record);
    ASSERT_TRUE(loop.runUntil([&] { return source.has_value(); }));
    EXPECT_EQ(*source, ImageCacheType::Disk);
    EXPECT_EQ(requestsFor("/red.png"), 1u);

    bool cleared = false;
    cache().clearDisk([&] { cleared = true; });
    ASSERT_TRUE(loop.runUntil([&] { return cleared; }));
    EXPECT_EQ(cache().diskFileCount(), 0u);
    cache().clearMemory();
    source.reset();
    WebImageManager::sharedManager().downloadImageWithURL(url, record);
    ASSERT_TRUE(loop.runUntil([&] { return source.has_value(); }));
    EXPECT_EQ(requestsFor("/red.png"), 2u);
}

TEST_F(ImageCacheTest, FailuresReportAClearErrorAndLeaveThePlaceholder) {
    server.route(kHost, "GET", "/missing.png", backend::Reply::text("not here", 404));
    server.route(kHost, "GET", "/text.png", backend::Reply::text("this is no picture"));
    server.route(kHost, "GET", "/down.png", backend::Reply{.contentType = "image/png", .body = pngBytes(ui::Color::redColor())});

    struct Case {
        std::string url;
        std::string domain;
        std::int64_t code;
        bool networkDown = false;
    };
    const Case cases[] = {
        {address("/missing.png"), WebImageManager::kErrorDomain, 404},
        {address("/text.png"), WebImageManager::kErrorDomain, WebImageManager::kUndecodableImage},
        {"", std::string(net::kURLErrorDomain), net::kURLErrorUnsupportedURL},
        {"not an address", std::string(net::kURLErrorDomain), net::kURLErrorUnsupportedURL},
        {address("/down.png"), std::string(net::kURLErrorDomain), net::kURLErrorNotConnectedToInternet, true},
    };
    for (const auto& c : cases) {
        net::URLStubs::setNetworkState(c.networkDown ? net::NetworkState::Down : net::NetworkState::Up);
        auto view = ui::ImageView::create();
        std::optional<fnd::Error> error;
        bool done = false;
        sdk::setImageWithURL(view, c.url, placeholder,
                             [&](ImagePtr image, const std::optional<fnd::Error>& e, ImageCacheType, const std::string&) {
                                 EXPECT_EQ(image, nullptr);
                                 error = e;
                                 done = true;
                             });
        EXPECT_FALSE(done) << c.url;  // never inside the call
        ASSERT_TRUE(loop.runUntil([&] { return done; })) << c.url;
        ASSERT_TRUE(error) << c.url;
        EXPECT_EQ(error->domain, c.domain) << c.url;
        EXPECT_EQ(error->code, c.code) << c.url;
        EXPECT_EQ(view->image(), placeholder) << c.url;
        EXPECT_FALSE(cache().diskImageExistsWithKey(c.url)) << c.url;
    }
}

TEST_F(ImageCacheTest, ButtonsTakeTheirImageAndBackgroundPerState) {
    auto button = ui::Button::create(ui::Rect(0, 0, 60, 60));
    sdk::setImageWithURL(button, address("/red.png"), ui::ControlState::Normal, placeholder);
    sdk::setBackgroundImageWithURL(button, address("/blue.png"), ui::ControlState::Highlighted, placeholder);
    EXPECT_EQ(button->imageForState(ui::ControlState::Normal), placeholder);
    EXPECT_EQ(button->backgroundImageForState(ui::ControlState::Highlighted), placeholder);

    ASSERT_TRUE(loop.runUntil([&] {
        return colourOf(button->imageForState(ui::ControlState::Normal)) == kRed &&
               colourOf(button->backgroundImageForState(ui::ControlState::Highlighted)) == kBlue;
    }));
    EXPECT_EQ(sdk::imageURLOf(*button), address("/red.png"));
}

class DelegateRecorder : public sdk::WebImageManagerDelegate {
public:
    void webImageManager(WebImageManager&, const ImagePtr& image, const std::string& url) override {
        finished.push_back(url);
    }
    void webImageManager(WebImageManager&, const fnd::Error& error, const std::string& url) override {
        failed.push_back(error.code);
    }
    std::vector<std::string> finished;
    std::vector<std::int64_t> failed;
};

TEST_F(ImageCacheTest, TheDelegateFormReportsToALiveDelegateAndCanBeCancelled) {
    server.route(kHost, "GET", "/gone.png", backend::Reply::text("", 500));
    auto delegate = std::make_shared<DelegateRecorder>();
    auto& manager = WebImageManager::sharedManager();
    manager.downloadWithURL(address("/red.png"), delegate);
    manager.downloadWithURL(address("/gone.png"), delegate);
    ASSERT_TRUE(loop.runUntil([&] { return delegate->finished.size() + delegate->failed.size() == 2; }));
    EXPECT_EQ(delegate->finished, std::vector<std::string>{address("/red.png")});
    EXPECT_EQ(delegate->failed, std::vector<std::int64_t>{500});

    manager.downloadWithURL(address("/hang.png"), delegate);
    ASSERT_TRUE(loop.runUntil([&] { return manager.runningDownloads() == 1; }));
    manager.cancelForDelegate(delegate.get());
    EXPECT_EQ(manager.runningDownloads(), 0u);

    // A delegate that has gone hears nothing, and nothing crashes.
    auto shortLived = std::make_shared<DelegateRecorder>();
    manager.downloadWithURL(address("/blue.png"), shortLived);
    shortLived.reset();
    ASSERT_TRUE(loop.runUntil([&] { return requestsFor("/blue.png") == 1 && manager.runningDownloads() == 0; }));
}

TEST_F(ImageCacheTest, CleaningTheDiskRemovesOnlyFilesOlderThanTheMaximumAge) {
    const std::string oldURL = address("/red.png");
    const std::string newURL = address("/blue.png");
    int done = 0;
    auto count = [&](ImagePtr, const std::optional<fnd::Error>&, ImageCacheType, const std::string&) { ++done; };
    WebImageManager::sharedManager().downloadImageWithURL(oldURL, count);
    WebImageManager::sharedManager().downloadImageWithURL(newURL, count);
    ASSERT_TRUE(loop.runUntil([&] { return done == 2; }));
    ASSERT_TRUE(loop.settle());
    std::filesystem::last_write_time(cache().cachePathForKey(oldURL),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 8));

    bool cleaned = false;
    cache().cleanDisk([&] { cleaned = true; });
    ASSERT_TRUE(loop.runUntil([&] { return cleaned; }));
    EXPECT_FALSE(cache().diskImageExistsWithKey(oldURL));
    EXPECT_TRUE(cache().diskImageExistsWithKey(newURL));
}

TEST_F(ImageCacheTest, ADamagedDiskFileIsDroppedAndThePictureLoadedAfresh) {
    const std::string url = address("/red.png");
    std::filesystem::create_directories(cache().diskCachePath());
    ASSERT_TRUE(fnd::writeDataToFile(std::string_view("garbage"), cache().cachePathForKey(url), fnd::Atomically::Yes));
    auto view = ui::ImageView::create();
    sdk::setImageWithURL(view, url, placeholder);
    ASSERT_TRUE(loop.runUntil([&] { return colourOf(view->image()) == kRed; }));
    EXPECT_EQ(requestsFor("/red.png"), 1u);
    ASSERT_TRUE(loop.settle());
    cache().clearMemory();
    EXPECT_EQ(colourOf(cache().imageFromDiskCacheForKey(url)), kRed);
}

// Holds the decoding queue until released (or the holder goes), so a test
// can look at the main loop while pictures wait to be decoded.
class DecoderHold {
public:
    DecoderHold() {
        auto released = release_.get_future().share();
        WebImageManager::sharedManager().decodingQueue()->async([released] { released.wait(); });
    }
    ~DecoderHold() { release(); }
    void release() {
        if (!released_) release_.set_value();
        released_ = true;
    }

private:
    std::promise<void> release_;
    bool released_ = false;
};

// The image service's events of that name for the address, from the log's
// entry `since` on.
std::size_t eventsFor(const std::string& name, const std::string& url, std::size_t since) {
    const auto events = sdk::StandInLog::shared().events();
    std::size_t n = 0;
    for (std::size_t i = since; i < events.size(); ++i) {
        const auto& event = events[i];
        if (event.facility != WebImageManager::kFacility || event.name != name) continue;
        const std::string* address = event.details.findString("url");
        if (address && *address == url) ++n;
    }
    return n;
}

TEST_F(ImageCacheTest, PicturesAreDecodedOffTheMainLoopAndLateOnesForGoneOrMovedOnViewsAreDropped) {
    server.route(kHost, "GET", "/green.png", backend::Reply{.contentType = "image/png", .body = pngBytes(ui::Color::greenColor())});
    auto& manager = WebImageManager::sharedManager();
    const std::size_t since = sdk::StandInLog::shared().count();
    DecoderHold hold;

    auto shown = ui::ImageView::create(ui::Rect(0, 0, 50, 50));
    auto gone = ui::ImageView::create(ui::Rect(0, 0, 50, 50));
    auto movedOn = ui::ImageView::create(ui::Rect(0, 0, 50, 50));
    int completions = 0;
    const auto count = [&](ImagePtr, const std::optional<fnd::Error>&, ImageCacheType, const std::string&) { ++completions; };
    sdk::setImageWithURL(shown, address("/red.png"), placeholder, count);
    sdk::setImageWithURL(gone, address("/blue.png"), placeholder, count);
    sdk::setImageWithURL(movedOn, address("/green.png"), placeholder, count);

    // The replies of the first two have come and gone to the decoder; the
    // third waits for a download slot (at most kMaxDownloadsAtOnce hold one
    // until their picture is decoded). The main loop runs on meanwhile.
    static_assert(WebImageManager::kMaxDownloadsAtOnce == 2);
    ASSERT_TRUE(loop.runUntil([&] {
        return eventsFor("decode", address("/red.png"), since) + eventsFor("decode", address("/blue.png"), since) == 2;
    }));
    loop.runUntilIdle();
    EXPECT_EQ(manager.runningDownloads(), 3u);
    EXPECT_EQ(requestsFor("/green.png"), 0u) << "the third waits for a slot";
    EXPECT_EQ(shown->image(), placeholder);
    bool answered = false;
    rt::DispatchQueue::main()->async([&] { answered = true; });
    loop.runUntilIdle();
    EXPECT_TRUE(answered);

    gone.reset();
    sdk::cancelCurrentImageLoad(*movedOn);  // its only waiter: the download is dropped
    EXPECT_EQ(manager.runningDownloads(), 2u);
    hold.release();
    ASSERT_TRUE(loop.runUntil([&] { return colourOf(shown->image()) == kRed; }));
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(manager.runningDownloads(), 0u);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(movedOn->image(), placeholder);
    // The picture nobody waits for any more is dropped with its download,
    // which never started.
    EXPECT_EQ(cache().imageFromMemoryCacheForKey(address("/green.png")), nullptr);
    EXPECT_EQ(requestsFor("/green.png"), 0u);
    EXPECT_NE(cache().imageFromMemoryCacheForKey(address("/blue.png")), nullptr);
}

// Drawing a picture much larger than its view costs every frame; the view
// gets one just large enough to cover its pixels instead, made off the
// main loop, with the picture's size in points kept.
TEST_F(ImageCacheTest, AnImageViewGetsALargePictureMadeSmallEnoughToCoverItsPixels) {
    const std::string url = serveRedPicture("/wide.png", 400, 200);
    // 50 × 40 points at the screen's scale 2: 100 × 80 pixels, covered by 160 × 80.
    auto row = ui::ImageView::create(ui::Rect(0, 0, 50, 40));
    const ImagePtr completed = loadInto(row, url, placeholder);
    ASSERT_TRUE(completed);
    EXPECT_EQ(row->image(), completed);
    EXPECT_EQ(completed->pixelWidth(), 160);
    EXPECT_EQ(completed->pixelHeight(), 80);
    EXPECT_EQ(completed->size(), ui::Size(400, 200));
    EXPECT_EQ(colourOf(completed), kRed);

    // Another row of that size has it from memory, inside the call.
    auto next = ui::ImageView::create(ui::Rect(0, 0, 50, 40));
    sdk::setImageWithURL(next, url, placeholder);
    EXPECT_EQ(next->image(), completed);
    // A view as large as the picture, and a button, get it whole.
    auto large = ui::ImageView::create(ui::Rect(0, 0, 200, 100));
    auto button = ui::Button::create(ui::Rect(0, 0, 50, 40));
    sdk::setImageWithURL(large, url, placeholder);
    sdk::setImageWithURL(button, url, ui::ControlState::Normal, placeholder);
    EXPECT_EQ(large->image()->pixelWidth(), 400);
    EXPECT_EQ(button->imageForState(ui::ControlState::Normal)->pixelWidth(), 400);
    EXPECT_EQ(requestsFor("/wide.png"), 1u);
    // A row of another size has it made from the picture in memory, off the
    // main loop: the placeholder shows meanwhile.
    auto other = ui::ImageView::create(ui::Rect(0, 0, 60, 30));
    sdk::setImageWithURL(other, url, placeholder);
    EXPECT_EQ(other->image(), placeholder);
    ASSERT_TRUE(loop.runUntil([&] { return other->image() != placeholder; }));
    EXPECT_EQ(other->image()->pixelWidth(), 120);
    EXPECT_EQ(other->image()->pixelHeight(), 60);
    EXPECT_EQ(requestsFor("/wide.png"), 1u);

    // Forgetting the address forgets its smaller form too.
    cache().removeImageForKey(url);
    EXPECT_EQ(cache().imageFromMemoryCacheForKey(ImageCache::sizedKey(url, 100, 80)), nullptr);
}

// A picture a little larger than its view is not made smaller, but the
// renderer resamples it to the view's pixels in the first frame it shows:
// that resampling comes made with it, off the main loop.
TEST_F(ImageCacheTest, APictureALittleLargerThanItsViewComesResampledForItsDrawnSize) {
    const std::string url = serveRedPicture("/thumb.png", 240, 160);
    // 80 × 64 points at scale 2: 160 × 128 pixels, 1.5 and 1.25 picture pixels each.
    auto row = ui::ImageView::create(ui::Rect(0, 0, 80, 64));
    const ImagePtr completed = loadInto(row, url, nullptr);
    ASSERT_TRUE(completed);
    EXPECT_EQ(completed->pixelWidth(), 240) << "not made smaller";
    ASSERT_NE(completed->preparedDrawing(160, 128), nullptr);
    EXPECT_EQ(ImageCache::costOf(*completed), (240u * 160 + 160u * 128) * 4) << "the memory cache counts both";
    // Another row of that size has it from memory, resampled, inside the call.
    auto next = ui::ImageView::create(ui::Rect(0, 0, 80, 64));
    sdk::setImageWithURL(next, url, nullptr);
    EXPECT_EQ(next->image(), completed);
}

TEST_F(ImageCacheTest, TheMemoryCacheKeepsTheMostRecentlyUsedPicturesWithinItsByteLimit) {
    // 16 MiB of pixels each: four fill the limit.
    const auto picture = [] { return ui::Image::filled(2048, 2048, ui::Color::redColor()); };
    ASSERT_EQ(ImageCache::costOf(*picture()), ImageCache::kMemoryByteLimit / 4);
    for (int i = 0; i < 4; ++i) cache().storeImageInMemory(picture(), "p" + std::to_string(i));
    EXPECT_EQ(cache().memoryBytes(), ImageCache::kMemoryByteLimit);

    ASSERT_TRUE(cache().imageFromMemoryCacheForKey("p0"));  // now the most recently used
    cache().storeImageInMemory(picture(), "p4");
    EXPECT_EQ(cache().memoryCount(), 4u);
    EXPECT_EQ(cache().memoryBytes(), ImageCache::kMemoryByteLimit);
    EXPECT_EQ(cache().imageFromMemoryCacheForKey("p1"), nullptr);
    EXPECT_NE(cache().imageFromMemoryCacheForKey("p0"), nullptr);

    // A picture larger than the whole limit is not kept, and drops nothing.
    cache().storeImageInMemory(ui::Image::filled(4097, 4096, ui::Color::blueColor()), "huge");
    EXPECT_EQ(cache().imageFromMemoryCacheForKey("huge"), nullptr);
    EXPECT_EQ(cache().memoryCount(), 4u);

    // Replacing a picture counts its new size only.
    cache().storeImageInMemory(ui::Image::filled(4, 4, ui::Color::blueColor()), "p0");
    EXPECT_EQ(cache().memoryBytes(), ImageCache::kMemoryByteLimit / 4 * 3 + 64);
    cache().removeImageForKey("p0");
    EXPECT_EQ(cache().memoryBytes(), ImageCache::kMemoryByteLimit / 4 * 3);
    cache().clearMemory();
    EXPECT_EQ(cache().memoryBytes(), 0u);
}

// A list of 50 rows whose pictures are all a JPEG of 141 bytes declaring
// 8192 × 8192, shown eight rows at a time in reused row views as the list
// scrolls: each picture is decoded at 2048 × 2048 and shown at the row's
// 160 × 128 pixels (covered, so 160 × 160), the memory cache stays within
// its byte limit, and the heap never holds more than the cache, the rows
// on screen and the picture being decoded (where the sanitizer can tell).
TEST_F(ImageCacheTest, AListOfPictureBombsStaysWithinTheCacheLimitAndBoundedMemory) {
    constexpr int kPictures = 50;
    constexpr int kRowsOnScreen = 8;
    const std::string bomb = ui::picture_files::jpegDeclaring(8192, 8192);
    for (int i = 0; i < kPictures; ++i) {
        server.route(kHost, "GET", "/bomb" + std::to_string(i) + ".jpg", backend::Reply{.contentType = "image/jpeg", .body = bomb});
    }
    std::vector<std::shared_ptr<ui::ImageView>> rows;
    for (int i = 0; i < kRowsOnScreen; ++i) rows.push_back(ui::ImageView::create(ui::Rect(0, 70.0 * i, 80, 64)));

    std::size_t mostCached = 0;
    const auto growth = ui::heap_growth::during([&] {
        for (int first = 0; first < kPictures; first += kRowsOnScreen) {
            const int last = std::min(kPictures, first + kRowsOnScreen);
            for (int i = first; i < last; ++i) {
                sdk::setImageWithURL(rows[static_cast<std::size_t>(i - first)],
                                     address("/bomb" + std::to_string(i) + ".jpg"), placeholder);
            }
            ASSERT_TRUE(loop.runUntil([&] {
                mostCached = std::max(mostCached, cache().memoryBytes());
                for (int i = first; i < last; ++i) {
                    if (rows[static_cast<std::size_t>(i - first)]->image() == placeholder) return false;
                }
                return true;
            }));
            for (int i = first; i < last; ++i) {
                const ImagePtr& shown = rows[static_cast<std::size_t>(i - first)]->image();
                EXPECT_EQ(shown->pixelWidth(), 160);
                EXPECT_EQ(shown->pixelHeight(), 160);
                EXPECT_EQ(shown->size(), ui::Size(2048, 2048));
            }
        }
        ASSERT_TRUE(loop.settle());
    });
    EXPECT_LE(mostCached, ImageCache::kMemoryByteLimit);
    EXPECT_EQ(WebImageManager::sharedManager().runningDownloads(), 0u);
    constexpr std::uint64_t kPicture = 2048ull * 2048 * 4;
    if (growth) {
        EXPECT_LE(*growth, ImageCache::kMemoryByteLimit + 2 * kPicture + (32ull << 20));
    }
}

}  // namespace

namespace {

// A 4096 × 2048 PNG of noise (the decoder's largest picture, whose bytes
// hardly compress: about 28 MiB), written once and shared by the tests.
const std::string& largestNoisePng() {
    static const std::string bytes = [] {
        ui::PixelBuffer pixels(4096, 2048);
        std::uint32_t state = 2463534242u;
        for (auto& pixel : pixels.pixels) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            pixel = state | 0xFF000000u;
        }
        return ui::Image::imageWithPixels(std::move(pixels))->pngRepresentation().value();
    }();
    return bytes;
}

}  // namespace

// A list whose every row asks at once for a 4096 × 2048 picture of 28 MiB
// of bytes: the downloads take turns (kMaxDownloadsAtOnce hold a slot until
// their picture is decoded), so the heap holds the memory cache, the bytes
// and decoded pictures of those few and the rows' small forms, never every
// picture's bytes at once. Served from files, so that no server's copies
// are counted.
TEST_F(ImageCacheTest, ManyLargestPicturesAtOnceStayWithinBoundedMemory) {
    constexpr int kRows = 12;
    const std::string& png = largestNoisePng();
    ASSERT_GT(png.size(), std::size_t{24} << 20);
    ASSERT_LE(png.size(), WebImageManager::kMaxPictureBytes);
    const std::string folder = root.path() + "/served";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(fnd::writeDataToFile(png, folder + "/0.png", fnd::Atomically::No));
    for (int i = 1; i < kRows; ++i) {
        std::filesystem::create_hard_link(folder + "/0.png", folder + "/" + std::to_string(i) + ".png");
    }
    std::vector<std::shared_ptr<ui::ImageView>> rows;
    for (int i = 0; i < kRows; ++i) rows.push_back(ui::ImageView::create(ui::Rect(0, 70.0 * i, 80, 64)));

    std::size_t mostRunning = 0;
    std::vector<std::string> failures;
    const auto growth = ui::heap_growth::during([&] {
        for (int i = 0; i < kRows; ++i) {
            sdk::setImageWithURL(rows[static_cast<std::size_t>(i)], "file://" + folder + "/" + std::to_string(i) + ".png",
                                 placeholder,
                                 [&](ImagePtr, const std::optional<fnd::Error>& error, ImageCacheType, const std::string&) {
                                     if (error) failures.push_back(error->localizedDescription());
                                 });
        }
        ASSERT_TRUE(loop.runUntil(
            [&] {
                mostRunning = std::max(mostRunning, WebImageManager::sharedManager().runningDownloads());
                return std::none_of(rows.begin(), rows.end(), [&](const auto& row) { return row->image() == placeholder; });
            },
            // Only a guard against a hang: twelve such decodes under the
            // sanitizers take minutes on a loaded machine.
            480))
            << (failures.empty() ? std::string() : failures.front());
        ASSERT_TRUE(loop.settle());
    });
    EXPECT_EQ(mostRunning, static_cast<std::size_t>(kRows)) << "the waiting downloads count as running";
    for (const auto& row : rows) {
        EXPECT_EQ(row->image()->pixelWidth(), 256) << "made small enough to cover the row's 160 × 128 pixels";
        EXPECT_EQ(row->image()->size(), ui::Size(4096, 2048));
    }
    constexpr std::uint64_t kDecoded = 4096ull * 2048 * 4;
    if (growth) {
        const std::uint64_t bound = ImageCache::kMemoryByteLimit +
                                    WebImageManager::kMaxDownloadsAtOnce * (WebImageManager::kMaxPictureBytes + kDecoded);
        EXPECT_LE(*growth, bound) << "grew by " << (*growth >> 20) << " MiB";
        EXPECT_LE(*growth, std::uint64_t{200} << 20) << "grew by " << (*growth >> 20) << " MiB";
    }
}

// A reply larger than any picture the decoder takes is stopped as it comes
// and fails, holding nothing.
TEST_F(ImageCacheTest, AReplyLargerThanAnyPictureIsStoppedAndFails) {
    server.route(kHost, "GET", "/huge.png",
                 backend::Reply{.contentType = "image/png", .body = std::string(WebImageManager::kMaxPictureBytes + 1, 'x')});
    std::optional<fnd::Error> failure;
    bool done = false;
    WebImageManager::sharedManager().downloadImageWithURL(
        address("/huge.png"), [&](ImagePtr image, const std::optional<fnd::Error>& error, ImageCacheType, const std::string&) {
            EXPECT_FALSE(image);
            failure = error;
            done = true;
        });
    ASSERT_TRUE(loop.runUntil([&] { return done; }, 60));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, WebImageManager::kPictureTooLarge);
    EXPECT_EQ(WebImageManager::sharedManager().runningDownloads(), 0u);
}
