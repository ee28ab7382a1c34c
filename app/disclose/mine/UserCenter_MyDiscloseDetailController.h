#pragma once

// One of the user's own tip-offs in full, "详情": its text, up to four
// photos loaded strictly one after another (each shown at most 250 points
// wide, centred), its video with a play button, and the state row with the
// time. An unprocessed tip-off offers "编辑", which opens the editing
// screen on the record; a processed one shows "已处理". A tap on a photo
// opens the photo viewer.
//
// Main thread only; a photo reply for a screen that has gone is dropped.

#include <memory>
#include <string>
#include <vector>

#include "app/disclose/models/Disclose_listCellModel.h"
#include "app/kit/frame/BaseOfDravinViewController.h"

namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

class UserCenter_MyDiscloseDetailController : public BaseOfDravinViewController {
public:
    static constexpr const char* kTitle = "详情";
    static constexpr const char* kEditTitle = "编辑";
    static constexpr const char* kPhotoPlaceholder = "default_174_130.png";
    static constexpr const char* kPlayerClassName = "MPMoviePlayerNewViewController";
    static constexpr double kVideoHeight = 140;
    static constexpr double kStateRowHeight = 50;

    static std::shared_ptr<UserCenter_MyDiscloseDetailController> create();
    std::string className() const override { return "UserCenter_MyDiscloseDetailController"; }

    const std::shared_ptr<Disclose_listCellModel>& detailCellModel() const { return detailCellModel_; }
    void setDetailCellModel(std::shared_ptr<Disclose_listCellModel> record) { detailCellModel_ = std::move(record); }

    void viewDidLoad() override;
    // The analytics page view under the class name lasts from will-appear
    // to will-disappear.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Actions.
    void imageTouchPressed(ui::GestureRecognizer& recognizer);
    void playLiveBtnClicked();
    void editorButtonPressed();

    // The size a loaded photo is shown at: its own, or 250 wide at its
    // proportions when it is wider.
    static ui::Size setNowImage(const ui::ImagePtr& image);

    const std::shared_ptr<ui::ScrollView>& discloseScrollView() const { return discloseScrollView_; }
    const std::shared_ptr<ui::View>& disclose_ImageView() const { return disclose_ImageView_; }
    const std::shared_ptr<ui::View>& disclose_contView() const { return disclose_contView_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& imageArray() const { return imageArray_; }
    // The photo views one by one (tags 1 to 4); none beyond the photos the
    // tip-off has.
    std::shared_ptr<ui::ImageView> disImage0() const { return disImage(0); }
    std::shared_ptr<ui::ImageView> disImage1() const { return disImage(1); }
    std::shared_ptr<ui::ImageView> disImage2() const { return disImage(2); }
    std::shared_ptr<ui::ImageView> disImage3() const { return disImage(3); }
    std::shared_ptr<ui::ImageView> disImage(std::size_t index) const {
        return index < imageArray_.size() ? imageArray_[index] : nullptr;
    }
    const std::shared_ptr<ui::ImageView>& videoFrame() const { return videoFrame_; }
    const std::shared_ptr<ui::Button>& playBtn() const { return playBtn_; }
    const std::shared_ptr<ui::Label>& stateLabel() const { return stateLabel_; }
    const std::shared_ptr<ui::Button>& editorButton() const { return editorButton_; }
    double titleHight() const { return titleHight_; }

protected:
    UserCenter_MyDiscloseDetailController() = default;

private:
    void buidScrollViewContent();
    void addDisclose_ImageWith(int count);
    void createVideoView(double top);
    void buildStateRow();
    void loadImageURLWithNum(int index);
    void imageViewLoadedImage(int tag, const ui::ImagePtr& image);
    // Photo `tag` (from 1) failed to load.
    void imageViewFailedToLoadImage(int tag);
    // Places the photos from their current heights, then the video, the
    // state row and the scroll content after them.
    void setDiscloseImageFrame();
    double photosHeight() const;

    std::shared_ptr<Disclose_listCellModel> detailCellModel_;
    std::shared_ptr<ui::ScrollView> discloseScrollView_;
    std::shared_ptr<ui::View> disclose_ImageView_;
    std::shared_ptr<ui::View> disclose_contView_;
    std::vector<std::shared_ptr<ui::ImageView>> imageArray_;
    std::shared_ptr<ui::ImageView> videoFrame_;
    std::shared_ptr<ui::Button> playBtn_;
    std::shared_ptr<ui::Label> stateLabel_;
    std::shared_ptr<ui::Button> editorButton_;
    double titleHight_ = 0;
};
