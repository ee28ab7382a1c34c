/*
 * Shows a row of pictures in a paging scroller, with a self-drawn top bar, a bottom bar and a
 * thumbnail grid over the shared gallery base class. The factories build the tool bar, loadView
 * makes a container that calls layoutViews on frame changes, and viewDidLoad fills it before
 * reloadGallery runs. currentIndex_ ties the parts together: buttons move it through
 * gotoImageByIndex, scrolling through didTurnToPage, and both release the old picture before they
 * load the new one. An index of -1 means that no picture has been chosen yet. Saving hands the
 * image of the current page to the photo album and reports the outcome from the album's callback.
 */
#include "app/kit/gallery/DisplayFilmImageController.h"

#include <cmath>
#include <cstdio>

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/gallery/GalleryLayout.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// layoutViews places the tool bar by this height too, so a change here moves both bottom bars. The
// y position in buildBottomBar carries its own 40 and 60 and has to be changed with it.
constexpr double kBottomBarHeight = 40;
constexpr double kTopBarHeight = 44;

// The viewer's root view: the viewer observes its frame and lays itself out
// again on every change of it (a new bounds origin alone is no change of
// the frame).
class FilmContainerView : public ui::View {
public:
    static std::shared_ptr<FilmContainerView> create(const ui::Rect& frame, std::function<void()> onFrameChange) {
        // The callback is stored after construction, so giving the view its first frame cannot
        // start a layout.
        auto view = adopt(new FilmContainerView(frame));
        view->onFrameChange_ = std::move(onFrameChange);
        return view;
    }
    void setFrame(const ui::Rect& frame) override {
        const ui::Rect before = this->frame();
        ui::View::setFrame(frame);
        // The frame is compared as read back after the base call, so setting an equal frame again
        // causes no layout.
        if (this->frame() != before && onFrameChange_) onFrameChange_();
    }

private:
    explicit FilmContainerView(const ui::Rect& frame) : ui::View(frame) {}
    std::function<void()> onFrameChange_;
};

// A null `highlighted` name leaves the highlighted state without an image of its own, as the
// bottom bar's buttons do.
std::shared_ptr<ui::Button> imageButton(const ui::Rect& frame, const char* image, const char* highlighted,
                                        const std::string& name) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName(name);
    button->setFrame(frame);
    button->setImage(ui::Image::imageNamed(image), ui::ControlState::Normal);
    if (highlighted) button->setImage(ui::Image::imageNamed(highlighted), ui::ControlState::Highlighted);
    return button;
}

}  // namespace

DisplayFilmImageController::DisplayFilmImageController(std::weak_ptr<FilmViewControllerDelegate> source,
                                                       std::vector<ui::BarButtonItemPtr> barItems,
                                                       std::string nibName)
    : PhotoViewerController(std::move(source), std::move(barItems),
                            {VekTaGalleryPhotoView::Variant::Film, "filmPage", "filmTile", std::nullopt,
                             gallery_layout::kFilmGrid},
                            std::move(nibName)) {
    // The object's address serves as the default ID: it differs between viewers alive at the same
    // time, but a later viewer may get the address of a destroyed one.
    galleryID_ = base::format("%p", static_cast<const void*>(this));
}

std::shared_ptr<DisplayFilmImageController> DisplayFilmImageController::initWithPhotoSource(
    std::weak_ptr<FilmViewControllerDelegate> source, std::vector<ui::BarButtonItemPtr> barItems) {
    std::shared_ptr<DisplayFilmImageController> viewer(
        new DisplayFilmImageController(std::move(source), std::move(barItems)));
    // The tool bar is built here and not in the constructor, so a shared_ptr already owns the
    // viewer by then. A new factory has to make this call as well.
    viewer->buildToolbar();
    return viewer;
}

std::shared_ptr<DisplayFilmImageController> DisplayFilmImageController::initWithNibName(const std::string& nibName) {
    std::shared_ptr<DisplayFilmImageController> viewer(new DisplayFilmImageController({}, {}, nibName));
    viewer->buildToolbar();
    return viewer;
}

DisplayFilmImageController::~DisplayFilmImageController() = default;

// Builds a tool bar that stays hidden; the buttons the user sees come from buildBottomBar. It is
// still laid out and kept because layoutViews does nothing while toolbar_ is null.
void DisplayFilmImageController::buildToolbar() {
    toolbar_ = makeToolbar("filmToolbar", "Filmphoto-gallery-left.png", "Filmphoto-gallery-right.png",
                           &DisplayFilmImageController::previous, &DisplayFilmImageController::next);
    toolbar_->setBarStyle(ui::BarStyle::Default);
    toolbar_->setHidden(true);

    // The caption lives inside the hidden tool bar, so it never shows.
    captionContainer_ = ui::View::create();
    captionContainer_->setName("filmCaption");
    captionLabel_ = ui::Label::create();
    captionContainer_->addSubview(captionLabel_);
    toolbar_->addSubview(captionContainer_);
}

// --- views --------------------------------------------------------------------------

void DisplayFilmImageController::loadView() {
    // The container holds this callback and the viewer holds the container, so a strong pointer
    // here would form a cycle and keep both alive.
    std::weak_ptr<DisplayFilmImageController> weak = sharedFromThis<DisplayFilmImageController>();
    container_ = FilmContainerView::create(
        ui::Screen::mainScreen().applicationFrame(),
        base::guard(weak, [](DisplayFilmImageController& viewer) { viewer.layoutViews(); }));
    container_->setName("filmContainer");
    container_->setBackgroundColor(ui::Color::blackColor());
    // Automatic resizing of the subviews is off because layoutViews computes their frames from the
    // screen and container sizes; both at work would move them twice.
    container_->setAutoresizesSubviews(false);
    container_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    setView(container_);
}

void DisplayFilmImageController::viewDidLoad() {
    // A view loaded again after a memory warning gets a new tool bar.
    if (!toolbar_) buildToolbar();
    // innerContainer_ has to exist before the two bars are added to it, so the scroller is built
    // first.
    buildScroller("filmInner", "filmScroller", false);

    buildBottomBar();
    innerContainer_->addSubview(toolbar_);

    buildGrid("filmThumbs", ui::Color::rgb255(248, 248, 248));

    // The top bar's views are added after the grid is built. reloadGallery comes last because
    // moving to a picture writes to titleLabel_, which initNavigationView creates.
    initNavigationView();
    reloadGallery();
}

// Drops the views so that a later viewDidLoad can build them again. The null toolbar_ is what
// makes it build a new tool bar, and the null bottomView_ makes setFullscreen return early.
// currentIndex_ is not reset here.
void DisplayFilmImageController::viewDidUnload() {
    PhotoViewerController::viewDidUnload();
    toolbar_.reset();
    captionLabel_.reset();
    bottomView_.reset();
    leftButton_.reset();
    rightButton_.reset();
    saveButton_.reset();
    navBackImage_.reset();
    titleLabel_.reset();
    backButton_.reset();
    allButton_.reset();
}

void DisplayFilmImageController::buildBottomBar() {
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    // The extra 20 makes up for the container's bounds origin of -20, set in initNavigationView.
    // On a screen 568 high the bar gets y = 508, is drawn 20 lower at 528, and its 40 points end
    // at the screen's lower edge.
    const double y = screen.height - (kit::statusBarOverlaps() ? 60 : 40);
    bottomView_ = ui::View::create({0, y, screen.width, kBottomBarHeight});
    bottomView_->setName("bottomView");
    bottomView_->setBackgroundColor(ui::Color::colorWithWhite(0, 0.5));
    auto line = ui::ImageView::create({0, 0, 320, 2});
    line->setName("bottomLine");
    line->setImage(ui::Image::imageNamed("Violation_Travel_LineImage.png"));
    bottomView_->addSubview(line);

    auto self = sharedFromThis<DisplayFilmImageController>();
    leftButton_ = imageButton({20, 8, 33, 26}, "Filmphoto-gallery-left.png", nullptr, "leftButton");
    leftButton_->addTarget(self, &DisplayFilmImageController::previous, ui::ControlEvent::TouchUpInside);
    rightButton_ = imageButton({90, 8, 33, 26}, "Filmphoto-gallery-right.png", nullptr, "rightButton");
    rightButton_->addTarget(self, &DisplayFilmImageController::next, ui::ControlEvent::TouchUpInside);
    saveButton_ = imageButton({250, 8, 33, 26}, "Filmphoto-gallery-trashcan.png", nullptr, "saveButton");
    saveButton_->addTarget(self, &DisplayFilmImageController::saveImageMothe, ui::ControlEvent::TouchUpInside);
    bottomView_->addSubview(leftButton_);
    bottomView_->addSubview(rightButton_);
    bottomView_->addSubview(saveButton_);
    innerContainer_->addSubview(bottomView_);
}

void DisplayFilmImageController::initNavigationView() {
    const bool ios7 = kit::statusBarOverlaps();
    if (ios7) {
        const ui::Rect b = container_->bounds();
        // With the origin at -20, a subview at y = 0 is drawn 20 points below the top, clear of
        // the status bar. One set of coordinates for the title and buttons thus serves both cases;
        // only the background starts at -20 and is 64 high, to reach behind the status bar.
        container_->setBounds({0, -20, b.size.width, b.size.height});
    }
    navBackImage_ = ui::ImageView::create(ios7 ? ui::Rect{0, -20, 320, 64} : ui::Rect{0, 0, 320, kTopBarHeight});
    navBackImage_->setName("navBackImage");
    navBackImage_->setImage(ui::Image::imageNamed("Infor_Picture_NavImage.png"));
    container_->addSubview(navBackImage_);

    titleLabel_ = ui::Label::create({0, 0, 320, kTopBarHeight});
    titleLabel_->setName("titleLabel");
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    titleLabel_->setText(kTitleText);
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(17));
    titleLabel_->setTextColor(kit::skyBlue());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    container_->addSubview(titleLabel_);

    auto self = sharedFromThis<DisplayFilmImageController>();
    backButton_ = imageButton({0, 0, 50, kTopBarHeight}, "Public_navDetailBack_Image.png",
                              "Public_navDetailBack_ImageON.png", "backButton");
    backButton_->addTarget(self, &DisplayFilmImageController::backPressed, ui::ControlEvent::TouchUpInside);
    container_->addSubview(backButton_);

    allButton_ = imageButton({270, 0, 50, kTopBarHeight}, "Public-allpictureL.png", "Public-allpictureLOn.png",
                             "allButton");
    allButton_->addTarget(self, &DisplayFilmImageController::handleSeeAllTouch, ui::ControlEvent::TouchUpInside);
    container_->addSubview(allButton_);
}

// Goes by the status bar's orientation, not by the shape of the container. Any value other than
// the two landscape ones counts as portrait.
bool DisplayFilmImageController::isLandscape() const {
    const auto o = ui::Application::shared().statusBarOrientation();
    return o == ui::InterfaceOrientation::LandscapeLeft || o == ui::InterfaceOrientation::LandscapeRight;
}

void DisplayFilmImageController::layoutViews() {
    // The container's frame can change before viewDidLoad has built the views or after
    // viewDidUnload has dropped them; there is nothing to lay out then.
    if (!isViewLoaded() || !innerContainer_ || !thumbsView_ || !toolbar_) return;
    const ui::Size s = ui::Screen::mainScreen().bounds().size;
    const ui::Size c = container_->bounds().size;
    const bool landscape = isLandscape();
    // The screen size is taken as the portrait one in both orientations, so width and height swap
    // roles in landscape. For a 320 x 568 screen the scroller is 320 x 568 in portrait and 568 x
    // 320 in landscape.
    const double innerHeight = landscape ? s.width : s.height;
    // Aligns the inner container with the container's lower edge. With a container 460 high on a
    // screen of 480, y is -20, so the part that does not fit lies above the top.
    innerContainer_->setFrame({0, c.height - innerHeight, c.width, innerHeight});
    scroller_->setFrame(landscape ? ui::Rect{0, 44, s.height, s.width} : ui::Rect{0, 44, s.width, s.height});

    double gridTop = kTopBarHeight;
    if (auto nav = navigationController()) {
        auto bar = nav->navigationBar();
        // The grid normally begins below the 44 points of the viewer's own top bar. Under a black
        // translucent navigation bar it takes that bar's height instead, cut to whole points: 32.5
        // gives 32.
        if (bar->barStyle() == ui::BarStyle::BlackTranslucent) gridTop = std::trunc(bar->frame().size.height);
    }
    thumbsView_->setFrame({0, gridTop, c.width, c.height - gridTop});

    const ui::Size scroll = scroller_->frame().size;
    toolbar_->setFrame({0, scroll.height - kBottomBarHeight, scroll.width, kBottomBarHeight});
    scroller_->setContentSize({scroll.width * static_cast<double>(photoCount()), scroll.height});
    gallery_layout::layoutPages(photoViews_, scroll);
    const double itemWidth =
        gallery_layout::toolbarItemWidth(scroll.width, toolbar_->items().size(), prevNextButtonSize_);
    for (auto& item : toolbar_->items()) item->setWidth(itemWidth);
    gallery_layout::layoutThumbnails(*thumbsView_, thumbViews_, look().grid);
    // A page's offset depends on the scroller's width, so it is set again after each layout to
    // keep the same picture in view. Picture 2 sits at 640 when the width is 320 and at 1136 when
    // it is 568.
    scroller_->setContentOffset({std::trunc(scroll.width * static_cast<double>(currentIndex_)), 0});
}

// --- moving between pictures --------------------------------------------------------

void DisplayFilmImageController::leavePicture(std::int64_t index) {
    // There is no photo for an index such as -1, the state before the first picture, and then
    // nothing has to be released.
    auto photo = photoAtIndex(index);
    if (!photo) return;
    photo->unloadFullsize();
    if (auto* page = pageAt(index)) page->imageView()->setImage(photo->thumbnail());
}

// Moves to a picture and is the common path of the buttons and of viewWillAppear. Before the view
// is loaded the call changes nothing; setCurrentIndex is the way to choose a starting picture that
// early.
void DisplayFilmImageController::gotoImageByIndex(std::int64_t index, bool animated) {
    if (!isViewLoaded()) return;
    const std::size_t n = photoCount();
    if (n == 0) {
        // Going back to -1 makes the next viewWillAppear start again at the first picture, should
        // the source have pictures by then. The title is left as it was.
        currentIndex_ = -1;
        updateButtons();
        return;
    }
    std::int64_t i = index;
    // The unsigned comparison catches both ends at once, since a negative index turns into a huge
    // number. With 5 pictures, 5 and -1 both become 4, the last one.
    if (static_cast<std::uint64_t>(i) >= n) i = static_cast<std::int64_t>(n) - 1;
    // The picture moved from goes back to its whole view.
    if (auto* page = pageAt(currentIndex_)) page->resetZoom();
    // Staying on the picture shown is no leaving: its full size would be
    // dropped for the thumbnail and downloaded again (the viewer has no cache).
    if (i != currentIndex_) leavePicture(currentIndex_);
    // Changed only after the old page is reset and released, because both steps above find that
    // page through currentIndex_. The title, preloading and buttons below need the new value.
    currentIndex_ = i;
    updateTitle();
    const double width = scroller_->frame().size.width;
    scroller_->setContentOffset({std::trunc(width * static_cast<double>(i)), 0},
                                animated ? ui::Animated::Yes : ui::Animated::No);
    isScrolling_ = animated;
    // Every move loads what the new picture needs: a picture reached with
    // the buttons (an animated move) would otherwise stay empty.
    preloadThumbnails();
    if (auto photo = ensurePhoto(i)) photo->loadFullsize();
    updateButtons();
}

void DisplayFilmImageController::next() {
    const std::int64_t i = currentIndex_ + 1;
    // The bound includes the count itself. From -1 with no pictures, index 0 still reaches
    // gotoImageByIndex, which updates the buttons; from the last of 5, index 5 is brought back to
    // 4.
    if (i <= static_cast<std::int64_t>(photoCount())) gotoImageByIndex(i, true);
}

void DisplayFilmImageController::previous() { gotoImageByIndex(currentIndex_ - 1, true); }

// The index counts from 0 and the title from 1, so index 0 of 5 pictures reads "1 / 5". This
// replaces kTitleText, which stays up while no picture has been shown.
void DisplayFilmImageController::updateTitle() {
    titleLabel_->setText(
        base::format("%i / %i", static_cast<int>(currentIndex_ + 1), static_cast<int>(photoCount())));
}

void DisplayFilmImageController::didMakePhoto(VekTaGalleryPhoto& photo) {
    // The cache is switched off before the first load is asked for, so that load already runs
    // without it.
    photo.setUsesCache(false);
    photo.loadThumbnail();
}

// Asks for the current picture's thumbnail first and then for its neighbours', so a turn to either
// side has something to show while the full size loads.
void DisplayFilmImageController::preloadThumbnails() {
    std::vector<std::int64_t> indexes{currentIndex_};
    if (currentIndex_ > 0) indexes.push_back(currentIndex_ - 1);
    if (currentIndex_ < static_cast<std::int64_t>(photoViews_.size())) indexes.push_back(currentIndex_ + 1);
    for (std::int64_t index : indexes) {
        if (auto photo = ensurePhoto(index)) photo->loadThumbnail();
    }
}

// The rotation code calls this before the interface turns, so that pages are at their whole view
// when layoutViews gives them new sizes.
void DisplayFilmImageController::resetImageViewZoomLevels() {
    for (auto& page : photoViews_) page->resetZoom();
}

// --- the scroller -------------------------------------------------------------------

void DisplayFilmImageController::didTurnToPage(std::int64_t i) {
    leavePicture(currentIndex_);
    currentIndex_ = i;
    updateTitle();
    updateButtons();
    preloadThumbnails();
    if (auto photo = ensurePhoto(i)) photo->loadFullsize();
}

// --- grid, top bar, full screen -----------------------------------------------------

void DisplayFilmImageController::setUseThumbnailView(bool use) {
    // The choice is stored even when there is no navigation controller or button yet; only the
    // button's update is skipped.
    useThumbnailView_ = use;
    if (!navigationController() || !allButton_) return;
    allButton_->setHidden(!use);
    allButton_->setTitle(kAllTitle, ui::ControlState::Normal);
}

void DisplayFilmImageController::showThumbnailViewWithAnimation(bool animated) {
    if (!isViewLoaded()) return;
    // The flag is set before the status bar update is requested, because preferredStatusBarStyle
    // reads it to choose the style. hideThumbnailViewWithAnimation keeps the same order.
    isThumbViewShowing_ = true;
    if (kit::statusBarOverlaps()) setNeedsStatusBarAppearanceUpdate();
    gallery_layout::layoutThumbnails(*thumbsView_, thumbViews_, look().grid);
    allButton_->setHidden(false);
    allButton_->setTitle(kDoneTitle, ui::ControlState::Normal);
    navBackImage_->setImage(ui::Image::imageNamed("Public_navDetail_Image.png"));
    gallery_layout::setGridShown(*thumbsView_, true, animated);
}

void DisplayFilmImageController::hideThumbnailViewWithAnimation(bool animated) {
    if (!isViewLoaded()) return;
    isThumbViewShowing_ = false;
    if (kit::statusBarOverlaps()) setNeedsStatusBarAppearanceUpdate();
    allButton_->setTitle(kAllTitle, ui::ControlState::Normal);
    navBackImage_->setImage(ui::Image::imageNamed("Infor_Picture_NavImage.png"));
    gallery_layout::setGridShown(*thumbsView_, false, animated);
}

void DisplayFilmImageController::handleSeeAllTouch() {
    // One button both opens and closes the grid, and its title, set by the show and hide methods,
    // tells which comes next. The thumbnails are asked for on either tap.
    toggleThumbnailViewWithAnimation(true);
    loadAllThumbnails();
}

void DisplayFilmImageController::backPressed() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(ui::Animated::Yes);
}

ui::StatusBarStyle DisplayFilmImageController::preferredStatusBarStyle() {
    // The black style over the dark bar, the default over the light grid.
    return isThumbViewShowing_ ? ui::StatusBarStyle::Default : ui::StatusBarStyle::BlackOpaque;
}

void DisplayFilmImageController::setFullscreen(bool entering) {
    // Without its view (not loaded yet, or let go at a memory warning) the
    // viewer has no bars to fade.
    if (!isViewLoaded() || !bottomView_) return;
    isFullscreen_ = entering;
    auto& app = ui::Application::shared();
    // Touches are ignored during the fade so that a second tap cannot start another one midway.
    // Each begin needs its matching end, made in the stop callback, which captures nothing and so
    // works even if the viewer is gone by then.
    app.beginIgnoringInteractionEvents();
    ui::View::beginAnimations(entering ? "galleryOut" : "galleryIn");
    ui::View::setAnimationDidStopCallback(
        [](const std::string&, bool, const std::any&) { ui::Application::shared().endIgnoringInteractionEvents(); });
    bottomView_->setAlpha(entering ? 0 : 1);
    if (captionContainer_) captionContainer_->setAlpha(entering ? 0 : 1);
    ui::View::commitAnimations();
}

// --- appearing --------------------------------------------------------------------

void DisplayFilmImageController::viewWillAppear(bool) {
    beginAppearing();
    // At -1, next() moves to index 0 with an animation. Otherwise the current index is applied
    // again without one, which restores the scroll position after a view reload and corrects an
    // index beyond the last picture.
    if (currentIndex_ == -1) next();
    else gotoImageByIndex(currentIndex_, false);
}

void DisplayFilmImageController::viewWillDisappear(bool) { isActive_ = false; }

// --- saving to the album ------------------------------------------------------------

void DisplayFilmImageController::saveImageMothe() { removeImageAtIndex(currentIndex_); }

// Despite its name this removes nothing: it writes a copy to the album. It takes the image the
// page holds at that moment, which is the thumbnail if the full size is not in place.
void DisplayFilmImageController::removeImageAtIndex(std::int64_t index) {
    auto* page = pageAt(index);
    ui::ImagePtr image = page ? page->imageView()->image() : nullptr;
    // With no page or no image there is nothing to write, so the failure message appears at once
    // and the album is not asked.
    if (!image) {
        showSaveOutcome(false);
        return;
    }
    // The album answers later; the weak pointer keeps a pending save from holding a closed viewer
    // in memory.
    std::weak_ptr<DisplayFilmImageController> weak = sharedFromThis<DisplayFilmImageController>();
    media::imageWriteToSavedPhotosAlbum(
        image, base::guard(weak, [](DisplayFilmImageController& viewer, const ui::ImagePtr&,
                                    const std::optional<fnd::Error>& error) { viewer.imageDidFinishSavingWithError(error); }));
}

void DisplayFilmImageController::imageDidFinishSavingWithError(const std::optional<fnd::Error>& error) {
    showSaveOutcome(!error.has_value());
}

void DisplayFilmImageController::showSaveOutcome(bool saved) {
    auto alert = ui::AlertView::create(kSavedTitle, saved ? kSavedMessage : kSaveFailedMessage, {}, kOkButton);
    alert->show();
}
