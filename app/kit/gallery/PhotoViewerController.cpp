/*
 * Runs a paged picture viewer on top of a photo source: it builds one page and one tile per
 * picture, makes photo objects on demand and routes their load reports to the matching views. A
 * picture's index ties these together, being its position in photoViews_ and thumbViews_, its key
 * in photos_ and its tile's tag. Subclasses must create container_ before they call buildScroller
 * and buildGrid, and reloadGallery then fills both. A user's drag ends in pageTurnEnded, which
 * leaves the actual move to didTurnToPage.
 */
#include "app/kit/gallery/PhotoViewerController.h"

#include <cmath>

#include "platform/base/Guard.h"
#include "platform/net/NetworkActivity.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

// The source is held weakly and locked at each use, so the viewer does not keep it alive and
// treats a vanished one as having no pictures.
PhotoViewerController::PhotoViewerController(std::weak_ptr<VekTaGalleryViewControllerDelegate> source,
                                             std::vector<ui::BarButtonItemPtr> barItems, Look look,
                                             std::string nibName)
    : ui::ViewController(std::move(nibName)),
      photoSource_(std::move(source)),
      barItems_(std::move(barItems)),
      look_(look) {
    setHidesBottomBarWhenPushed(true);
}

PhotoViewerController::~PhotoViewerController() {
    // photoAtIndex hands out shared pointers, so a photo can outlive the viewer; it is detached
    // here so that it no longer reports to it.
    for (auto& [index, photo] : photos_) gallery_layout::releasePhoto(*photo);
    net::NetworkActivity::setIndicatorVisible(net::Visible::No);
}

// --- views --------------------------------------------------------------------------

void PhotoViewerController::buildScroller(const char* innerName, const char* scrollerName, bool autoresizesSubviews) {
    innerContainer_ = ui::View::create(container_->bounds());
    innerContainer_->setName(innerName);
    innerContainer_->setAutoresizesSubviews(autoresizesSubviews);
    container_->addSubview(innerContainer_);

    scroller_ = ui::ScrollView::create(innerContainer_->bounds());
    scroller_->setName(scrollerName);
    scroller_->setAutoresizesSubviews(autoresizesSubviews);
    scroller_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(sharedFromThis<PhotoViewerController>()));
    scroller_->setPagingEnabled(true);
    scroller_->setShowsHorizontalScrollIndicator(false);
    scroller_->setShowsVerticalScrollIndicator(false);
    innerContainer_->addSubview(scroller_);
}

void PhotoViewerController::buildGrid(const char* name, const ui::Color& background) {
    const double inset = look_.grid.inset;
    thumbsView_ = ui::ScrollView::create();
    thumbsView_->setName(name);
    thumbsView_->setBackgroundColor(background);
    thumbsView_->setHidden(true);
    thumbsView_->setContentInset({inset, inset, inset, inset});
    container_->addSubview(thumbsView_);
}

// Asks the source anew on each call, so the number can differ from the pages built at the last
// reload; pageAt and tileAt answer null for an index without a view.
std::size_t PhotoViewerController::photoCount() const {
    auto source = photoSource();
    if (!source) return 0;
    // The source takes the viewer as a plain controller; asking for the
    // count changes nothing here.
    auto& self = const_cast<PhotoViewerController&>(*this);
    const int count = source->numberOfPhotosForPhotoGallery(self);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

void PhotoViewerController::destroyViews() {
    for (auto& page : photoViews_) page->removeFromSuperview();
    for (auto& tile : thumbViews_) tile->removeFromSuperview();
    photoViews_.clear();
    thumbViews_.clear();
    for (auto& [index, photo] : photos_) gallery_layout::releasePhoto(*photo);
    photos_.clear();
}

// Appends to the lists, so they have to be empty: destroyViews runs first, otherwise position i
// would no longer mean picture i. Pages and tiles start with empty frames and get their places
// from a later layout.
void PhotoViewerController::buildViews() {
    auto self = sharedFromThis<PhotoViewerController>();
    std::weak_ptr<PhotoViewerController> weak = self;
    const std::size_t count = photoCount();
    for (std::size_t i = 0; i < count; ++i) {
        auto page = VekTaGalleryPhotoView::create({}, look_.variant);
        page->setName(look_.pageNamePrefix + std::to_string(i));
        page->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
        page->setAutoresizesSubviews(true);
        page->setPhotoDelegate(std::static_pointer_cast<VekTaGalleryPhotoViewDelegate>(self));
        scroller_->addSubview(page);
        photoViews_.push_back(page);

        // The click handler refers to the viewer weakly, because the viewer owns the tile through
        // thumbViews_ and a strong pointer back could form a cycle.
        auto tile = VekTaGalleryPhotoView::createTile(
            {},
            base::guard(weak, [](PhotoViewerController& viewer, ui::Button& sender) { viewer.handleThumbClick(sender); }),
            look_.variant);
        tile->setName(look_.tileNamePrefix + std::to_string(i));
        tile->setContentMode(ui::ContentMode::ScaleAspectFill);
        tile->setClipsToBounds(true);
        if (look_.tileBackground) tile->setBackgroundColor(*look_.tileBackground);
        tile->setTag(static_cast<long>(i));
        thumbsView_->addSubview(tile);
        thumbViews_.push_back(tile);
    }
}

void PhotoViewerController::reloadGallery() {
    if (!isViewLoaded()) return;
    currentIndex_ = startingIndex_;
    isThumbViewShowing_ = false;
    destroyViews();
    if (photoCount() == 0) return;
    buildViews();
    gotoImageByIndex(currentIndex_, false);
    layoutViews();
}

void PhotoViewerController::beginAppearing() {
    isActive_ = true;
    setUseThumbnailView(useThumbnailView_);
    if (beginsInThumbnailView_ && useThumbnailView_) {
        // The grid is shown before the loads begin, because tiles start to spin only while
        // isThumbViewShowing_ is set.
        showThumbnailViewWithAnimation(false);
        loadAllThumbnails();
    }
    layoutViews();
}

// --- pictures -----------------------------------------------------------------------

VekTaGalleryPhotoView* PhotoViewerController::pageAt(std::int64_t index) const {
    return gallery_layout::viewAt(photoViews_, index);
}

VekTaGalleryPhotoView* PhotoViewerController::tileAt(std::int64_t index) const {
    return gallery_layout::viewAt(thumbViews_, index);
}

void PhotoViewerController::updateButtons() {
    // Signed, so that an empty source gives n - 1 = -1 and disables the next item instead of
    // wrapping to a huge number.
    const auto n = static_cast<std::int64_t>(photoCount());
    if (prevItem_) prevItem_->setEnabled(currentIndex_ > 0);
    if (nextItem_) nextItem_->setEnabled(currentIndex_ < n - 1);
}

std::shared_ptr<VekTaGalleryPhoto> PhotoViewerController::ensurePhoto(std::int64_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= photoCount()) return nullptr;
    if (auto it = photos_.find(index); it != photos_.end()) return it->second;
    auto source = photoSource();
    if (!source) return nullptr;
    auto photo = makeGalleryPhoto(*source, *this, static_cast<std::size_t>(index),
                                  std::static_pointer_cast<VekTaGalleryPhotoDelegate>(
                                      sharedFromThis<PhotoViewerController>()));
    if (!photo) return nullptr;
    // Stored before the hook runs, so that didMakePhoto can already find the photo through
    // photoAtIndex. A null result above is not stored, and the next call tries again.
    photos_[index] = photo;
    didMakePhoto(*photo);
    return photo;
}

void PhotoViewerController::loadAllThumbnails() {
    const std::size_t n = photoCount();
    for (std::size_t i = 0; i < n; ++i) {
        if (auto photo = ensurePhoto(static_cast<std::int64_t>(i))) photo->loadThumbnail();
    }
}

std::shared_ptr<VekTaGalleryPhoto> PhotoViewerController::photoAtIndex(std::int64_t index) const {
    auto it = photos_.find(index);
    return it == photos_.end() ? nullptr : it->second;
}

std::shared_ptr<VekTaGalleryPhoto> PhotoViewerController::currentPhoto() const { return photoAtIndex(currentIndex_); }

void PhotoViewerController::didReceiveMemoryWarning() {
    ui::ViewController::didReceiveMemoryWarning();
    // The photo objects stay in the map and only their pictures go. The image views are cleared
    // too, as they would otherwise hold on to the images.
    for (auto& [index, photo] : photos_) {
        if (index == currentIndex_) continue;
        photo->unloadFullsize();
        photo->unloadThumbnail();
        if (auto* page = pageAt(index)) page->imageView()->setImage(nullptr);
        if (auto* tile = tileAt(index)) tile->imageView()->setImage(nullptr);
    }
}

void PhotoViewerController::viewDidUnload() {
    ui::ViewController::viewDidUnload();
    destroyViews();
    thumbsView_.reset();
    captionContainer_.reset();
    scroller_.reset();
    innerContainer_.reset();
    container_.reset();
    prevItem_.reset();
    nextItem_.reset();
}

// --- the grid -----------------------------------------------------------------------

void PhotoViewerController::toggleThumbnailViewWithAnimation(bool animated) {
    // Nothing in this class sets isThumbViewShowing_ to true, so the subclass's show and hide
    // methods have to keep it current for the toggle to alternate.
    if (isThumbViewShowing_) hideThumbnailViewWithAnimation(animated);
    else showThumbnailViewWithAnimation(animated);
}

void PhotoViewerController::handleThumbClick(ui::Button& sender) {
    // The button sits inside its tile, and buildViews gave the tile its picture index as tag.
    auto tile = sender.superview();
    if (!tile) return;
    hideThumbnailViewWithAnimation(true);
    gotoImageByIndex(tile->tag(), false);
}

// --- the scroller -------------------------------------------------------------------

void PhotoViewerController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Only the user's drag and its deceleration count; moves made in code
    // set the flag themselves.
    if (scrollView.isDragging() || scrollView.isDecelerating()) isScrolling_ = true;
}

void PhotoViewerController::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
    // With deceleration to come the page has not settled yet; scrollViewDidEndDecelerating then
    // ends the turn.
    if (!willDecelerate) pageTurnEnded();
}

void PhotoViewerController::scrollViewDidEndDecelerating(ui::ScrollView&) { pageTurnEnded(); }

void PhotoViewerController::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { isScrolling_ = false; }

void PhotoViewerController::pageTurnEnded() {
    // Cleared before the early returns, so that a drag falling back to the same page also allows
    // taps again.
    isScrolling_ = false;
    const double width = scroller_->frame().size.width;
    if (width <= 0) return;
    // At width 320 an offset of 640 gives page 2. Pulled past the left end to -20 it gives -1,
    // which the range check below rejects; truncation would give 0.
    const auto i = static_cast<std::int64_t>(std::floor(scroller_->contentOffset().x / width));
    if (i == currentIndex_ || i < 0 || i >= static_cast<std::int64_t>(photoCount())) return;
    // currentIndex_ still names the page being left, so its zoom is reset before the hook moves
    // the viewer on.
    if (auto* page = pageAt(currentIndex_)) page->resetZoom();
    didTurnToPage(i);
}

// --- photo reports ------------------------------------------------------------------

void PhotoViewerController::galleryPhotoWillLoadThumbnailFromUrl(VekTaGalleryPhoto& photo, const std::string&) {
    const auto index = static_cast<std::int64_t>(photo.tag());
    gallery_layout::showThumbnailLoading(pageAt(index), tileAt(index), isThumbViewShowing_);
}

void PhotoViewerController::galleryPhotoWillLoadThumbnailFromPath(VekTaGalleryPhoto& photo, const std::string& path) {
    galleryPhotoWillLoadThumbnailFromUrl(photo, path);
}

void PhotoViewerController::galleryPhotoDidLoadThumbnail(VekTaGalleryPhoto& photo, const ui::ImagePtr& image) {
    const auto index = static_cast<std::int64_t>(photo.tag());
    gallery_layout::showThumbnail(photo, pageAt(index), tileAt(index), image);
}

void PhotoViewerController::galleryPhotoDidLoadFullsize(VekTaGalleryPhoto& photo, const ui::ImagePtr& image) {
    const auto index = static_cast<std::int64_t>(photo.tag());
    // Compared on arrival, not when the load began, so the full size of a picture the user has
    // left meanwhile is unloaded.
    gallery_layout::showFullsize(photo, pageAt(index), index == currentIndex_, image);
}

void PhotoViewerController::didTapPhotoView(VekTaGalleryPhotoView&) {
    if (!isActive_ || isScrolling_) return;
    // Nothing in this class writes isFullscreen_ after construction, so the subclass's
    // setFullscreen has to update it for the next tap to switch back.
    setFullscreen(!isFullscreen_);
}
