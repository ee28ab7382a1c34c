#pragma once

// The shared form of posting and editing a tip-off: the category bar with
// its underline, the quick-tag panel of the chosen category, the text view,
// the photo button with its source sheet and picker, up to four removable
// photo thumbnails uploaded one by one as soon as they are picked, and the
// progress HUD. A subclass builds its own title bar and extra controls and
// sends the form (sendForm()).
//
// The form refuses to send while an upload is under way (what is still
// uploading would silently be missing) and while it has no category to send.
//
// Main thread only; each photo upload runs on a thread of its own and hands
// its reply back to the main loop, where a screen that has gone drops it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/disclose/viewer/Disclose_CustomImage.h"
#include "app/kit/frame/BaseOfDravinViewController.h"
#include "app/requests/SendPublicNetworkRequest.h"
#include "platform/base/Value.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/alerts/ActionSheet.h"
#include "platform/ui/textinput/TextView.h"

namespace sdk {
class ProgressHUD;
}
namespace ui {
class Button;
class ImageView;
class ScrollView;
}  // namespace ui

class DiscloseFormViewController : public BaseOfDravinViewController,
                                   public PublicRequestDelegate,
                                   public ui::TextViewDelegate,
                                   public ui::ActionSheetDelegate,
                                   public media::ImagePickerControllerDelegate,
                                   public DiscloseImageOperationDelegate {
public:
    static constexpr const char* kTitle = "我要爆料";
    static constexpr const char* kCategoryPath = "/disclosure/main/getcategory";
    static constexpr const char* kCategoryRequestType = "ChannelList";
    static constexpr const char* kUploadPath = "/disclosure/main/uploadimage";
    static constexpr const char* kAlertTitle = "提示";
    static constexpr const char* kAlertButton = "确定";
    static constexpr const char* kTooManyPhotos = "上传的图片最多4张！";
    static constexpr const char* kPhotoFailedToast = "图片上传失败！";
    static constexpr const char* kSentMessage = "上传爆料成功！";
    static constexpr const char* kStillUploading = "图片或视频正在上传，请稍后再发布！";
    static constexpr const char* kNoCategories = "爆料分类未能加载，请返回后重试！";
    static constexpr const char* kAlbumChoice = "从相册中选图片";
    static constexpr const char* kCameraChoice = "从摄像头拍照片";
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kTagFormat = "%@【%@】";
    static constexpr std::size_t kMaxPhotos = 4;
    static constexpr double kThumbnailSize = 40;

    ~DiscloseFormViewController() override;
    void viewDidLoad() override;

    // Actions.
    // The title bar's send button.
    virtual void sureSendDislcosePressed() = 0;
    void selectImageButton();
    void switchChannel(ui::Button& button);
    void markButtonPressed(ui::Button& button);
    void requestChannelData();

    // The picked picture, reduced, is uploaded and becomes a thumbnail.
    void settingDiscloseImage(const ui::ImagePtr& image);

    // Delegates.
    bool shouldChangeTextInRange(ui::TextView& textView, base::Range range, const std::string& replacement) override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;
    void didFinishPickingMediaWithInfo(media::ImagePickerController& picker,
                                       const media::PickedMediaInfo& info) override;
    void imagePickerControllerDidCancel(media::ImagePickerController& picker) override;
    void disclose_deleteImage(Disclose_CustomImage& thumbnail) override;
    void withOpt(PublicHttpNetworkRequest& request, const base::Value& info) override;
    void withOpt(PublicHttpNetworkRequest& request, const std::optional<fnd::Error>& error) override;

    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
    const base::Array& channelArray() const { return channelArray_; }
    // Each category's name width and x position, as decimal texts.
    const std::vector<std::string>& pointArray() const { return pointArray_; }
    const std::vector<std::string>& everyArray() const { return everyArray_; }
    const std::shared_ptr<ui::ScrollView>& channelScroller() const { return channelScroller_; }
    const std::shared_ptr<ui::ScrollView>& markScroller() const { return markScroller_; }
    const std::shared_ptr<ui::ImageView>& buttonBackground() const { return buttonBackground_; }
    const std::shared_ptr<ui::Button>& selectButton() const { return selectButton_; }
    const std::shared_ptr<ui::Button>& photoButton() const { return photoButton_; }
    const std::vector<std::shared_ptr<Disclose_CustomImage>>& imageArray() const { return imageArray_; }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }
    const std::shared_ptr<SendPublicNetworkRequest>& request() const { return request_; }
    // The picked picture whose upload is under way (shown once it succeeds).
    const ui::ImagePtr& uploadImage() const { return uploadImage_; }
    // Whether a photo upload is under way.
    bool photoUploading() const { return photoUploading_; }
    // The category button of index `index`; nothing outside the bar.
    std::shared_ptr<ui::Button> categoryButton(std::size_t index) const;

protected:
    DiscloseFormViewController() = default;

    // ---- what a subclass decides ----
    virtual double categoryBarWidth() = 0;
    virtual ui::Rect tagPanelFrame() = 0;
    virtual double progressWidth() = 0;
    // The category that starts selected once the bar is built; nothing
    // selects none.
    virtual std::optional<std::size_t> initialCategory() const = 0;
    // The reply of a request of the subclass's own.
    virtual void formRequestSucceeded(PublicHttpNetworkRequest& request, const base::Value& info) {}
    virtual void formRequestFailed(PublicHttpNetworkRequest& request) {}
    // A picked movie (only a form that takes videos opens a movie picker).
    virtual void moviePicked(const std::string& mediaURL) {}
    // Whether an upload of the subclass (the video) is under way.
    virtual bool ownUploadUnderway() const { return false; }

    // ---- for subclasses ----
    // The bottom edge of the text view and of the photo button.
    double textViewBottom() const;
    double photoButtonBottom() const;
    // A blue form button ("上传照片", "上传视频").
    std::shared_ptr<ui::Button> makeFormButton(const char* name, const ui::Rect& frame, const char* title);
    // A thumbnail appended at the next slot (picture or stored address).
    void appendThumbnail(const std::shared_ptr<Disclose_CustomImage>& thumbnail, std::string imagefile);
    ui::Rect thumbnailFrame(std::size_t slot) const;
    // Refuses with an alert while an upload runs or no category is known;
    // true when the form may be sent.
    bool readyToSend();
    // The chosen category's "id" (nothing when none is chosen).
    std::optional<base::Value> selectedCategoryId() const;
    // "img1" … for the thumbnails in display order.
    void addPhotoParameters();
    void showAlert(const std::string& message);
    // After a successful send: the alert over the previous screen, then pop.
    void finishSent();
    // The photo sheet's two choices: a still from the saved-photos album, or
    // one taken with the camera (despite the name, never a video).
    void imageAction();
    void vedioAction();
    void presentPicker(media::ImagePickerSourceType source, std::string mediaType, double maximumDuration = 0);
    void addRightButtonAction(void (DiscloseFormViewController::*action)());
    // The title bar: title, back button and the subclass's send button.
    virtual void buidNavView();
    // Controls of the subclass below the shared form.
    virtual void buildExtras() {}

    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::ScrollView> channelScroller_;
    std::shared_ptr<ui::ScrollView> markScroller_;
    std::shared_ptr<ui::ImageView> buttonBackground_;
    std::shared_ptr<ui::Button> selectButton_;
    std::shared_ptr<ui::Button> photoButton_;
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
    std::shared_ptr<SendPublicNetworkRequest> request_;
    base::Array channelArray_;
    std::vector<std::string> pointArray_;
    std::vector<std::string> everyArray_;
    std::vector<std::shared_ptr<Disclose_CustomImage>> imageArray_;
    std::vector<std::shared_ptr<ui::Button>> categoryButtons_;
    ui::ImagePtr uploadImage_;
    bool photoUploading_ = false;

private:
    // Entry `index` of everyArray, read as a number.
    double everyAt(std::size_t index) const;
    void buildForm();
    void buidChannelScroller();
    void getChannelSize();
    void selectCategory(ui::Button& button);
    void buidMarkScroller(std::size_t category);
    void uploadDisloseImageData(const ui::ImagePtr& image);
    void finishUploadDisloseImageData(const std::optional<base::Value>& reply);
};
