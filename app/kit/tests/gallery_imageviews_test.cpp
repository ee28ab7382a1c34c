// The framed picture overlay and the network image view with its file
// cache.

#include <memory>
#include <string>

#include "app/kit/gallery/ModalImageView.h"
#include "app/kit/gallery/RBImageView.h"
#include "app/kit/tests/gallery_fixture.h"
#include "app/storage/cache/RBCache.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLError.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/ImageView.h"

namespace gallery_test {
namespace {

// Checks an overlay that shows one framed picture and an image view that gets its picture from an
// address by way of a file cache. The image view tests share a fixture with one view in the
// window. Each puts a cache file or a stubbed reply in place before it sets the address, because
// that call already looks in the cache and starts the connection. It then runs the loop until the
// connection is gone and reads the picture, the spinner or the cache file.
TEST(GalleryModalImageTest, PicturesAreFittedInto260By360KeepingTheirProportions) {
    struct Case {
        ui::Size image, shown;
    };
    // The scale is the smaller of 260 / width and 360 / height, but not above 1, and sizes come
    // out in whole points. 520x1000 gives 0.36, so 187.2 by 360 becomes 187 by 360; 200x300
    // already fits and stays.
    for (const Case c : {Case{{200, 300}, {200, 300}}, Case{{300, 200}, {260, 173}}, Case{{100, 800}, {45, 360}},
                         Case{{520, 1000}, {187, 360}}, Case{{260, 360}, {260, 360}}}) {
        EXPECT_EQ(ModalImageView::fittedSize(c.image), c.shown) << c.image.width << "x" << c.image.height;
    }
}

TEST_F(GalleryTest, AModalPictureIsCentredInItsFrameGrowsInAndATapOnItCloses) {
    auto modal = ModalImageView::create({0, 0, 320, 568});
    window->addSubview(modal);
    modal->showImage(nullptr);
    EXPECT_EQ(modal->upImageView()->image(), nullptr);

    modal->showImage(ui::Image::filled(520, 1000, pictureColor(0)));
    // Bounds are not changed by a transform, so the final size can be read while the picture is
    // still growing.
    EXPECT_EQ(modal->upImageView()->bounds().size, ui::Size(187, 360));
    EXPECT_EQ(modal->upImageView()->center(), ui::Point(160, 284));
    // The frame is 60 points larger than the picture both ways, 187 + 60 and 360 + 60, which
    // leaves 30 on each side.
    EXPECT_EQ(modal->boundImageView()->bounds().size, ui::Size(247, 420));
    loop.advance(ModalImageView::kGrowDuration);
    EXPECT_TRUE(modal->upImageView()->transform().isIdentity());

    ASSERT_TRUE(ui::TouchDriver::tap({160, 284}));
    EXPECT_EQ(modal->superview(), nullptr);
}

class RBImageViewTest : public GalleryTest {
protected:
    RBImageViewTest() {
        view = RBImageView::create({0, 0, 100, 100});
        window->addSubview(view);
    }
    bool downloadEnds() {
        // The view lets go of its connection when a download ends, with or without a picture, so
        // this wait serves successes and failures alike.
        return loop.runUntil([&] { return view->imageConnection() == nullptr; });
    }
    std::shared_ptr<RBImageView> view;
};

TEST_F(RBImageViewTest, AnAddressInTheFileCacheShowsWithoutSpinnerOrConnection) {
    // No reply is stubbed for this address: the picture can come only from the file, which must
    // exist before the address is set.
    RBCache::writeAsCacheFileForURL(fullAddress(1), base::toData(pngOf(picture(1))));
    view->setImageUrl(fullAddress(1));
    EXPECT_EQ(view->imageConnection(), nullptr);
    ASSERT_NE(view->image(), nullptr);
    EXPECT_EQ(middleOf(view->image()), rgbaOf(pictureColor(1)));

    // An empty file in the cache holds no picture: the address is fetched.
    stubPictures(1);
    RBCache::writeAsCacheFileForURL(fullAddress(0), base::Data{});
    view->setImageUrl(fullAddress(0));
    EXPECT_NE(view->imageConnection(), nullptr);
    ASSERT_TRUE(downloadEnds());
    EXPECT_EQ(middleOf(view->image()), rgbaOf(pictureColor(0)));
}

TEST_F(RBImageViewTest, ADownloadedPictureIsShownAndStoredUnderItsAddress) {
    stubPictures(2);
    view->setImageUrl(fullAddress(0));
    EXPECT_TRUE(view->activityIndcator()->isAnimating());
    ASSERT_TRUE(downloadEnds());
    EXPECT_FALSE(view->activityIndcator()->isAnimating());
    EXPECT_EQ(middleOf(view->image()), rgbaOf(pictureColor(0)));
    EXPECT_TRUE(RBCache::readFromCacheFileForURL(fullAddress(0)).has_value());
}

TEST_F(RBImageViewTest, RepliesOtherThanAPictureShowTheFallbackOrKeepThePictureShown) {
    struct Case {
        net::StubbedReply reply;
        bool keepsShown;
    };
    // Only the empty 200 leaves the old picture alone; an error status and a body that is no
    // picture both replace it with the fallback. None of the three may leave a cache file.
    const Case cases[] = {
        {{404, {}, "missing"}, false},
        {{200, {}, ""}, true},
        {{200, {}, "<html>no picture</html>"}, false},
    };
    for (const Case& c : cases) {
        // Set again for each case, so a picture kept can be told from a fallback left by the case
        // before.
        view->setImage(picture(3));
        net::URLStubs::stubReply(thumbAddress(5), c.reply);
        view->setImageUrl(thumbAddress(5));
        ASSERT_TRUE(downloadEnds());
        ASSERT_NE(view->image(), nullptr);
        EXPECT_EQ(middleOf(view->image()) == rgbaOf(pictureColor(3)), c.keepsShown) << c.reply.statusCode;
        EXPECT_FALSE(RBCache::readFromCacheFileForURL(thumbAddress(5)).has_value());
    }
    // An empty 200 over no picture shows the fallback.
    auto empty = RBImageView::create({0, 0, 10, 10});
    empty->setImageUrl(thumbAddress(5));
    ASSERT_TRUE(loop.runUntil([&] { return empty->imageConnection() == nullptr; }));
    ASSERT_NE(empty->image(), nullptr);
    EXPECT_EQ(empty->image()->name().find("voteidbgimage"), 0u);
}

TEST_F(RBImageViewTest, AFailedDownloadKeepsThePictureShown) {
    auto fromFile = RBImageView::initWithCoder({0, 0, 100, 100});
    ASSERT_NE(fromFile->image(), nullptr);
    net::URLStubs::stubError(fullAddress(0), net::kURLErrorNotConnectedToInternet);
    fromFile->setImageUrl(fullAddress(0));
    ASSERT_TRUE(loop.runUntil([&] { return fromFile->imageConnection() == nullptr; }));
    // Compares the image objects themselves: the view must still hold the very default it was
    // created with.
    EXPECT_EQ(fromFile->image(), fromFile->defaultImg());
}

TEST_F(RBImageViewTest, ANewAddressCancelsTheDownloadStillRunning) {
    stubPictures(2);
    view->setImageUrl(fullAddress(0));
    // Held here because the view's own connection is replaced as soon as the next address is set.
    auto first = view->imageConnection();
    ASSERT_NE(first, nullptr);
    view->setImageUrl(fullAddress(1));
    EXPECT_TRUE(first->isCancelled());
    ASSERT_TRUE(downloadEnds());
    // Gives a late reply to the first address the chance to arrive, so the checks below would
    // notice it.
    loop.settle();
    EXPECT_EQ(middleOf(view->image()), rgbaOf(pictureColor(1)));
    EXPECT_FALSE(RBCache::readFromCacheFileForURL(fullAddress(0)).has_value());
}

}  // namespace
}  // namespace gallery_test
