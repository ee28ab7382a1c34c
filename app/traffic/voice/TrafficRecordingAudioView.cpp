/*
 * Runs one voice report from a held finger to an uploaded MP3. A long press asks for the
 * microphone and starts a one-second timer and the speech recognizer; lifting the finger or
 * reaching the time limit stops both, and the recognizer's completion leads on to encoding, upload
 * and the play button. The timer pointer doubles as the sign that a recording is running. Two
 * flags decide whether a completion is used: unFinish_ marks a recording that is still too short,
 * and stopBool_ says that the view itself has asked for the stop.
 */
#include "app/traffic/voice/TrafficRecordingAudioView.h"

#include "app/account/record/InforResource.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/network/NullSafe.h"
#include "app/requests/PublicForm_SendImageRequest.h"
#include "app/traffic/models/TrafficServerReply.h"
#include "app/traffic/voice/MicrophonePermission.h"
#include "app/traffic/voice/RecognizerFactory.h"
#include "app/traffic/voice/TrafficMp3Encoder.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/runloop/Timer.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/speech/SpeechResultParser.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/textinput/TextView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kButtonAreaTop = 40;
constexpr double kButtonAreaSide = 90;
constexpr double kPromptHeight = 30;
constexpr double kPromptFontSize = 14;
constexpr const char* kUploadFileType = "audio";

ui::ImagePtr recorderImage(const char* name) { return ui::Image::imageNamed(name); }

std::optional<base::Value> uploadWithTheSharedRequest(const std::string& uid, const base::Data& mp3,
                                                      const std::string& category) {
    return PublicForm_SendImageRequest().uploadAudioToUid(uid, mp3, category, kUploadFileType);
}

void removeIfPresent(const std::string& path) {
    auto& files = fnd::FileManager::defaultManager();
    if (files.fileExistsAtPath(path)) files.removeItemAtPath(path);
}

}  // namespace

std::shared_ptr<TrafficRecordingAudioView> TrafficRecordingAudioView::initWithFrame(const ui::Rect& frame, long) {
    return adopt(new TrafficRecordingAudioView(frame));
}

// The audio player and the timer are separate objects that could outlive the view, so they are
// stopped here explicitly.
TrafficRecordingAudioView::~TrafficRecordingAudioView() {
    if (keepTimer_) keepTimer_->invalidate();
    if (theAudio_) theAudio_->stop();
    if (!recognizer_) return;
    // The recognizer was given a weak pointer to this view, which has expired by the time the
    // destructor runs. A null delegate therefore means nobody has replaced it, while a live one
    // belongs to a later user. It is read before stopRecognizer(), which might alter it.
    const bool stillOurs = !recognizer_->delegate();
    RecognizerFactory::stopRecognizer(recognizer_, this);
    // Leave the shared recognizer as the next user expects it, unless a
    // later user has taken it over already.
    if (stillOurs) {
        recognizer_->setParameter(std::string(sdk::kSpeechAudioSourceMicrophone),
                                  std::string(sdk::kSpeechParamAudioSource));
        recognizer_->setParameter("", std::string(sdk::kSpeechParamAudioPath));
    }
}

// The parts are built here and not in the constructor, because the button and the gesture take a
// shared pointer to this view, and none exists while the constructor runs.
void TrafficRecordingAudioView::didCreate() {
    ui::View::didCreate();
    uploader_ = uploadWithTheSharedRequest;
    buildParts();
}

void TrafficRecordingAudioView::buildParts() {
    secondsLabel_ = ui::Label::create(ui::Rect(0, 0, kButtonAreaSide, kPromptHeight));
    secondsLabel_->setName("secondsLabel");
    secondsLabel_->setBackgroundColor(ui::Color::clearColor());
    secondsLabel_->setTextColor(ui::Color::grayColor());
    secondsLabel_->setFont(ui::Font::systemFontOfSize(kPromptFontSize));
    secondsLabel_->setTextAlignment(ui::TextAlignment::Center);
    secondsLabel_->setText(kIdlePrompt);
    addSubview(secondsLabel_);

    // The background, the mark and the play button fill the same square, from y 40 to 130. The
    // play button begins hidden; a finished upload shows it in place of the mark, and
    // cancelButtonClick() swaps them back.
    const ui::Rect buttonArea(0, kButtonAreaTop, kButtonAreaSide, kButtonAreaSide);
    bgImageview_ = ui::ImageView::create(buttonArea);
    bgImageview_->setName("bgImageview");
    bgImageview_->setImage(recorderImage(kBackgroundImage));
    addSubview(bgImageview_);
    markImageview_ = ui::ImageView::create(buttonArea);
    markImageview_->setName("markImageview");
    markImageview_->setImage(recorderImage(kMarkImage));
    addSubview(markImageview_);

    playButton_ = ui::Button::create(buttonArea);
    playButton_->setName("playButton");
    playButton_->setImage(recorderImage(kPlayImage), ui::ControlState::Normal);
    playButton_->setImage(recorderImage(kStopImage), ui::ControlState::Selected);
    playButton_->addTarget(sharedFromThis<TrafficRecordingAudioView>(), &TrafficRecordingAudioView::playButtonClick,
                           ui::ControlEvent::TouchUpInside);
    playButton_->setHidden(true);
    addSubview(playButton_);

    // Its frame is empty, so it serves as a store for the recognized text: onResults() appends to
    // it, and onCompleted() tests whether anything was said.
    resultView_ = ui::TextView::create(ui::Rect());
    resultView_->setName("resultView");
    addSubview(resultView_);

    publicProgress_ = sdk::ProgressHUD::create(bounds());
    publicProgress_->setName("publicProgress");
    addSubview(publicProgress_);

    press_ = ui::LongPressGestureRecognizer::create(sharedFromThis<TrafficRecordingAudioView>(),
                                                    &TrafficRecordingAudioView::handleLongPress);
    press_->setAllowableMovement(kAllowableMovement);
    addGestureRecognizer(press_);
}

// The view's tag selects the upload category: 0 gives "traffic" and 1 gives "traffic_comment".
// Another tag gives an empty category, which is passed on to the uploader unchanged.
std::string TrafficRecordingAudioView::uploadCategory(long tag) {
    if (tag == 0) return "traffic";
    if (tag == 1) return "traffic_comment";
    return "";
}

// 75 seconds give 75 / 60 = 1 and 75 % 60 = 15, shown as "01:15".
std::string TrafficRecordingAudioView::elapsedText(int seconds) {
    return base::format("%02d:%02d", seconds / 60, seconds % 60);
}

// The name is fixed, so a new recording replaces the previous MP3, and encoding, playback and
// removal all meet at the same file.
std::string TrafficRecordingAudioView::encodedFilePath() {
    return fnd::documentsDirectory() + "/" + kEncodedFileName;
}

// The flag is read in handleLongPress(); a timer or recognizer already running is not touched
// here.
void TrafficRecordingAudioView::setrecognizerBool(bool enabled) {
    recognizerBool_ = enabled;
    markImageview_->setImage(recorderImage(enabled ? kMarkImage : kMarkOffImage));
}

std::weak_ptr<TrafficRecordingAudioView> TrafficRecordingAudioView::weakSelf() {
    return sharedFromThis<TrafficRecordingAudioView>();
}

bool TrafficRecordingAudioView::recognizerIsListening() const { return recognizer_ && recognizer_->isListening(); }

// ---- recording ----

void TrafficRecordingAudioView::handleLongPress(ui::GestureRecognizer& press) {
    if (!recognizerBool_) return;
    const ui::GestureState state = press.state();
    // Only a lifted finger stops: a press the system cancels (a call, an
    // alert) leaves the recording running to the 30th second.
    if (state == ui::GestureState::Ended) {
        fingerDown_ = false;
        // There is no timer if the finger lifts before the microphone answer or after the time
        // limit has already stopped the recording, so there is nothing to stop then.
        if (keepTimer() != nullptr) stopListeningReloadVoice();
        return;
    }
    if (state != ui::GestureState::Began) return;
    fingerDown_ = true;
    traffic_voice::askForMicrophone(base::guard(weakSelf(), [](TrafficRecordingAudioView& self) {
        // The answer may come after the finger has lifted.
        if (self.fingerDown_ && self.keepTimer() == nullptr) self.startRecording();
    }));
}

void TrafficRecordingAudioView::startRecording() {
    sdk::Toast::show(kStartSpeakingToast);
    // Started ahead of the recognizer, so that a failed start still leaves a timer for the lifted
    // finger or the time limit to act on. The guarded callback holds the view weakly, and a
    // repeating timer does not keep it alive.
    keepTimer_ = rt::Timer::scheduledTimer(
        1.0, rt::Repeats::Yes,
        base::guard(weakSelf(), [](TrafficRecordingAudioView& self, rt::Timer&) { self.handleMaxShowTimer(); }));
    // onResults() only appends, so text left from the last recording would make a silent one look
    // spoken.
    resultView_->setText("");
    secondRecod_ = 0;
    unFinish_ = true;
    recognizer_ = RecognizerFactory::CreateRecognizer(
        std::weak_ptr<sdk::SpeechRecognizerDelegate>(weakSelf().lock()),
        sdk::kSpeechDomainDictation);
    // Set before listening starts, as the recognizer must know by then where to save the sound.
    // audio_PCMtoMP3() later asks the recognizer for this path.
    recognizer_->setParameter(std::string(RecognizerFactory::kAudioFileName), std::string(sdk::kSpeechParamAudioPath));
    recognizer_->setParameter(std::string(sdk::kSpeechAudioSourceMicrophone),
                              std::string(sdk::kSpeechParamAudioSource));
    if (!recognizer_->startListening()) return;  // the stop finds it not listening
    // From here until a stop is requested, onCompleted() ignores a recognition that ends by
    // itself.
    stopBool_ = false;
    secondsLabel_->setText(elapsedText(0));
    bgImageview_->setImage(recorderImage(kBackgroundRecordingImage));
    markImageview_->setImage(recorderImage(kMarkOffImage));
}

void TrafficRecordingAudioView::handleMaxShowTimer() {
    // The old count is compared: the first tick sees 0 and leaves the recording too short, the
    // second sees 1 and clears unFinish_. A press must therefore last about two seconds to be
    // kept.
    if (secondRecod_++ >= 1) unFinish_ = false;
    if (secondRecod_ >= kLongestSeconds) stopListeningReloadVoice();
    secondsLabel_->setText(elapsedText(secondRecod_));
}

// Invalidating ends the ticks, and clearing the pointer lets the next press start a recording.
// Calling it again without a timer does nothing.
void TrafficRecordingAudioView::invalidateKeepTimer() {
    if (keepTimer_) keepTimer_->invalidate();
    keepTimer_.reset();
}

void TrafficRecordingAudioView::stopListeningReloadVoice() {
    // Ending the timer first means that a finger lifted after the time limit does not stop the
    // recording a second time.
    invalidateKeepTimer();
    // Must be set before stopListening(), because onCompleted() drops its result while this is
    // false.
    stopBool_ = true;
    // Either listening failed to start or the recognizer has already finished while the finger was
    // down. No upload follows: the user is told and the files are removed.
    if (!recognizerIsListening()) {
        QVAlertView::initWithTitle(std::string(kStoppedTitle), std::string(kStoppedMessage), {}, std::string("确定"))->show();
        markImageview_->setImage(recorderImage(kMarkImage));
        cancelButtonClick();
        return;
    }
    recognizer_->stopListening();
    // Fewer than two ticks: the recording is dropped when recognition ends.
    if (unFinish_) return;
    // The owner now waits for an outcome: giveUp() and a failed upload call
    // hideLoadingwsVoiceUpload(), and a successful upload calls finishRecordingAudio().
    if (auto owner = delegate()) owner->startLoadingwsVoiceUpload();
}

// ---- the recognizer ----

void TrafficRecordingAudioView::onVolumeChanged(int volume) {
    // Repeated reports of the same level are dropped, so the owner is called only when the level
    // changes.
    if (volume == currentSound_) return;
    currentSound_ = volume;
    if (auto owner = delegate()) owner->changeVoiceImage(static_cast<unsigned>(volume));
}

// Results can come in several parts, so each is added to the text gathered so far.
void TrafficRecordingAudioView::onResults(const base::Array& results, bool) {
    resultView_->setText(resultView_->text() +
                         sdk::SpeechResultParser::textOfResults(results, sdk::SpeechResultParser::Candidates::Every));
}

void TrafficRecordingAudioView::onEndOfSpeech() {
    markImageview_->setImage(recorderImage(kMarkImage));
    cancelButtonClick();
}

void TrafficRecordingAudioView::onCompleted(const sdk::SpeechError& error) {
    // A dropped short press, or recognition ending while the finger is down.
    if (unFinish_ || !stopBool_) return;
    // An error ends the attempt even if some text has already arrived.
    if (error.errorCode != 0) {
        giveUp();
        return;
    }
    if (resultView_->text().empty()) {
        sdk::Toast::show(kNothingSaidToast);
        invalidateKeepTimer();
        giveUp();
        return;
    }
    // Puts the owner's level picture back to zero directly; currentSound_ keeps the last reported
    // level.
    if (auto owner = delegate()) owner->changeVoiceImage(0);
    audio_PCMtoMP3();
}

// The shared way out when recognition or encoding yields nothing to upload: it ends the owner's
// waiting, then deletes the files and restores the idle look.
void TrafficRecordingAudioView::giveUp() {
    if (auto owner = delegate()) owner->hideLoadingwsVoiceUpload();
    cancelButtonClick();
}

// ---- encoding and upload ----

void TrafficRecordingAudioView::audio_PCMtoMP3() {
    const std::string capture = recognizer_ ? recognizer_->audioPath() : std::string();
    const std::string mp3Path = encodedFilePath();
    const auto encoded = TrafficMp3Encoder::encode(capture, mp3Path);
    // The encoder returns only a result, so the bytes are read back from the file. A missing
    // capture, a failed encoding and an unreadable file all end in the branch below.
    const auto mp3 = encoded == TrafficMp3Encoder::Result::Encoded ? fnd::dataWithContentsOfFile(mp3Path) : std::nullopt;
    if (!mp3) {
        // Nothing usable was captured: as if nothing had been said.
        sdk::Toast::show(kNothingSaidToast);
        giveUp();
        return;
    }
    uploadTrafficAudioData(*mp3);
}

void TrafficRecordingAudioView::uploadTrafficAudioData(base::Data mp3) {
    publicProgress_->show(ui::Animated::Yes);
    // Everything the thread needs is taken here, on the main thread.
    rt::Thread::detach([weak = weakSelf(), upload = uploader_, uid = InforResource::signedInUserId(),
                        category = uploadCategory(tag()), mp3 = std::move(mp3)] {
        auto reply = upload(uid, mp3, category);
        // Views may be changed only on the main thread, so the reply travels back there. If the
        // view has gone by then, the reply is dropped.
        rt::DispatchQueue::main()->async(base::guard(weak, [reply = std::move(reply)](TrafficRecordingAudioView& self) {
            self.finishUploadTrafficAudioData(reply);
        }));
    });
}

void TrafficRecordingAudioView::finishUploadTrafficAudioData(const std::optional<base::Value>& reply) {
    publicProgress_->hide(ui::Animated::Yes);
    // No reply at all and a reply that reports failure are handled alike.
    if (!reply || !trafficReplySucceeded(*reply)) {
        // Nothing is attached and the view stays as the stopped recording
        // left it; the owner only stops waiting.
        sdk::Toast::show(kUploadFailedToast);
        if (auto owner = delegate()) owner->hideLoadingwsVoiceUpload();
        return;
    }
    sdk::Toast::show(kUploadedToast);
    // Stored before the owner is called, since the owner receives this view and can then read the
    // address from it.
    audioUrl_ = stringObjectForKey(dictionaryObjectForKey(*reply, "data"), "url");
    if (auto owner = delegate()) owner->finishRecordingAudio(*this);
    bgImageview_->setImage(recorderImage(kBackgroundImage));
    invalidateKeepTimer();
    // The mark gives way to the play button, which plays the local MP3 and not the uploaded
    // address; that file must therefore stay in place after the upload.
    markImageview_->setHidden(true);
    playButton_->setHidden(false);
}

// ---- reset and listening ----

void TrafficRecordingAudioView::cancelButtonClick() {
    // The files go before the owner is told, so it finds the recording already deleted. The timer
    // and the recognizer are left alone; stopping them is up to the callers.
    removeIfPresent(RecognizerFactory::capturePath());
    removeIfPresent(encodedFilePath());
    if (auto owner = delegate()) owner->deleteRecordingAudio(*this);
    bgImageview_->setImage(recorderImage(kBackgroundImage));
    playButton_->setHidden(true);
    markImageview_->setHidden(false);
    secondsLabel_->setText(kIdlePrompt);
}

void TrafficRecordingAudioView::playButtonClick(ui::Button&) {
    // The button's selected state is the record of whether something is playing, so a second tap
    // stops it.
    if (playButton_->isSelected()) {
        stopPlaying();
        return;
    }
    // Nothing is played while the recognizer listens, or the microphone would pick up the sound.
    if (recognizerIsListening()) return;
    theAudio_ = media::AudioPlayer::createWithContentsOfFile(encodedFilePath());
    // If no player can be made from the file, the button keeps its play picture.
    if (!theAudio_) return;
    theAudio_->setDelegate(std::weak_ptr<media::AudioPlayerDelegate>(weakSelf().lock()));
    theAudio_->setVolume(1.0f);
    theAudio_->prepareToPlay();
    theAudio_->play();
    playButton_->setSelected(true);
}

// Reached by a tap, by the end of the file and by a decoding error. Without a player it just
// resets the button.
void TrafficRecordingAudioView::stopPlaying() {
    if (theAudio_) theAudio_->stop();
    theAudio_.reset();
    playButton_->setSelected(false);
}

// stopPlaying() releases theAudio_, which may destroy the player passed in here, so the argument
// must not be used after the call.
void TrafficRecordingAudioView::audioPlayerDidFinishPlaying(media::AudioPlayer&, bool) { stopPlaying(); }

// A file that fails to decode ends the listening too, so the button does
// not stay in its stop state over a silent player.
void TrafficRecordingAudioView::audioPlayerDecodeErrorDidOccur(media::AudioPlayer&, const fnd::Error&) {
    stopPlaying();
}
