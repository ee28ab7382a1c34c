#pragma once

// The hold-to-talk control of a voice road report (90 x 160 points): while
// a finger is down the shared recognizer records and transcribes; when it
// lifts (or at the 30th second) the capture is encoded to MP3 and uploaded
// on a thread of its own. The embedding screen is the weak delegate and,
// once told of a finished upload, sends its report with the address
// (audioUrl), the length in seconds (secondRecod) and the words
// (resultView). Afterwards the recording can be listened to.
//
// Its tag chooses the upload's category: 0 "traffic" (the report), 1
// "traffic_comment" (the reply), anything else "". One recording exists at a
// time: the capture is the recognizer's "asr.pcm", the encoding "auld.mp3"
// in the documents folder. Main thread, except the upload.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/Value.h"
#include "platform/media/AudioPlayer.h"
#include "platform/sdk/speech/SpeechRecognizer.h"
#include "platform/ui/views/View.h"

namespace rt {
class Timer;
}
namespace sdk {
class ProgressHUD;
}
namespace ui {
class Button;
class ImageView;
class Label;
class GestureRecognizer;
class LongPressGestureRecognizer;
class TextView;
}  // namespace ui

class TrafficRecordingAudioView;

class RecordingAudioDelegate {
public:
    virtual ~RecordingAudioDelegate() = default;
    // The upload succeeded; audioUrl is set.
    virtual void finishRecordingAudio(TrafficRecordingAudioView& view) {}
    // The view was reset; any recording is gone.
    virtual void deleteRecordingAudio(TrafficRecordingAudioView& view) {}
    // The input level, 0 when recording ends.
    virtual void changeVoiceImage(unsigned level) {}
    // A recording long enough to keep has stopped: show the waiting mark.
    virtual void startLoadingwsVoiceUpload() {}
    // The recording was given up: hide the waiting mark.
    virtual void hideLoadingwsVoiceUpload() {}
};

class TrafficRecordingAudioView : public ui::View,
                                  public sdk::SpeechRecognizerDelegate,
                                  public media::AudioPlayerDelegate {
public:
    static constexpr double kWidth = 90;
    static constexpr double kHeight = 160;
    static constexpr int kLongestSeconds = 30;
    static constexpr double kAllowableMovement = 30;

    static constexpr const char* kIdlePrompt = "按住不放说话";
    static constexpr const char* kStartSpeakingToast = "开始说话!";
    static constexpr const char* kNothingSaidToast = "你好像没有说话哦!";
    static constexpr const char* kUploadedToast = "上传成功!";
    static constexpr const char* kUploadFailedToast = "网络请求失败，请重试！";
    static constexpr const char* kStoppedTitle = "提示";
    static constexpr const char* kStoppedMessage = "录音已终止";
    static constexpr const char* kEncodedFileName = "auld.mp3";

    static constexpr const char* kBackgroundImage = "Traffic_DVbg_Image.png";
    static constexpr const char* kBackgroundRecordingImage = "Traffic_DVbg_ImageON.png";
    static constexpr const char* kMarkImage = "Traffic_DVMark_Image.png";
    static constexpr const char* kMarkOffImage = "Traffic_DVMark_ImageON.png";
    static constexpr const char* kPlayImage = "Traffic_DVPlay_Image.png";
    static constexpr const char* kStopImage = "Traffic_DVstop_Image.png";

    // Sends the encoded recording (blocking, on the upload thread) and
    // returns the parsed reply, or nothing. The default is
    // PublicForm_SendImageRequest::uploadAudioToUid with the file type "audio".
    using Uploader = std::function<std::optional<base::Value>(const std::string& uid, const base::Data& mp3,
                                                              const std::string& category)>;

    // initWithFrame:andTag: — the tag argument is not used; the owner sets
    // the view's tag afterwards.
    static std::shared_ptr<TrafficRecordingAudioView> initWithFrame(const ui::Rect& frame, long tag = 0);
    ~TrafficRecordingAudioView() override;
    std::string className() const override { return "TrafficRecordingAudioView"; }

    std::shared_ptr<RecordingAudioDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RecordingAudioDelegate> delegate) { delegate_ = std::move(delegate); }
    void setUploader(Uploader uploader) { uploader_ = std::move(uploader); }

    // Enables or disables recording (the mark shows which).
    void setrecognizerBool(bool enabled);
    bool recognizerBool() const { return recognizerBool_; }

    int secondRecod() const { return secondRecod_; }
    void setSecondRecod(int seconds) { secondRecod_ = seconds; }
    const std::shared_ptr<ui::TextView>& resultView() const { return resultView_; }
    void setResultView(std::shared_ptr<ui::TextView> value) { resultView_ = std::move(value); }
    const std::string& audioUrl() const { return audioUrl_; }
    void setAudioUrl(std::string address) { audioUrl_ = std::move(address); }
    // The recognizer of the current (or last) recording, none before the
    // first press.
    const std::shared_ptr<sdk::SpeechRecognizer>& recognizer() const { return recognizer_; }

    // The category the tag chooses.
    static std::string uploadCategory(long tag);
    // The elapsed time as "mm:ss".
    static std::string elapsedText(int seconds);
    // Where the encoded recording is kept.
    static std::string encodedFilePath();

    // The steps, public for the owner and the tests.
    void handleLongPress(ui::GestureRecognizer& press);
    void handleMaxShowTimer();
    void stopListeningReloadVoice();
    void playButtonClick(ui::Button& sender);
    void cancelButtonClick();
    void audio_PCMtoMP3();
    void uploadTrafficAudioData(base::Data mp3);
    void finishUploadTrafficAudioData(const std::optional<base::Value>& reply);

    // The parts, for the owner and the tests.
    const std::shared_ptr<ui::Label>& secondsLabel() const { return secondsLabel_; }
    const std::shared_ptr<ui::ImageView>& bgImageview() const { return bgImageview_; }
    const std::shared_ptr<ui::ImageView>& markImageview() const { return markImageview_; }
    const std::shared_ptr<ui::Button>& playButton() const { return playButton_; }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }
    const std::shared_ptr<ui::LongPressGestureRecognizer>& pressRecognizer() const { return press_; }
    // The one-second ticker of a recording; set while recording.
    const std::shared_ptr<rt::Timer>& keepTimer() const { return keepTimer_; }
    // The player of the encoded file while listening.
    const std::shared_ptr<media::AudioPlayer>& theAudio() const { return theAudio_; }
    // The recording is still too short to keep.
    bool unFinish() const { return unFinish_; }
    // The recording has been stopped.
    bool stopBool() const { return stopBool_; }
    // The last volume level passed on to the delegate.
    int currentSound() const { return currentSound_; }

    // sdk::SpeechRecognizerDelegate
    void onResults(const base::Array& results, bool isLast) override;
    void onVolumeChanged(int volume) override;
    void onEndOfSpeech() override;
    void onCompleted(const sdk::SpeechError& error) override;

    // media::AudioPlayerDelegate
    void audioPlayerDidFinishPlaying(media::AudioPlayer& player, bool successfully) override;
    void audioPlayerDecodeErrorDidOccur(media::AudioPlayer& player, const fnd::Error& error) override;

protected:
    explicit TrafficRecordingAudioView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    void buildParts();
    void startRecording();
    void invalidateKeepTimer();
    // Gives up a recording after the owner was told to wait: hides its
    // waiting mark and resets.
    void giveUp();
    void stopPlaying();
    bool recognizerIsListening() const;
    std::weak_ptr<TrafficRecordingAudioView> weakSelf();

    std::weak_ptr<RecordingAudioDelegate> delegate_;
    Uploader uploader_;

    std::shared_ptr<ui::ImageView> bgImageview_;
    std::shared_ptr<ui::ImageView> markImageview_;
    std::shared_ptr<ui::Button> playButton_;
    std::shared_ptr<ui::Label> secondsLabel_;
    std::shared_ptr<ui::TextView> resultView_;
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
    std::shared_ptr<ui::LongPressGestureRecognizer> press_;
    std::shared_ptr<media::AudioPlayer> theAudio_;
    std::shared_ptr<rt::Timer> keepTimer_;
    std::shared_ptr<sdk::SpeechRecognizer> recognizer_;

    bool recognizerBool_ = true;
    bool fingerDown_ = false;
    bool unFinish_ = false;
    bool stopBool_ = true;
    int currentSound_ = 0;
    int secondRecod_ = 0;
    std::string audioUrl_;
};
