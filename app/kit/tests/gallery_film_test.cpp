// The film image viewer: its title and buttons, paging that unloads the
// picture left, the grid and top bar, saving to the album (the outcome
// shown only once the album answered), the container rotation answers, and
// its picture.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/gallery/DisplayFilmImageController.h"
#include "app/kit/gallery/FilmRotation.h"
#include "app/kit/tests/gallery_fixture.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace gallery_test {
namespace {

// Drives a film viewer inside a navigation controller on the fixture's window, with stubbed
// replies and a virtual clock, and checks what the screen shows after each step. Apart from the
// test of a viewer without pictures, the tests begin with open(), which stubs the replies and sets
// the starting index before the viewer is pushed. They then act through the buttons, the scroller
// or the viewer's own methods, let the loop settle, and read back index, title, frames and pixels.
// Picture i is one flat colour, pictureColor(i), so the middle pixel of a page tells which picture
// is on it.
class FilmViewerTest : public GalleryTest {
protected:
    // The viewer is pushed over an empty root controller, so the stack has two entries and going
    // back has somewhere to land. Pictures are stubbed for exactly the indexes 0 to count - 1.
    void open(int count, std::int64_t startingIndex) {
        stubPictures(count);
        source = std::make_shared<PictureSource>(count);
        viewer = DisplayFilmImageController::initWithPhotoSource(source);
        viewer->setStartingIndex(startingIndex);
        auto root = ui::ViewController::create();
        nav = ui::NavigationController::create(root);
        nav->setNavigationBarHidden(true);
        window->setRootViewController(nav);
        nav->pushViewController(viewer, ui::Animated::No);
        settle();
    }
    // Timed work such as a slide or a fade falls due within the one second added here; the second
    // settle() then handles whatever that work has queued.
    void settle() {
        loop.settle();
        loop.advance(1);
        loop.settle();
    }
    // The event goes straight to the button's actions with no hit test, so a press works wherever
    // the button lies and whatever covers it.
    void press(const std::shared_ptr<ui::Button>& button) {
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        settle();
    }
    // A page without an image gives a default colour instead of a null access, so a missing
    // picture fails the comparison and not the whole run. The index is not checked: page i must
    // exist.
    ui::Rgba shownOnPage(std::size_t i) {
        auto image = viewer->photoViews()[i]->imageView()->image();
        return image ? middleOf(image) : ui::Rgba{};
    }

    std::shared_ptr<PictureSource> source;
    std::shared_ptr<DisplayFilmImageController> viewer;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(FilmViewerTest, TheButtonsStepThroughThePicturesWithPreviousWrappingAndNextStoppingAtTheEnd) {
    open(3, 1);
    // Titles count from one while indexes count from zero, so index 1 of 3 reads "2 / 3".
    EXPECT_EQ(viewer->titleLabel()->text(), "2 / 3");
    press(viewer->leftButton());
    EXPECT_EQ(viewer->currentIndex(), 0);
    EXPECT_EQ(viewer->titleLabel()->text(), "1 / 3");
    // Previous on index 0 wraps to the last picture, 3 - 1 = 2.
    press(viewer->leftButton());
    EXPECT_EQ(viewer->currentIndex(), 2);
    EXPECT_EQ(viewer->titleLabel()->text(), "3 / 3");
    // A picture reached with the buttons loads its full size.
    EXPECT_EQ(shownOnPage(2), rgbaOf(pictureColor(2)));
    EXPECT_NE(viewer->currentPhoto()->fullsize(), nullptr);
    // Next on the last picture stays there with the full size on screen,
    // not its thumbnail while the picture is fetched again.
    viewer->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(viewer->currentIndex(), 2);
    EXPECT_NE(viewer->currentPhoto()->fullsize(), nullptr);
    EXPECT_EQ(shownOnPage(2), rgbaOf(pictureColor(2)));
}

TEST_F(FilmViewerTest, AMoveWithTheButtonsOrATileResetsTheZoomOfThePictureLeft) {
    open(3, 1);
    // The scale is set on the page directly. The page keeps existing after the move, so its scale
    // can be read back although another picture is shown.
    viewer->photoViews()[1]->setZoomScale(2);
    press(viewer->rightButton());
    EXPECT_EQ(viewer->currentIndex(), 2);
    EXPECT_EQ(viewer->photoViews()[1]->zoomScale(), 1);
    // Next on the last picture stays there, zoomed out again.
    viewer->photoViews()[2]->setZoomScale(2);
    press(viewer->rightButton());
    EXPECT_EQ(viewer->currentIndex(), 2);
    EXPECT_EQ(viewer->photoViews()[2]->zoomScale(), 1);
    viewer->photoViews()[2]->setZoomScale(2);
    // The grid is opened from picture 2, so the tile pressed next moves to picture 0 and page 2 is
    // the one left.
    viewer->handleSeeAllTouch();
    settle();
    press(viewer->photoThumbnailViews()[0]->button());
    EXPECT_EQ(viewer->currentIndex(), 0);
    EXPECT_EQ(viewer->photoViews()[2]->zoomScale(), 1);
}

TEST_F(FilmViewerTest, PagingAwayUnloadsTheFullSizeAndLeavesTheThumbnailPagingBackLoadsItAgain) {
    open(3, 1);
    // The photo is held here so that its state can be followed while its page is left and entered
    // again.
    auto second = viewer->photoAtIndex(1);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->hasFullsizeLoaded());
    auto scroller = viewer->scroller();
    ASSERT_TRUE(scroller->beginDragging());
    // The offset moves on by 200 points, more than half of the 320 points between two pages, and
    // settle() lets the scroller come to rest on index 2.
    scroller->dragTo({scroller->contentOffset().x + 200, 0});
    scroller->endDragging({800, 0});
    settle();
    EXPECT_EQ(viewer->currentIndex(), 2);
    EXPECT_FALSE(second->hasFullsizeLoaded());
    EXPECT_EQ(second->fullsize(), nullptr);
    ASSERT_NE(viewer->photoViews()[1]->imageView()->image(), nullptr);
    // Thumbnail and full size of a picture have the same colour, so the width tells them apart:
    // the stubs are 20 pixels wide for a thumbnail and 80 for a full size.
    EXPECT_EQ(viewer->photoViews()[1]->imageView()->image()->pixelWidth(), 20);  // the thumbnail

    ASSERT_TRUE(scroller->beginDragging());
    scroller->dragTo({scroller->contentOffset().x - 200, 0});
    scroller->endDragging({-800, 0});
    settle();
    EXPECT_EQ(viewer->currentIndex(), 1);
    // The same photo object is filled again; paging away emptied it but did not replace it.
    EXPECT_TRUE(second->hasFullsizeLoaded());
    EXPECT_EQ(viewer->photoViews()[1]->imageView()->image()->pixelWidth(), 80);
}

TEST_F(FilmViewerTest, AnUnloadedViewerLetsItsPicturesAndBarsGoAndBuildsThemAgainWhenShown) {
    open(3, 1);
    // Holding the old label keeps its address in use, so the comparison after the rebuild cannot
    // be fooled by a new label placed at the same address.
    const auto oldTitle = viewer->titleLabel();

    // Covered by another screen, the viewer's view goes at a memory warning.
    nav->pushViewController(ui::ViewController::create(), ui::Animated::No);
    settle();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(viewer->isViewLoaded());
    EXPECT_TRUE(viewer->photoViews().empty());
    EXPECT_TRUE(viewer->photoThumbnailViews().empty());
    EXPECT_EQ(viewer->photoAtIndex(1), nullptr) << "the photos go with their pages";
    EXPECT_EQ(viewer->titleLabel(), nullptr);
    EXPECT_EQ(viewer->bottomView(), nullptr);
    EXPECT_EQ(viewer->rightButton(), nullptr);
    EXPECT_EQ(viewer->toolBar(), nullptr);
    EXPECT_EQ(viewer->previousItem(), nullptr);
    // Full screen without the view has no bars to fade and changes nothing.
    viewer->enterFullscreen();
    EXPECT_FALSE(viewer->isFullscreen());

    // Going back to the viewer loads its view anew. Pages, title and bars have to be built a
    // second time, again on index 1.
    nav->popViewControllerAnimated(ui::Animated::No);
    settle();
    ASSERT_TRUE(viewer->isViewLoaded());
    ASSERT_EQ(viewer->photoViews().size(), 3u);
    ASSERT_TRUE(viewer->titleLabel());
    EXPECT_NE(viewer->titleLabel(), oldTitle);
    EXPECT_EQ(viewer->titleLabel()->text(), "2 / 3");
    EXPECT_EQ(shownOnPage(1), rgbaOf(pictureColor(1)));
    ASSERT_TRUE(viewer->toolBar());
    EXPECT_EQ(viewer->toolBar()->superview(), viewer->innerContainer());
    // Shows that the rebuilt button is connected too, and that a page built the second time still
    // loads its full size.
    press(viewer->rightButton());
    EXPECT_EQ(viewer->titleLabel()->text(), "3 / 3");
    EXPECT_EQ(shownOnPage(2), rgbaOf(pictureColor(2)));
}

TEST_F(FilmViewerTest, ATapOnAPictureFadesOnlyTheBottomBarAndATapMoreBringsItBack) {
    open(3, 0);
    auto& app = ui::Application::shared();
    // Called the way a page reports a tap, which skips the half second a real single tap waits
    // before it is reported.
    viewer->didTapPhotoView(*viewer->photoViews()[0]);
    EXPECT_TRUE(viewer->isFullscreen());
    EXPECT_TRUE(app.isIgnoringInteractionEvents()) << "touches wait for the fade";
    // The alpha reads its final value as soon as the fade starts; only the blocking of touches
    // lasts until the clock has moved on.
    EXPECT_EQ(viewer->bottomView()->alpha(), 0);
    loop.advance(1);
    EXPECT_FALSE(app.isIgnoringInteractionEvents());
    // The top bar stays.
    EXPECT_FALSE(viewer->titleLabel()->isHidden());
    EXPECT_EQ(viewer->titleLabel()->alpha(), 1);
    EXPECT_EQ(viewer->navBackImage()->alpha(), 1);
    EXPECT_EQ(viewer->allButton()->alpha(), 1);

    viewer->didTapPhotoView(*viewer->photoViews()[0]);
    EXPECT_FALSE(viewer->isFullscreen());
    EXPECT_EQ(viewer->bottomView()->alpha(), 1);
    loop.advance(1);
    EXPECT_FALSE(app.isIgnoringInteractionEvents());

    // Not while the pictures move, nor once the viewer has left the screen.
    press(viewer->rightButton());
    // No settle() follows, so the slide from index 1 to index 2 is still running when the tap
    // arrives.
    viewer->next();
    ASSERT_TRUE(viewer->isScrolling());
    viewer->didTapPhotoView(*viewer->photoViews()[2]);
    EXPECT_FALSE(viewer->isFullscreen());
    settle();
    nav->pushViewController(ui::ViewController::create(), ui::Animated::No);
    settle();
    // With another screen pushed on top, the viewer is no longer active, and the same tap that
    // worked above must change nothing.
    ASSERT_FALSE(viewer->isActive());
    viewer->didTapPhotoView(*viewer->photoViews()[2]);
    EXPECT_FALSE(viewer->isFullscreen());
}

TEST_F(FilmViewerTest, SavingWritesThePictureFirstAndThenSaysSo) {
    open(3, 0);
    press(viewer->saveButton());
    ASSERT_EQ(media::PhotoAlbum::savedFiles().size(), 1u);
    auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->title, "消息");
    EXPECT_EQ(alert->message, "已成功下载到相册");
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"确定"});
    // The first alert has to be closed, or top() could not tell it from the one the failed save
    // brings up.
    EXPECT_TRUE(ui::AlertDriver::tapButton("确定"));

    media::PhotoAlbum::failNextSave(
        fnd::Error(std::string(media::kAssetsLibraryErrorDomain), media::kAssetsLibraryWriteFailedError));
    press(viewer->saveButton());
    // The count stays at 1, the file of the first save: the failed one added nothing, and the
    // message must say so.
    EXPECT_EQ(media::PhotoAlbum::savedFiles().size(), 1u);
    alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->message, "保存到相册失败");
}

TEST_F(FilmViewerTest, TheGridSwapsTheTopBarAndATileClosesItOnItsPicture) {
    open(3, 0);
    EXPECT_EQ(viewer->preferredStatusBarStyle(), ui::StatusBarStyle::BlackOpaque);
    press(viewer->allButton());
    EXPECT_TRUE(viewer->isThumbViewShowing());
    // One button both opens and closes the grid, and its title names what the next press does.
    EXPECT_EQ(viewer->allButton()->titleForState(ui::ControlState::Normal), "完 成");
    // A find() result of 0 means the name starts with this text, so anything after the base name
    // is left open.
    EXPECT_EQ(viewer->navBackImage()->image()->name().find("Public_navDetail_Image"), 0u);
    EXPECT_EQ(viewer->preferredStatusBarStyle(), ui::StatusBarStyle::Default);
    const auto& tiles = viewer->photoThumbnailViews();
    // Tiles are 145 points wide with a gap of 10, two to a row: 145 + 10 + 145 = 300. Tile 1
    // therefore starts at x = 155, and tile 2 begins the second row at y = 155.
    EXPECT_EQ(tiles[0]->frame(), ui::Rect(0, 0, 145, 145));
    EXPECT_EQ(tiles[1]->frame(), ui::Rect(155, 0, 145, 145));
    EXPECT_EQ(tiles[2]->frame(), ui::Rect(0, 155, 145, 145));

    press(tiles[2]->button());
    EXPECT_FALSE(viewer->isThumbViewShowing());
    EXPECT_EQ(viewer->currentIndex(), 2);
    EXPECT_EQ(viewer->allButton()->titleForState(ui::ControlState::Normal), "全 部");
}

// The platform's plain initialiser gives the default set-up; with no
// pictures nothing is built, the title stays and the index is -1 once shown.
TEST_F(FilmViewerTest, APlainViewerWithoutPicturesBuildsNothingAndEndsAtIndexMinusOne) {
    source = std::make_shared<PictureSource>(0);
    EXPECT_EQ(DisplayFilmImageController::initWithNibName("DisplayFilmImageController")->nibName(),
              "DisplayFilmImageController");
    // The makers are functions, so each viewer is created inside the loop, where a failure carries
    // the name of its case. The second one reads the source member, which must be set by then.
    const std::vector<std::pair<const char*, std::function<std::shared_ptr<DisplayFilmImageController>()>>> makers{
        {"no source", [] { return DisplayFilmImageController::initWithNibName(); }},
        {"no pictures", [this] { return DisplayFilmImageController::initWithPhotoSource(source); }},
    };
    for (const auto& [name, make] : makers) {
        SCOPED_TRACE(name);
        viewer = make();
        EXPECT_TRUE(viewer->hidesBottomBarWhenPushed());
        EXPECT_TRUE(viewer->useThumbnailView());
        EXPECT_FALSE(viewer->beginsInThumbnailView());
        EXPECT_EQ(viewer->startingIndex(), 0);
        EXPECT_FALSE(viewer->galleryID().empty());
        nav = ui::NavigationController::create(viewer);
        nav->setNavigationBarHidden(true);
        window->setRootViewController(nav);
        settle();
        EXPECT_TRUE(viewer->photoViews().empty());
        EXPECT_TRUE(viewer->photoThumbnailViews().empty());
        // The title set up with the view must survive; no counter such as "0 / 0" may replace it.
        EXPECT_EQ(viewer->titleLabel()->text(), "图片");
        // The starting index 0 has no picture behind it. Code that uses the current index must
        // expect -1 here and not take it for a page number.
        EXPECT_EQ(viewer->currentIndex(), -1);
    }
}

TEST_F(FilmViewerTest, CaptionsNeverShowAndTheBackButtonPopsTheViewer) {
    open(2, 0);
    // The source does supply captions by default, so the bar is hidden by the viewer and not for
    // want of a text.
    EXPECT_TRUE(viewer->toolBar()->isHidden());
    EXPECT_EQ(viewer->captionContainer()->superview(), viewer->toolBar());
    press(viewer->leftButton());  // nothing to do with the caption
    viewer->backPressed();
    settle();
    // The one controller left is the empty root that open() put below the viewer.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// Setting the container's frame lays the viewer out again at once, a move
// that keeps the size included (the scroller goes back to the picture shown).
TEST_F(FilmViewerTest, EverySetFrameOfTheContainerLaysTheViewerOutAgain) {
    open(3, 1);
    const ui::Size s = ui::Screen::mainScreen().bounds().size;
    auto container = viewer->view();
    container->setFrame({0, 0, 300, 500});
    // The inner container keeps the full screen height and is lined up with the bottom edge: with
    // a screen of 568 points its top lies at 500 - 568 = -68.
    EXPECT_EQ(viewer->innerContainer()->frame(), ui::Rect(0, 500 - s.height, 300, s.height));
    // The grid starts below the 44 points of the top bar and fills the rest, 500 - 44 = 456.
    EXPECT_EQ(viewer->thumbsView()->frame(), ui::Rect(0, 44, 300, 456));

    // The offset is moved off the picture shown so that the next layout has something to correct.
    // The second frame changes only y, and index 1 still belongs at one screen width.
    viewer->scroller()->setContentOffset({0, 0});
    container->setFrame({0, 10, 300, 500});
    EXPECT_EQ(viewer->scroller()->contentOffset().x, s.width);
}

// The rotation driver asks the window's root container: with the answers
// installed, only a stack whose visible screen is the viewer (directly or as
// the selected tab) turns to landscape, and the turn resets its zooms.
TEST_F(FilmViewerTest, OnlyTheViewerLetsItsContainersTurnToLandscape) {
    // The destructor takes the answers out again even when the test is left early, so they do not
    // reach the tests that follow.
    struct Installed {
        Installed() { film_rotation::install(); }
        ~Installed() { film_rotation::uninstall(); }
    } installed;
    using O = ui::InterfaceOrientation;
    open(2, 0);
    viewer->photoViews()[0]->setZoomScale(2);
    // Read before the first turn, so s stays the portrait size and the landscape frame below is
    // expected with its two sides swapped.
    const ui::Size s = ui::Screen::mainScreen().bounds().size;
    EXPECT_TRUE(ui::ViewController::rotateTo(O::LandscapeLeft));
    EXPECT_EQ(viewer->photoViews()[0]->zoomScale(), 1);
    // The turned container's new frame lays the viewer out for landscape.
    EXPECT_EQ(viewer->scroller()->frame(), ui::Rect(0, 44, s.height, s.width));
    EXPECT_TRUE(ui::ViewController::rotateTo(O::Portrait));
    EXPECT_EQ(viewer->scroller()->frame(), ui::Rect(0, 44, s.width, s.height));

    auto other = ui::NavigationController::create(ui::ViewController::create());
    window->setRootViewController(other);
    // The answers are still installed, but the visible screen of this stack is a plain controller,
    // so the turn to landscape is refused.
    EXPECT_FALSE(ui::ViewController::rotateTo(O::LandscapeRight));

    auto tabs = ui::TabBarController::create();
    // The viewer's stack is the second tab, index 1; both other tabs show plain controllers.
    tabs->setViewControllers({other, nav, ui::ViewController::create()});
    window->setRootViewController(tabs);
    struct Case {
        std::size_t tab;
        O orientation;
        bool turns;
    };
    // The order matters: two refused turns leave the screen in portrait, the viewer's tab then
    // turns it to landscape, and the last case turns it back. That one succeeds on a tab without
    // the viewer because only landscape is reserved.
    for (const Case c : {Case{0, O::LandscapeLeft, false}, Case{2, O::LandscapeLeft, false},
                         Case{1, O::LandscapeRight, true}, Case{0, O::Portrait, true}}) {
        SCOPED_TRACE(c.tab);
        tabs->setSelectedIndex(c.tab);
        EXPECT_EQ(ui::ViewController::rotateTo(c.orientation), c.turns);
    }
}

TEST_F(FilmViewerTest, GoldenFilmViewer) {
    open(3, 1);
    // The pictures are flat colours from stubs and open() has settled the screen, so the image
    // compared does not depend on network or timing.
    auto result = render::snapshotScreen("gallery_film", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}

}  // namespace
}  // namespace gallery_test
