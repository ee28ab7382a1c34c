#pragma once

// The gallery's title bar and caption bar, each a small screen whose view
// the gallery shows in place of its own.

#include <memory>
#include <string>

#include "platform/ui/controllers/ViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui
class ImageNewsDetailModel;
class VekTaGalleryViewController;

// The bars' dark, translucent ground.
ui::Color galleryBarGround();
// A text button of the gallery's bars: white on the bar's dark ground.
std::shared_ptr<ui::Button> galleryBarButton(const std::string& name, const std::string& title, const ui::Rect& frame);

// The title bar: back, the title "图片3/10", and the comments of the item.
class ImageGalleryNavigation : public ui::ViewController {
public:
    static constexpr double kHeight = 44;
    static constexpr const char* kBackImage = "Public-BackBtn.png";
    static constexpr const char* kCommentTitle = "评论";

    static std::shared_ptr<ImageGalleryNavigation> create();
    std::string className() const override { return "ImageGalleryNavigation"; }
    // The interface file named after the class: the bar with the owner's
    // outlets and actions wired (registered on first use).
    static constexpr const char* kInterfaceFileName = "ImageGalleryNavigation";
    static void registerInterfaceFileIfNeeded();
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void loadView() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override {
        return orientation == ui::InterfaceOrientation::Portrait;
    }

    // Pops the gallery when it was pushed on a stack, else dismisses it
    // (with the stack it is the root of).
    void goback();
    // The comment button: the item's comments over the gallery.
    void showThumbnails();

    std::shared_ptr<VekTaGalleryViewController> currentGallery() const { return currentGallery_.lock(); }
    void setCurrentGallery(std::weak_ptr<VekTaGalleryViewController> gallery) { currentGallery_ = std::move(gallery); }
    const std::shared_ptr<ImageNewsDetailModel>& currentGalleryModel() const { return currentGalleryModel_; }
    void setCurrentGalleryModel(std::shared_ptr<ImageNewsDetailModel> model) { currentGalleryModel_ = std::move(model); }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& navImage() const { return navImage_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ui::Button>& commentButton() const { return commentButton_; }

protected:
    ImageGalleryNavigation() = default;

private:
    // What the interface file lays out: the bar, its outlets set here.
    std::shared_ptr<ui::View> buildInterface();

    std::weak_ptr<VekTaGalleryViewController> currentGallery_;
    std::shared_ptr<ImageNewsDetailModel> currentGalleryModel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> navImage_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Button> commentButton_;
};

// The caption bar: the item's title and the switch between the short and
// the long caption.
class ImageGalleryCaption : public ui::ViewController {
public:
    static constexpr double kHeight = 30;
    static constexpr const char* kShortTitle = "展开";
    static constexpr const char* kLongTitle = "收起";

    static std::shared_ptr<ImageGalleryCaption> create();
    std::string className() const override { return "ImageGalleryCaption"; }
    // The interface file named after the class: the bar with the owner's
    // outlets and actions wired (registered on first use).
    static constexpr const char* kInterfaceFileName = "ImageGalleryCaption";
    static void registerInterfaceFileIfNeeded();

    void loadView() override;
    void switchCaptionOfImageGallery();

    std::shared_ptr<VekTaGalleryViewController> currentGallery() const { return currentGallery_.lock(); }
    void setCurrentGallery(std::weak_ptr<VekTaGalleryViewController> gallery) { currentGallery_ = std::move(gallery); }
    const std::shared_ptr<ui::Button>& switchCaptionButton() const { return switchCaptionButton_; }
    const std::shared_ptr<ui::Label>& captionTitleLabel() const { return captionTitleLabel_; }

protected:
    ImageGalleryCaption() = default;

private:
    // What the interface file lays out: the bar, its outlets set here.
    std::shared_ptr<ui::View> buildInterface();

    std::weak_ptr<VekTaGalleryViewController> currentGallery_;
    std::shared_ptr<ui::Button> switchCaptionButton_;
    std::shared_ptr<ui::Label> captionTitleLabel_;
};

// Opens the item's comments (news comments of image news, "superTypeId"
// "3") over the gallery, as the title bar and the tool bar both do.
void presentImageNewsComments(const std::shared_ptr<ui::ViewController>& gallery, const ImageNewsDetailModel& model);
