#pragma once

// The kit's full-screen picture gallery: one zoomable page per picture in a
// horizontally paging scroller, a tool bar with previous and next, a
// translucent caption strip, a grid of thumbnails, a full-screen mode that a
// tap on a picture toggles, a slide show that can cycle for ever, and
// sharing of the current picture when the "showShareView" notification
// arrives. The pictures come from a photo source held weakly.
//
// The title becomes "%i/%i" (current + 1, count) after every page change;
// observe it through addTitleObserver.
//
// Sharing is a seam: the gallery hands the request to a share handler (its
// own, else the process-wide one the sharing subsystem installs), so the
// kit does not depend on that subsystem.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/gallery/VekTaGalleryPhoto.h"
#include "app/kit/gallery/VekTaGalleryPhotoView.h"
#include "app/kit/gallery/VekTaGalleryViewControllerDelegate.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/scroll/ScrollView.h"

namespace fnd {
struct Notification;
}
namespace rt {
class Timer;
}
namespace ui {
class Button;
class Toolbar;
}  // namespace ui

class VekTaGalleryCacheProtocal;
class VekTaOverlayView;
class VekTaTextView;

// What the gallery asks the share centre for.
struct GalleryShareRequest {
    std::shared_ptr<ui::ViewController> presenter;
    int shareType = 0;
    std::string title;
    ui::ImagePtr image;  // the current picture's full size; none when not loaded
    std::string link;
};
using GalleryShareHandler = std::function<void(const GalleryShareRequest&)>;

class VekTaGalleryViewController : public ui::ViewController,
                                   public VekTaGalleryPhotoDelegate,
                                   public VekTaGalleryPhotoViewDelegate,
                                   public ui::ScrollViewDelegate {
public:
    static constexpr const char* kShowShareViewNotification = "showShareView";
    static constexpr const char* kPageName = "VekTaGalleryViewController";
    static constexpr double kSlideInterval = 1.5;
    static constexpr double kFullscreenDuration = 0.3;
    static constexpr double kCaptionMaxHeight = 100;
    static constexpr double kToolbarHeight = 44;
    static constexpr const char* kSeeAllTitle = "查看全部";
    static constexpr const char* kDoneTitle = "Done";

    static std::shared_ptr<VekTaGalleryViewController> initWithPhotoSource(
        std::weak_ptr<VekTaGalleryViewControllerDelegate> source, std::vector<ui::BarButtonItemPtr> barItems = {});
    ~VekTaGalleryViewController() override;
    std::string className() const override { return "VekTaGalleryViewController"; }

    // The process-wide share handler (installed by the sharing subsystem).
    static void setDefaultShareHandler(GalleryShareHandler handler);
    // This gallery's own handler, used before the process-wide one.
    void setShareHandler(GalleryShareHandler handler) { shareHandler_ = std::move(handler); }

    // --- operations -------------------------------------------------------
    void reloadGallery();
    void gotoImageByIndex(std::int64_t index, bool animated);
    void showNextWithAnimation(bool animated);
    void showPreviousWithAnimation(bool animated);
    void showNext() { showNextWithAnimation(false); }
    void showPrevious() { showPreviousWithAnimation(false); }
    void removeImageAtIndex(std::int64_t index);
    void enterFullscreen() { setFullscreen(true); }
    void exitFullscreen() { setFullscreen(false); }
    void enterSliderMode();
    void exitSliderMode();
    void slideModeGotoNextImage() { showNextWithAnimation(true); }
    void switchCpation();
    void showThumbnailsView();
    void toggleThumbnailViewWithAnimation(bool animated);
    void showThumbnailViewWithAnimation(bool animated);
    void hideThumbnailViewWithAnimation(bool animated);
    void handleSeeAllTouch() { showThumbnailsView(); }
    void handleThumbClick(ui::Button& sender);
    void hideToolbar();
    void showToolbar();
    void showShareView(const fnd::Notification& notification);
    // "1" hides the status bar, "0" shows it, anything else does nothing.
    void showAndHiddenStause(const std::string& flag);
    void loadAllThumbnails();
    void layoutViews();
    void updateCaption();

    std::shared_ptr<VekTaGalleryPhoto> currentPhoto() const;
    std::shared_ptr<VekTaGalleryPhoto> photoAtIndex(std::int64_t index) const;

    // --- configuration (before the view loads or appears) -----------------
    std::shared_ptr<VekTaGalleryViewControllerDelegate> photoSource() const { return photoSource_.lock(); }
    std::int64_t currentIndex() const { return currentIndex_; }
    std::int64_t startingIndex() const { return startingIndex_; }
    void setStartingIndex(std::int64_t index) { startingIndex_ = index; }
    bool isActive() const { return isActive_; }
    bool isFullscreen() const { return isFullscreen_; }
    bool isScrolling() const { return isScrolling_; }
    bool useThumbnailView() const { return useThumbnailView_; }
    void setUseThumbnailView(bool use);
    bool beginsInThumbnailView() const { return beginsInThumbnailView_; }
    void setBeginsInThumbnailView(bool begins) { beginsInThumbnailView_ = begins; }
    bool isThumbViewShowing() const { return isThumbViewShowing_; }
    bool useCustomToolBar() const { return useCustomToolBar_; }
    void setUseCustomToolBar(bool use) { useCustomToolBar_ = use; }
    const std::shared_ptr<ui::View>& toolBar() const { return toolBar_; }
    void setToolBar(std::shared_ptr<ui::View> bar) { toolBar_ = std::move(bar); }
    double customToolBarHeight() const { return customToolBarHeight_; }
    void setCustomToolBarHeight(double height) { customToolBarHeight_ = height; }
    bool useCustomNavigationBar() const { return useCustomNavigationBar_; }
    void setUseCustomNavigationBar(bool use) { useCustomNavigationBar_ = use; }
    const std::shared_ptr<ui::View>& customNavigationBar() const { return customNavigationBar_; }
    void setCustomNavigationBar(std::shared_ptr<ui::View> bar) { customNavigationBar_ = std::move(bar); }
    bool useCustomCaptionView() const { return useCustomCaptionView_; }
    void setUseCustomCaptionView(bool use) { useCustomCaptionView_ = use; }
    const std::shared_ptr<ui::View>& customCaptionView() const { return customCaptionView_; }
    void setCustomCaptionView(std::shared_ptr<ui::View> view) { customCaptionView_ = std::move(view); }
    bool showCaptionAtFirst() const { return showCaptionAtFirst_; }
    void setShowCaptionAtFirst(bool show) { showCaptionAtFirst_ = show; }
    bool showCaption() const { return showCaption_; }
    bool autoHideToolBarWhenLandscape() const { return autoHideToolBarWhenLandscape_; }
    void setAutoHideToolBarWhenLandscape(bool hide) { autoHideToolBarWhenLandscape_ = hide; }
    bool needStatusBar() const { return needStatusBar_; }
    void setNeedStatusBar(bool need) { needStatusBar_ = need; }
    const std::shared_ptr<VekTaGalleryCacheProtocal>& cache() const { return cache_; }
    void setCache(std::shared_ptr<VekTaGalleryCacheProtocal> cache) { cache_ = std::move(cache); }
    bool isSlideMode() const { return isSlideMode_; }
    bool cycleEnable() const { return cycleEnable_; }
    void setCycleEnable(bool enable) { cycleEnable_ = enable; }
    std::uint64_t cycleCount() const { return cycleCount_; }
    const std::shared_ptr<rt::Timer>& sliderTimer() const { return sliderTimer_; }
    const std::shared_ptr<VekTaOverlayView>& overlayerView() const { return overlayerView_; }
    const std::string& sharString() const { return sharString_; }
    const std::string& imageURL() const { return imageURL_; }
    const std::string& shareLink() const { return shareLink_; }

    // --- views (tests) ----------------------------------------------------
    const std::shared_ptr<ui::View>& innerContainer() const { return innerContainer_; }
    const std::shared_ptr<ui::ScrollView>& scroller() const { return scroller_; }
    const std::vector<std::shared_ptr<VekTaGalleryPhotoView>>& photoViews() const { return photoViews_; }
    const std::vector<std::shared_ptr<VekTaGalleryPhotoView>>& photoThumbnailViews() const { return thumbViews_; }
    const std::shared_ptr<ui::View>& captionContainer() const { return captionContainer_; }
    const std::shared_ptr<VekTaTextView>& caption() const { return caption_; }
    const std::shared_ptr<ui::ScrollView>& thumbsView() const { return thumbsView_; }
    const ui::BarButtonItemPtr& previousItem() const { return prevItem_; }
    const ui::BarButtonItemPtr& nextItem() const { return nextItem_; }

    // --- the controller's own answers --------------------------------------
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    ui::StatusBarStyle preferredStatusBarStyle() override { return ui::StatusBarStyle::LightContent; }
    bool prefersStatusBarHidden() override { return isFullscreen_; }
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) override { return true; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskAll; }
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation o, double duration) override;

    // Photos.
    void galleryPhotoDidLoadThumbnail(VekTaGalleryPhoto& photo, const ui::ImagePtr& image) override;
    void galleryPhotoDidLoadFullsize(VekTaGalleryPhoto& photo, const ui::ImagePtr& image) override;
    void galleryPhotoWillLoadThumbnailFromUrl(VekTaGalleryPhoto& photo, const std::string& url) override;
    void galleryPhotoWillLoadFullsizeFromUrl(VekTaGalleryPhoto& photo, const std::string& url) override;
    void galleryPhotoWillLoadThumbnailFromPath(VekTaGalleryPhoto& photo, const std::string& path) override;
    // Pages.
    void didTapPhotoView(VekTaGalleryPhotoView& view) override;
    // Scroller.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

protected:
    VekTaGalleryViewController(std::weak_ptr<VekTaGalleryViewControllerDelegate> source,
                               std::vector<ui::BarButtonItemPtr> barItems);

private:
    std::size_t photoCount() const;
    bool isCycling() const { return isSlideMode_ && cycleEnable_; }
    void buildOwnToolbar();
    void destroyViews();
    void buildViews();
    std::shared_ptr<VekTaGalleryPhoto> ensurePhoto(std::int64_t index);
    void loadFullsizeAt(std::int64_t index);
    void moveScrollerToIndex(std::int64_t index, bool animated);
    void updateScrollSize();
    void updateTitle();
    void updateButtons();
    void pageTurnEnded();
    void resetZoomAt(std::int64_t index);
    void setFullscreen(bool entering);
    void layoutToolbarItems();
    VekTaGalleryPhotoView* pageAt(std::int64_t index) const;
    VekTaGalleryPhotoView* tileAt(std::int64_t index) const;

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
    bool useCustomToolBar_ = false;
    std::shared_ptr<ui::View> toolBar_;
    double customToolBarHeight_ = kToolbarHeight;
    bool useCustomNavigationBar_ = false;
    std::shared_ptr<ui::View> customNavigationBar_;
    bool useCustomCaptionView_ = false;
    std::shared_ptr<ui::View> customCaptionView_;
    bool showCaptionAtFirst_ = false;
    bool showCaption_ = false;
    bool autoHideToolBarWhenLandscape_ = true;
    bool needStatusBar_ = true;
    std::shared_ptr<VekTaGalleryCacheProtocal> cache_;
    bool isSlideMode_ = false;
    bool cycleEnable_ = false;
    std::uint64_t cycleCount_ = 0;
    std::shared_ptr<rt::Timer> sliderTimer_;
    std::shared_ptr<VekTaOverlayView> overlayerView_;
    std::string sharString_;
    std::string imageURL_;
    std::string shareLink_;
    GalleryShareHandler shareHandler_;
    ui::StatusBarStyle statusBarStyleAtCreation_ = ui::StatusBarStyle::Default;
    bool navigationBarWasHidden_ = false;
    ui::BarStyle navigationBarStyleBefore_ = ui::BarStyle::Default;

    std::map<std::int64_t, std::shared_ptr<VekTaGalleryPhoto>> photos_;
    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::View> innerContainer_;
    std::shared_ptr<ui::ScrollView> scroller_;
    std::vector<std::shared_ptr<VekTaGalleryPhotoView>> photoViews_;
    std::vector<std::shared_ptr<VekTaGalleryPhotoView>> thumbViews_;
    std::shared_ptr<ui::View> captionContainer_;
    std::shared_ptr<VekTaTextView> caption_;
    std::shared_ptr<ui::ScrollView> thumbsView_;
    std::shared_ptr<ui::Toolbar> ownToolbar_;
    ui::BarButtonItemPtr prevItem_;
    ui::BarButtonItemPtr nextItem_;
    double prevNextButtonSize_ = 0;
};
