#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/kit/gallery/VekTaGalleryViewControllerDelegate.h"
#include "app/news/imagenews/ImageNewsDetailModel.h"

namespace ui {
class NavigationController;
class ViewController;
}  // namespace ui
class ImageGalleryCaption;
class ImageGalleryNavigation;
class ImageGaralleryToolbar;
class ImageNewsDetailModel;
class VekTaGalleryViewController;

// Shows an image news item full screen in the kit's gallery, as its photo
// source, with the item's own title bar ("图片3/10"), caption bar and tool
// bar (made once, on the first showGallery). The gallery pages round from
// the last picture to the first in its slide show, and shares through the
// share centre.
//
// The controller owns its gallery while its opener keeps it. A gallery
// that is handed to someone else to present (the screen table's maker)
// takes the controller along instead: handOverToGallery().
//
// Main thread only.
class ImageGelleryController : public VekTaGalleryViewControllerDelegate,
                               public std::enable_shared_from_this<ImageGelleryController> {
public:
    static constexpr const char* kTitleFormat = "图片%@";
    // Where the gallery keeps a handed-over controller.
    static constexpr const char* kAttachedKey = "ImageGelleryController";

    static std::shared_ptr<ImageGelleryController> create();
    ~ImageGelleryController() override;

    // The three bars, then the gallery pushed on `navigation` when set, else
    // presented from the parent screen (animated).
    void showGallery();
    void addToolBarToImageGallery();
    void addCaptionBarToImageGallery();
    void addNavigationBar();
    // The title bar's title, then the gallery's pictures again.
    void reloadGallery();
    void swithNavigationTitle();
    // The gallery's observed keys: a change of its "title" retitles the bar.
    void observeValueForKeyPath(std::string_view keyPath);
    // The gallery keeps this controller alive from now on, and this
    // controller keeps the gallery only weakly (no cycle).
    void handOverToGallery();
    // Reloads the gallery once the model's pictures are in, for as long as
    // this controller lives (for openers that keep no observation).
    void reloadWhenReady();

    // ---- photo source ----
    int numberOfPhotosForPhotoGallery(ui::ViewController& gallery) override;
    int photoGallerySourceTypeForPhotoAtIndex(ui::ViewController& gallery, std::size_t index) override;
    std::optional<std::string> photoGalleryCaptionForPhotoAtIndex(ui::ViewController& gallery,
                                                                  std::size_t index) override;
    std::string photoGalleryUrlForPhotoSizeAtIndex(ui::ViewController& gallery, VekTaGalleryPhoto::Size size,
                                                   std::size_t index) override;

    std::shared_ptr<VekTaGalleryViewController> currentGarrey() const;
    const std::shared_ptr<ImageNewsDetailModel>& currentGalleryModel() const { return currentGalleryModel_; }
    // A kept controller shows a new item: the bars made already follow it.
    void setCurrentGalleryModel(std::shared_ptr<ImageNewsDetailModel> model);
    std::shared_ptr<ui::ViewController> parentViewController() const { return parentViewController_.lock(); }
    void setParentViewController(std::weak_ptr<ui::ViewController> screen) { parentViewController_ = std::move(screen); }
    void setNavigation(std::weak_ptr<ui::NavigationController> navigation) { navigation_ = std::move(navigation); }
    std::shared_ptr<ui::NavigationController> navigation() const { return navigation_.lock(); }

    const std::shared_ptr<ImageGaralleryToolbar>& imageGalleryToolbar() const { return imageGalleryToolbar_; }
    const std::shared_ptr<ImageGalleryCaption>& imageGalleryCaption() const { return imageGalleryCaption_; }
    const std::shared_ptr<ImageGalleryNavigation>& navigationBar() const { return navigationBar_; }

private:
    ImageGelleryController() = default;
    void makeGallery();

    std::shared_ptr<VekTaGalleryViewController> ownedGallery_;
    std::weak_ptr<VekTaGalleryViewController> gallery_;
    std::shared_ptr<ImageNewsDetailModel> currentGalleryModel_;
    std::weak_ptr<ui::ViewController> parentViewController_;
    std::weak_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<ImageGaralleryToolbar> imageGalleryToolbar_;
    std::shared_ptr<ImageGalleryCaption> imageGalleryCaption_;
    std::shared_ptr<ImageGalleryNavigation> navigationBar_;
    ImageNewsDetailModel::ObserverToken readyObservation_;
};
