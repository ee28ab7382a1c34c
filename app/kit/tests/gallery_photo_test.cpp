// Gallery photos (loading from cache, network and bundle files), pages
// (zoom, taps, tiles), the self-sizing text view and the pass-through
// overlay.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/gallery/VekTaGalleryPhoto.h"
#include "app/kit/gallery/VekTaGalleryPhotoView.h"
#include "app/kit/gallery/VekTaOverlayView.h"
#include "app/kit/gallery/VekTaTextView.h"
#include "app/kit/tests/gallery_fixture.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLError.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace gallery_test {
namespace {

using Size = VekTaGalleryPhoto::Size;

// Every report a photo sends, in order.
class PhotoRecorder : public VekTaGalleryPhotoDelegate {
public:
    // For the announcements the address or path is part of the kind, so comparing one string
    // checks both. Their hasImage stays false, as they carry no image.
    struct Report {
        std::string kind;
        bool hasImage = false;
    };
    void galleryPhotoDidLoadThumbnail(VekTaGalleryPhoto&, const ui::ImagePtr& image) override {
        reports.push_back({"thumb", image != nullptr});
    }
    void galleryPhotoDidLoadFullsize(VekTaGalleryPhoto&, const ui::ImagePtr& image) override {
        reports.push_back({"full", image != nullptr});
    }
    void galleryPhotoWillLoadThumbnailFromUrl(VekTaGalleryPhoto&, const std::string& url) override {
        reports.push_back({"willThumbUrl:" + url});
    }
    void galleryPhotoWillLoadThumbnailFromPath(VekTaGalleryPhoto&, const std::string& path) override {
        reports.push_back({"willThumbPath:" + path});
    }
    // Leaves out hasImage, so that the order of the reports can be compared with a plain list of
    // strings.
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const auto& r : reports) out.push_back(r.kind);
        return out;
    }
    std::vector<Report> reports;
};

class GalleryPhotoTest : public GalleryTest {
protected:
    std::shared_ptr<VekTaGalleryPhoto> networkPhoto(int i) {
        auto photo = VekTaGalleryPhoto::initWithThumbnailUrl(thumbAddress(i), fullAddress(i), recorder);
        // Set before any load, since a photo without a cache of its own turns to the kit's shared
        // disk cache.
        photo->setCache(cache);
        return photo;
    }
    // The count includes the announcement: 2 means that one load was announced and has ended. More
    // reports may come in the same turn, hence "at least".
    bool reportsReach(std::size_t n) {
        return loop.runUntil([&] { return recorder->reports.size() >= n; });
    }

    // Held by the fixture, so the reports can still be counted after a photo has been destroyed.
    std::shared_ptr<PhotoRecorder> recorder = std::make_shared<PhotoRecorder>();
    std::shared_ptr<MemoryCache> cache = std::make_shared<MemoryCache>();
};

TEST_F(GalleryPhotoTest, APictureInTheCacheLoadsWithoutAnyDownloadOrActivityIndicator) {
    cache->setImage(picture(1), thumbAddress(1));
    auto photo = networkPhoto(1);
    photo->loadThumbnail();
    // The loading flag is up at once, but the result of the look-up arrives only when the loop
    // runs, even for a picture in the cache.
    EXPECT_TRUE(photo->isThumbLoading());
    ASSERT_TRUE(reportsReach(2));
    EXPECT_EQ(recorder->kinds(), (std::vector<std::string>{"willThumbUrl:" + thumbAddress(1), "thumb"}));
    EXPECT_TRUE(recorder->reports[1].hasImage);
    EXPECT_TRUE(photo->hasThumbLoaded());
    EXPECT_FALSE(photo->isThumbLoading());
    EXPECT_EQ(photo->connection(Size::Thumbnail), nullptr);
    EXPECT_FALSE(net::NetworkActivity::isIndicatorVisible());
}

TEST_F(GalleryPhotoTest, APictureMissingFromTheCacheIsDownloadedAndStored) {
    // A count of 2 stubs the indexes 0 and 1, and this test uses index 1.
    stubPictures(2);
    auto photo = networkPhoto(1);
    photo->loadFullsize();
    ASSERT_TRUE(loop.runUntil([&] { return photo->hasFullsizeLoaded(); }));
    ASSERT_NE(photo->fullsize(), nullptr);
    EXPECT_EQ(middleOf(photo->fullsize()), rgbaOf(pictureColor(1)));
    EXPECT_TRUE(cache->has(fullAddress(1)));
    EXPECT_FALSE(net::NetworkActivity::isIndicatorVisible());
}

TEST_F(GalleryPhotoTest, WithoutAGivenCacheTheKitsSharedDiskCacheServes) {
    stubPictures(1);
    auto photo = VekTaGalleryPhoto::initWithThumbnailUrl(thumbAddress(0), fullAddress(0), recorder);
    photo->loadThumbnail();
    ASSERT_TRUE(loop.runUntil([&] { return photo->hasThumbLoaded(); }));
    // The photo may count as loaded before its picture is on disk; without this wait the look-up
    // would race the write.
    VekTaCache::currentCache()->waitForDiskOperations();
    EXPECT_NE(VekTaCache::currentCache()->imageForKey(thumbAddress(0)), nullptr);

    // A second photo of the same address finds it there, without traffic.
    net::URLStubs::setNetworkState(net::NetworkState::Down);
    auto again = VekTaGalleryPhoto::initWithThumbnailUrl(thumbAddress(0), fullAddress(0), recorder);
    again->loadThumbnail();
    ASSERT_TRUE(loop.runUntil([&] { return again->hasThumbLoaded(); }));
    EXPECT_NE(again->thumbnail(), nullptr);
    EXPECT_EQ(again->connection(Size::Thumbnail), nullptr);
}

TEST_F(GalleryPhotoTest, ASecondLoadWhileTheFirstRunsOrAfterItEndedDoesNothing) {
    stubPictures(1);
    auto photo = networkPhoto(0);
    photo->loadThumbnail();
    photo->loadThumbnail();
    ASSERT_TRUE(reportsReach(2));
    loop.settle();
    // The first repeat came while the load was running, this one comes after its end. Neither may
    // add a report or a look-up to those of the first call.
    photo->loadThumbnail();
    loop.settle();
    EXPECT_EQ(recorder->kinds(), (std::vector<std::string>{"willThumbUrl:" + thumbAddress(0), "thumb"}));
    EXPECT_EQ(cache->lookups(), 1);
}

TEST_F(GalleryPhotoTest, UnloadingDuringTheDownloadCancelsItAndALaterLoadStartsAgain) {
    stubPictures(1);
    auto photo = networkPhoto(0);
    photo->setUsesCache(false);  // the download starts at once
    photo->loadThumbnail();
    ASSERT_NE(photo->connection(Size::Thumbnail), nullptr);
    // The loop has not run since the load began, so the reply is still outstanding when the
    // download is cancelled.
    photo->unloadThumbnail();
    EXPECT_FALSE(photo->isThumbLoading());
    loop.settle();
    // The announcement was sent before the cancel and stands; no result may follow it.
    EXPECT_EQ(recorder->kinds(), (std::vector<std::string>{"willThumbUrl:" + thumbAddress(0)}));

    photo->loadThumbnail();
    ASSERT_TRUE(loop.runUntil([&] { return photo->hasThumbLoaded(); }));
    EXPECT_NE(photo->thumbnail(), nullptr);
}

TEST_F(GalleryPhotoTest, UnloadingDuringTheCacheLookUpDropsItsResult) {
    cache->setImage(picture(0), thumbAddress(0));
    auto photo = networkPhoto(0);
    photo->loadThumbnail();
    // Load and unload follow each other without a turn of the loop, so the result comes back to a
    // photo that no longer waits for it. The one report left is the announcement.
    photo->unloadThumbnail();
    loop.settle();
    EXPECT_FALSE(photo->hasThumbLoaded());
    EXPECT_EQ(photo->thumbnail(), nullptr);
    EXPECT_EQ(recorder->reports.size(), 1u);
}

TEST_F(GalleryPhotoTest, AFailedDownloadReportsNoImageStopsLoadingAndAllowsARetry) {
    net::URLStubs::stubError(thumbAddress(0), net::kURLErrorTimedOut);
    auto photo = networkPhoto(0);
    photo->loadThumbnail();
    ASSERT_TRUE(reportsReach(2));
    EXPECT_EQ(recorder->reports[1].kind, "thumb");
    EXPECT_FALSE(recorder->reports[1].hasImage);
    // After a failure the photo is neither loading nor loaded. Both flags have to be down, as
    // either of them would make the next load do nothing.
    EXPECT_FALSE(photo->isThumbLoading());
    EXPECT_FALSE(photo->hasThumbLoaded());
    EXPECT_FALSE(net::NetworkActivity::isIndicatorVisible());

    // Replaces the error stubbed for the same address, so the retry meets a good reply.
    stubPictures(1);
    photo->loadThumbnail();
    ASSERT_TRUE(loop.runUntil([&] { return photo->hasThumbLoaded(); }));
    EXPECT_NE(photo->thumbnail(), nullptr);
}

TEST_F(GalleryPhotoTest, BytesThatAreNoPictureGiveALoadedReportWithoutImageAndOfferNoImageToTheCache) {
    net::URLStubs::stubReply(thumbAddress(0), {200, {}, "<html>not a picture</html>"});
    auto photo = networkPhoto(0);
    photo->loadThumbnail();
    ASSERT_TRUE(reportsReach(2));
    EXPECT_FALSE(recorder->reports[1].hasImage);
    // A reply that arrived but cannot be decoded counts as loaded, unlike a failed download, so a
    // further load would not fetch it again.
    EXPECT_TRUE(photo->hasThumbLoaded());
    // The cache was handed a null image under this key. imageForKey() gives null for a missing key
    // as well, so only has() shows that the photo did make the call.
    EXPECT_TRUE(cache->has(thumbAddress(0)));
    EXPECT_EQ(cache->imageForKey(thumbAddress(0)), nullptr);
}

TEST_F(GalleryPhotoTest, UnloadingARunningDownloadHidesTheIndicatorOnceNeitherImageIsLoading) {
    stubPictures(1);
    auto photo = networkPhoto(0);
    photo->setUsesCache(false);  // the downloads start at once
    photo->loadThumbnail();
    photo->loadFullsize();
    auto thumbConnection = photo->connection(Size::Thumbnail);
    auto fullConnection = photo->connection(Size::Fullsize);
    // The real downloads are stopped so that the test alone decides which callbacks arrive and
    // when. The connection objects still tell the photo which of its images a callback is for.
    thumbConnection->cancel();
    fullConnection->cancel();
    // The indicator is switched on by the response, not by the start of a load, and the photo
    // accepts a null response here.
    photo->connectionDidReceiveResponse(*thumbConnection, nullptr);
    photo->connectionDidReceiveResponse(*fullConnection, nullptr);
    ASSERT_TRUE(net::NetworkActivity::isIndicatorVisible());

    photo->unloadFullsize();
    EXPECT_TRUE(net::NetworkActivity::isIndicatorVisible());  // the thumbnail still downloads
    photo->unloadThumbnail();
    EXPECT_FALSE(net::NetworkActivity::isIndicatorVisible());
    EXPECT_FALSE(photo->isThumbLoading());
    EXPECT_FALSE(photo->isFullsizeLoading());
}

TEST_F(GalleryPhotoTest, TheActivityIndicatorStaysOnUntilBothImagesOfAPhotoHaveArrived) {
    stubPictures(1);
    auto photo = networkPhoto(0);
    photo->setUsesCache(false);  // the downloads start at once
    photo->loadThumbnail();
    photo->loadFullsize();
    // Delivered by hand in the order thumbnail first, full size later.
    auto thumbConnection = photo->connection(Size::Thumbnail);
    auto fullConnection = photo->connection(Size::Fullsize);
    // Cancelled for the same reason: every later event must come from the calls below, in exactly
    // their order.
    thumbConnection->cancel();
    fullConnection->cancel();
    photo->connectionDidReceiveResponse(*thumbConnection, nullptr);
    photo->connectionDidReceiveData(*thumbConnection, base::toData(pngOf(picture(0, 20))));
    // The full size has begun before the thumbnail ends. That overlap is the point: ending one
    // image must not switch off the indicator the other still needs.
    photo->connectionDidReceiveResponse(*fullConnection, nullptr);
    photo->connectionDidFinishLoading(*thumbConnection);
    // No turn of the loop is needed here; the bytes received are decoded within the finishing call
    // itself.
    EXPECT_TRUE(photo->hasThumbLoaded());
    EXPECT_TRUE(net::NetworkActivity::isIndicatorVisible());
    photo->connectionDidReceiveData(*fullConnection, base::toData(pngOf(picture(0, 80))));
    photo->connectionDidFinishLoading(*fullConnection);
    EXPECT_TRUE(photo->hasFullsizeLoaded());
    EXPECT_FALSE(net::NetworkActivity::isIndicatorVisible());
}

TEST_F(GalleryPhotoTest, AFilePhotoReadsTheBundleFileAndAMissingFileIsLoadedWithoutImage) {
    // The first name is one of the pictures the fixture writes into the bundle folder, the second
    // has no file there.
    auto photo = VekTaGalleryPhoto::initWithThumbnailPath("thumb2.png", "missing.png", recorder);
    photo->setCache(cache);
    photo->loadThumbnail();
    photo->loadFullsize();
    ASSERT_TRUE(loop.runUntil([&] { return photo->hasThumbLoaded() && photo->hasFullsizeLoaded(); }));
    ASSERT_NE(photo->thumbnail(), nullptr);
    EXPECT_EQ(middleOf(photo->thumbnail()), rgbaOf(pictureColor(2)));
    // A missing file ends as loaded with a null image, so hasFullsizeLoaded() alone does not
    // promise a picture to whoever reads fullsize().
    EXPECT_EQ(photo->fullsize(), nullptr);
    EXPECT_EQ(recorder->reports.front().kind, "willThumbPath:thumb2.png");
    // A cache was given, yet photos read from files do not consult it.
    EXPECT_EQ(cache->lookups(), 0);
}

TEST_F(GalleryPhotoTest, AFilmPhotoDownloadsAtOnceWithoutAskingTheCache) {
    stubPictures(1);
    // The cache holds the wrong colour on purpose: had the photo asked it, the middle pixel would
    // show colour 3 and not colour 0.
    cache->setImage(picture(3), thumbAddress(0));
    auto photo = networkPhoto(0);
    photo->setUsesCache(false);
    photo->loadThumbnail();
    EXPECT_NE(photo->connection(Size::Thumbnail), nullptr);
    ASSERT_TRUE(loop.runUntil([&] { return photo->hasThumbLoaded(); }));
    EXPECT_EQ(middleOf(photo->thumbnail()), rgbaOf(pictureColor(0)));
    EXPECT_EQ(cache->lookups(), 0);
}

TEST_F(GalleryPhotoTest, APhotoThatGoesAwayDuringItsDownloadReportsNothing) {
    stubPictures(1);
    auto photo = networkPhoto(0);
    photo->setUsesCache(false);
    photo->loadThumbnail();
    ASSERT_NE(photo->connection(Size::Thumbnail), nullptr);
    // Drops the test's reference while the download is open; a callback arriving afterwards must
    // find no photo to report for. The single report counted below is the announcement.
    photo.reset();
    loop.settle();
    EXPECT_EQ(recorder->reports.size(), 1u);
}

// --- pages ----------------------------------------------------------------------

class TapRecorder : public VekTaGalleryPhotoViewDelegate {
public:
    void didTapPhotoView(VekTaGalleryPhotoView&) override { ++taps; }
    void TowTouchPressed() override { ++twoTouches; }
    int taps = 0;
    int twoTouches = 0;
};

class GalleryPageTest : public GalleryTest {
protected:
    GalleryPageTest() {
        page = VekTaGalleryPhotoView::create({0, 0, 300, 450});
        page->imageView()->setImage(picture(0, 300));
        // The recorder already exists at this point, because member initialisers run before the
        // constructor's body.
        page->setPhotoDelegate(taps);
        window->addSubview(page);
    }
    std::shared_ptr<TapRecorder> taps = std::make_shared<TapRecorder>();
    std::shared_ptr<VekTaGalleryPhotoView> page;
};

TEST_F(GalleryPageTest, APageIsBuiltAsAZoomablePictureWithASpinner) {
    EXPECT_EQ(page->maximumZoomScale(), 3.0);
    EXPECT_EQ(page->minimumZoomScale(), 1.0);
    EXPECT_EQ(page->contentMode(), ui::ContentMode::Center);
    EXPECT_EQ(page->imageView()->contentMode(), ui::ContentMode::ScaleAspectFit);
    EXPECT_EQ(page->activity()->style(), ui::ActivityIndicatorViewStyle::White);
    // The spinner sits at half the page size, 300 / 2 and 450 / 2. It has to follow a new frame,
    // as does the content size: 200x100 moves it to (100, 50).
    EXPECT_EQ(page->activity()->center(), ui::Point(150, 225));
    page->setFrame({0, 0, 200, 100});
    EXPECT_EQ(page->activity()->center(), ui::Point(100, 50));
    EXPECT_EQ(page->contentSize(), ui::Size(200, 100));
}

TEST_F(GalleryPageTest, ADoubleTapZoomsToAThirdOfThePageAroundThePointKeptInsideThePage) {
    struct Case {
        ui::Point tap;
        ui::Rect rect;
    };
    // The rectangle is a third of the 300x450 page, 100x150, centred on the tap and then pushed
    // inside. A tap at (295, 445) would start at (245, 370), but the limits are 300 - 100 = 200
    // and 450 - 150 = 300. A tap at (10, 10) would start at (-40, -65) and is held at zero.
    const Case cases[] = {
        {{10, 10}, {0, 0, 100, 150}},
        {{150, 225}, {100, 150, 100, 150}},
        {{295, 445}, {200, 300, 100, 150}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(page->zoomRectForPoint(c.tap), c.rect) << c.tap.x;
    }
    ASSERT_TRUE(ui::TouchDriver::doubleTap({295, 445}));
    EXPECT_TRUE(page->isZoomed());
    EXPECT_EQ(page->zoomScale(), 3.0);
    // The rectangle starts at (200, 300), and at scale 3 that is the offset (600, 900).
    EXPECT_EQ(page->contentOffset(), ui::Point(600, 900));  // ends at the page's bottom-right corner
    // A single tap is reported after half a second, so a full second shows that the double tap
    // left none pending.
    loop.advance(1);
    EXPECT_EQ(taps->taps, 0);

    // On a zoomed page a double tap zooms out again, wherever it lands.
    ASSERT_TRUE(ui::TouchDriver::doubleTap({20, 20}));
    EXPECT_FALSE(page->isZoomed());
    EXPECT_EQ(page->zoomScale(), 1.0);
}

TEST_F(GalleryPageTest, ASingleTapIsReportedAfterHalfASecondAndResetZoomCancelsIt) {
    ASSERT_TRUE(ui::TouchDriver::tap({100, 100}));
    // The two steps lie on either side of the half second: nothing at 0.49, the report by 0.51.
    loop.advance(0.49);
    EXPECT_EQ(taps->taps, 0);
    loop.advance(0.02);
    EXPECT_EQ(taps->taps, 1);

    ASSERT_TRUE(ui::TouchDriver::tap({100, 100}));
    // Comes before the half second is over and drops the pending report, so the count stays at 1
    // from the first tap.
    page->resetZoom();
    loop.advance(1);
    EXPECT_EQ(taps->taps, 1);
}

TEST_F(GalleryPageTest, AGridTileNeverZoomsAndItsTapRunsItsAction) {
    int clicked = 0;
    // The tile starts at y = 460, below the page that ends at 450, so taps at y = 490 reach the
    // tile and not the page.
    auto tile = VekTaGalleryPhotoView::createTile({0, 460, 65, 65}, [&](ui::Button&) { ++clicked; });
    window->addSubview(tile);
    EXPECT_EQ(tile->maximumZoomScale(), 1.0);
    EXPECT_EQ(tile->layer().borderWidth(), 1.0);
    ASSERT_NE(tile->button()->backgroundImageForState(ui::ControlState::Highlighted), nullptr);
    ASSERT_TRUE(ui::TouchDriver::doubleTap({30, 490}));
    EXPECT_EQ(tile->zoomScale(), 1.0);
    // Without zooming, a double tap is simply two presses, and the action runs for each.
    EXPECT_EQ(clicked, 2);
    // A width of zero leaves nothing to draw, so callers have to expect null.
    EXPECT_EQ(VekTaGalleryPhotoView::createHighlightImageWithFrame({0, 0, 0, 65}), nullptr);

    // A film tile keeps the zoom limit of a page, 3.0, where the plain tile has 1.0. An empty
    // frame and an empty action are accepted.
    auto film = VekTaGalleryPhotoView::createTile({}, {}, VekTaGalleryPhotoView::Variant::Film);
    EXPECT_EQ(film->maximumZoomScale(), 3.0);
}

TEST_F(GalleryPageTest, AFilmPageReportsTwoFingersComingDownTogether) {
    auto film = VekTaGalleryPhotoView::create({0, 0, 320, 568}, VekTaGalleryPhotoView::Variant::Film);
    EXPECT_EQ(film->contentMode(), ui::ContentMode::Bottom);
    film->setPhotoDelegate(taps);
    // Added last and covering the fixture's page, so the touches go to the film page although both
    // share one recorder.
    window->addSubview(film);
    // Both points go down in one call, because the report is for two fingers landing together.
    auto touches = ui::TouchDriver::down(std::vector<ui::Point>{{100, 100}, {200, 200}});
    ui::TouchDriver::up(touches);
    EXPECT_EQ(taps->twoTouches, 1);
}

// --- text view and overlay ------------------------------------------------------

TEST_F(GalleryTest, TheTextViewSizesToItsTextUpToItsMaximumHeightAndScrollsTheRest) {
    auto view = VekTaTextView::create({10, 20, 100, 10});
    view->setFont(ui::Font::systemFontOfSize(14));
    const std::string text = "城市服务门户为市民提供便捷的生活服务城市服务门户为市民提供便捷的生活服务城市服务门户为市民"
                             "提供便捷的生活服务城市服务门户为市民提供便捷的生活服务城市服务门户为市民提供便捷的生活服务";
    // Asked of the view and not written as a number, since the height depends on the font's line
    // metrics.
    const double needed = view->heightForText(text, 100);
    // Makes sure the text is clearly taller than the limit of 100 set next; otherwise the limit
    // would never take effect.
    ASSERT_GT(needed, 150);

    view->setMaxHeight(100);
    view->setText(text);
    EXPECT_EQ(view->frame(), ui::Rect(10, 20, 100, 100));
    // The limit cuts only the frame. The content keeps its full height, so the rest can be reached
    // by scrolling.
    EXPECT_EQ(view->scrollView()->contentSize(), ui::Size(100, needed));
    EXPECT_EQ(view->label()->frame().size.height, needed);

    // A maximum of 0 means no limit. The text is set again afterwards, so that the view is sized
    // under the new value.
    view->setMaxHeight(0);
    view->setText(text);
    EXPECT_EQ(view->frame(), ui::Rect(10, 20, 100, needed));

    view->setNeedAutoSizeToFit(false);
    EXPECT_EQ(view->label()->numberOfLines(), 1);
    view->setText("short");
    // With automatic sizing off, the short text leaves the frame at the height the long one had
    // given it.
    EXPECT_EQ(view->frame().size.height, needed);
}

TEST_F(GalleryTest, ATouchOnTheOverlayRunsItsActionAndStillReachesTheViewBeneath) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame({0, 0, 320, 568});
    int pressed = 0;
    button->addAction("press", [&](ui::Control&, const ui::Event*) { ++pressed; }, ui::ControlEvent::TouchUpInside);
    window->addSubview(button);
    auto overlay = VekTaOverlayView::create({0, 0, 320, 568});
    // Lies over the whole button, so a press counted below must have passed through the overlay.
    window->addSubview(overlay);

    ASSERT_TRUE(ui::TouchDriver::tap({100, 100}));
    EXPECT_EQ(pressed, 1);

    int actions = 0;
    overlay->addActionWhenTouch([&] { ++actions; });
    ASSERT_TRUE(ui::TouchDriver::tap({100, 100}));
    // How often the action runs for one tap is left open; the button, however, must count exactly
    // one press more.
    EXPECT_GE(actions, 1);
    EXPECT_EQ(pressed, 2);
}

}  // namespace
}  // namespace gallery_test
