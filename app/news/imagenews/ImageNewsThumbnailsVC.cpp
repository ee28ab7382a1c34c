/*
 * Shows the gallery's pictures as a grid of thumbnails and sends a tap back to the gallery. The
 * page shares the gallery's model and holds the gallery itself weakly. viewDidLoad builds the bar
 * and the grid, viewWillAppear sets the grid's measures and fills it, and the grid then asks this
 * class for its count and cells. The cell's interface file is built in code and registered under
 * the cell's class name.
 */
#include "app/news/imagenews/ImageNewsThumbnailsVC.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/gallery/VekTaGalleryViewController.h"
#include "app/news/imagenews/ImageGalleryBars.h"
#include "app/news/imagenews/ImageNewsDetailModel.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

// ---- cell ----

namespace {

// The interface file: the picture fills the cell.
std::vector<std::shared_ptr<ui::View>> buildThumbnailsCell(ui::Responder*) {
    // The starting size is 72 by 78, the height being the row's 84 less 6.
    auto cell = ImageNewsThumbnailsCell::create(ui::Rect(0, 0, 72, ImageNewsThumbnailsVC::kRowHeight - 6));
    auto picture = ui::ImageView::create(cell->bounds());
    picture->setName("thumbnail");
    // The picture follows the cell when its size changes, so it keeps filling it.
    picture->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    cell->addSubview(picture);
    cell->setImageView(picture);
    return {cell};
}

}  // namespace

std::shared_ptr<ImageNewsThumbnailsCell> ImageNewsThumbnailsCell::create(const ui::Rect& frame) {
    return adopt(new ImageNewsThumbnailsCell(frame));
}

void ImageNewsThumbnailsCell::registerInterfaceFileIfNeeded() {
    // The check keeps repeated calls from adding the builder again.
    if (!ui::NibRegistry::contains(kClassName)) ui::NibRegistry::add(kClassName, buildThumbnailsCell);
}

std::shared_ptr<ImageNewsThumbnailsCell> ImageNewsThumbnailsCell::cell() {
    // Registration comes first because the cell is then made from that interface file.
    registerInterfaceFileIfNeeded();
    return VekTaNGridBaseCell::cell<ImageNewsThumbnailsCell>();
}

void ImageNewsThumbnailsCell::awakeFromNib() {
    // The shadow falls outside the cell's bounds, 2 points down, and clipping would cut it off.
    setClipsToBounds(false);
    layer().setShadowColor(ui::Color::darkGrayColor());
    layer().setShadowOffset(ui::Size(0, 2));
    layer().setShadowOpacity(1);
}

// ---- page ----

std::shared_ptr<ImageNewsThumbnailsVC> ImageNewsThumbnailsVC::create() {
    return std::shared_ptr<ImageNewsThumbnailsVC>(
        new ImageNewsThumbnailsVC(kit::screenHeight() == 568 ? kTallNibName : std::string()));
}

void ImageNewsThumbnailsVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::blackColor());
    const double top = kit::statusBarOffset();
    const double width = kit::screenWidth();
    // The bar reaches up behind the status bar: with an offset of 20 it is 64 high, and the
    // controls start at 20.
    auto bar = ui::View::create(ui::Rect(0, 0, width, top + kBarHeight));
    bar->setBackgroundColor(galleryBarGround());
    view()->addSubview(bar);
    // Insets of 60 on both sides keep the title centred and clear of the 56-point back button; on
    // a 320-point width it runs from 60 to 260.
    titleLabel_ = ui::Label::create(ui::Rect(60, top, width - 120, kBarHeight));
    titleLabel_->setName("titleLabel");
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(18));
    // The title is read once, so it has to be set before the view loads.
    titleLabel_->setText(title());
    view()->addSubview(titleLabel_);
    auto back = galleryBarButton("backButton", "返回", ui::Rect(0, top, 56, kBarHeight));
    back->addTarget(sharedFromThis<ImageNewsThumbnailsVC>(), &ImageNewsThumbnailsVC::goback,
                    ui::ControlEvent::TouchUpInside);
    view()->addSubview(back);

    const double gridTop = top + kBarHeight;
    // The grid takes what is left below the bar: a 568-point view with a 64-point bar leaves 504.
    gridView_ = VekTaNGridView::create(ui::Rect(0, gridTop, width, view()->bounds().size.height - gridTop));
    gridView_->setName("gridView");
    gridView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleHeight);
    gridView_->setBackgroundColor(ui::Color::blackColor());
    gridView_->setGridViewDelegate(sharedFromThis<ImageNewsThumbnailsVC>());
    gridView_->setGridViewDataSource(sharedFromThis<ImageNewsThumbnailsVC>());
    view()->addSubview(gridView_);
}

void ImageNewsThumbnailsVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(kPageName);
    gridView_->setColumnsCount(kColumns);
    gridView_->setRowHeight(kRowHeight);
    gridView_->setMarginWidth(kMarginWidth);
    gridView_->setMarginHeight(kMarginHeight);
    // Reloading on each appearance picks up pictures that joined the model while the page was
    // hidden.
    gridView_->reloadData();
}

void ImageNewsThumbnailsVC::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kPageName);
}

void ImageNewsThumbnailsVC::goback() {
    // The gallery is held weakly and may be gone; the page then dismisses itself.
    if (auto gallery = currentGallery()) {
        gallery->dismissViewControllerAnimated(ui::Animated::Yes);
    } else {
        dismissViewControllerAnimated(ui::Animated::Yes);
    }
}

long ImageNewsThumbnailsVC::numberOfItemsInGridView(VekTaNGridView&) {
    // Without a model the grid is empty.
    return currentGalleryModel_ ? static_cast<long>(currentGalleryModel_->news.size()) : 0;
}

std::shared_ptr<VekTaNGridBaseCell> ImageNewsThumbnailsVC::gridViewCellAtIndexPath(VekTaNGridView& grid,
                                                                                   const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ImageNewsThumbnailsCell>(
        grid.dequeueReusableCell(ImageNewsThumbnailsCell::kClassName));
    // The cast gives null both when there is no cell to reuse and when it is of another class, and
    // a new one is made in either case.
    if (!cell) cell = ImageNewsThumbnailsCell::cell();
    const long index = grid.indexForIndexPath(indexPath);
    // The index is checked against the list as it is now; outside it, the cell is returned with
    // its picture untouched.
    if (currentGalleryModel_ && index >= 0 && index < static_cast<long>(currentGalleryModel_->news.size())) {
        sdk::setImageWithURL(cell->imageView(), currentGalleryModel_->news[static_cast<std::size_t>(index)]->thumbURL,
                             ui::Image::imageNamed(kPlaceholder));
    }
    return cell;
}

void ImageNewsThumbnailsVC::gridViewDidSelectCellAtIndexPath(VekTaNGridView& grid, const ui::IndexPath& indexPath) {
    // The gallery is turned before the page closes, so it already shows the chosen picture when it
    // comes back into view. With no gallery left, the tap only closes the page.
    if (auto gallery = currentGallery()) gallery->gotoImageByIndex(grid.indexForIndexPath(indexPath), false);
    goback();
}
