// The tip-off photo viewer: its pager below the bar, its title while paging,
// the double tap between fitting and full size, a page loading its picture
// from an address, and the removable thumbnail's server address.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/disclose/viewer/Disclose_CustomImage.h"
#include "app/disclose/viewer/Disclose_DisplayImageViewController.h"
#include "app/disclose/viewer/DisplayContextView.h"
#include "detail_fixture.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using namespace disclose_test;

namespace {

// The viewer tests start from photo views that already hold their pictures, so nothing has to be
// fetched before a page can be checked. The tests of a single page and of the thumbnail build
// those views themselves and use only the window and the server from the fixture.
class ImageViewerTest : public DetailTest {
protected:
    // A viewer over three photo views of 60 × 40, 120 × 80 and 30 × 20
    // pictures, opened on `position`.
    // The record's count is `imgnum`.
    std::shared_ptr<Disclose_DisplayImageViewController> openViewer(std::uint64_t position,
                                                                    const std::string& imgnum = "3") {
        // The count in the record is free to differ from the three photo views made below, which
        // lets a test tell which of the two numbers the viewer goes by.
        auto record = listRecord(R"({"disclose_id":"9","imgnum":")" + imgnum +
                                 R"(","img1":"a.jpg","img2":"b.jpg","img3":"c.jpg"})");
        std::vector<std::shared_ptr<ui::ImageView>> photos;
        for (auto [w, h] : {std::pair{60, 40}, std::pair{120, 80}, std::pair{30, 20}}) {
            auto photo = ui::ImageView::create();
            photo->setImage(ui::Image::filled(w, h, ui::Color::rgb255(90, 90, 200), 1.0));
            photos.push_back(photo);
        }
        auto viewer = Disclose_DisplayImageViewController::create();
        // The position counts from 1, so 2 opens the second photo. It is set together with the
        // record and the photos before the viewer is shown, because the view is built from them.
        viewer->setDisplayPage(position);
        viewer->setDetailCellModel(record);
        viewer->setDiscloseImageArray(photos);
        showInNavigation(viewer);
        return viewer;
    }

    // Unlike the opening position, `page` counts from 0. The drag ends exactly on a page boundary,
    // at page × width, and the loop then runs on so that the turn is finished before the title or
    // a frame is read.
    void turnTo(const Disclose_DisplayImageViewController& viewer, int page) {
        const auto& scroll = viewer.pager()->displayScrollView();
        ui::ScrollDriver::drag(scroll, ui::Point(page * scroll->bounds().size.width, 0));
        loop.advance(1);
    }

    void doubleTap(const ui::View& view) {
        // The touch goes to the centre of the view, so the view must be in the window with nothing
        // over its middle.
        ASSERT_TRUE(ui::TouchDriver::doubleTap(ui::TouchDriver::centerOf(view)));
        loop.advance(1);
    }
};

}  // namespace

TEST_F(ImageViewerTest, TheTitleFollowsThePagesPosition) {
    struct Case {
        std::uint64_t opened;
        std::vector<int> turns;
        std::vector<std::string> titles;
    };
    // The first case opens the second photo and reads "2/3". Turning to page index 2 then gives
    // "3/3", and going back to index 0 gives "1/3".
    for (const auto& c : {Case{2, {2, 0}, {"2/3", "3/3", "1/3"}}, Case{1, {1}, {"1/3", "2/3"}}}) {
        auto viewer = openViewer(c.opened);
        std::vector<std::string> seen{viewer->titleLabel()->text()};
        for (int page : c.turns) {
            turnTo(*viewer, page);
            seen.push_back(viewer->titleLabel()->text());
        }
        EXPECT_EQ(seen, c.titles);
    }
}

TEST_F(ImageViewerTest, ThePagerLiesBelowTheBarWithOnePagePerPhotoShown) {
    auto viewer = openViewer(2);
    const ui::Size screen = viewer->view()->bounds().size;
    // The pager starts below the bar's 44 points plus the viewer's own ios7Hight, and takes the
    // rest of the height.
    const double top = viewer->ios7Hight() + 44;
    const auto& pager = viewer->pager();
    EXPECT_EQ(pager->frame(), ui::Rect(0, top, screen.width, screen.height - top));
    EXPECT_EQ(pager->objectNumber(), 3u);
    // The content is three screens wide but 20 points lower than the pager, while the pages
    // themselves keep the pager's full height.
    EXPECT_EQ(pager->displayScrollView()->contentSize(), ui::Size(3 * screen.width, screen.height - top - 20));
    // Position 2 is page index 1, so the pager starts one screen width along.
    EXPECT_EQ(pager->displayScrollView()->contentOffset(), ui::Point(screen.width, 0));
    for (std::uint64_t i = 0; i < 3; ++i) {
        auto page = pager->page(i);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->frame(), ui::Rect(static_cast<double>(i) * screen.width, 0, screen.width, screen.height - top));
        EXPECT_EQ(page->imageView()->image(), viewer->discloseImageArray()[i]->image());
        // A page made from a picture counts as loaded from the start, with no request to wait for.
        EXPECT_TRUE(page->finishLoad());
    }

    // A count above the photo views shown gets no empty pages; position 0
    // leaves the pager on its first page.
    auto more = openViewer(0, "4");
    EXPECT_EQ(more->pager()->objectNumber(), 3u);
    EXPECT_FALSE(more->pager()->page(3));
    EXPECT_EQ(more->pager()->currentPage(), 0);
    EXPECT_EQ(more->pager()->displayScrollView()->contentOffset(), ui::Point(0, 0));
    turnTo(*more, 2);
    // The total in the title comes from the record's count of 4, although only three pages exist,
    // so the last page reads "3/4".
    EXPECT_EQ(more->titleLabel()->text(), "3/4");
}

TEST_F(ImageViewerTest, ADoubleTapTogglesFullSizeAndTurningThePageRestoresIt) {
    auto viewer = openViewer(2);
    auto page = viewer->pager()->page(1);
    ASSERT_TRUE(page);
    const ui::Size fitted = page->imageView()->frame().size;
    // Fitted, the image view takes up the whole page, whatever the size of the picture.
    EXPECT_EQ(fitted, page->bounds().size);

    doubleTap(*page);
    EXPECT_TRUE(page->changeBool());
    // Page index 1 holds the 120 × 80 picture made at scale 1, so full size is 120 × 80 points.
    // The scroll view's content must take the same size.
    EXPECT_EQ(page->imageView()->frame(), ui::Rect(0, 0, 120, 80));
    EXPECT_EQ(page->contentScrollView()->contentSize(), ui::Size(120, 80));
    doubleTap(*page);
    EXPECT_FALSE(page->changeBool());
    EXPECT_EQ(page->imageView()->frame().size, fitted);

    // The page is left at full size when the pager turns away, and the same page object must be
    // fitted again when the pager comes back to it.
    doubleTap(*page);
    turnTo(*viewer, 2);
    turnTo(*viewer, 1);
    EXPECT_FALSE(page->changeBool());
    EXPECT_EQ(page->imageView()->frame().size, fitted);
}

TEST_F(ImageViewerTest, APageGivenAnAddressCountsAsLoadedOnlyOnceThePictureHasArrived) {
    struct Case {
        const char* address;
        bool loaded;
    };
    const Case cases[] = {
        {"http://api.quvimarsk.test/disclosure/photo/1.png", true},
        {"http://api.quvimarsk.test/disclosure/photo/missing.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        auto page = DisplayContextView::initWithFrame(window->bounds());
        window->addSubview(page);
        // Adding the address only starts the load. The answer is taken in when the loop settles,
        // which is why finishLoad is read both before and after that.
        page->addImage(c.address);
        EXPECT_FALSE(page->finishLoad()) << "not before the answer";
        settle();
        EXPECT_EQ(page->finishLoad(), c.loaded);
        // A double tap switches to full size only once a picture is in.
        doubleTap(*page);
        EXPECT_EQ(page->changeBool(), c.loaded);
        // The page is taken out of the window so that the next case's double tap meets only its
        // own page.
        page->removeFromSuperview();
    }
}

TEST_F(ImageViewerTest, TheThumbnailLoadsTheServersThumbAddress) {
    struct Case {
        const char* address;
        std::optional<std::string> extension;
        const char* thumbnail;
    };
    // The extension is whatever follows the last dot, even across a slash, as in "b/photo". An
    // address with no dot from the third character on gives no value, while one ending in a dot
    // gives an empty extension. In both of these the thumbnail address ends in ".thumb." with
    // nothing after it.
    const std::vector<Case> cases = {
        {"http://h.test/p.jpg", "jpg", "http://h.test/p.jpg.thumb.jpg"},
        {"http://h.test/a.b/photo", "b/photo", "http://h.test/a.b/photo.thumb.b/photo"},
        {"ab", std::nullopt, "ab.thumb."},
        // The first two characters are never looked at.
        {".jpg", std::nullopt, ".jpg.thumb."},
        {"a.bc", std::nullopt, "a.bc.thumb."},
        {"ab.c", "c", "ab.c.thumb.c"},
        {"abc.", "", "abc..thumb."},
        {"照片.png", "png", "照片.png.thumb.png"},
        {"x.tar.gz", "gz", "x.tar.gz.thumb.gz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(Disclose_CustomImage::getTelInfor(c.address), c.extension);
        EXPECT_EQ(Disclose_CustomImage::thumbnailAddress(c.address), c.thumbnail);
    }
}

TEST_F(ImageViewerTest, AThumbnailFromAPictureLoadsNothingAndATapAsksTheOwnerToRemoveIt) {
    struct Owner : DiscloseImageOperationDelegate {
        // Only the thumbnail's number is noted, which is what an owner needs to find the photo.
        // The thumbnail only asks, and taking it away is left to the owner.
        void disclose_deleteImage(Disclose_CustomImage& thumbnail) override { removed.push_back(thumbnail.imageTage()); }
        std::vector<std::uint64_t> removed;
    };
    auto owner = std::make_shared<Owner>();
    // initWithFrame takes either a picture or an address. Only the address form has something to
    // load, so the log below must hold a single request, for the stored photo's thumbnail.
    auto fromPicture = Disclose_CustomImage::initWithFrame(ui::Rect(10, 100, 60, 60),
                                                           ui::Image::filled(4, 4, ui::Color::whiteColor(), 1.0));
    fromPicture->setImageTage(7);
    fromPicture->setDelegate(owner);
    window->addSubview(fromPicture);
    auto stored = Disclose_CustomImage::initWithFrame(ui::Rect(80, 100, 60, 60),
                                                      "http://api.quvimarsk.test/disclosure/photo/1.png");
    window->addSubview(stored);
    settle();
    std::vector<std::string> loaded;
    for (const auto& request : server.requests()) loaded.emplace_back(request.path());
    EXPECT_EQ(loaded, (std::vector<std::string>{"/disclosure/photo/1.png.thumb.png"}));

    ASSERT_TRUE(ui::TouchDriver::tap(*fromPicture));
    EXPECT_EQ(owner->removed, (std::vector<std::uint64_t>{7}));
}
