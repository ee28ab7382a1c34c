#pragma once

// The shared base of the kit's two picture viewers (VekTaGalleryViewController
// and DisplayFilmImageController): the photo source, the pictures side by
// side in a paging scroller with one page each, the grid of thumbnail tiles,
// the photos made on demand and what they report, page turns by drag, the
// previous and next tool-bar items, and the full-screen switch a tap on a
// page toggles. Each viewer adds its own bars, layout and moves between
// pictures through the hooks below.
//
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/gallery/GalleryLayout.h"
#include "app/kit/gallery/VekTaGalleryPhoto.h"
#include "app/kit/gallery/VekTaGalleryPhotoView.h"
#include "app/kit/gallery/VekTaGalleryViewControllerDelegate.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/geometry/Color.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"

namespace ui {
class Button;
}  // namespace ui

class PhotoViewerController : public ui::ViewController,
                              public VekTaGalleryPhotoDelegate,
                              public VekTaGalleryPhotoViewDelegate,
                              public ui::ScrollViewDelegate {
public:
    ~PhotoViewerController() override;

    // --- operations -------------------------------------------------------
    // Makes the pages and tiles again from the source and shows the starting
    // picture (once the view has loaded).
    void reloadGallery();
    virtual void gotoImageByIndex(std::int64_t index, bool animated) = 0;
    std::shared_ptr<VekTaGalleryPhoto> currentPhoto() const;
    std::shared_ptr<VekTaGalleryPhoto> photoAtIndex(std::int64_t index) const;
    void enterFullscreen() { setFullscreen(true); }
    void exitFullscreen() { setFullscreen(false); }
    void toggleThumbnailViewWithAnimation(bool animated);
    virtual void showThumbnailViewWithAnimation(bool animated) = 0;
    virtual void hideThumbnailViewWithAnimation(bool animated) = 0;
    // A tile's button: hides the grid and shows that tile's picture.
    void handleThumbClick(ui::Button& sender);
    void loadAllThumbnails();
    virtual void layoutViews() = 0;

    // --- properties -------------------------------------------------------
    std::shared_ptr<VekTaGalleryViewControllerDelegate> photoSource() const { return photoSource_.lock(); }
    std::int64_t currentIndex() const { return currentIndex_; }
    std::int64_t startingIndex() const { return startingIndex_; }
    void setStartingIndex(std::int64_t index) { startingIndex_ = index; }
    bool useThumbnailView() const { return useThumbnailView_; }
    virtual void setUseThumbnailView(bool use) = 0;
    bool beginsInThumbnailView() const { return beginsInThumbnailView_; }
    void setBeginsInThumbnailView(bool begins) { beginsInThumbnailView_ = begins; }
    bool isActive() const { return isActive_; }
    bool isFullscreen() const { return isFullscreen_; }
    bool isScrolling() const { return isScrolling_; }
    bool isThumbViewShowing() const { return isThumbViewShowing_; }

    // --- views (tests) ----------------------------------------------------
    const std::shared_ptr<ui::View>& innerContainer() const { return innerContainer_; }
    const std::shared_ptr<ui::ScrollView>& scroller() const { return scroller_; }
    const std::vector<std::shared_ptr<VekTaGalleryPhotoView>>& photoViews() const { return photoViews_; }
    const std::vector<std::shared_ptr<VekTaGalleryPhotoView>>& photoThumbnailViews() const { return thumbViews_; }
    const std::shared_ptr<ui::ScrollView>& thumbsView() const { return thumbsView_; }
    const std::shared_ptr<ui::View>& captionContainer() const { return captionContainer_; }
    const ui::BarButtonItemPtr& previousItem() const { return prevItem_; }
    const ui::BarButtonItemPtr& nextItem() const { return nextItem_; }

    // --- the controller's own answers --------------------------------------
    // Lets the view go when it is off screen, then every picture but the
    // current one.
    void didReceiveMemoryWarning() override;
    // The pages, tiles and photos are destroyed and the views, the tool bar
    // and its previous and next items let go; the next load builds them
    // again from the source. The caller's bar items are kept for that.
    void viewDidUnload() override;

    void galleryPhotoDidLoadThumbnail(VekTaGalleryPhoto& photo, const ui::ImagePtr& image) override;
    void galleryPhotoDidLoadFullsize(VekTaGalleryPhoto& photo, const ui::ImagePtr& image) override;
    void galleryPhotoWillLoadThumbnailFromUrl(VekTaGalleryPhoto& photo, const std::string& url) override;
    void galleryPhotoWillLoadThumbnailFromPath(VekTaGalleryPhoto& photo, const std::string& path) override;
    // A tap on a page of the active viewer, not while it scrolls, switches
    // full screen.
    void didTapPhotoView(VekTaGalleryPhotoView& view) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

protected:
    // How a viewer's pages, tiles and grid look.
    struct Look {
        VekTaGalleryPhotoView::Variant variant;
        const char* pageNamePrefix;  // pages are named prefix + index
        const char* tileNamePrefix;
        std::optional<ui::Color> tileBackground;
        gallery_layout::GridMetrics grid;
    };

    PhotoViewerController(std::weak_ptr<VekTaGalleryViewControllerDelegate> source,
                          std::vector<ui::BarButtonItemPtr> barItems, Look look, std::string nibName = {});

    // --- hooks --------------------------------------------------------------
    virtual void setFullscreen(bool entering) = 0;
    // A drag ended on page `index`, another than the current one, whose zoom
    // has been reset: the viewer moves there.
    virtual void didTurnToPage(std::int64_t index) = 0;
    // A photo was just made for its page: the viewer sets it up.
    virtual void didMakePhoto(VekTaGalleryPhoto& photo) = 0;

    // --- pieces for the viewers ---------------------------------------------
    // The tool bar with the previous and next items (their pictures named),
    // then the bar items the viewer was given.
    template <class Viewer>
    std::shared_ptr<ui::Toolbar> makeToolbar(const char* name, const char* previousImage, const char* nextImage,
                                             void (Viewer::*previous)(), void (Viewer::*next)());
    // The inner container over the whole container and the paging scroller
    // in it, both named, resizing their subviews or not.
    void buildScroller(const char* innerName, const char* scrollerName, bool autoresizesSubviews);
    // The hidden thumbnail grid over the container, with the look's inset.
    void buildGrid(const char* name, const ui::Color& background);
    // The first steps of appearing: active, the grid item, the grid when
    // the viewer begins in it, and a layout.
    void beginAppearing();
    std::size_t photoCount() const;
    // The photo of picture `index`, made on first use; nothing outside the
    // source's range.
    std::shared_ptr<VekTaGalleryPhoto> ensurePhoto(std::int64_t index);
    void updateButtons();
    VekTaGalleryPhotoView* pageAt(std::int64_t index) const;
    VekTaGalleryPhotoView* tileAt(std::int64_t index) const;
    const Look& look() const { return look_; }

    std::weak_ptr<VekTaGalleryViewControllerDelegate> photoSource_;
    std::vector<ui::BarButtonItemPtr> barItems_;
    std::int64_t currentIndex_ = 0;
    std::int64_t startingIndex_ = 0;
    bool isActive_ = false;
    bool isFullscreen_ = false;
    bool isScrolling_ = false;
    bool useThumbnailView_ = true;
    bool beginsInThumbnailView_ = false;
    bool isThumbViewShowing_ = false;

    std::map<std::int64_t, std::shared_ptr<VekTaGalleryPhoto>> photos_;
    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::View> innerContainer_;
    std::shared_ptr<ui::ScrollView> scroller_;
    std::vector<std::shared_ptr<VekTaGalleryPhotoView>> photoViews_;
    std::vector<std::shared_ptr<VekTaGalleryPhotoView>> thumbViews_;
    std::shared_ptr<ui::ScrollView> thumbsView_;
    std::shared_ptr<ui::View> captionContainer_;
    ui::BarButtonItemPtr prevItem_;
    ui::BarButtonItemPtr nextItem_;
    double prevNextButtonSize_ = 0;

private:
    void destroyViews();
    void buildViews();
    void pageTurnEnded();

    const Look look_;
};

template <class Viewer>
std::shared_ptr<ui::Toolbar> PhotoViewerController::makeToolbar(const char* name, const char* previousImage,
                                                                 const char* nextImage, void (Viewer::*previous)(),
                                                                 void (Viewer::*next)()) {
    auto toolbar = ui::Toolbar::create();
    toolbar->setName(name);
    auto self = sharedFromThis<Viewer>();
    ui::ImagePtr left = ui::Image::imageNamed(previousImage);
    prevItem_ = ui::BarButtonItem::createWithImage(left, ui::BarButtonItemStyle::Plain);
    prevItem_->setTarget(self, previous);
    nextItem_ = ui::BarButtonItem::createWithImage(ui::Image::imageNamed(nextImage), ui::BarButtonItemStyle::Plain);
    nextItem_->setTarget(self, next);
    prevNextButtonSize_ = left ? left->size().width : 0;
    std::vector<ui::BarButtonItemPtr> items{prevItem_, nextItem_};
    items.insert(items.end(), barItems_.begin(), barItems_.end());
    toolbar->setItems(std::move(items));
    return toolbar;
}
