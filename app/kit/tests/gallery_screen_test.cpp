// The picture gallery screen: paging and its title, clamping, the slide
// show with cycling, full screen, the caption strip, the thumbnail grid,
// memory warnings, the share request and the screen's picture.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/gallery/VekTaGalleryViewController.h"
#include "app/kit/gallery/VekTaOverlayView.h"
#include "app/kit/gallery/VekTaTextView.h"
#include "app/kit/tests/gallery_fixture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace gallery_test {
namespace {

// Drives a picture gallery in a window on a run loop that the tests move by hand, and checks its
// state after paging, slide shows, taps, removals, unloading and share notifications. The fixture
// makes a picture source and fills a cache, then gives both to the gallery before a navigation
// controller puts it in the window. Tests act through direct calls or touches, then settle the
// loop or advance its time. A check made before that step expects the change to have happened at
// once. Pages are 320 points wide and 568 high, so page i normally starts at x = 320 * i.
class GalleryScreenTest : public GalleryTest {
protected:
    // A gallery of `count` pictures, all in its cache, pushed as the root
    // of a navigation controller in the window.
    void open(int count, std::int64_t startingIndex = 0, bool captions = true,
              std::vector<ui::BarButtonItemPtr> barItems = {}) {
        // A second call in one test replaces the source, the gallery and the navigation controller
        // but goes on filling the same cache. The grid test relies on this to try several picture
        // counts.
        source = std::make_shared<PictureSource>(count);
        source->captions = captions;
        for (int i = 0; i < count; ++i) {
            // The thumbnail and the full picture come from the same index, so a test can tell
            // which picture a view holds by comparing its middle colour with pictureColor(i).
            cache->setImage(picture(i, 20), thumbAddress(i));
            cache->setImage(picture(i, 80), fullAddress(i));
        }
        gallery = VekTaGalleryViewController::initWithPhotoSource(source, std::move(barItems));
        gallery->setCache(cache);
        gallery->setStartingIndex(startingIndex);
        // The hook runs after the gallery has its source, cache and starting index but before the
        // window gets it. Options that shape the views, such as a custom caption view or tool bar
        // height, have to be set here to count in the first layout.
        configure();
        nav = ui::NavigationController::create(gallery);
        window->setRootViewController(nav);
        loop.settle();
    }
    virtual void configure() {}

    // A page without an image gives a default colour instead of a null access, so a missing
    // picture shows up as a failed comparison and the test runs on. The index must be below the
    // number of pages, as it isn't checked.
    ui::Rgba shownOnPage(std::size_t i) {
        auto image = gallery->photoViews()[i]->imageView()->image();
        return image ? middleOf(image) : ui::Rgba{};
    }

    std::shared_ptr<PictureSource> source;
    // googletest builds a new fixture object for each test, so no cached picture passes from one
    // test to the next.
    std::shared_ptr<MemoryCache> cache = std::make_shared<MemoryCache>();
    std::shared_ptr<VekTaGalleryViewController> gallery;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(GalleryScreenTest, ThreePicturesStartingAtTheThirdOpenOnItWithTitleAndButtons) {
    // Indexes count from zero and titles from one: index 2 of 3 reads "3/3". It is the last
    // picture, which is why the next button is off while the previous one is on.
    open(3, 2);
    EXPECT_EQ(gallery->currentIndex(), 2);
    EXPECT_EQ(gallery->title(), "3/3");
    EXPECT_TRUE(gallery->previousItem()->isEnabled());
    EXPECT_FALSE(gallery->nextItem()->isEnabled());
    // The third page starts at 2 * 320 = 640, and three pages make a content width of 3 * 320 =
    // 960.
    EXPECT_EQ(gallery->scroller()->contentOffset().x, 640);
    EXPECT_EQ(gallery->scroller()->contentSize(), ui::Size(960, 568));
    EXPECT_EQ(shownOnPage(2), rgbaOf(pictureColor(2)));
    EXPECT_EQ(gallery->photoViews()[1]->frame(), ui::Rect(320, 0, 320, 568));
    // The bar sits at the bottom of the 568 point screen: 568 - 44 = 524.
    EXPECT_EQ(gallery->toolBar()->frame(), ui::Rect(0, 524, 320, 44));
    EXPECT_EQ(nav->navigationBar()->barStyle(), ui::BarStyle::BlackTranslucent);
    EXPECT_EQ(sdk::AppAnalytics::openPages(), std::vector<std::string>{"VekTaGalleryViewController"});

    std::vector<std::string> titles;
    // The observer is added after opening, so the list holds just the title set by the move. It is
    // compared before the loop settles, which requires the title to change within showPrevious()
    // itself.
    gallery->addTitleObserver(gallery, [&](const std::string& t) { titles.push_back(t); });
    gallery->showPrevious();
    EXPECT_EQ(titles, std::vector<std::string>{"2/3"});
    loop.settle();
    EXPECT_EQ(shownOnPage(1), rgbaOf(pictureColor(1)));
    // The picture left keeps its full size on its page.
    EXPECT_EQ(shownOnPage(2), rgbaOf(pictureColor(2)));
}

TEST_F(GalleryScreenTest, AGalleryMadeFromANibNameTakesItsSourceBeforeItsViewLoads) {
    source = std::make_shared<PictureSource>(3);
    for (int i = 0; i < 3; ++i) cache->setImage(picture(i, 80), fullAddress(i));
    // Made this way, the gallery has no source yet. The source has to be set before the controller
    // goes into the window, because the pages are built from it when the view loads.
    gallery = VekTaGalleryViewController::initWithNibName("VekTaGalleryViewController");
    EXPECT_EQ(gallery->nibName(), "VekTaGalleryViewController");
    EXPECT_EQ(gallery->photoSource(), nullptr);
    EXPECT_TRUE(gallery->hidesBottomBarWhenPushed());
    EXPECT_EQ(gallery->customToolBarHeight(), 44);
    gallery->setPhotoSource(source);
    gallery->setCache(cache);
    gallery->setStartingIndex(1);
    nav = ui::NavigationController::create(gallery);
    window->setRootViewController(nav);
    loop.settle();
    EXPECT_EQ(gallery->title(), "2/3");
    EXPECT_EQ(gallery->photoViews().size(), 3u);
    EXPECT_EQ(shownOnPage(1), rgbaOf(pictureColor(1)));
    EXPECT_EQ(gallery->toolBar()->frame(), ui::Rect(0, 524, 320, 44));
    EXPECT_TRUE(gallery->previousItem()->isEnabled());
    EXPECT_TRUE(gallery->nextItem()->isEnabled());
}

TEST_F(GalleryScreenTest, IndexesOutsideThePicturesAreClampedToTheLastAndNextStopsThere) {
    open(5);
    // Each pair holds the index asked for and the one expected. Both a negative index and one past
    // the end give the last picture, not the first. The pairs run in order on one gallery, so {5,
    // 4} starts from picture 0 and proves a real move to the end.
    const std::pair<std::int64_t, std::int64_t> cases[] = {{7, 4}, {-1, 4}, {2, 2}, {0, 0}, {5, 4}};
    for (const auto& [asked, shown] : cases) {
        gallery->gotoImageByIndex(asked, false);
        EXPECT_EQ(gallery->currentIndex(), shown) << asked;
    }
    gallery->gotoImageByIndex(4, false);
    // On the last picture a further step neither wraps nor changes the title.
    gallery->showNextWithAnimation(true);
    EXPECT_EQ(gallery->currentIndex(), 4);
    EXPECT_EQ(gallery->title(), "5/5");
}

TEST_F(GalleryScreenTest, WithoutPicturesNothingIsBuiltAndBothButtonsAreOff) {
    open(0);
    // An index of -1 stands for no current picture. Code that uses the index must check for it
    // first, as the caption update below has to.
    EXPECT_EQ(gallery->currentIndex(), -1);
    EXPECT_TRUE(gallery->photoViews().empty());
    EXPECT_FALSE(gallery->previousItem()->isEnabled());
    EXPECT_FALSE(gallery->nextItem()->isEnabled());
    gallery->enterSliderMode();
    EXPECT_FALSE(gallery->isSlideMode());
    // A source that gains pictures later is asked for no caption of index -1.
    source->count = 2;
    // The frame is taken before the update, so the test shows that the strip isn't laid out again,
    // whatever frame it had.
    const ui::Rect strip = gallery->captionContainer()->frame();
    gallery->updateCaption();
    EXPECT_EQ(gallery->caption()->text(), "");
    EXPECT_EQ(gallery->captionContainer()->frame(), strip);
}

TEST_F(GalleryScreenTest, ASlideShowAdvancesEveryOneAndAHalfSecondsAndEndsAfterTheLastPicture) {
    open(4);
    gallery->enterSliderMode();
    ASSERT_TRUE(gallery->isSlideMode());
    ASSERT_NE(gallery->overlayerView(), nullptr);
    std::vector<std::int64_t> seen;
    for (int beat = 0; beat < 4; ++beat) {
        // Each advance is one full interval, so the timer fires once per turn. From picture 0 the
        // first three beats give 1, 2 and 3. The fourth finds no next picture: the index stays at
        // 3 and the show ends, dropping its timer and its overlay.
        loop.advance(VekTaGalleryViewController::kSlideInterval);
        seen.push_back(gallery->currentIndex());
    }
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 3, 3}));
    EXPECT_FALSE(gallery->isSlideMode());
    EXPECT_EQ(gallery->sliderTimer(), nullptr);
    EXPECT_EQ(gallery->overlayerView(), nullptr);
}

TEST_F(GalleryScreenTest, ACyclingSlideShowWrapsForwardAndPutsThePagesBackWhenItEnds) {
    open(4);
    // Without this switch the fourth beat would end the show, as the test above has it.
    gallery->setCycleEnable(true);
    gallery->enterSliderMode();
    // The four beats show pictures 1, 2, 3 and then 0 again, which completes one cycle.
    loop.advance(4 * VekTaGalleryViewController::kSlideInterval);
    EXPECT_EQ(gallery->currentIndex(), 0);
    EXPECT_EQ(gallery->cycleCount(), 1u);
    // To keep moving forward over the end, the scroller gets room for a second round, 2 * 4 * 320
    // = 2560, and page 0 moves behind page 3, to 4 * 320 = 1280. The offset follows it there and
    // doesn't run back to 0.
    EXPECT_EQ(gallery->scroller()->contentSize().width, 320 * 4 * 2);
    EXPECT_EQ(gallery->photoViews()[0]->frame().origin.x, 1280);
    EXPECT_EQ(gallery->scroller()->contentOffset().x, 1280);
    loop.advance(VekTaGalleryViewController::kSlideInterval);
    // Pages move over one at a time as the show reaches them: page 1 now lies at (4 + 1) * 320 =
    // 1600.
    EXPECT_EQ(gallery->photoViews()[1]->frame().origin.x, 1600);

    // Any touch ends the show.
    ui::TouchDriver::tap({160, 300});
    EXPECT_FALSE(gallery->isSlideMode());
    EXPECT_EQ(gallery->cycleCount(), 0u);
    // Ending the show takes one round of 1280 points off again. The pages return to 0 and 320, and
    // the offset goes from 1600 to 320, so picture 1 stays in view.
    EXPECT_EQ(gallery->photoViews()[0]->frame().origin.x, 0);
    EXPECT_EQ(gallery->photoViews()[1]->frame().origin.x, 320);
    EXPECT_EQ(gallery->scroller()->contentOffset().x, 320);
    EXPECT_EQ(gallery->scroller()->contentSize().width, 1280);
}

TEST_F(GalleryScreenTest, OnePictureMakesNoSlideShow) {
    // With a single picture there is nothing to advance to, so the request is refused before a
    // timer is made.
    open(1);
    gallery->enterSliderMode();
    EXPECT_FALSE(gallery->isSlideMode());
    EXPECT_EQ(gallery->sliderTimer(), nullptr);
}

TEST_F(GalleryScreenTest, TappingAPictureTogglesFullScreenButNotWhileThePagesStillMove) {
    open(3);
    ASSERT_TRUE(ui::TouchDriver::tap({160, 300}));
    // Half a second lands inside the change: the bars already count as hidden while input is still
    // ignored. The next 0.3 seconds bring the end of it, when input is accepted again. A tap sent
    // before then would be lost.
    loop.advance(0.5);
    EXPECT_TRUE(gallery->isFullscreen());
    EXPECT_TRUE(ui::Application::shared().isIgnoringInteractionEvents());
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_EQ(gallery->toolBar()->alpha(), 0);
    EXPECT_EQ(gallery->captionContainer()->alpha(), 0);
    loop.advance(0.3);
    EXPECT_FALSE(ui::Application::shared().isIgnoringInteractionEvents());
    EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());
    EXPECT_TRUE(gallery->prefersStatusBarHidden());

    ASSERT_TRUE(ui::TouchDriver::tap({160, 300}));
    loop.advance(0.5);
    EXPECT_FALSE(gallery->isFullscreen());
    EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
    // The caption strip comes back partly transparent, at 0.6, not at full alpha.
    EXPECT_EQ(gallery->captionContainer()->alpha(), 0.6);
    // Lets this change run out too, so that input is accepted again before the drag begins.
    loop.advance(0.3);

    // A flick: the page decelerates, and a tap meanwhile does nothing.
    auto scroller = gallery->scroller();
    ASSERT_TRUE(scroller->beginDragging());
    // The drag asks for just 100 of a page's 320 points, less than half. With the speed given at
    // its end the scroller still comes to rest on the next page, index 1.
    scroller->dragTo({100, 0});
    scroller->endDragging({1000, 0});
    ASSERT_TRUE(gallery->isScrolling());
    // Calling the handler directly goes around touch delivery, so it is the gallery's own check
    // for moving pages that must turn the tap down.
    gallery->didTapPhotoView(*gallery->photoViews()[0]);
    EXPECT_FALSE(gallery->isFullscreen());
    loop.advance(1);
    EXPECT_FALSE(gallery->isScrolling());
    EXPECT_EQ(gallery->currentIndex(), 1);
    EXPECT_EQ(gallery->title(), "2/3");
}

TEST_F(GalleryScreenTest, AfterAnAnimatedMoveEndsATapTogglesFullScreenAgain) {
    open(3);
    gallery->showNextWithAnimation(true);
    // An animated move counts as scrolling from the moment it is asked for. The flag has to be
    // cleared when the animation ends, or later taps would be ignored for good.
    ASSERT_TRUE(gallery->isScrolling());
    gallery->didTapPhotoView(*gallery->photoViews()[1]);
    EXPECT_FALSE(gallery->isFullscreen()) << "a tap while the move runs";
    loop.advance(1);
    EXPECT_FALSE(gallery->isScrolling());
    gallery->didTapPhotoView(*gallery->photoViews()[1]);
    EXPECT_TRUE(gallery->isFullscreen()) << "the tap after the move was ignored";
    loop.advance(1);
}

// A touch that ends a slide show in the middle of its animated move leaves
// no move running: the touch still reaches the picture as a tap, and so does
// the next one.
TEST_F(GalleryScreenTest, AfterATouchEndsASlideShowMidMoveTapsOnThePictureWorkAgain) {
    open(4);
    gallery->enterSliderMode();
    // The extra 0.05 seconds go just past the first beat, so the touch arrives while the move that
    // the beat started is still running.
    loop.advance(VekTaGalleryViewController::kSlideInterval + 0.05);
    ASSERT_TRUE(gallery->isScrolling()) << "the show's move runs";
    // This one touch has two effects: it ends the show at once, and it then reaches the picture as
    // a tap that turns full screen on. Ending the show must therefore also clear the scrolling
    // state of the interrupted move.
    ASSERT_TRUE(ui::TouchDriver::tap({160, 300}));
    EXPECT_FALSE(gallery->isSlideMode());
    loop.advance(1);
    EXPECT_FALSE(gallery->isScrolling());
    EXPECT_TRUE(gallery->isFullscreen()) << "the touch that ended the show was ignored";
    ASSERT_TRUE(ui::TouchDriver::tap({160, 300}));
    loop.advance(1);
    EXPECT_FALSE(gallery->isFullscreen()) << "a later tap was ignored";
}

TEST_F(GalleryScreenTest, ASourceTypeOtherThanNetworkOrFileMakesNoPhotoAndNoCrash) {
    open(2);
    // The type changes after the first load, so the gallery is reloaded to read it again. The
    // pages are still built and paging still works, but no photo is made for them and they show no
    // image.
    source->type = 7;
    gallery->reloadGallery();
    gallery->gotoImageByIndex(1, false);
    loop.settle();
    EXPECT_EQ(gallery->currentIndex(), 1);
    EXPECT_EQ(gallery->photoAtIndex(1), nullptr);
    EXPECT_EQ(gallery->photoViews()[1]->imageView()->image(), nullptr);
}

TEST_F(GalleryScreenTest, AMemoryWarningKeepsOnlyTheCurrentPicture) {
    open(4);
    gallery->loadAllThumbnails();
    // Visiting pictures 1 and 2 gives the warning more to drop than thumbnails, and leaves 2 as
    // the current one.
    gallery->gotoImageByIndex(1, false);
    gallery->gotoImageByIndex(2, false);
    loop.settle();
    // The gallery is on screen, so its view stays loaded and the warning just trims the pictures.
    // Compare the covered gallery further down, which loses its whole view.
    ui::ViewController::simulateMemoryWarning();
    for (std::int64_t i = 0; i < 4; ++i) {
        // The photo objects remain for every index and give up their images instead, so a page can
        // load its picture again later. Index 2 alone keeps its thumbnail and the image on its
        // page.
        auto photo = gallery->photoAtIndex(i);
        ASSERT_NE(photo, nullptr) << i;
        EXPECT_EQ(photo->thumbnail() != nullptr, i == 2) << i;
        EXPECT_EQ(gallery->photoViews()[static_cast<std::size_t>(i)]->imageView()->image() != nullptr, i == 2) << i;
    }
    EXPECT_NE(gallery->currentPhoto()->fullsize(), nullptr);
}

TEST_F(GalleryScreenTest, RemovingAPictureMovesTheLaterPagesDownAndKeepsTheIndexOnAPicture) {
    open(4);
    gallery->loadAllThumbnails();
    loop.settle();

    // The photos after the removed one follow their pages: a later report
    // of the old third picture reaches the new second page and tile.
    auto third = gallery->photoAtIndex(2);
    // The source must already give the new count when the gallery is told of the removal, since
    // the title is built from it: "1/3" here.
    source->count = 3;
    gallery->removeImageAtIndex(1);
    ASSERT_EQ(gallery->photoViews().size(), 3u);
    ASSERT_EQ(gallery->photoThumbnailViews().size(), 3u);
    EXPECT_EQ(gallery->photoAtIndex(1), third);
    // The tag is the photo's position, and its reports find their page and tile by it. The old
    // third picture moves from 2 to 1. With a stale tag it would fill the wrong tile.
    EXPECT_EQ(third->tag(), 1u);
    EXPECT_EQ(gallery->photoThumbnailViews()[2]->tag(), 2);
    EXPECT_EQ(gallery->photoViews()[2]->frame(), ui::Rect(640, 0, 320, 568));
    EXPECT_EQ(gallery->title(), "1/3");
    // Dropping and loading the thumbnail again makes the photo report once more, now under its new
    // tag. Tile 1 must then show the colour of picture 2, its old index.
    third->unloadThumbnail();
    third->loadThumbnail();
    loop.settle();
    auto tileImage = gallery->photoThumbnailViews()[1]->imageView()->image();
    ASSERT_NE(tileImage, nullptr);
    EXPECT_EQ(middleOf(tileImage), rgbaOf(pictureColor(2)));

    // An index outside the pictures removes nothing.
    for (std::int64_t outside : {-1, 3, 9}) {
        gallery->removeImageAtIndex(outside);
        EXPECT_EQ(gallery->photoViews().size(), 3u) << outside;
    }

    // Removing the last picture while it shows moves to the new last one.
    gallery->gotoImageByIndex(2, false);
    // Index 2 is both current and last. After the removal it would point past the end, so the
    // gallery steps back to 1, and the title, buttons and content width (2 * 320 = 640) have to
    // follow.
    source->count = 2;
    gallery->removeImageAtIndex(2);
    EXPECT_EQ(gallery->currentIndex(), 1);
    EXPECT_EQ(gallery->title(), "2/2");
    EXPECT_TRUE(gallery->previousItem()->isEnabled());
    EXPECT_FALSE(gallery->nextItem()->isEnabled());
    EXPECT_EQ(gallery->scroller()->contentSize(), ui::Size(640, 568));
}

TEST_F(GalleryScreenTest, AnUnloadedGalleryLetsItsPicturesAndViewsGoAndBuildsThemAgainWhenShown) {
    auto extra = ui::BarButtonItem::createWithTitle("extra", ui::BarButtonItemStyle::Plain);
    open(3, 1, true, {extra});
    // Kept from before the unload, to show later that the gallery made new objects and didn't
    // bring the old ones back.
    const auto oldScroller = gallery->scroller();
    const auto oldPrevious = gallery->previousItem();

    // Covered by another screen, the gallery's view goes at a memory warning.
    nav->pushViewController(ui::ViewController::create(), ui::Animated::No);
    loop.settle();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(gallery->isViewLoaded());
    EXPECT_TRUE(gallery->photoViews().empty());
    EXPECT_TRUE(gallery->photoThumbnailViews().empty());
    EXPECT_EQ(gallery->photoAtIndex(1), nullptr) << "the photos go with their pages";
    EXPECT_EQ(gallery->scroller(), nullptr);
    EXPECT_EQ(gallery->caption(), nullptr);
    EXPECT_EQ(gallery->toolBar(), nullptr);
    EXPECT_EQ(gallery->previousItem(), nullptr);

    // Going back shows the gallery again and makes it load its view a second time. The current
    // index outlives the unload, so it opens on "2/3" and not on the first picture.
    nav->popViewControllerAnimated(ui::Animated::No);
    loop.settle();
    ASSERT_TRUE(gallery->isViewLoaded());
    ASSERT_EQ(gallery->photoViews().size(), 3u);
    EXPECT_NE(gallery->scroller(), oldScroller);
    EXPECT_EQ(gallery->title(), "2/3");
    EXPECT_EQ(shownOnPage(1), rgbaOf(pictureColor(1)));
    ASSERT_TRUE(gallery->previousItem());
    EXPECT_NE(gallery->previousItem(), oldPrevious);
    EXPECT_TRUE(gallery->previousItem()->isEnabled());
    ASSERT_TRUE(gallery->toolBar());
    EXPECT_EQ(gallery->toolBar()->superview(), gallery->innerContainer());
    // The items can be read only through the concrete toolbar type. Their order matters too:
    // previous, next, then the caller's own items.
    auto bar = std::dynamic_pointer_cast<ui::Toolbar>(gallery->toolBar());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->items(), (std::vector<ui::BarButtonItemPtr>{gallery->previousItem(), gallery->nextItem(), extra}))
        << "the caller's item comes back with the new tool bar";

    // The view loaded twice still hears a share request once.
    int shares = 0;
    gallery->setShareHandler([&](const GalleryShareRequest&) { ++shares; });
    // The dictionary is empty, so the handler is called even when a request carries no details. If
    // each view load added an observer of its own, the count would be 2.
    fnd::NotificationCenter::defaultCenter().postNotificationName("showShareView", {}, base::Value(base::Dictionary{}));
    EXPECT_EQ(shares, 1);
}

// Opens its galleries with a caption view of the caller's own, the long caption hidden at first
// and a taller tool bar. These settings go in through configure(), so they hold from the first
// layout on.
class GalleryCaptionTest : public GalleryScreenTest {
protected:
    void configure() override {
        captionView = ui::View::create({0, 0, 320, 40});
        gallery->setUseCustomCaptionView(true);
        gallery->setCustomCaptionView(captionView);
        gallery->setShowCaptionAtFirst(false);
        gallery->setCustomToolBarHeight(168);  // the tool bar's top at 400
    }
    std::shared_ptr<ui::View> captionView;
};

TEST_F(GalleryCaptionTest, ACallersCaptionViewSitsAtopTheStripAndTheLongCaptionShowsOnRequest) {
    open(3);
    EXPECT_EQ(gallery->toolBar()->frame().origin.y, 400);
    // The strip is 50 high and ends at the tool bar's top: 400 - 50 = 350.
    EXPECT_EQ(gallery->captionContainer()->frame(), ui::Rect(0, 350, 320, 50));
    EXPECT_TRUE(gallery->caption()->isHidden());
    EXPECT_EQ(captionView->superview(), gallery->captionContainer());

    // Showing the caption was turned off in configure(), so this call turns it on and lays the
    // strip out again.
    gallery->switchCpation();
    EXPECT_TRUE(gallery->showCaption());
    EXPECT_FALSE(gallery->caption()->isHidden());
    // The text is measured 300 points wide, which is the 320 point strip less 10 on each side,
    // matching the caption's x of 10.
    const double h = gallery->caption()->heightForText("第1张 Picture caption 1", 300);
    ASSERT_GT(h, 0);
    // The strip grows by the text's height, at most by 100, and the sum is cut to a whole number.
    // A text 40.7 high would give 90, and one 130 high would give 150.
    EXPECT_EQ(gallery->captionContainer()->frame().size.height, std::trunc(50 + std::min(100.0, h)));
    EXPECT_EQ(gallery->caption()->frame().origin, ui::Point(10, 40));
}

TEST_F(GalleryScreenTest, WithoutCaptionsTheStripKeepsItsLastFrame) {
    open(2, 0, false);
    // Nothing has laid the strip out since it was made, so the frame it keeps is the empty one.
    EXPECT_EQ(gallery->captionContainer()->frame(), ui::Rect());
}

TEST_F(GalleryScreenTest, TheThumbnailGridPacksTilesFourToARowAndLeavesRoomForOneMoreRow) {
    struct Case {
        int pictures;
        double contentHeight;
    };
    // Each row takes 77 points, a 65 point tile and a 12 point gap, and the height is (count / 4 +
    // 1) * 77 with whole number division. 10 pictures give 3 * 77 = 231 and 1 gives 77. 12 fill
    // three rows exactly and still get a fourth, 308. The width is 4 * 65 + 3 * 12 = 296.
    for (const Case c : {Case{10, 231}, Case{12, 308}, Case{1, 77}}) {
        open(c.pictures);
        gallery->showThumbnailViewWithAnimation(false);
        EXPECT_EQ(gallery->thumbsView()->contentSize(), ui::Size(296, c.contentHeight)) << c.pictures;
    }
    open(6);
    gallery->showThumbnailViewWithAnimation(false);
    gallery->layoutViews();  // the bar turned translucent after the first layout
    const auto& tiles = gallery->photoThumbnailViews();
    // The fourth tile ends the first row at 3 * 77 = 231, and the fifth starts the second row at x
    // = 0, y = 77.
    EXPECT_EQ(tiles[3]->frame(), ui::Rect(231, 0, 65, 65));
    EXPECT_EQ(tiles[4]->frame(), ui::Rect(0, 77, 65, 65));
    EXPECT_EQ(gallery->thumbsView()->frame().origin.y, 44);  // under the translucent bar
    for (const auto& tile : tiles) {
        // Filling by aspect lets a picture spill over its square tile, so clipping is needed to
        // keep it off its neighbours.
        EXPECT_EQ(tile->contentMode(), ui::ContentMode::ScaleAspectFill);
        EXPECT_EQ(tile->imageView()->contentMode(), ui::ContentMode::ScaleAspectFill);
        EXPECT_TRUE(tile->clipsToBounds());
    }
}

TEST_F(GalleryScreenTest, TheSeeAllButtonOpensTheGridAndATileClosesItOnItsPicture) {
    open(5);
    auto seeAll = gallery->navigationItem()->rightBarButtonItem();
    ASSERT_NE(seeAll, nullptr);
    EXPECT_EQ(seeAll->title(), "查看全部");
    // One button opens and closes the grid, and its title tells which comes next. The title and
    // the flag are checked before the loop settles, so both must change at once.
    seeAll->sendAction();
    EXPECT_TRUE(gallery->isThumbViewShowing());
    EXPECT_FALSE(gallery->thumbsView()->isHidden());
    EXPECT_EQ(seeAll->title(), "Done");
    loop.settle();
    // The last tile stands for the rest: opening the grid loads thumbnails for pictures that were
    // never paged to.
    EXPECT_NE(gallery->photoThumbnailViews()[4]->imageView()->image(), nullptr);

    // A tile reports through its own button. Picking one has to close the grid, restore the
    // button's title and move the gallery to that tile's index, 3.
    gallery->photoThumbnailViews()[3]->button()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(gallery->isThumbViewShowing());
    EXPECT_TRUE(gallery->thumbsView()->isHidden());
    EXPECT_EQ(seeAll->title(), "查看全部");
    EXPECT_EQ(gallery->currentIndex(), 3);
}

TEST_F(GalleryScreenTest, AShareNotificationAsksTheShareHandlerForTheCurrentPicture) {
    open(3, 1);
    std::vector<GalleryShareRequest> requests;
    // The handler keeps copies of the requests, so their contents can be checked after the
    // notification has been delivered.
    gallery->setShareHandler([&](const GalleryShareRequest& r) { requests.push_back(r); });
    base::Dictionary info;
    info.set("key", base::Value("share text"));
    info.set("imageURL", base::Value(fullAddress(1)));
    info.set("sharelink", base::Value("http://m.quvimarsk.test/pic?id=7"));
    info.set("title", base::Value("图集标题"));
    // The share text is read from "key" and the link from "sharelink", so those names are part of
    // the contract with whoever posts the notification. The title goes into the request and also
    // replaces the gallery's page title, "2/3" until then.
    fnd::NotificationCenter::defaultCenter().postNotificationName("showShareView", {}, base::Value(info));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].presenter, gallery);
    EXPECT_EQ(requests[0].shareType, 0);
    EXPECT_EQ(requests[0].title, "图集标题");
    EXPECT_EQ(requests[0].link, "http://m.quvimarsk.test/pic?id=7");
    ASSERT_NE(requests[0].image, nullptr);
    // The picture handed over is the current one, index 1, which is also the one whose address the
    // notification names.
    EXPECT_EQ(middleOf(requests[0].image), rgbaOf(pictureColor(1)));
    EXPECT_EQ(gallery->title(), "图集标题");
    EXPECT_EQ(gallery->sharString(), "share text");
    EXPECT_EQ(gallery->imageURL(), fullAddress(1));

    // A gallery that has gone hears nothing more.
    requests.clear();
    // The window and the navigation controller hold the gallery too. Both must let go before the
    // test drops its own pointer, or the weak pointer wouldn't expire.
    window->setRootViewController(nullptr);
    nav.reset();
    std::weak_ptr<VekTaGalleryViewController> weak = gallery;
    gallery.reset();
    loop.settle();
    EXPECT_TRUE(weak.expired());
    fnd::NotificationCenter::defaultCenter().postNotificationName("showShareView", {}, base::Value(info));
    EXPECT_TRUE(requests.empty());
}

TEST_F(GalleryScreenTest, LeavingTheGalleryEndsItsPageViewAndRestoresTheBar) {
    auto root = ui::ViewController::create();
    nav = ui::NavigationController::create(root);
    window->setRootViewController(nav);
    source = std::make_shared<PictureSource>(2);
    gallery = VekTaGalleryViewController::initWithPhotoSource(source);
    gallery->setCache(cache);
    // A plain controller sits below the gallery, so there is something to go back to. The bar
    // style is checked without settling the loop, so appearing and disappearing must set it at
    // once.
    nav->pushViewController(gallery, ui::Animated::No);
    EXPECT_EQ(nav->navigationBar()->barStyle(), ui::BarStyle::BlackTranslucent);
    nav->popViewControllerAnimated(ui::Animated::No);
    EXPECT_EQ(nav->navigationBar()->barStyle(), ui::BarStyle::Default);
    // An open page view is recorded under the gallery's class name while it shows. An empty list
    // means that leaving it closed the record.
    EXPECT_TRUE(sdk::AppAnalytics::openPages().empty());
    EXPECT_TRUE(gallery->hidesBottomBarWhenPushed());
}

TEST_F(GalleryScreenTest, ACallersBarIsShownInsideAndOutsideANavigationController) {
    for (const bool inNavigation : {true, false}) {
        source = std::make_shared<PictureSource>(2);
        gallery = VekTaGalleryViewController::initWithPhotoSource(source);
        gallery->setCache(cache);
        auto bar = ui::View::create(ui::Rect(0, 0, 320, 44));
        gallery->setUseCustomNavigationBar(true);
        gallery->setCustomNavigationBar(bar);
        if (inNavigation) {
            nav = ui::NavigationController::create(gallery);
            window->setRootViewController(nav);
        } else {
            window->setRootViewController(gallery);
        }
        loop.settle();
        // A superview shows that the bar was put into some view, whichever container the gallery
        // uses.
        EXPECT_TRUE(bar->superview()) << inNavigation;
        // In the second pass nav still holds the controller from the first, so its bar says
        // nothing about the gallery now in the window.
        if (inNavigation) {
            EXPECT_TRUE(nav->isNavigationBarHidden());
        }
    }
}

TEST_F(GalleryScreenTest, GoldenGalleryWithCaption) {
    open(5, 1);
    // The navigation bar turns translucent after the first layout, so a second one is needed for
    // the picture to show the final positions. The loop is then settled and moved on by a second,
    // so that nothing is caught halfway.
    gallery->layoutViews();
    loop.settle();
    loop.advance(1);
    auto result = render::snapshotScreen("gallery_screen", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}

TEST_F(GalleryScreenTest, GoldenGalleryThumbnailGrid) {
    open(6);
    // Six pictures fill one row of four and part of a second, so the image covers a full row and a
    // broken one. Layout again comes after the grid opens, for the tiles to be placed under the
    // translucent bar.
    gallery->showThumbnailsView();
    gallery->layoutViews();
    loop.settle();
    loop.advance(1);
    auto result = render::snapshotScreen("gallery_grid", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}

}  // namespace
}  // namespace gallery_test
