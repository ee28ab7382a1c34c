/*
 * Runs the two-column picture grid and opens a tapped item in a full-screen gallery. The list
 * model fetches pages and announces each outcome through two observations; the handlers then end
 * the spinners, update the grid's load-more state and reload it from the model's list. A tap
 * creates a detail model and a gallery controller, shows the gallery at once, and reloads it when
 * the detail model reports its pictures ready. The observation tokens are kept as members, since
 * dropping one ends its observation.
 */
#include "app/news/imagenews/ImageNews.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/news/imagenews/ImageGelleryController.h"
#include "app/news/rows/ImageListCell.h"
#include "app/news/screens/NewsScreenSupport.h"
#include "app/storage/GlobalStatus.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<ImageNews> ImageNews::create() {
    return initWithNibName({});
}

// The name passed in is ignored. The height test is exact, so any screen not 568 points high,
// shorter or taller, uses the empty name.
std::shared_ptr<ImageNews> ImageNews::initWithNibName(const std::string&) {
    // The grid's own interface files: the tall one on a 568-point screen,
    // else the one named after the class (an empty name).
    std::string nibName = kit::screenHeight() == 568 ? kTallNibName : "";
    return std::shared_ptr<ImageNews>(new ImageNews(std::move(nibName)));
}

std::shared_ptr<ImageNews> ImageNews::initWithCoder(const fnd::KeyedUnarchiver&) { return initWithNibName({}); }

ImageNews::ImageNews(std::string nibName) : ui::ViewController(std::move(nibName)) { setupInternal(); }

// Made during construction, so the model exists before the view loads and stays when
// viewDidUnload() drops the grid.
void ImageNews::setupInternal() { imageNewsListModel_ = ImageNewListModel::create(); }

// ---- building ----

void ImageNews::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::grey255(248));
    const double top = news_screens::startBelowStatusBar(*view());
    buildBar(top);
    buildGrid(top);

    activity_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    activity_->setName("activity");
    activity_->setHidesWhenStopped(true);
    // The spinner takes its centre from the grid, so buildGrid() has to run first.
    activity_->setCenter(imageList_->center());
    view()->addSubview(activity_);
    activity_->startAnimating();

    // Both observations are in place before refreshImageGrid() asks for page 1, so its outcome is
    // heard. They hold the screen weakly because the screen owns the model that stores them.
    std::weak_ptr<ImageNews> weak = sharedFromThis<ImageNews>();
    pageObservation_ = imageNewsListModel_->observePageNumberReady([weak](std::uint64_t page) {
        if (auto screen = weak.lock()) screen->pageNumberReadyChanged(page);
    });
    failureObservation_ = imageNewsListModel_->observePageFailure([weak](std::int64_t page) {
        if (auto screen = weak.lock()) screen->pageFailed(page);
    });
    refreshImageGrid();
}

void ImageNews::buildBar(double top) {
    auto bar = news_screens::addNewsTabTitleBar(*view(), top, kTitle);
    navBarImage_ = std::move(bar.navBarImage);
    titleLabel_ = std::move(bar.titleLabel);
    backButton_ = std::move(bar.backButton);
    backButton_->addTarget(sharedFromThis<ImageNews>(), &ImageNews::goBack, ui::ControlEvent::TouchUpInside);
}

// The grid runs from below the bar to 44 points above the bottom (the
// section's tab bar).
void ImageNews::buildGrid(double top) {
    const double bottom = view()->bounds().size.height + top;
    // The bar height comes off twice, once for the title bar above and once for the space below.
    // With 44-point bars and a bottom of 500, the height is 500 - 44 - 44 = 412, and the grid ends
    // at 456.
    imageList_ = VekTaNGridView::initWithCoder(ui::Rect(0, kBarHeight, kit::screenWidth(), bottom - kBarHeight - kBarHeight));
    imageList_->setName("imageList");
    imageList_->setAutoresizingMask(ui::AutoresizingMask::FlexibleHeight);
    imageList_->setBackgroundColor(ui::Color::grey255(248));
    imageList_->setGridViewDelegate(sharedFromThis<ImageNews>());
    imageList_->setGridViewDataSource(sharedFromThis<ImageNews>());
    imageList_->setColumnsCount(2);
    imageList_->setRowHeight(kRowHeight);
    imageList_->setMarginWidth(kMarginWidth);
    imageList_->setMarginHeight(0);
    imageList_->setBCanLoadingMore(true);
    imageList_->setBNeedRefreshHeadView(true);
    view()->addSubview(imageList_);
}

// ---- appearance ----

void ImageNews::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Set on each appearance because opening an item changes the title to kBackTitle.
    setTitle(kTitle);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    sdk::AppAnalytics::beginLogPageView(kPageName);
}

void ImageNews::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kPageName);
}

void ImageNews::viewDidUnload() {
    ui::ViewController::viewDidUnload();
    // The tokens go before the grid: the page handlers use imageList_ without a null check, so a
    // page heard after the grid is gone would crash.
    pageObservation_.reset();
    failureObservation_.reset();
    imageList_.reset();
    // A page still on its way is not heard; the next grid asks afresh.
    loadingMore_ = false;
}

void ImageNews::goBack() {
    GlobalStatus::leaveGridChannel();
    dismissViewControllerAnimated(ui::Animated::Yes);
}

// ---- pages ----

void ImageNews::refreshImageGrid() { imageNewsListModel_->getImageNewsPage(1); }

void ImageNews::pageNumberReadyChanged(std::uint64_t page) {
    if (page == 0) return;  // the reset before page 1's items
    // Page 1 leaves the flag alone, because a further page still on its way reports its own end:
    // if page 1 overtook it, it arrives at pageFailed(), which clears the flag.
    if (page > 1) loadingMore_ = false;
    imageList_->setBCanLoadingMore(imageNewsListModel_->bCanGetNextPage());
    if (page == 1) {
        imageList_->doneReLoading();
    } else {
        imageList_->doneLoadingMore();
    }
    if (const auto& more = imageList_->loadMoreCell()) more->setHidden(false);
    imageList_->reloadData();
    stopActivity();
}

void ImageNews::pageFailed(std::int64_t page) {
    // A failed page leaves the model's items and further-page flag as they were, so the grid needs
    // no reload and the same page can be asked for again.
    if (page == 1) {
        imageList_->doneReLoading();
    } else {
        loadingMore_ = false;
        imageList_->doneLoadingMore();
    }
    stopActivity();
}

void ImageNews::stopActivity() { activity_->stopAnimating(); }

// ---- grid ----

long ImageNews::numberOfItemsInGridView(VekTaNGridView&) {
    return static_cast<long>(imageNewsListModel_->allNews().size());
}

std::shared_ptr<VekTaNGridBaseCell> ImageNews::gridViewCellAtIndexPath(VekTaNGridView& grid,
                                                                       const ui::IndexPath& indexPath) {
    // The cast gives null when there is no reusable cell or it is of another class, and a new cell
    // is made. A reused cell still carries its old content, so title and picture are set again
    // each time.
    auto cell = std::dynamic_pointer_cast<ImageListCell>(grid.dequeueReusableCell(ImageListCell::kClassName));
    if (!cell) cell = ImageListCell::cell();
    const long index = grid.indexForIndexPath(indexPath);
    const auto& items = imageNewsListModel_->allNews();
    if (!cell) return cell;
    // The index is not checked here; it must lie below the count numberOfItemsInGridView() gave,
    // so the grid has to be reloaded whenever the list changes.
    const auto& item = items[static_cast<std::size_t>(index)];
    if (cell->textLabel()) cell->textLabel()->setText(item->title);
    if (cell->imageView()) sdk::setImageWithURL(cell->imageView(), item->imageURL, ui::Image::imageNamed(kPlaceholder));
    return cell;
}

void ImageNews::gridViewDidSelectCellAtIndexPath(VekTaNGridView& grid, const ui::IndexPath& indexPath) {
    // Runs first because it creates the detail model handed to the controller below. The gallery
    // opens without waiting for the pictures, which arrive through the ready observation.
    getImageNewsDetailByIndex(grid.indexForIndexPath(indexPath));
    currentGarrey_ = ImageGelleryController::create();
    currentGarrey_->setParentViewController(sharedFromThis<ImageNews>());
    currentGarrey_->setCurrentGalleryModel(currentGalleryModel_);
    currentGarrey_->reloadGallery();
    setTitle(kBackTitle);
    currentGarrey_->showGallery();
}

void ImageNews::getImageNewsDetailByIndex(long index) {
    const auto& item = imageNewsListModel_->allNews()[static_cast<std::size_t>(index)];
    // The previous item's observation ends with its token.
    currentGalleryModel_ = ImageNewsDetailModel::create();
    std::weak_ptr<ImageNews> weak = sharedFromThis<ImageNews>();
    readyObservation_ = currentGalleryModel_->observeReady([weak](bool ready) {
        auto screen = weak.lock();
        // On the first tap no controller exists yet while this is being registered, hence the
        // check on currentGarrey_.
        if (ready && screen && screen->currentGarrey_) screen->currentGarrey_->reloadGallery();
    });
    // The list's picture and title are copied before the request, so the gallery's caption has
    // text while the details load. The request goes last, with the observer already registered.
    currentGalleryModel_->imageURL = item->imageURL;
    currentGalleryModel_->title = item->title;
    currentGalleryModel_->getNewsByID(item->newsID, item->link);
}

void ImageNews::gridVieweBeginRefresh(VekTaNGridView&) { refreshImageGrid(); }

void ImageNews::gridViewBeginLoadMore(VekTaNGridView&) {
    // getNextPage() counts only pages already received, so a second call while one is pending
    // would ask for the same page again: with two received, both would ask for page 3 and its
    // items could appear twice. The flag is cleared when a further page arrives or fails, or when
    // the view unloads.
    if (loadingMore_) return;
    loadingMore_ = true;
    imageNewsListModel_->getNextPage();
}
