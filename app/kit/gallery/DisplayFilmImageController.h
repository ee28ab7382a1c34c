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
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/gallery/PhotoViewerController.h"
#include "platform/foundation/Error.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class DisplayFilmImageController : public PhotoViewerController {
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
    // initWithNibName:bundle: the same default set-up without a photo
    // source (setPhotoSource before the view loads); the viewer builds its
    // views in code, so the name is kept (nibName) but loads nothing.
    static std::shared_ptr<DisplayFilmImageController> initWithNibName(const std::string& nibName = {});
    ~DisplayFilmImageController() override;
    std::string className() const override { return "DisplayFilmImageController"; }

    // --- operations -------------------------------------------------------
    void gotoImageByIndex(std::int64_t index, bool animated) override;
    void next();
    void previous();
    void resetImageViewZoomLevels();
    void showThumbnailViewWithAnimation(bool animated) override;
    void hideThumbnailViewWithAnimation(bool animated) override;
    void handleSeeAllTouch();
    void backPressed();
    // The save button: writes the picture on screen to the album.
    void saveImageMothe();
    // Writes the picture that the page at `index` shows to the album; the
    // outcome is shown when the album answers.
    void removeImageAtIndex(std::int64_t index);
    // image:didFinishSavingWithError:contextInfo: — the album's answer.
    void imageDidFinishSavingWithError(const std::optional<fnd::Error>& error);
    void layoutViews() override;

    // --- properties -------------------------------------------------------
    void setCurrentIndex(std::int64_t index) { currentIndex_ = index; }
    void setPhotoSource(std::weak_ptr<FilmViewControllerDelegate> source) { photoSource_ = std::move(source); }
    void setUseThumbnailView(bool use) override;
    const std::string& galleryID() const { return galleryID_; }
    void setGalleryID(std::string id) { galleryID_ = std::move(id); }

    // --- views (tests) ----------------------------------------------------
    const std::shared_ptr<ui::Toolbar>& toolBar() const { return toolbar_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& allButton() const { return allButton_; }
    const std::shared_ptr<ui::ImageView>& navBackImage() const { return navBackImage_; }
    const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }
    const std::shared_ptr<ui::Button>& leftButton() const { return leftButton_; }
    const std::shared_ptr<ui::Button>& rightButton() const { return rightButton_; }
    const std::shared_ptr<ui::Button>& saveButton() const { return saveButton_; }

    // --- the controller's own answers --------------------------------------
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;
    ui::StatusBarStyle preferredStatusBarStyle() override;

    void TowTouchPressed() override {}
    // The end of a crop the viewer never starts: nothing to do.
    void finishCropping(const ui::ImagePtr&) {}

protected:
    DisplayFilmImageController(std::weak_ptr<FilmViewControllerDelegate> source,
                               std::vector<ui::BarButtonItemPtr> barItems, std::string nibName = {});

    void setFullscreen(bool entering) override;
    void didTurnToPage(std::int64_t index) override;
    void didMakePhoto(VekTaGalleryPhoto& photo) override;

private:
    void buildToolbar();
    void initNavigationView();
    void buildBottomBar();
    void preloadThumbnails();
    void leavePicture(std::int64_t index);
    void updateTitle();
    void showSaveOutcome(bool saved);
    bool isLandscape() const;

    std::string galleryID_;
    std::shared_ptr<ui::Toolbar> toolbar_;
    std::shared_ptr<ui::Label> captionLabel_;
    std::shared_ptr<ui::View> bottomView_;
    std::shared_ptr<ui::Button> leftButton_;
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<ui::Button> saveButton_;
    std::shared_ptr<ui::Button> allButton_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> navBackImage_;
};
