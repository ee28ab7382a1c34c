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
// own, else the process-wide one the application installs at start-up),
// so the kit does not depend on the sharing subsystem.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/gallery/PhotoViewerController.h"

namespace fnd {
class KeyedUnarchiver;
struct Notification;
}
namespace rt {
class Timer;
}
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

class VekTaGalleryViewController : public PhotoViewerController {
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
    // initWithNibName:bundle: and initWithCoder: the same default set-up
    // without a photo source (setPhotoSource before the view loads); the
    // gallery builds its views in code, so the name is kept (nibName) but
    // loads nothing, and the coder is not read.
    static std::shared_ptr<VekTaGalleryViewController> initWithNibName(const std::string& nibName = {});
    static std::shared_ptr<VekTaGalleryViewController> initWithCoder(const fnd::KeyedUnarchiver& coder);
    ~VekTaGalleryViewController() override;
    std::string className() const override { return "VekTaGalleryViewController"; }

    // The process-wide share handler (installed at start-up).
    static void setDefaultShareHandler(GalleryShareHandler handler);
    // This gallery's own handler, used before the process-wide one.
    void setShareHandler(GalleryShareHandler handler) { shareHandler_ = std::move(handler); }

    // --- operations -------------------------------------------------------
    void gotoImageByIndex(std::int64_t index, bool animated) override;
    void showNextWithAnimation(bool animated);
    void showPreviousWithAnimation(bool animated);
    void showNext() { showNextWithAnimation(false); }
    void showPrevious() { showPreviousWithAnimation(false); }
    void removeImageAtIndex(std::int64_t index);
    void enterSliderMode();
    void exitSliderMode();
    void slideModeGotoNextImage() { showNextWithAnimation(true); }
    void switchCpation();
    void showThumbnailsView();
    void showThumbnailViewWithAnimation(bool animated) override;
    void hideThumbnailViewWithAnimation(bool animated) override;
    void handleSeeAllTouch() { showThumbnailsView(); }
    void hideToolbar();
    void showToolbar();
    void showShareView(const fnd::Notification& notification);
    // "1" hides the status bar, "0" shows it, anything else does nothing.
    void showAndHiddenStause(const std::string& flag);
    void layoutViews() override;
    void updateCaption();

    // --- configuration (before the view loads or appears) -----------------
    void setPhotoSource(std::weak_ptr<VekTaGalleryViewControllerDelegate> source) { photoSource_ = std::move(source); }
    void setUseThumbnailView(bool use) override;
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
    const std::shared_ptr<VekTaTextView>& caption() const { return caption_; }

    // --- the controller's own answers --------------------------------------
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;
    ui::StatusBarStyle preferredStatusBarStyle() override { return ui::StatusBarStyle::LightContent; }
    bool prefersStatusBarHidden() override { return isFullscreen_; }
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) override { return true; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskAll; }
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation o, double duration) override;

    void galleryPhotoWillLoadFullsizeFromUrl(VekTaGalleryPhoto& photo, const std::string& url) override;

protected:
    VekTaGalleryViewController(std::weak_ptr<VekTaGalleryViewControllerDelegate> source,
                               std::vector<ui::BarButtonItemPtr> barItems, std::string nibName = {});

    void setFullscreen(bool entering) override;
    void didTurnToPage(std::int64_t index) override;
    void didMakePhoto(VekTaGalleryPhoto& photo) override;

private:
    bool isCycling() const { return isSlideMode_ && cycleEnable_; }
    void buildOwnToolbar();
    void loadFullsizeAt(std::int64_t index);
    void moveScrollerToIndex(std::int64_t index, bool animated);
    void updateScrollSize();
    void updateTitle();
    void resetZoomAt(std::int64_t index);
    void layoutToolbarItems();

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

    std::shared_ptr<VekTaTextView> caption_;
    std::shared_ptr<ui::Toolbar> ownToolbar_;
};
