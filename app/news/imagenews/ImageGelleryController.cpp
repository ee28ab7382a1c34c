/*
 * Connects one image news item to the kit's gallery, which pulls its count, captions and addresses
 * back through the photo-source methods at the end. The current model is the shared state: the
 * bars, the title and the photo source read from it, and setting a new one passes it to the bars
 * that exist. Two pointers hold the gallery, a strong one that handOverToGallery() drops and a
 * weak one used for lookups, so the same code runs before and after a hand-over. Callers set the
 * model and a navigation or parent screen first, then call showGallery().
 */
#include "app/news/imagenews/ImageGelleryController.h"

#include "app/kit/gallery/VekTaGalleryViewController.h"
#include "app/news/imagenews/ImageGalleryBars.h"
#include "app/news/imagenews/ImageGaralleryToolbar.h"
#include "app/news/imagenews/ImageNewsDetailModel.h"
#include "app/share/QVShareCenter.h"
#include "platform/base/Format.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Label.h"

// Construction takes two steps because makeGallery() calls weak_from_this(), which is empty until
// a shared_ptr owns the object. Calling it from the constructor would give the gallery an empty
// photo source.
std::shared_ptr<ImageGelleryController> ImageGelleryController::create() {
    auto controller = std::shared_ptr<ImageGelleryController>(new ImageGelleryController());
    controller->makeGallery();
    return controller;
}

ImageGelleryController::~ImageGelleryController() {
    // An answer about the favourite state that comes after this is dropped.
    if (imageGalleryToolbar_) imageGalleryToolbar_->setDeleteSelf(true);
}

void ImageGelleryController::makeGallery() {
    ownedGallery_ = VekTaGalleryViewController::initWithPhotoSource(weak_from_this());
    gallery_ = ownedGallery_;
    ownedGallery_->setUseCustomToolBar(true);
    ownedGallery_->setUseThumbnailView(true);
    ownedGallery_->setUseCustomCaptionView(true);
    ownedGallery_->setUseCustomNavigationBar(true);
    ownedGallery_->setCycleEnable(true);
    ownedGallery_->setShareHandler([](const GalleryShareRequest& request) {
        QVShareCenter::getInstance()->presentSnsIconSheetView(request.presenter, request.shareType, request.title,
                                                              request.image, request.link);
    });
    // The observer holds the controller weakly, so the gallery it is registered with does not keep
    // the controller alive. The new title passed in is ignored, as swithNavigationTitle() reads it
    // from the gallery again.
    std::weak_ptr<ImageGelleryController> weak = weak_from_this();
    ownedGallery_->addTitleObserver(weak, [weak](const std::string&) {
        if (auto controller = weak.lock()) controller->observeValueForKeyPath("title");
    });
}

void ImageGelleryController::observeValueForKeyPath(std::string_view keyPath) {
    if (keyPath == "title") swithNavigationTitle();
}

std::shared_ptr<VekTaGalleryViewController> ImageGelleryController::currentGarrey() const { return gallery_.lock(); }

void ImageGelleryController::setCurrentGalleryModel(std::shared_ptr<ImageNewsDetailModel> model) {
    // The model is stored before the bars are told, and a bar made later reads the stored one, so
    // this may be called before or after showGallery(). Without a model the caption becomes empty.
    currentGalleryModel_ = std::move(model);
    if (imageGalleryToolbar_) imageGalleryToolbar_->setCurrentGalleryModel(currentGalleryModel_);
    if (imageGalleryCaption_) {
        imageGalleryCaption_->captionTitleLabel()->setText(currentGalleryModel_ ? currentGalleryModel_->title : "");
    }
    if (navigationBar_) navigationBar_->setCurrentGalleryModel(currentGalleryModel_);
}

void ImageGelleryController::handOverToGallery() {
    auto gallery = currentGarrey();
    if (!gallery) return;
    // The attachment comes before the reset, so ownership is never open in between. Afterwards the
    // local pointer holds the gallery only until this method returns, so the caller must already
    // keep its own reference.
    gallery->view()->setAttachedValue(kAttachedKey, shared_from_this());
    ownedGallery_.reset();
}

void ImageGelleryController::reloadWhenReady() {
    // Observes the model set at this moment, so set the model first; without one nothing is
    // observed. A model set later needs another call, which replaces the token.
    if (!currentGalleryModel_) return;
    std::weak_ptr<ImageGelleryController> weak = weak_from_this();
    readyObservation_ = currentGalleryModel_->observeReady([weak](bool ready) {
        if (auto controller = weak.lock(); controller && ready) controller->reloadGallery();
    });
}

// ---- showing ----

void ImageGelleryController::showGallery() {
    // The bars are attached before the gallery goes on screen. A set navigation wins over the
    // parent screen, and with neither alive nothing is presented.
    addToolBarToImageGallery();
    addCaptionBarToImageGallery();
    addNavigationBar();
    auto gallery = currentGarrey();
    if (!gallery) return;
    if (auto navigation = navigation_.lock()) {
        navigation->pushViewController(gallery, ui::Animated::Yes);
    } else if (auto parent = parentViewController()) {
        parent->presentViewController(gallery, ui::Animated::Yes);
    }
}

void ImageGelleryController::addToolBarToImageGallery() {
    if (imageGalleryToolbar_) return;
    imageGalleryToolbar_ = ImageGaralleryToolbar::initWithNibName();
    auto gallery = currentGarrey();
    if (gallery) gallery->setToolBar(imageGalleryToolbar_->view());
    imageGalleryToolbar_->setCurrentGarrey(gallery);
    imageGalleryToolbar_->setPrevViewController(parentViewController_);
    imageGalleryToolbar_->setCurrentGalleryModel(currentGalleryModel_);
}

void ImageGelleryController::addCaptionBarToImageGallery() {
    if (imageGalleryCaption_) return;
    imageGalleryCaption_ = ImageGalleryCaption::create();
    auto gallery = currentGarrey();
    if (gallery) gallery->setCustomCaptionView(imageGalleryCaption_->view());
    imageGalleryCaption_->setCurrentGallery(gallery);
    imageGalleryCaption_->captionTitleLabel()->setText(currentGalleryModel_ ? currentGalleryModel_->title : "");
}

void ImageGelleryController::addNavigationBar() {
    if (navigationBar_) return;
    navigationBar_ = ImageGalleryNavigation::create();
    auto gallery = currentGarrey();
    if (gallery) gallery->setCustomNavigationBar(navigationBar_->view());
    navigationBar_->setCurrentGallery(gallery);
    navigationBar_->setCurrentGalleryModel(currentGalleryModel_);
}

void ImageGelleryController::reloadGallery() {
    // May run before the bars exist, as when a grid item is opened: the title step then returns
    // early and the gallery still reloads.
    swithNavigationTitle();
    if (auto gallery = currentGarrey()) gallery->reloadGallery();
}

void ImageGelleryController::swithNavigationTitle() {
    auto gallery = currentGarrey();
    if (!navigationBar_ || !gallery) return;
    navigationBar_->titleLabel()->setText(base::format(kTitleFormat, gallery->title()));
}

// ---- photo source ----

int ImageGelleryController::numberOfPhotosForPhotoGallery(ui::ViewController&) {
    // Zero without a model or before its pictures arrive, so the gallery can be shown first and
    // filled by a later reload.
    return currentGalleryModel_ ? static_cast<int>(currentGalleryModel_->news.size()) : 0;
}

int ImageGelleryController::photoGallerySourceTypeForPhotoAtIndex(ui::ViewController&, std::size_t) {
    return static_cast<int>(VekTaGalleryPhotoSourceType::Network);
}

std::optional<std::string> ImageGelleryController::photoGalleryCaptionForPhotoAtIndex(ui::ViewController&,
                                                                                      std::size_t index) {
    // No caption at all is nullopt, while a picture whose title is empty still gives an empty
    // text.
    if (!currentGalleryModel_ || index >= currentGalleryModel_->news.size()) return std::nullopt;
    return currentGalleryModel_->news[index]->title;
}

std::string ImageGelleryController::photoGalleryUrlForPhotoSizeAtIndex(ui::ViewController&, VekTaGalleryPhoto::Size,
                                                                       std::size_t index) {
    // The requested size is not looked at: thumbnail and full picture both load from imageURL.
    if (!currentGalleryModel_ || index >= currentGalleryModel_->news.size()) return {};
    return currentGalleryModel_->news[index]->imageURL;
}
