#include "app/kit/gallery/DisplayFilmImageController.h"

#include <cmath>
#include <cstdio>

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/gallery/GalleryLayout.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/net/NetworkActivity.h"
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

constexpr double kBottomBarHeight = 40;
constexpr double kTopBarHeight = 44;

// The viewer's root view: every change of its size lays the viewer out
// again (the frame observation of the container).
class FilmContainerView : public ui::View {
public:
    static std::shared_ptr<FilmContainerView> create(const ui::Rect& frame, std::function<void()> onResize) {
        auto view = adopt(new FilmContainerView(frame));
        view->onResize_ = std::move(onResize);
        return view;
    }
    void layoutSubviews() override {
        const ui::Size size = bounds().size;
        if (size == laidOutSize_) return;
        laidOutSize_ = size;
        if (onResize_) onResize_();
    }

private:
    explicit FilmContainerView(const ui::Rect& frame) : ui::View(frame), laidOutSize_(frame.size) {}
    std::function<void()> onResize_;
    ui::Size laidOutSize_;
};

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
                                                       std::vector<ui::BarButtonItemPtr> barItems)
    : photoSource_(std::move(source)), barItems_(std::move(barItems)) {
    galleryID_ = base::format("%p", static_cast<const void*>(this));
    setHidesBottomBarWhenPushed(true);
}

std::shared_ptr<DisplayFilmImageController> DisplayFilmImageController::initWithPhotoSource(
    std::weak_ptr<FilmViewControllerDelegate> source, std::vector<ui::BarButtonItemPtr> barItems) {
    std::shared_ptr<DisplayFilmImageController> viewer(
        new DisplayFilmImageController(std::move(source), std::move(barItems)));
    viewer->buildToolbar();
    return viewer;
}

DisplayFilmImageController::~DisplayFilmImageController() {
    for (auto& [index, photo] : photos_) gallery_layout::releasePhoto(*photo);
    net::NetworkActivity::setIndicatorVisible(net::Visible::No);
    galleryID_.clear();
}

void DisplayFilmImageController::buildToolbar() {
    toolbar_ = ui::Toolbar::create();
    toolbar_->setName("filmToolbar");
    toolbar_->setBarStyle(ui::BarStyle::Default);
    toolbar_->setHidden(true);
    auto self = sharedAs<DisplayFilmImageController>();
    ui::ImagePtr left = ui::Image::imageNamed("Filmphoto-gallery-left.png");
    prevItem_ = ui::BarButtonItem::createWithImage(left, ui::BarButtonItemStyle::Plain);
    prevItem_->setTarget(self, &DisplayFilmImageController::previous);
    nextItem_ = ui::BarButtonItem::createWithImage(ui::Image::imageNamed("Filmphoto-gallery-right.png"),
                                                   ui::BarButtonItemStyle::Plain);
    nextItem_->setTarget(self, &DisplayFilmImageController::next);
    prevNextButtonSize_ = left ? left->size().width : 0;
    std::vector<ui::BarButtonItemPtr> items{prevItem_, nextItem_};
    items.insert(items.end(), barItems_.begin(), barItems_.end());
    toolbar_->setItems(std::move(items));

    // The caption lives inside the hidden tool bar, so it never shows.
    captionContainer_ = ui::View::create();
    captionContainer_->setName("filmCaption");
    captionLabel_ = ui::Label::create();
    captionContainer_->addSubview(captionLabel_);
    toolbar_->addSubview(captionContainer_);
}

// --- views --------------------------------------------------------------------------

void DisplayFilmImageController::loadView() {
    std::weak_ptr<DisplayFilmImageController> weak = sharedAs<DisplayFilmImageController>();
    container_ = FilmContainerView::create(ui::Screen::mainScreen().applicationFrame(), [weak] {
        if (auto self = weak.lock()) self->layoutViews();
    });
    container_->setName("filmContainer");
    container_->setBackgroundColor(ui::Color::blackColor());
    container_->setAutoresizesSubviews(false);
    container_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    setView(container_);
}

void DisplayFilmImageController::viewDidLoad() {
    auto self = sharedAs<DisplayFilmImageController>();
    innerContainer_ = ui::View::create(container_->bounds());
    innerContainer_->setName("filmInner");
    innerContainer_->setAutoresizesSubviews(false);
    container_->addSubview(innerContainer_);

    scroller_ = ui::ScrollView::create(innerContainer_->bounds());
    scroller_->setName("filmScroller");
    scroller_->setAutoresizesSubviews(false);
    scroller_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self));
    scroller_->setPagingEnabled(true);
    scroller_->setShowsHorizontalScrollIndicator(false);
    scroller_->setShowsVerticalScrollIndicator(false);
    innerContainer_->addSubview(scroller_);

    buildBottomBar();
    innerContainer_->addSubview(toolbar_);

    thumbsView_ = ui::ScrollView::create();
    thumbsView_->setName("filmThumbs");
    thumbsView_->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
    thumbsView_->setHidden(true);
    thumbsView_->setContentInset({10, 10, 10, 10});
    container_->addSubview(thumbsView_);

    initNavigationView();
    reloadGallery();
}

void DisplayFilmImageController::buildBottomBar() {
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    const double y = screen.height - (kit::statusBarOverlaps() ? 60 : 40);
    bottomView_ = ui::View::create({0, y, screen.width, kBottomBarHeight});
    bottomView_->setName("bottomView");
    bottomView_->setBackgroundColor(ui::Color::colorWithWhite(0, 0.5));
    auto line = ui::ImageView::create({0, 0, 320, 2});
    line->setName("bottomLine");
    line->setImage(ui::Image::imageNamed("Violation_Travel_LineImage.png"));
    bottomView_->addSubview(line);

    auto self = sharedAs<DisplayFilmImageController>();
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

    auto self = sharedAs<DisplayFilmImageController>();
    backButton_ = imageButton({0, 0, 50, kTopBarHeight}, "Public_navDetailBack_Image.png",
                              "Public_navDetailBack_ImageON.png", "backButton");
    backButton_->addTarget(self, &DisplayFilmImageController::backPressed, ui::ControlEvent::TouchUpInside);
    container_->addSubview(backButton_);

    allButton_ = imageButton({270, 0, 50, kTopBarHeight}, "Public-allpictureL.png", "Public-allpictureLOn.png",
                             "allButton");
    allButton_->addTarget(self, &DisplayFilmImageController::handleSeeAllTouch, ui::ControlEvent::TouchUpInside);
    container_->addSubview(allButton_);
}

std::size_t DisplayFilmImageController::photoCount() const {
    auto source = photoSource();
    if (!source) return 0;
    auto& self = const_cast<DisplayFilmImageController&>(*this);
    const int count = source->numberOfPhotosForPhotoGallery(self);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

void DisplayFilmImageController::destroyViews() {
    for (auto& page : photoViews_) page->removeFromSuperview();
    for (auto& tile : thumbViews_) tile->removeFromSuperview();
    photoViews_.clear();
    thumbViews_.clear();
    for (auto& [index, photo] : photos_) gallery_layout::releasePhoto(*photo);
    photos_.clear();
}

void DisplayFilmImageController::buildViews() {
    auto self = sharedAs<DisplayFilmImageController>();
    std::weak_ptr<DisplayFilmImageController> weak = self;
    const std::size_t count = photoCount();
    for (std::size_t i = 0; i < count; ++i) {
        auto page = VekTaGalleryPhotoView::create({}, VekTaGalleryPhotoView::Variant::Film);
        page->setName(base::format("filmPage%d", static_cast<int>(i)));
        page->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
        page->setAutoresizesSubviews(true);
        page->setPhotoDelegate(std::static_pointer_cast<VekTaGalleryPhotoViewDelegate>(self));
        scroller_->addSubview(page);
        photoViews_.push_back(page);

        auto tile = VekTaGalleryPhotoView::createTile(
            {},
            base::guard(weak, [](DisplayFilmImageController& viewer, ui::Button& sender) {
                viewer.handleThumbClick(sender);
            }),
            VekTaGalleryPhotoView::Variant::Film);
        tile->setName(base::format("filmTile%d", static_cast<int>(i)));
        tile->imageView()->setContentMode(ui::ContentMode::ScaleAspectFill);
        tile->setClipsToBounds(true);
        tile->setTag(static_cast<long>(i));
        thumbsView_->addSubview(tile);
        thumbViews_.push_back(tile);
    }
}

void DisplayFilmImageController::reloadGallery() {
    if (!isViewLoaded()) return;
    currentIndex_ = startingIndex_;
    isThumbViewShowing_ = false;
    destroyViews();
    if (photoCount() == 0) return;
    buildViews();
    gotoImageByIndex(currentIndex_, false);
    layoutViews();
}

bool DisplayFilmImageController::isLandscape() const {
    const auto o = ui::Application::shared().statusBarOrientation();
    return o == ui::InterfaceOrientation::LandscapeLeft || o == ui::InterfaceOrientation::LandscapeRight;
}

void DisplayFilmImageController::layoutViews() {
    if (!isViewLoaded() || !innerContainer_) return;
    const ui::Size s = ui::Screen::mainScreen().bounds().size;
    const ui::Size c = container_->bounds().size;
    const bool landscape = isLandscape();
    const double innerHeight = landscape ? s.width : s.height;
    innerContainer_->setFrame({0, c.height - innerHeight, c.width, innerHeight});
    scroller_->setFrame(landscape ? ui::Rect{0, 44, s.height, s.width} : ui::Rect{0, 44, s.width, s.height});

    double gridTop = kTopBarHeight;
    if (auto nav = navigationController()) {
        auto bar = nav->navigationBar();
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
    gallery_layout::layoutThumbnails(*thumbsView_, thumbViews_, gallery_layout::kFilmGrid);
    if (currentIndex_ >= 0) {
        scroller_->setContentOffset({std::trunc(scroll.width * static_cast<double>(currentIndex_)), 0});
    }
}

// --- moving between pictures --------------------------------------------------------

VekTaGalleryPhotoView* DisplayFilmImageController::pageAt(std::int64_t index) const {
    return gallery_layout::viewAt(photoViews_, index);
}

VekTaGalleryPhotoView* DisplayFilmImageController::tileAt(std::int64_t index) const {
    return gallery_layout::viewAt(thumbViews_, index);
}

void DisplayFilmImageController::leavePicture(std::int64_t index) {
    auto photo = photoAtIndex(index);
    if (!photo) return;
    photo->unloadFullsize();
    if (auto* page = pageAt(index)) page->imageView()->setImage(photo->thumbnail());
}

void DisplayFilmImageController::gotoImageByIndex(std::int64_t index, bool animated) {
    if (!isViewLoaded()) return;
    const std::size_t n = photoCount();
    if (n == 0) {
        currentIndex_ = -1;
        updateButtons();
        return;
    }
    std::int64_t i = index;
    if (static_cast<std::uint64_t>(i) >= n) i = static_cast<std::int64_t>(n) - 1;
    if (i != currentIndex_) leavePicture(currentIndex_);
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
    if (i <= static_cast<std::int64_t>(photoCount())) gotoImageByIndex(i, true);
}

void DisplayFilmImageController::previous() { gotoImageByIndex(currentIndex_ - 1, true); }

void DisplayFilmImageController::updateTitle() {
    titleLabel_->setText(
        base::format("%i / %i", static_cast<int>(currentIndex_ + 1), static_cast<int>(photoCount())));
}

void DisplayFilmImageController::updateButtons() {
    const auto n = static_cast<std::int64_t>(photoCount());
    prevItem_->setEnabled(currentIndex_ > 0);
    nextItem_->setEnabled(currentIndex_ < n - 1);
}

std::shared_ptr<VekTaGalleryPhoto> DisplayFilmImageController::ensurePhoto(std::int64_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= photoCount()) return nullptr;
    if (auto it = photos_.find(index); it != photos_.end()) return it->second;
    auto source = photoSource();
    if (!source) return nullptr;
    auto photo = makeGalleryPhoto(*source, *this, static_cast<std::size_t>(index),
                                  std::static_pointer_cast<VekTaGalleryPhotoDelegate>(
                                      sharedAs<DisplayFilmImageController>()));
    if (!photo) return nullptr;
    photo->setUsesCache(false);
    photos_[index] = photo;
    photo->loadThumbnail();
    return photo;
}

void DisplayFilmImageController::preloadThumbnails() {
    std::vector<std::int64_t> indexes{currentIndex_};
    if (currentIndex_ > 0) indexes.push_back(currentIndex_ - 1);
    if (currentIndex_ < static_cast<std::int64_t>(photoViews_.size())) indexes.push_back(currentIndex_ + 1);
    for (std::int64_t index : indexes) {
        if (auto photo = ensurePhoto(index)) photo->loadThumbnail();
    }
}

void DisplayFilmImageController::loadAllThumbnails() {
    const std::size_t n = photoCount();
    for (std::size_t i = 0; i < n; ++i) {
        if (auto photo = ensurePhoto(static_cast<std::int64_t>(i))) photo->loadThumbnail();
    }
}

std::shared_ptr<VekTaGalleryPhoto> DisplayFilmImageController::photoAtIndex(std::int64_t index) const {
    auto it = photos_.find(index);
    return it == photos_.end() ? nullptr : it->second;
}

std::shared_ptr<VekTaGalleryPhoto> DisplayFilmImageController::currentPhoto() const {
    return photoAtIndex(currentIndex_);
}

void DisplayFilmImageController::resetImageViewZoomLevels() {
    for (auto& page : photoViews_) page->resetZoom();
}

// --- the scroller -------------------------------------------------------------------

void DisplayFilmImageController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (scrollView.isDragging() || scrollView.isDecelerating()) isScrolling_ = true;
}

void DisplayFilmImageController::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
    if (!willDecelerate) pageTurnEnded();
}

void DisplayFilmImageController::scrollViewDidEndDecelerating(ui::ScrollView&) { pageTurnEnded(); }

void DisplayFilmImageController::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { isScrolling_ = false; }

void DisplayFilmImageController::pageTurnEnded() {
    isScrolling_ = false;
    const double width = scroller_->frame().size.width;
    if (width <= 0) return;
    const auto i = static_cast<std::int64_t>(std::floor(scroller_->contentOffset().x / width));
    if (i == currentIndex_ || i < 0 || i >= static_cast<std::int64_t>(photoCount())) return;
    if (auto* page = pageAt(currentIndex_)) page->resetZoom();
    leavePicture(currentIndex_);
    currentIndex_ = i;
    updateTitle();
    updateButtons();
    preloadThumbnails();
    if (auto photo = ensurePhoto(i)) photo->loadFullsize();
}

// --- photo reports ------------------------------------------------------------------

void DisplayFilmImageController::galleryPhotoWillLoadThumbnailFromUrl(VekTaGalleryPhoto& photo,
                                                                      const std::string&) {
    const auto index = static_cast<std::int64_t>(photo.tag());
    gallery_layout::showThumbnailLoading(pageAt(index), tileAt(index), isThumbViewShowing_);
}

void DisplayFilmImageController::galleryPhotoWillLoadThumbnailFromPath(VekTaGalleryPhoto& photo,
                                                                       const std::string& path) {
    galleryPhotoWillLoadThumbnailFromUrl(photo, path);
}

void DisplayFilmImageController::galleryPhotoDidLoadThumbnail(VekTaGalleryPhoto& photo, const ui::ImagePtr& image) {
    const auto index = static_cast<std::int64_t>(photo.tag());
    gallery_layout::showThumbnail(photo, pageAt(index), tileAt(index), image);
}

void DisplayFilmImageController::galleryPhotoDidLoadFullsize(VekTaGalleryPhoto& photo, const ui::ImagePtr& image) {
    const auto index = static_cast<std::int64_t>(photo.tag());
    gallery_layout::showFullsize(photo, pageAt(index), index == currentIndex_, image);
}

void DisplayFilmImageController::didTapPhotoView(VekTaGalleryPhotoView&) {
    if (!isActive_ || isScrolling_) return;
    setFullscreen(!isFullscreen_);
}

// --- grid, top bar, full screen -----------------------------------------------------

void DisplayFilmImageController::setUseThumbnailView(bool use) {
    useThumbnailView_ = use;
    if (!navigationController() || !allButton_) return;
    allButton_->setHidden(!use);
    allButton_->setTitle(kAllTitle, ui::ControlState::Normal);
}

void DisplayFilmImageController::toggleThumbnailViewWithAnimation(bool animated) {
    if (isThumbViewShowing_) hideThumbnailViewWithAnimation(animated);
    else showThumbnailViewWithAnimation(animated);
}

void DisplayFilmImageController::showThumbnailViewWithAnimation(bool animated) {
    if (!isViewLoaded()) return;
    isThumbViewShowing_ = true;
    if (kit::statusBarOverlaps()) setNeedsStatusBarAppearanceUpdate();
    gallery_layout::layoutThumbnails(*thumbsView_, thumbViews_, gallery_layout::kFilmGrid);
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
    toggleThumbnailViewWithAnimation(true);
    loadAllThumbnails();
}

void DisplayFilmImageController::handleThumbClick(ui::Button& sender) {
    auto tile = sender.superview();
    if (!tile) return;
    hideThumbnailViewWithAnimation(true);
    gotoImageByIndex(tile->tag(), false);
}

void DisplayFilmImageController::backPressed() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(ui::Animated::Yes);
}

ui::StatusBarStyle DisplayFilmImageController::preferredStatusBarStyle() {
    // The light style stands for the old black style over the dark bar.
    return isThumbViewShowing_ ? ui::StatusBarStyle::Default : ui::StatusBarStyle::LightContent;
}

void DisplayFilmImageController::setFullscreen(bool entering) {
    isFullscreen_ = entering;
    auto& app = ui::Application::shared();
    app.beginIgnoringInteractionEvents();
    ui::View::beginAnimations(entering ? "galleryOut" : "galleryIn");
    ui::View::setAnimationDidStopCallback(
        [](const std::string&, bool, const std::any&) { ui::Application::shared().endIgnoringInteractionEvents(); });
    bottomView_->setAlpha(entering ? 0 : 1);
    captionContainer_->setAlpha(entering ? 0 : 1);
    ui::View::commitAnimations();
}

// --- appearing, memory --------------------------------------------------------------

void DisplayFilmImageController::viewWillAppear(bool) {
    isActive_ = true;
    setUseThumbnailView(useThumbnailView_);
    if (beginsInThumbnailView_ && useThumbnailView_) {
        showThumbnailViewWithAnimation(false);
        loadAllThumbnails();
    }
    layoutViews();
    if (currentIndex_ == -1) next();
    else gotoImageByIndex(currentIndex_, false);
}

void DisplayFilmImageController::viewWillDisappear(bool) { isActive_ = false; }

void DisplayFilmImageController::didReceiveMemoryWarning() {
    for (auto& [index, photo] : photos_) {
        if (index == currentIndex_) continue;
        photo->unloadFullsize();
        photo->unloadThumbnail();
        if (auto* page = pageAt(index)) page->imageView()->setImage(nullptr);
        if (auto* tile = tileAt(index)) tile->imageView()->setImage(nullptr);
    }
}

// --- saving to the album ------------------------------------------------------------

void DisplayFilmImageController::saveImageMothe() { removeImageAtIndex(currentIndex_); }

void DisplayFilmImageController::removeImageAtIndex(std::int64_t index) {
    auto* page = pageAt(index);
    ui::ImagePtr image = page ? page->imageView()->image() : nullptr;
    if (!image) {
        showSaveOutcome(false);
        return;
    }
    std::weak_ptr<DisplayFilmImageController> weak = sharedAs<DisplayFilmImageController>();
    media::imageWriteToSavedPhotosAlbum(
        image, base::guard(weak, [](DisplayFilmImageController& viewer, const ui::ImagePtr&,
                                    const std::optional<fnd::Error>& error) { viewer.imageDidFinishSaving(error); }));
}

void DisplayFilmImageController::imageDidFinishSaving(const std::optional<fnd::Error>& error) {
    showSaveOutcome(!error.has_value());
}

void DisplayFilmImageController::showSaveOutcome(bool saved) {
    auto alert = ui::AlertView::create(kSavedTitle, saved ? kSavedMessage : kSaveFailedMessage, {}, kOkButton);
    alert->show();
}
