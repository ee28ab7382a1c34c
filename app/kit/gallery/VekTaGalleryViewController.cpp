/*
 * Drives a paged picture gallery from first layout to sharing. currentIndex_ is the hub of its
 * state: buttons and slide-show ticks change it through gotoImageByIndex, a turned page through
 * didTurnToPage, and both then refresh caption, title and buttons and see to the full-size load.
 * Pages, thumbnail tiles and photo objects are matched by picture index, so a removal has to
 * renumber them together. A cycling slide show counts its rounds in cycleCount_, which widens the
 * scroll content and shifts the page positions. Views exist only between viewDidLoad and
 * viewDidUnload, so entry points that touch them test for a loaded view first.
 */
#include "app/kit/gallery/VekTaGalleryViewController.h"

#include <cmath>

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/gallery/GalleryLayout.h"
#include "app/kit/gallery/VekTaOverlayView.h"
#include "app/kit/gallery/VekTaTextView.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Timer.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/runloop/Perform.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace {

// A function-local static is built on first use, so a handler can be installed at start-up
// whatever the order of static initialisation. Until then it is an empty std::function, which
// tests false in showShareView.
GalleryShareHandler& defaultShareHandler() {
    static GalleryShareHandler handler;
    return handler;
}

// Gives null when the user info is not a dictionary, so the caller can tell a missing text from an
// empty one and must test the pointer before reading it.
const std::string* userInfoText(const base::Value& userInfo, std::string_view key) {
    const base::Dictionary* info = userInfo.asDictionary();
    return info ? info->findString(key) : nullptr;
}

}  // namespace

VekTaGalleryViewController::VekTaGalleryViewController(std::weak_ptr<VekTaGalleryViewControllerDelegate> source,
                                                       std::vector<ui::BarButtonItemPtr> barItems,
                                                       std::string nibName)
    : PhotoViewerController(std::move(source), std::move(barItems),
                            {VekTaGalleryPhotoView::Variant::Gallery, "page", "tile", ui::Color::grayColor(),
                             gallery_layout::kGalleryGrid},
                            std::move(nibName)) {
    // Read at construction, before viewWillAppear sets the default style, so that
    // viewWillDisappear has the earlier style to put back.
    statusBarStyleAtCreation_ = ui::Application::shared().statusBarStyle();
}

std::shared_ptr<VekTaGalleryViewController> VekTaGalleryViewController::initWithPhotoSource(
    std::weak_ptr<VekTaGalleryViewControllerDelegate> source, std::vector<ui::BarButtonItemPtr> barItems) {
    // The constructor is protected, which std::make_shared cannot reach, hence the plain new
    // inside a member function.
    std::shared_ptr<VekTaGalleryViewController> gallery(
        new VekTaGalleryViewController(std::move(source), std::move(barItems)));
    // The bar's buttons call back into the gallery, so it is built after a shared_ptr owns the
    // object; inside the constructor no shared or weak reference to itself could be had yet.
    gallery->buildOwnToolbar();
    // Set at once so that toolBar() answers before the view loads. A caller may still replace it
    // with setToolBar, but viewDidLoad keeps the replacement only when useCustomToolBar_ is on.
    gallery->toolBar_ = gallery->ownToolbar_;
    return gallery;
}

std::shared_ptr<VekTaGalleryViewController> VekTaGalleryViewController::initWithNibName(const std::string& nibName) {
    std::shared_ptr<VekTaGalleryViewController> gallery(new VekTaGalleryViewController({}, {}, nibName));
    gallery->buildOwnToolbar();
    gallery->toolBar_ = gallery->ownToolbar_;
    return gallery;
}

std::shared_ptr<VekTaGalleryViewController> VekTaGalleryViewController::initWithCoder(const fnd::KeyedUnarchiver&) {
    return initWithPhotoSource({});
}

VekTaGalleryViewController::~VekTaGalleryViewController() {
    // The timer's callback holds the gallery weakly, so the gallery can be destroyed in the middle
    // of a slide show; invalidating ends the ticks that would otherwise find nothing to act on.
    if (sliderTimer_) sliderTimer_->invalidate();
}

void VekTaGalleryViewController::setDefaultShareHandler(GalleryShareHandler handler) {
    defaultShareHandler() = std::move(handler);
}

void VekTaGalleryViewController::buildOwnToolbar() {
    // Both buttons use the forms without arguments, which jump without animation. The slide show
    // goes through slideModeGotoNextImage, which animates.
    ownToolbar_ = makeToolbar("galleryToolbar", "photo-gallery-left.png", "photo-gallery-right.png",
                              &VekTaGalleryViewController::showPrevious, &VekTaGalleryViewController::showNext);
    ownToolbar_->setBarStyle(ui::BarStyle::BlackTranslucent);
}

// --- views --------------------------------------------------------------------------

void VekTaGalleryViewController::loadView() {
    container_ = ui::View::create(ui::Screen::mainScreen().applicationFrame());
    container_->setName("galleryContainer");
    container_->setBackgroundColor(ui::Color::blackColor());
    container_->setAutoresizesSubviews(true);
    container_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    setView(container_);
}

void VekTaGalleryViewController::viewDidLoad() {
    // Has to come first: the caption strip and the tool bar below are added to innerContainer_.
    buildScroller("innerContainer", "galleryScroller", true);

    captionContainer_ = ui::View::create();
    captionContainer_->setName("captionContainer");
    captionContainer_->setBackgroundColor(ui::Color::blackColor());
    // The strip's resting opacity. setFullscreen fades to 0 and back to this same 0.6, so the two
    // values must change together.
    captionContainer_->setAlpha(0.6);
    captionContainer_->setUserInteractionEnabled(true);
    captionContainer_->setExclusiveTouch(false);
    captionContainer_->setAutoresizingMask(ui::AutoresizingMask::FlexibleLeftMargin |
                                           ui::AutoresizingMask::FlexibleWidth);
    innerContainer_->addSubview(captionContainer_);

    // Inset by 10 on both sides, hence the width less 20. The height stays 0 until updateCaption
    // has measured a text.
    caption_ = VekTaTextView::create({10, 0, container_->bounds().size.width - 20, 0});
    caption_->setName("caption");
    caption_->setFont(ui::Font::systemFontOfSize(14));
    caption_->setTextColor(ui::Color::whiteColor());
    caption_->setBackgroundColor(ui::Color::clearColor());
    caption_->setAutoresizingMask(captionContainer_->autoresizingMask());
    // The same limit that updateCaption applies to the measured height, so the view and its frame
    // agree on how tall a long caption may get.
    caption_->setMaxHeight(kCaptionMaxHeight);
    captionContainer_->addSubview(caption_);

    // A view loaded again after a memory warning gets a new tool bar.
    if (!ownToolbar_) buildOwnToolbar();
    // The caller's bar is used only when the flag is on and a bar was really set; in the other
    // cases the gallery's own bar takes over, also after an unload has cleared toolBar_.
    if (!useCustomToolBar_ || !toolBar_) toolBar_ = ownToolbar_;
    innerContainer_->addSubview(toolBar_);

    buildGrid("thumbsView", ui::Color::whiteColor());

    // False only when a custom caption view is in use and the caption was not asked for at first.
    // Without a custom view the caption starts visible whatever showCaptionAtFirst_ says.
    showCaption_ = !(useCustomCaptionView_ && !showCaptionAtFirst_);
    caption_->setHidden(!showCaption_);

    // Observed until the gallery goes; a view loaded again registers once.
    auto& centre = fnd::NotificationCenter::defaultCenter();
    centre.removeObserver(weak_from_this(), kShowShareViewNotification);
    centre.addObserver(sharedFromThis<VekTaGalleryViewController>(), &VekTaGalleryViewController::showShareView,
                       kShowShareViewNotification);
    reloadGallery();
}

void VekTaGalleryViewController::viewDidUnload() {
    PhotoViewerController::viewDidUnload();
    caption_.reset();
    // The caller's tool bar is its own; the gallery's goes with the view.
    if (toolBar_ == ownToolbar_) toolBar_.reset();
    // Cleared after the comparison above, which needs the pointer: were it reset first, toolBar_
    // would be compared with null and would keep the old bar. The null also tells viewDidLoad to
    // build a new one.
    ownToolbar_.reset();
}

// --- layout -------------------------------------------------------------------------

void VekTaGalleryViewController::layoutViews() {
    if (!isViewLoaded()) return;
    const ui::Rect bounds = container_->bounds();
    // Without a status bar the content reaches up over its strip. With a 480 point screen and a
    // 460 point container, extra is 20 and the inner container becomes 480 high, starting at y =
    // -20.
    const double extra = needStatusBar_ ? 0 : ui::Screen::mainScreen().bounds().size.height - bounds.size.height;
    innerContainer_->setFrame({0, -extra, bounds.size.width, bounds.size.height + extra});
    if (customNavigationBar_) {
        const ui::Rect bar = customNavigationBar_->frame();
        const double y = kit::statusBarOverlaps() ? 20 : bar.origin.y;
        customNavigationBar_->setFrame({bar.origin.x, y, innerContainer_->frame().size.width, bar.size.height});
    }
    scroller_->setFrame(innerContainer_->bounds());

    double gridTop = 0;
    if (useCustomNavigationBar_) {
        // The grid starts below the caller's bar: 44 for the bar, plus the 20 points by which it
        // was moved down above when the status bar overlaps the content.
        gridTop = kit::statusBarOverlaps() ? 64 : 44;
    } else if (auto nav = navigationController()) {
        auto bar = nav->navigationBar();
        // Only under a translucent bar does the grid need an offset of its own; with other styles
        // it starts at 0. viewWillAppear gives the navigation bar this style unless a custom bar
        // is used.
        if (bar->barStyle() == ui::BarStyle::BlackTranslucent) gridTop = std::trunc(bar->frame().size.height);
    }
    thumbsView_->setFrame({0, gridTop, bounds.size.width, bounds.size.height - gridTop});

    const ui::Size scroll = scroller_->frame().size;
    toolBar_->setFrame({0, scroll.height - customToolBarHeight_, scroll.width, kToolbarHeight});
    // Needs the scroller's new frame, just as updateCaption on the next line needs the tool bar's:
    // the strip is placed against the bar's top edge.
    updateScrollSize();
    updateCaption();

    gallery_layout::layoutPages(photoViews_, scroll);
    layoutToolbarItems();
    gallery_layout::layoutThumbnails(*thumbsView_, thumbViews_, look().grid);
    // Page positions depend on the width, so the offset must follow: page 2 starts at 640 for a
    // width of 320 and at 960 for 480. It runs after layoutPages because in a cycling show it
    // moves the current page to its round, which a later layout would undo.
    moveScrollerToIndex(currentIndex_, false);
}

void VekTaGalleryViewController::layoutToolbarItems() {
    // A caller's bar keeps its own item widths; only the gallery's own bar has its items spread
    // evenly.
    if (toolBar_ != ownToolbar_) return;
    const auto& items = ownToolbar_->items();
    const double width =
        gallery_layout::toolbarItemWidth(ownToolbar_->frame().size.width, items.size(), prevNextButtonSize_);
    for (auto& item : items) item->setWidth(width);
}

void VekTaGalleryViewController::updateScrollSize() {
    // A slide show's tick may come while the view is unloaded.
    if (!scroller_) return;
    const ui::Size scroll = scroller_->frame().size;
    // Finished rounds stay in the content, so the scroller can keep moving forward. Five pictures
    // at width 320 need 1600 points in the first round and 3200 once cycleCount_ is 1.
    const double rounds = isCycling() ? static_cast<double>(cycleCount_ + 1) : 1.0;
    scroller_->setContentSize({scroll.width * static_cast<double>(photoCount()) * rounds, scroll.height});
}

void VekTaGalleryViewController::updateCaption() {
    if (!isViewLoaded()) return;
    auto source = photoSource();
    const std::size_t count = photoCount();
    if (!source || count == 0 || currentIndex_ < 0) return;
    auto text = source->photoGalleryCaptionForPhotoAtIndex(*this, static_cast<std::size_t>(currentIndex_));
    // With no text for this picture the strip keeps its former text and frame.
    if (!text) return;
    const ui::Rect bounds = container_->bounds();
    const double width = bounds.size.width - 20;
    const bool customCaption = useCustomCaptionView_ && customCaptionView_;
    double h = 0;
    // The text takes no height only when a custom caption view is in use and the caption is
    // switched off; the strip then shrinks to the custom view and the margin.
    if (showCaption_ || !useCustomCaptionView_) {
        h = std::min(kCaptionMaxHeight, caption_->heightForText(*text, width));
    }
    // The strip rests on the tool bar, or on the scroller's bottom edge while the bar is hidden.
    const double bottom = toolBar_->isHidden() ? scroller_->frame().size.height : toolBar_->frame().origin.y;
    const double c = customCaption ? customCaptionView_->frame().size.height : 0;
    // The custom view's height, the text below it and a margin of 10. With h = 34, c = 20 and the
    // tool bar's top at 436, total is 64 and the strip runs from 372 to 436.
    const double total = std::trunc(h + c + 10);
    captionContainer_->setFrame({0, bottom - total, bounds.size.width, total});
    caption_->setFrame({10, c, width, h});
    caption_->setText(*text, ui::Animated::Yes);
    if (customCaption && !customCaptionView_->superview()) captionContainer_->addSubview(customCaptionView_);
}

// --- moving between pictures --------------------------------------------------------

void VekTaGalleryViewController::resetZoomAt(std::int64_t index) {
    if (auto* page = pageAt(index)) page->resetZoom();
}

void VekTaGalleryViewController::gotoImageByIndex(std::int64_t index, bool animated) {
    if (!isViewLoaded()) return;
    const std::size_t n = photoCount();
    std::int64_t i = index;
    // The cast turns a negative index into a huge number, so one test catches both ends. With five
    // pictures, 5 and -1 both become 0 in a cycling show and 4 otherwise, so going back from the
    // first picture leads to the last.
    if (static_cast<std::uint64_t>(i) >= n) i = isCycling() ? 0 : static_cast<std::int64_t>(n) - 1;
    if (n == 0) {
        // Stands for no current picture; viewWillAppear tests for it and then starts from the
        // first one.
        currentIndex_ = -1;
    } else {
        // Must run while currentIndex_ still names the page being left, or that page would stay
        // zoomed.
        resetZoomAt(currentIndex_);
        currentIndex_ = i;
        moveScrollerToIndex(i, animated);
        isScrolling_ = animated;
        updateTitle();
        // An animated move outside a slide show skips the load here; didTurnToPage loads the page
        // it reports.
        if (!animated || isSlideMode_) loadFullsizeAt(i);
    }
    updateButtons();
    updateCaption();
}

void VekTaGalleryViewController::moveScrollerToIndex(std::int64_t index, bool animated) {
    if (index < 0 || photoViews_.empty()) return;
    const ui::Size size = scroller_->frame().size;
    double x = std::trunc(size.width * static_cast<double>(index));
    if (isCycling()) {
        // There is one page view per picture, so in later rounds the current page is moved to
        // where the scroller is heading. With five pictures at width 320, index 1 in round 2 lies
        // at 320 + 5 * 2 * 320 = 3520. exitSliderMode puts the pages back.
        x += std::trunc(static_cast<double>(photoCount()) * static_cast<double>(cycleCount_) * size.width);
        if (auto* page = pageAt(index)) page->setFrame({x, 0, size.width, size.height});
    }
    scroller_->scrollRectToVisible({x, 0, size.width, size.height}, animated ? ui::Animated::Yes : ui::Animated::No);
}

// Past the last picture there are three outcomes: outside a slide show nothing happens, a plain
// show ends, and a cycling show starts another round.
void VekTaGalleryViewController::showNextWithAnimation(bool animated) {
    const std::int64_t i = currentIndex_ + 1;
    if (i >= static_cast<std::int64_t>(photoCount())) {
        if (!isSlideMode_) return;
        if (!cycleEnable_) {
            exitSliderMode();
            return;
        }
        // The content must grow before the move, or the target would lie outside it. With three
        // pictures at width 320, leaving index 2 makes cycleCount_ 1 and the content 1920 wide;
        // gotoImageByIndex turns index 3 into 0, and the scroller goes on to x = 960.
        ++cycleCount_;
        updateScrollSize();
    }
    gotoImageByIndex(i, animated);
}

void VekTaGalleryViewController::showPreviousWithAnimation(bool animated) {
    gotoImageByIndex(currentIndex_ - 1, animated);
}

void VekTaGalleryViewController::updateTitle() {
    setTitle(base::format("%i/%i", static_cast<int>(currentIndex_ + 1), static_cast<int>(photoCount())));
}

// This is where a photo receives the cache. setCache does not touch photos that exist already, so
// it should be called before they are made.
void VekTaGalleryViewController::didMakePhoto(VekTaGalleryPhoto& photo) { photo.setCache(cache_); }

void VekTaGalleryViewController::loadFullsizeAt(std::int64_t index) {
    if (auto photo = ensurePhoto(index)) photo->loadFullsize();
}

void VekTaGalleryViewController::removeImageAtIndex(std::int64_t index) {
    // One bounds check serves both lists, so thumbViews_ must hold a tile for every page.
    if (index < 0 || static_cast<std::size_t>(index) >= photoViews_.size()) return;
    const auto at = static_cast<std::size_t>(index);
    photoViews_[at]->removeFromSuperview();
    photoViews_.erase(photoViews_.begin() + static_cast<std::ptrdiff_t>(at));
    thumbViews_[at]->removeFromSuperview();
    thumbViews_.erase(thumbViews_.begin() + static_cast<std::ptrdiff_t>(at));
    // The photo is looked up by its old index, so this must happen before the map is renumbered
    // below.
    if (auto photo = photoAtIndex(index)) gallery_layout::releasePhoto(*photo);
    // The photos after the removed one move down with their pages, so each
    // later report reaches the page of its picture.
    std::map<std::int64_t, std::shared_ptr<VekTaGalleryPhoto>> moved;
    // The removed entry matches neither test and so drops out. Removing 2 from the keys 0, 2 and 3
    // leaves 0 and 2, the latter being the former 3 with its tag lowered to match.
    for (auto& [i, photo] : photos_) {
        if (i < index) moved[i] = photo;
        if (i > index) {
            photo->setTag(static_cast<std::uint64_t>(i - 1));
            moved[i - 1] = photo;
        }
    }
    photos_ = std::move(moved);
    for (std::size_t i = 0; i < thumbViews_.size(); ++i) thumbViews_[i]->setTag(static_cast<long>(i));
    // Keeps the index on an existing page: removing the last of three while it is shown moves from
    // 2 to 1, and removing the only picture gives -1, for which no title is set.
    if (currentIndex_ >= static_cast<std::int64_t>(photoViews_.size())) {
        currentIndex_ = static_cast<std::int64_t>(photoViews_.size()) - 1;
    }
    layoutViews();
    updateButtons();
    if (currentIndex_ >= 0) updateTitle();
}

// --- the scroller -------------------------------------------------------------------

void VekTaGalleryViewController::didTurnToPage(std::int64_t i) {
    // Set first, since the caption, title and buttons are worked out from it. The scroller is
    // already at the page, so nothing is scrolled here.
    currentIndex_ = i;
    updateCaption();
    updateTitle();
    updateButtons();
    loadFullsizeAt(i);
}

// --- photo reports ------------------------------------------------------------------

void VekTaGalleryViewController::galleryPhotoWillLoadFullsizeFromUrl(VekTaGalleryPhoto& photo, const std::string&) {
    // The tag is the photo's picture index, which removeImageAtIndex keeps in step with the pages.
    // The spinner is tested as well because a page can have dropped it through
    // killActivityIndicator.
    if (auto* page = pageAt(static_cast<std::int64_t>(photo.tag()))) {
        if (page->activity()) page->activity()->startAnimating();
    }
}

// --- caption, grid, tool bar --------------------------------------------------------

void VekTaGalleryViewController::switchCpation() {
    // The caption can be switched only beside a custom caption view; without one, updateCaption
    // gives the text its height in any case.
    if (!useCustomCaptionView_ || !isViewLoaded()) return;
    showCaption_ = !showCaption_;
    caption_->setHidden(!caption_->isHidden());
    std::weak_ptr<VekTaGalleryViewController> weak = sharedFromThis<VekTaGalleryViewController>();
    // The new strip height is set inside the animation, so the strip slides to its size. The weak
    // reference lets the gallery go before the block runs.
    ui::View::animateWithDuration(ui::View::kDefaultAnimationDuration,
                                  base::guard(weak, [](VekTaGalleryViewController& gallery) { gallery.updateCaption(); }));
}

void VekTaGalleryViewController::setUseThumbnailView(bool use) {
    useThumbnailView_ = use;
    // The flag is kept in any case, but the button needs a navigation controller at the time of
    // this call. With a custom navigation bar the button is removed instead of added.
    auto nav = navigationController();
    if (!nav) return;
    if (use && !useCustomNavigationBar_) {
        auto item = ui::BarButtonItem::createWithTitle(kSeeAllTitle, ui::BarButtonItemStyle::Plain);
        item->setTarget(sharedFromThis<VekTaGalleryViewController>(), &VekTaGalleryViewController::handleSeeAllTouch);
        navigationItem()->setRightBarButtonItem(item, ui::Animated::Yes);
    } else {
        navigationItem()->setRightBarButtonItem(nullptr, ui::Animated::Yes);
    }
}

// The bar button keeps this one action under both of its titles, so a touch on it leads here
// whether the grid is open or closed.
void VekTaGalleryViewController::showThumbnailsView() {
    toggleThumbnailViewWithAnimation(true);
    loadAllThumbnails();
}

void VekTaGalleryViewController::showThumbnailViewWithAnimation(bool animated) {
    if (!isViewLoaded()) return;
    isThumbViewShowing_ = true;
    // The tiles are placed before the grid is shown, so they appear in their final positions.
    gallery_layout::layoutThumbnails(*thumbsView_, thumbViews_, look().grid);
    if (!useCustomNavigationBar_) {
        if (auto item = navigationItem()->rightBarButtonItem()) {
            item->setTitle(kDoneTitle);
            // The bar redraws its buttons when the navigation item changes.
            navigationItem()->setRightBarButtonItem(item);
        }
    }
    gallery_layout::setGridShown(*thumbsView_, true, animated);
}

void VekTaGalleryViewController::hideThumbnailViewWithAnimation(bool animated) {
    if (!isViewLoaded()) return;
    isThumbViewShowing_ = false;
    if (!useCustomNavigationBar_) {
        if (auto item = navigationItem()->rightBarButtonItem()) {
            item->setTitle(kSeeAllTitle);
            // The bar redraws its buttons when the navigation item changes.
            navigationItem()->setRightBarButtonItem(item);
        }
    }
    gallery_layout::setGridShown(*thumbsView_, false, animated);
}

// The caption strip does not move by itself when the bar is hidden or shown; it follows at the
// next updateCaption or layoutViews, which rotation runs right afterwards.
void VekTaGalleryViewController::hideToolbar() {
    if (toolBar_) toolBar_->setHidden(true);
}

void VekTaGalleryViewController::showToolbar() {
    if (toolBar_) toolBar_->setHidden(false);
}

// --- appearing ----------------------------------------------------------------------

void VekTaGalleryViewController::viewWillAppear(bool animated) {
    sdk::AppAnalytics::beginLogPageView(kPageName);
    beginAppearing();
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default,
                                                animated ? ui::Animated::Yes : ui::Animated::No);
    // The first appearance starts at -1, and the step forward lands on picture 0. A later one goes
    // to the current picture again without animation, which also asks for its full size once more.
    if (currentIndex_ == -1) showNextWithAnimation(false);
    else gotoImageByIndex(currentIndex_, false);

    // The caller's bar goes into the container whether or not a navigation
    // controller holds the gallery; only that controller's own bar needs one.
    auto nav = navigationController();
    if (nav) {
        // Both values must be read before the lines below change the bar; viewWillDisappear puts
        // them back for the next controller.
        navigationBarWasHidden_ = nav->isNavigationBarHidden();
        navigationBarStyleBefore_ = nav->navigationBar()->barStyle();
    }
    if (useCustomNavigationBar_ && customNavigationBar_) {
        if (nav) nav->setNavigationBarHidden(true);
        container_->addSubview(customNavigationBar_);
    } else if (nav) {
        nav->setNavigationBarHidden(false);
        nav->navigationBar()->setBarStyle(ui::BarStyle::BlackTranslucent);
    }
}

void VekTaGalleryViewController::viewWillDisappear(bool animated) {
    sdk::AppAnalytics::endLogPageView(kPageName);
    isActive_ = false;
    ui::Application::shared().setStatusBarStyle(statusBarStyleAtCreation_,
                                                animated ? ui::Animated::Yes : ui::Animated::No);
    auto nav = navigationController();
    if (!nav) return;
    nav->navigationBar()->setBarStyle(navigationBarStyleBefore_);
    nav->setNavigationBarHidden(navigationBarWasHidden_);
}

// --- full screen --------------------------------------------------------------------

void VekTaGalleryViewController::setFullscreen(bool entering) {
    if (!isViewLoaded()) return;
    // Set before the status bar update is requested, because prefersStatusBarHidden answers with
    // this flag.
    isFullscreen_ = entering;
    if (kit::statusBarOverlaps()) setNeedsStatusBarAppearanceUpdate();
    auto& app = ui::Application::shared();
    // Touches are ignored until the animation's stop callback ends this, so every begin needs its
    // end. The early return for an unloaded view comes before it and leaves no open pair.
    app.beginIgnoringInteractionEvents();
    if (!useCustomNavigationBar_) {
        app.setStatusBarHidden(entering, ui::StatusBarAnimation::Fade);
        if (auto nav = navigationController()) nav->setNavigationBarHidden(entering, ui::Animated::No);
    }
    ui::View::beginAnimations("galleryOut");
    ui::View::setAnimationDuration(kFullscreenDuration);
    // No animation delegate: the touches must come back even when the
    // gallery is gone by then.
    ui::View::setAnimationDidStopCallback(
        [](const std::string&, bool, const std::any&) { ui::Application::shared().endIgnoringInteractionEvents(); });
    if (toolBar_) toolBar_->setAlpha(entering ? 0 : 1);
    captionContainer_->setAlpha(entering ? 0 : 0.6);
    if (customNavigationBar_) customNavigationBar_->setAlpha(entering ? 0 : 1);
    // Where the status bar does not overlap the content, the container takes over its 20 points: a
    // height of 460 at y = 20 becomes 480 at y = 0. Leaving restores 548 on a 568 point screen and
    // 460 otherwise.
    if (!kit::statusBarOverlaps()) {
        const ui::Rect frame = container_->frame();
        const double screenHeight = ui::Screen::mainScreen().bounds().size.height;
        container_->setFrame(entering ? ui::Rect{0, 0, 320, frame.size.height + 20}
                                      : ui::Rect{0, 20, 320, screenHeight == 568 ? 548.0 : 460.0});
    }
    ui::View::commitAnimations();
    // On entering, this hides the status bar only after the fade has had its time; on leaving it
    // is shown at once. With a custom navigation bar this is the only direct call for it, as the
    // one above is skipped.
    if (entering) {
        auto self = sharedFromThis<VekTaGalleryViewController>();
        rt::performAfterDelay(self, "showAndHiddenStause:",
                              [](VekTaGalleryViewController& gallery) { gallery.showAndHiddenStause("1"); },
                              kFullscreenDuration);
    } else {
        showAndHiddenStause("0");
    }
}

void VekTaGalleryViewController::showAndHiddenStause(const std::string& flag) {
    if (flag == "1") ui::Application::shared().setStatusBarHidden(true);
    else if (flag == "0") ui::Application::shared().setStatusBarHidden(false);
}

// --- slide show ---------------------------------------------------------------------

void VekTaGalleryViewController::enterSliderMode() {
    // A show needs at least two pages to move between.
    if (!isViewLoaded() || photoViews_.size() < 2) return;
    isSlideMode_ = true;
    std::weak_ptr<VekTaGalleryViewController> weak = sharedFromThis<VekTaGalleryViewController>();
    // Calling this during a running show keeps the present timer and overlay, so the pace does not
    // double.
    if (!sliderTimer_) {
        // The timer holds the gallery weakly: a gallery that goes away with
        // a show running is not kept alive by it.
        sliderTimer_ = rt::Timer::scheduledTimer(
            kSlideInterval, rt::Repeats::Yes,
            base::guard(weak, [](VekTaGalleryViewController& gallery, rt::Timer&) { gallery.slideModeGotoNextImage(); }));
    }
    if (!overlayerView_) {
        // Covers the whole container and lies above the other views, so a touch during the show
        // ends it instead of reaching a page or the tool bar.
        overlayerView_ = VekTaOverlayView::create(container_->bounds());
        overlayerView_->setName("slideOverlay");
        overlayerView_->addActionWhenTouch(base::guard(weak, [](VekTaGalleryViewController& gallery) {
            if (gallery.isSlideMode_) gallery.exitSliderMode();
        }));
        container_->addSubview(overlayerView_);
    }
}

// Reached by a touch on the overlay, or from a timer tick when a show that does not cycle passes
// the last picture.
void VekTaGalleryViewController::exitSliderMode() {
    isSlideMode_ = false;
    // Cleared together with isSlideMode_ before the layout below, so the content shrinks to one
    // round and moved pages return. With three pictures at width 320, index 1 in round 2 goes from
    // x = 2240 back to 320.
    cycleCount_ = 0;
    // A show can end while the view is unloaded; the timer and overlay must be released even then.
    if (isViewLoaded()) {
        updateScrollSize();
        gallery_layout::layoutPages(photoViews_, scroller_->frame().size);
        moveScrollerToIndex(currentIndex_, false);
    }
    if (sliderTimer_) sliderTimer_->invalidate();
    sliderTimer_.reset();
    if (overlayerView_) overlayerView_->removeFromSuperview();
    overlayerView_.reset();
}

// --- sharing, rotation, memory --------------------------------------------------------

void VekTaGalleryViewController::showShareView(const fnd::Notification& notification) {
    const std::string* text = userInfoText(notification.userInfo, "key");
    const std::string* image = userInfoText(notification.userInfo, "imageURL");
    const std::string* link = userInfoText(notification.userInfo, "sharelink");
    const std::string* title = userInfoText(notification.userInfo, "title");
    // Texts that are missing count as empty: the share centre fills in its
    // defaults (the display name, the download page).
    sharString_ = text ? *text : std::string();
    imageURL_ = image ? *image : std::string();
    shareLink_ = link ? *link : std::string();
    // Replaces the "current/count" title, and the request reads it back from here. It stays until
    // the next page change calls updateTitle.
    setTitle(title ? *title : std::string());

    GalleryShareRequest request;
    request.presenter = sharedFromThis<VekTaGalleryViewController>();
    request.shareType = 0;
    request.title = this->title();
    if (auto photo = currentPhoto()) request.image = photo->fullsize();
    request.link = shareLink_;
    // The gallery's own handler comes before the process-wide one; with neither set, the
    // notification only updates the stored texts and the title.
    const GalleryShareHandler& handler = shareHandler_ ? shareHandler_ : defaultShareHandler();
    if (handler) handler(request);
}

void VekTaGalleryViewController::willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation o, double) {
    // The bar is switched before layoutViews runs, because the caption strip is placed by whether
    // the bar is hidden. In portrait the bar comes back even if hideToolbar had been called
    // before.
    if (autoHideToolBarWhenLandscape_) {
        const bool portrait =
            o == ui::InterfaceOrientation::Portrait || o == ui::InterfaceOrientation::PortraitUpsideDown;
        if (portrait) showToolbar();
        else hideToolbar();
    }
    // Zoom is reset on every page, not just the current one, before layoutViews gives the pages
    // frames for the new size.
    for (auto& page : photoViews_) page->resetZoom();
    layoutViews();
}
