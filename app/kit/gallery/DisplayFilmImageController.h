#pragma once

// The second, simpler picture viewer (the pictures of a traffic report): a
// top bar drawn by the screen itself (background, "图片", back and
// all-pictures buttons), the pictures side by side in a paging scroller, a
// translucent bottom bar with previous, next and save-to-album buttons, and
// a grid of large thumbnails. Its photos use no cache.
//
// Leaving a picture unloads its full size and shows its thumbnail again;
// the title reads "%i / %i". Saving writes the picture on screen to the
// photo album and tells the outcome only once the album has answered.
//
// The rotation answers that let only this viewer turn to landscape are in
// FilmRotation.h. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/gallery/VekTaGalleryPhoto.h"
#include "app/kit/gallery/VekTaGalleryPhotoView.h"
#include "app/kit/gallery/VekTaGalleryViewControllerDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/scroll/ScrollView.h"

namespace ui {
class Button;
class ImageView;
class Label;
class Toolbar;
}  // namespace ui

class DisplayFilmImageController : public ui::ViewController,
                                   public VekTaGalleryPhotoDelegate,
                                   public VekTaGalleryPhotoViewDelegate,
                                   public ui::ScrollViewDelegate {
public:
    static constexpr const char* kTitleText = "图片";
    static constexpr const char* kAllTitle = "全 部";
    static constexpr const char* kDoneTitle = "完 成";
    static constexpr const char* kSavedTitle = "消息";
    static constexpr const char* kSavedMessage = "已成功下载到相册";
    static constexpr const char* kSaveFailedMessage = "保存到相册失败";
    static constexpr const char* kOkButton = "确定";

    static std::shared_ptr<DisplayFilmImageController> initWithPhotoSource(
        std::weak_ptr<FilmViewControllerDelegate> source, std::vector<ui::BarButtonItemPtr> barItems = {});
    ~DisplayFilmImageController() override;
    std::string className() const override { return "DisplayFilmImageController"; }

    // --- operations -------------------------------------------------------
    void reloadGallery();
    void gotoImageByIndex(std::int64_t index, bool animated);
    void next();
    void previous();
    std::shared_ptr<VekTaGalleryPhoto> currentPhoto() const;
    std::shared_ptr<VekTaGalleryPhoto> photoAtIndex(std::int64_t index) const;
    void resetImageViewZoomLevels();
    void enterFullscreen() { setFullscreen(true); }
    void exitFullscreen() { setFullscreen(false); }
    void toggleThumbnailViewWithAnimation(bool animated);
    void showThumbnailViewWithAnimation(bool animated);
    void hideThumbnailViewWithAnimation(bool animated);
    void handleSeeAllTouch();
    void handleThumbClick(ui::Button& sender);
    void backPressed();
    // The save button: writes the picture on screen to the album.
    void saveImageMothe();
    // Writes the picture that the page at `index` shows to the album; the
    // outcome is shown when the album answers.
    void removeImageAtIndex(std::int64_t index);
    void imageDidFinishSaving(const std::optional<fnd::Error>& error);
    void layoutViews();
    void loadAllThumbnails();

    // --- properties -------------------------------------------------------
    std::int64_t startingIndex() const { return startingIndex_; }
    void setStartingIndex(std::int64_t index) { startingIndex_ = index; }
    std::int64_t currentIndex() const { return currentIndex_; }
    void setCurrentIndex(std::int64_t index) { currentIndex_ = index; }
    std::shared_ptr<FilmViewControllerDelegate> photoSource() const { return photoSource_.lock(); }
    void setPhotoSource(std::weak_ptr<FilmViewControllerDelegate> source) { photoSource_ = std::move(source); }
    bool useThumbnailView() const { return useThumbnailView_; }
    void setUseThumbnailView(bool use);
    bool beginsInThumbnailView() const { return beginsInThumbnailView_; }
    void setBeginsInThumbnailView(bool begins) { beginsInThumbnailView_ = begins; }
    const std::string& galleryID() const { return galleryID_; }
    void setGalleryID(std::string id) { galleryID_ = std::move(id); }
    bool isActive() const { return isActive_; }
    bool isFullscreen() const { return isFullscreen_; }
    bool isScrolling() const { return isScrolling_; }
    bool isThumbViewShowing() const { return isThumbViewShowing_; }

    // --- views (tests) ----------------------------------------------------
    const std::shared_ptr<ui::Toolbar>& toolBar() const { return toolbar_; }
    const std::shared_ptr<ui::ScrollView>& thumbsView() const { return thumbsView_; }
    const std::shared_ptr<ui::ScrollView>& scroller() const { return scroller_; }
    const std::vector<std::shared_ptr<VekTaGalleryPhotoView>>& photoViews() const { return photoViews_; }
    const std::vector<std::shared_ptr<VekTaGalleryPhotoView>>& photoThumbnailViews() const { return thumbViews_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& allButton() const { return allButton_; }
    const std::shared_ptr<ui::ImageView>& navBackImage() const { return navBackImage_; }
    const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }
    const std::shared_ptr<ui::Button>& leftButton() const { return leftButton_; }
    const std::shared_ptr<ui::Button>& rightButton() const { return rightButton_; }
    const std::shared_ptr<ui::Button>& saveButton() const { return saveButton_; }
    const std::shared_ptr<ui::View>& captionContainer() const { return captionContainer_; }

    // --- the controller's own answers --------------------------------------
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    ui::StatusBarStyle preferredStatusBarStyle() override;

    void galleryPhotoDidLoadThumbnail(VekTaGalleryPhoto& photo, const ui::ImagePtr& image) override;
    void galleryPhotoDidLoadFullsize(VekTaGalleryPhoto& photo, const ui::ImagePtr& image) override;
    void galleryPhotoWillLoadThumbnailFromUrl(VekTaGalleryPhoto& photo, const std::string& url) override;
    void galleryPhotoWillLoadThumbnailFromPath(VekTaGalleryPhoto& photo, const std::string& path) override;
    void didTapPhotoView(VekTaGalleryPhotoView& view) override;
    void towTouchPressed() override {}
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

protected:
    DisplayFilmImageController(std::weak_ptr<FilmViewControllerDelegate> source,
                               std::vector<ui::BarButtonItemPtr> barItems);

private:
    std::size_t photoCount() const;
    void buildToolbar();
    void initNavigationView();
    void buildBottomBar();
    void destroyViews();
    void buildViews();
    std::shared_ptr<VekTaGalleryPhoto> ensurePhoto(std::int64_t index);
    void preloadThumbnails();
    void pageTurnEnded();
    void leavePicture(std::int64_t index);
    void updateButtons();
    void updateTitle();
    void setFullscreen(bool entering);
    void showSaveOutcome(bool saved);
    VekTaGalleryPhotoView* pageAt(std::int64_t index) const;
    VekTaGalleryPhotoView* tileAt(std::int64_t index) const;
    bool isLandscape() const;

    std::weak_ptr<FilmViewControllerDelegate> photoSource_;
    std::vector<ui::BarButtonItemPtr> barItems_;
    bool isActive_ = false;
    bool isFullscreen_ = false;
    bool isScrolling_ = false;
    bool isThumbViewShowing_ = false;
    double prevNextButtonSize_ = 0;
    std::string galleryID_;
    std::int64_t currentIndex_ = 0;
    bool useThumbnailView_ = true;
    bool beginsInThumbnailView_ = false;
    std::int64_t startingIndex_ = 0;

    std::map<std::int64_t, std::shared_ptr<VekTaGalleryPhoto>> photos_;
    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::View> innerContainer_;
    std::shared_ptr<ui::ScrollView> scroller_;
    std::vector<std::shared_ptr<VekTaGalleryPhotoView>> photoViews_;
    std::vector<std::shared_ptr<VekTaGalleryPhotoView>> thumbViews_;
    std::shared_ptr<ui::Toolbar> toolbar_;
    ui::BarButtonItemPtr prevItem_;
    ui::BarButtonItemPtr nextItem_;
    std::shared_ptr<ui::View> captionContainer_;
    std::shared_ptr<ui::Label> captionLabel_;
    std::shared_ptr<ui::ScrollView> thumbsView_;
    std::shared_ptr<ui::View> bottomView_;
    std::shared_ptr<ui::Button> leftButton_;
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<ui::Button> saveButton_;
    std::shared_ptr<ui::Button> allButton_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> navBackImage_;
};
