#pragma once

// The base of the two screens that send to the traffic server from a panel
// over a picture of the screen below: the road report
// (TrafficDiscloseViewController) and the reply to one
// (Traffic_Replay_ViewController). It builds the 230-point bottom panel
// (the bar with the voice, photo and upload buttons; the photo panel with
// up to three uploaded thumbnails; the voice panel with its recorder and
// level images), the input bar on the keyboard of an invisible field, the
// progress HUD over the panel, and handles the recorder, the thumbnails,
// the camera and the success sound. The subclasses say what they send.
//
// Photos upload as they are taken, the recording as it ends (the recorder
// does it); the send carries their addresses. Every request runs on a
// thread of its own with the values it needs taken here, on the main
// thread, before it starts; its reply comes back to the main thread and is
// dropped when the screen has gone. A send that gets no reply only hides
// the HUD, a refused one shows the refusal, and both keep everything so the
// report can go again.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/traffic/client/RankingPostData.h"
#include "app/traffic/comment/TrafficUploadImage.h"
#include "app/traffic/send/NorvektCustomTextView.h"
#include "app/traffic/voice/TrafficRecordingAudioView.h"
#include "platform/base/Value.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/image/Image.h"

class QvbvLocalMagnder;
namespace sdk {
class ProgressHUD;
}
namespace ui {
class Button;
class ImageView;
class TextField;
}  // namespace ui

class TrafficSendViewController : public ui::ViewController,
                                  public RecordingAudioDelegate,
                                  public NorvektTextViewDelegate,
                                  public TrafficUploadImageDelegate,
                                  public media::ImagePickerControllerDelegate,
                                  public media::AudioPlayerDelegate {
public:
    static constexpr double kPanelHeight = 230;
    static constexpr double kBarHeight = 50;
    static constexpr double kKeyboardHeight = 216;
    static constexpr double kNavigationHeight = 44;
    static constexpr std::size_t kMostPhotos = 3;
    static constexpr double kSwapSeconds = 0.05;

    static constexpr const char* kPhotoFailedToast = "图片上传失败！请重新选取图片";
    static constexpr const char* kRefusedToast = "网络请求失败，请重试！";
    static constexpr const char* kSpeechCredit = "语音识别能力由科大讯飞提供";
    static constexpr const char* kPhotoFileType = "image";
    static constexpr const char* kSuccessSound = "voiceSucces";
    static constexpr const char* kSuccessSoundType = "mp3";

    static constexpr const char* kTopStripImage = "Traffic_DTop_BgImage.png";
    static constexpr const char* kBottomBackgroundImage = "Traffic_DBottom_BgImage.png";
    static constexpr const char* kVoiceButtonImage = "Traffic_DVoiceMark_Image.png";
    static constexpr const char* kKeyboardMarkImage = "Traffic_DKeybordMark_Image.png";
    static constexpr const char* kPhotoButtonImage = "Traffic_DPhotoMark_Image.png";
    static constexpr const char* kDotImage = "Traffic_DDop_Image.png";
    static constexpr const char* kUploadOffImage = "Traffic_DUploadeDE_Image.png";
    static constexpr const char* kUploadOnImage = "Traffic_DUploadeE_Image.png";
    static constexpr const char* kAddPhotoImage = "Traffic_DPhotoAdd_Image.png";
    static constexpr const char* kKeyboardButtonImage = "Traffic_DiscloseText_Image.png";
    static constexpr const char* kLeftIdleImage = "Traffic_DiscloseVoiceGL_Image.png";
    static constexpr const char* kRightIdleImage = "Traffic_DiscloseVoiceGR_Image.png";
    static constexpr const char* kLeftLevelFormat = "Traffic_DiscloseVoiceRL_Image%d.png";
    static constexpr const char* kRightLevelFormat = "Traffic_DiscloseVoiceRR_Image%d.png";

    ~TrafficSendViewController() override;

    // The view drawn into an opaque picture at the device's scale: what a
    // presenting screen hands over as the backImage.
    static ui::ImagePtr pictureOf(ui::View& view);

    const ui::ImagePtr& backImage() const { return backImage_; }
    void setBackImage(ui::ImagePtr image) { backImage_ = std::move(image); }
    // The photo last taken with the camera, kept while its upload runs.
    const ui::ImagePtr& updateImage() const { return updateImage_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Actions.
    void voiceButtonClick();
    void photoButtonClick();
    void textButtonChangePressed();
    void textButtonClick(ui::Button& sender);
    void addButtonClick();
    void cancelbuttonClick();
    void changeUploadButtonSelected();
    void setUploadImage(const std::string& url);
    void playerVoiceSucces();
    // The send's reply (nothing when none came).
    void finishSendTrafficContentData(const std::optional<base::Value>& reply);
    void finishUploadTrafficImageData(const std::optional<base::Value>& reply);

    // RecordingAudioDelegate
    void finishRecordingAudio(TrafficRecordingAudioView& view) override;
    void deleteRecordingAudio(TrafficRecordingAudioView& view) override;
    void changeVoiceImage(unsigned level) override;
    void startLoadingwsVoiceUpload() override;
    void hideLoadingwsVoiceUpload() override;
    // NorvektTextViewDelegate
    void cancel_EditorTextView(const std::string& text) override;
    void textViewOpration(unsigned long tag, const std::string& text) override;
    void sure_EditorTextViewWithInfor(const std::string& text) override;
    // TrafficUploadImageDelegate
    void upload_deleteImage(TrafficUploadImage& thumbnail) override;
    // media::ImagePickerControllerDelegate
    void didFinishPickingMediaWithInfo(media::ImagePickerController& picker,
                                       const media::PickedMediaInfo& info) override;
    void imagePickerControllerDidCancel(media::ImagePickerController& picker) override;
    // media::AudioPlayerDelegate
    void audioPlayerDidFinishPlaying(media::AudioPlayer& player, bool successfully) override;
    void audioPlayerDecodeErrorDidOccur(media::AudioPlayer& player, const fnd::Error& error) override {}

    // The parts, for the tests.
    const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }
    const std::shared_ptr<ui::View>& voiceView() const { return voiceView_; }
    const std::shared_ptr<ui::View>& photoView() const { return photoView_; }
    std::shared_ptr<ui::Button> selectButton() const { return selectButton_.lock(); }
    const std::shared_ptr<ui::ImageView>& vMarkImage() const { return vMarkImage_; }
    const std::shared_ptr<ui::ImageView>& pMarkImage() const { return pMarkImage_; }
    const std::vector<std::shared_ptr<TrafficUploadImage>>& imageArray() const { return imageArray_; }
    const std::shared_ptr<ui::Button>& addButton() const { return addButton_; }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }
    const std::shared_ptr<NorvektCustomTextView>& input_textView() const { return input_textView_; }
    const std::shared_ptr<ui::TextField>& contentText() const { return contentText_; }
    const std::shared_ptr<ui::Button>& voiceButton() const { return voiceButton_; }
    const std::shared_ptr<ui::Button>& photoButton() const { return photoButton_; }
    const std::shared_ptr<ui::Button>& uploadButton() const { return uploadButton_; }
    const std::shared_ptr<ui::Button>& keyboardButton() const { return keyboardButton_; }
    const std::vector<std::shared_ptr<TrafficRecordingAudioView>>& voiceArray() const { return voiceArray_; }
    std::shared_ptr<TrafficRecordingAudioView> currentAudioView() const { return currentAudioView_.lock(); }
    const std::shared_ptr<ui::ImageView>& leftVoiceImage() const { return leftVoiceImage_; }
    const std::shared_ptr<ui::ImageView>& rightVoiceImage() const { return rightVoiceImage_; }
    const std::shared_ptr<media::AudioPlayer>& theAudio() const { return theAudio_; }
    const std::shared_ptr<QvbvLocalMagnder>& locak() const { return locak_; }

protected:
    TrafficSendViewController() = default;

    // The recorder's tag, which chooses its upload category.
    virtual long recorderTag() const = 0;
    // The photos' upload category.
    virtual std::string uploadCategory() const = 0;
    virtual ui::Rect uploadButtonFrame(double width) const = 0;
    // The blocking request of a send, with every value it needs taken now.
    virtual std::function<RankingPostData::Reply(RankingPostData&)> sendRequest() = 0;
    // The toast of an accepted send without a voice part.
    virtual const char* successToast() const = 0;
    // Runs first when a send was accepted.
    virtual void sendAccepted() {}

    // Starts the send on a thread of its own.
    void sendTrafficContentData();

    // The typed text, the photos' addresses in order and the voice part.
    std::string reportText() const;
    std::vector<std::string> photoAddresses() const;
    TrafficPostExtras postExtras() const;
    // The invisible field resigns and takes the bar's text.
    void takeText(const std::string& text);
    void showProgress();
    void hideProgress();
    void closeScreen();

private:
    void buildBackground();
    void buildBottomPanel();
    void buildBar();
    void buildPhotoPanel();
    void buildVoicePanel();
    void switchPanel(const std::shared_ptr<ui::Button>& button, const std::shared_ptr<ui::View>& panel);
    void enableOtherRecorders(const TrafficRecordingAudioView& view, bool enabled);
    void showIdleLevels();
    void moveAddButtonBehind(const ui::View* last);
    void uploadTrafficImageData(ui::ImagePtr image);

    std::shared_ptr<ui::View> bottomView_;
    std::shared_ptr<ui::View> voiceView_;
    std::shared_ptr<ui::View> photoView_;
    std::weak_ptr<ui::Button> selectButton_;
    std::shared_ptr<ui::ImageView> vMarkImage_;
    std::shared_ptr<ui::ImageView> pMarkImage_;
    std::vector<std::shared_ptr<TrafficUploadImage>> imageArray_;
    ui::ImagePtr updateImage_;
    std::shared_ptr<ui::Button> addButton_;
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
    std::shared_ptr<NorvektCustomTextView> input_textView_;
    std::shared_ptr<ui::TextField> contentText_;
    std::shared_ptr<ui::Button> voiceButton_;
    std::shared_ptr<ui::Button> photoButton_;
    std::shared_ptr<ui::Button> uploadButton_;
    std::shared_ptr<ui::Button> keyboardButton_;
    std::vector<std::shared_ptr<TrafficRecordingAudioView>> voiceArray_;
    std::shared_ptr<QvbvLocalMagnder> locak_;
    std::weak_ptr<TrafficRecordingAudioView> currentAudioView_;
    std::shared_ptr<ui::ImageView> leftVoiceImage_;
    std::shared_ptr<ui::ImageView> rightVoiceImage_;
    std::shared_ptr<media::AudioPlayer> theAudio_;
    ui::ImagePtr backImage_;
};
