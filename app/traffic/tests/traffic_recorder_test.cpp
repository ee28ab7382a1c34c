// The hold-to-talk voice recorder: the counter on the virtual clock, the
// press rules (short presses, the 30th second, a cancelled press, a
// disabled recorder), the scripted recognizer's words, the MP3 that LAME
// writes, the upload as the server sees it and how its reply is read,
// listening, and every way a recording is given up.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/kit/frame/QVAlertView.h"
#include "app/traffic/tests/traffic_reports_fixture.h"
#include "app/traffic/voice/RecognizerFactory.h"
#include "app/traffic/voice/TrafficMp3Encoder.h"
#include "app/traffic/voice/TrafficRecordingAudioView.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MediaLog.h"
#include "platform/media/testing/Mp3Reading.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/speech/SpeechRecognizer.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/textinput/TextView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Drives the recorder with real touches on a virtual clock, against a scripted recognizer and a
// test server. A test scripts the next session, presses, lets seconds pass and lifts; the stop
// then ends recognition, resets the view, encodes the capture to MP3 and uploads it, while the
// owner's call list records the order. The recognizer, audio session and sound files are shared
// and not per recorder, so resetState clears the shared objects between tests. A script has to be
// set before the press that is to use it.
constexpr const char* kUploadPath = "/api/usercenter/file_upload";

using traffic_test::capture;
using traffic_test::resultFragment;

// Writes each delegate call down as text in one list, so a single comparison checks which calls
// came, how often and in what order.
class RecorderOwner : public RecordingAudioDelegate {
public:
    // Reads the address from the view during the call, so the recorder must have stored it before
    // it reports the finish.
    void finishRecordingAudio(TrafficRecordingAudioView& view) override { calls.push_back("finish " + view.audioUrl()); }
    void deleteRecordingAudio(TrafficRecordingAudioView& view) override {
        calls.push_back("delete");
        // Taken during the call, because the reset goes on to put the idle prompt back and the
        // final count would be lost.
        labelsAtReset.push_back(view.secondsLabel()->text());
    }
    void changeVoiceImage(unsigned level) override { calls.push_back("volume " + std::to_string(level)); }
    void startLoadingwsVoiceUpload() override { calls.push_back("startLoading"); }
    void hideLoadingwsVoiceUpload() override { calls.push_back("hideLoading"); }

    // For tests that care whether a call came at all and not about its place or number.
    bool saw(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
    std::vector<std::string> calls;
    std::vector<std::string> labelsAtReset;  // the counter as each reset began
};

// The voice panel of a sending screen, holding one recorder as its screens do.
class VoicePanelScreen : public ui::ViewController {
public:
    static std::shared_ptr<VoicePanelScreen> create() { return std::shared_ptr<VoicePanelScreen>(new VoicePanelScreen()); }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view()->setBackgroundColor(ui::Color::grey255(245));
        // Centres the recorder: a view 320 wide and a recorder 200 wide would give a left edge of
        // 60.
        const double left = (view()->bounds().size.width - TrafficRecordingAudioView::kWidth) / 2;
        recorder = TrafficRecordingAudioView::initWithFrame(
            ui::Rect(left, 80, TrafficRecordingAudioView::kWidth, TrafficRecordingAudioView::kHeight), 0);
        view()->addSubview(recorder);
    }
    // Null until the view has loaded.
    std::shared_ptr<TrafficRecordingAudioView> recorder;

private:
    VoicePanelScreen() = default;
};

class TrafficRecorderTest : public traffic_test::TrafficReportsTest {
protected:
    void SetUp() override {
        TrafficReportsTest::SetUp();
        screen = VoicePanelScreen::create();
        showInNavigation(screen);
        // Taken only after the screen is shown, since viewDidLoad is what creates the recorder.
        recorder = screen->recorder;
        recorder->setDelegate(owner);
    }

    void resetState() override {
        TrafficReportsTest::resetState();
        // Drops the shared recognizer along with any script, delegate or parameters an earlier
        // test left on it.
        sdk::SpeechRecognizer::destroy();
        media::AudioSession::resetForTesting();
        media::AudioPlayer::resetForTesting();
        media::MediaLog::shared().clear();
    }

    // Looks the instance up each time instead of keeping it, because destroying the recognizer
    // would leave a kept reference dangling.
    sdk::SpeechRecognizer& recognizer() { return *sdk::SpeechRecognizer::sharedInstance(); }

    // Puts a finger on the recorder (on its prompt, clear of the listen
    // button) and holds it past the long-press delay.
    std::shared_ptr<ui::Touch> press() {
        auto finger = ui::TouchDriver::down(ui::query::screenFrame(*recorder->secondsLabel()).center());
        // The extra hundredth of a second carries the clock clearly past the long-press delay
        // instead of stopping right on it.
        loop.advance(recorder->pressRecognizer()->minimumPressDuration() + 0.01);
        settleWithPictures();
        return finger;
    }

    // Moves a second at a time, so a count of 9 gives the counter nine ticks; pictures and replies
    // are settled once, after the last.
    void ticks(int count) {
        for (int i = 0; i < count; ++i) loop.advance(1.0);
        settleWithPictures();
    }

    // Settling after the lift lets the encoding, the upload and its reply finish, so callers can
    // check the outcome straight away.
    void lift(const std::shared_ptr<ui::Touch>& finger) {
        ui::TouchDriver::up(finger);
        settleWithPictures();
    }

    // A whole recording: the script, a press held for `seconds` ticks, the lift.
    void record(sdk::RecognitionScript script, int seconds) {
        recognizer().scriptNextSession(std::move(script));
        auto finger = press();
        ticks(seconds);
        lift(finger);
    }

    // The length given here is that of the captured sound. It is independent of how long the
    // finger is held, which record takes separately.
    static sdk::RecognitionScript saying(const std::string& text, double seconds) {
        return {.volumes = {}, .fragments = {resultFragment(text)}, .errorCode = 0, .audio = capture(seconds)};
    }

    std::shared_ptr<VoicePanelScreen> screen;
    std::shared_ptr<TrafficRecordingAudioView> recorder;
    std::shared_ptr<RecorderOwner> owner = std::make_shared<RecorderOwner>();
};

TEST_F(TrafficRecorderTest, TheCounterCountsSecondsAndTheThirtiethStopsTheRecordingAsALiftDoes) {
    signIn("5001");
    EXPECT_EQ(recorder->secondsLabel()->text(), TrafficRecordingAudioView::kIdlePrompt);
    // Three seconds of sound for a press of thirty: the counter follows the clock and not the
    // capture.
    recognizer().scriptNextSession(saying("路口", 3));
    auto finger = press();
    EXPECT_EQ(sdk::Toast::lastText(), TrafficRecordingAudioView::kStartSpeakingToast);
    EXPECT_TRUE(recognizer().isListening());
    EXPECT_EQ(recorder->secondsLabel()->text(), "00:00");
    // Nine ticks and then a tenth cover the step from a padded "00:09" to the two-digit "00:10".
    ticks(9);
    EXPECT_EQ(recorder->secondsLabel()->text(), "00:09");
    ticks(1);
    EXPECT_EQ(recorder->secondsLabel()->text(), "00:10");
    EXPECT_FALSE(owner->saw("startLoading"));
    // The 30th tick stops: the recognizer stops and the owner waits for the upload.
    loop.advance(19.0);
    EXPECT_EQ(recorder->secondsLabel()->text(), "00:29");
    EXPECT_TRUE(recognizer().isListening());
    loop.advance(1.0);
    // The counter read "00:30" when the stopped recognition reset the view.
    ASSERT_FALSE(owner->labelsAtReset.empty());
    EXPECT_EQ(owner->labelsAtReset.front(), "00:30");
    EXPECT_FALSE(recognizer().isListening());
    // The count itself survives the reset, even though the label has gone back to its prompt.
    EXPECT_EQ(recorder->secondRecod(), 30);
    EXPECT_TRUE(owner->saw("startLoading"));
    loop.advance(5.0);
    EXPECT_EQ(recorder->secondRecod(), 30);  // the counter has stopped
    settleWithPictures();
    ASSERT_FALSE(owner->calls.empty());
    // The search is tied to position 0, so this asks whether the last call begins with "finish "
    // and leaves the address open.
    EXPECT_EQ(owner->calls.back().rfind("finish ", 0), 0u) << owner->calls.back();

    // The finger still held lifts later: the stopped recording is kept, not
    // reset as one that never ran.
    const auto before = owner->calls;
    lift(finger);
    EXPECT_EQ(owner->calls, before);
    EXPECT_FALSE(recorder->playButton()->isHidden());
    EXPECT_TRUE(fnd::FileManager::defaultManager().fileExistsAtPath(TrafficRecordingAudioView::encodedFilePath()));
    // No house alert may appear: the recorder shows one when a lift finds that recognition never
    // started, which is not the case here.
    for (const auto& view : window->subviews()) EXPECT_FALSE(std::dynamic_pointer_cast<QVAlertView>(view));
    // One request shows that the late lift did not upload the same recording a second time.
    EXPECT_EQ(requestsFor(kUploadPath).size(), 1u);
}

TEST_F(TrafficRecorderTest, ARecordingIsEncodedToMp3AtEightKilohertzOfItsLengthAndUploadedAsRecorded) {
    signIn("5001");
    // The second 3 repeats the first and is not passed on. In the first fragment the words of each
    // group are joined in turn, "阜成", "路" and "口", and the second fragment's text is added after
    // them.
    record({.volumes = {3, 3, 12}, .fragments = {R"({"ws":[{"cw":[{"w":"阜成"}]},{"cw":[{"w":"路"},{"w":"口"}]}]})",
                                                 resultFragment("拥堵")},
            .errorCode = 0, .audio = capture(3)},
           3);

    EXPECT_EQ(recorder->resultView()->text(), "阜成路口拥堵");
    EXPECT_EQ(recorder->secondRecod(), 3);
    // Volumes are passed on when they change, and 0 once recognition has ended.
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"volume 3", "volume 12", "startLoading", "delete", "volume 0",
                                                      "finish http://upload.traffic.quvimarsk.test/files/audio/voice-1.mp3"}));

    // The encoded file outlives the reset and the upload, since listening plays it later; here it
    // also serves to check the uploaded bytes.
    const auto mp3 = fnd::dataWithContentsOfFile(TrafficRecordingAudioView::encodedFilePath());
    ASSERT_TRUE(mp3);
    const std::string bytes = base::toString(*mp3);
    const auto reading = media::testing::readMp3(bytes);
    ASSERT_NE(reading.firstSampleRate, 0) << "the file starts with an MPEG frame";
    EXPECT_EQ(reading.firstSampleRate, TrafficMp3Encoder::kInputSampleRate);
    EXPECT_FALSE(reading.failed);
    // LAME pads the start and the end by less than a quarter second.
    EXPECT_NEAR(reading.seconds, 3.0, 0.25);

    const auto uploads = requestsFor(kUploadPath);
    ASSERT_EQ(uploads.size(), 1u);
    const auto parts = uploads[0].multipartParts();
    ASSERT_TRUE(parts);
    // A part that is absent reads as "(missing)", so the check fails with a clear text instead of
    // following a null pointer.
    const auto field = [&](const char* name) {
        const auto* part = backend::findPart(*parts, name);
        return part ? part->data : std::string("(missing)");
    };
    EXPECT_EQ(field("uid"), "5001");
    EXPECT_EQ(field("filetype"), "audio");
    EXPECT_EQ(field("category"), "traffic");
    EXPECT_EQ(field("file"), bytes);
    EXPECT_EQ(backend::findPart(*parts, "file")->filename, "audio.mp3");

    // Attached: the mark gives way to the listen button.
    EXPECT_EQ(sdk::Toast::lastText(), TrafficRecordingAudioView::kUploadedToast);
    EXPECT_EQ(recorder->audioUrl(), "http://upload.traffic.quvimarsk.test/files/audio/voice-1.mp3");
    EXPECT_TRUE(recorder->markImageview()->isHidden());
    EXPECT_FALSE(recorder->playButton()->isHidden());
    EXPECT_FALSE(recorder->publicProgress()->isShowing());
}

TEST_F(TrafficRecorderTest, TheTagChoosesTheCategoryAndAZeroCodeAsNumberOrTextSucceeds) {
    signIn("5001");
    struct Case {
        long tag;
        const char* category;
        const char* reply;
        const char* url;
    };
    // Tags 0 and 1 each have a category, while 2 stands for a tag without one and sends an empty
    // category. The last reply gives its address as a number, which is read as the text "7".
    const Case cases[] = {
        {0, "traffic", R"({"errorCode":0,"data":{"url":"a.mp3"}})", "a.mp3"},
        {1, "traffic_comment", R"({"errorCode":"0","data":{"url":"b.mp3"}})", "b.mp3"},
        {2, "", R"({"errorCode":"0","data":{"url":7}})", "7"},
    };
    for (const Case& c : cases) {
        // Each pass sets its own reply for the same path before recording, so the address that
        // arrives belongs to that case.
        server.route("host.trafficUpload", "POST", kUploadPath, backend::Reply::json(c.reply));
        owner->calls.clear();
        recorder->setTag(c.tag);
        record(saying("慢行", 2), 2);
        const auto uploads = requestsFor(kUploadPath);
        ASSERT_FALSE(uploads.empty());
        // Requests pile up over the passes, so the last one is this case's upload.
        const auto parts = uploads.back().multipartParts();
        ASSERT_TRUE(parts);
        EXPECT_EQ(backend::findPart(*parts, "category")->data, c.category) << c.tag;
        EXPECT_EQ(recorder->audioUrl(), c.url) << c.tag;
        EXPECT_TRUE(owner->saw("finish " + std::string(c.url))) << c.tag;
    }
}

TEST_F(TrafficRecorderTest, APressOfLessThanTwoTicksSendsNothing) {
    // One tick is below the limit; the other tests record for two and do upload.
    record(saying("短", 1), 1);
    EXPECT_FALSE(owner->saw("startLoading"));
    // The waiting mark never went up, so there is nothing to take down either.
    EXPECT_FALSE(owner->saw("hideLoading"));
    EXPECT_TRUE(requestsFor(kUploadPath).empty());
    EXPECT_EQ(recorder->secondsLabel()->text(), TrafficRecordingAudioView::kIdlePrompt);
    EXPECT_EQ(recorder->keepTimer(), nullptr);
}

// Only a lift or the thirtieth tick stops a recording. A press cancelled by the system does
// neither, so the timer goes on without a finger.
TEST_F(TrafficRecorderTest, APressTheSystemCancelsLeavesTheRecordingRunningToTheThirtiethSecond) {
    signIn("5001");
    recognizer().scriptNextSession(saying("取消", 2));
    auto finger = press();
    ticks(2);
    ui::TouchDriver::cancel(finger);
    settleWithPictures();
    EXPECT_NE(recorder->keepTimer(), nullptr);
    EXPECT_FALSE(owner->saw("startLoading"));
    EXPECT_TRUE(requestsFor(kUploadPath).empty());
    // Two ticks before the cancel and 28 after it make the thirty that end the recording.
    ticks(28);
    EXPECT_EQ(recorder->keepTimer(), nullptr);
    EXPECT_EQ(recorder->secondRecod(), 30);
}

TEST_F(TrafficRecorderTest, ADisabledRecorderIgnoresPressesButStillPlaysItsRecording) {
    signIn("5001");
    // A finished recording is needed first, otherwise there would be no listen button to try once
    // the recorder is disabled.
    record(saying("前方施工", 2), 2);
    ASSERT_FALSE(recorder->playButton()->isHidden());
    recorder->setrecognizerBool(false);
    // The owner's calls, the speech log and the toasts are emptied here, so whatever appears in
    // them afterwards comes from the ignored press.
    owner->calls.clear();
    sdk::StandInLog::shared().clear();
    sdk::Toast::clearRecord();
    record(saying("不会录", 3), 3);
    EXPECT_TRUE(owner->calls.empty());
    EXPECT_TRUE(sdk::StandInLog::shared().names("speech").empty());
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
    // The one request is the upload of the first recording.
    EXPECT_EQ(requestsFor(kUploadPath).size(), 1u);
    ASSERT_TRUE(ui::TouchDriver::tap(*recorder->playButton()));
    EXPECT_TRUE(recorder->playButton()->isSelected());
}

TEST_F(TrafficRecorderTest, ListeningPlaysTheRecordingAndDeselectsAtTheEndOrOnASecondTap) {
    signIn("5001");
    record(saying("听一听", 2), 2);
    // This player only measures the file. The encoder pads the sound, so the playing time is not
    // exactly the two seconds recorded.
    const auto player = media::AudioPlayer::createWithContentsOfFile(TrafficRecordingAudioView::encodedFilePath());
    ASSERT_TRUE(player);
    const double length = player->duration();

    ASSERT_TRUE(ui::TouchDriver::tap(*recorder->playButton()));
    EXPECT_TRUE(recorder->playButton()->isSelected());
    // Stops a tenth of a second before the end, and the next advance goes a tenth beyond it, so
    // the button is checked on both sides.
    loop.advance(length - 0.1);
    EXPECT_TRUE(recorder->playButton()->isSelected());
    loop.advance(0.2);
    EXPECT_FALSE(recorder->playButton()->isSelected());

    ASSERT_TRUE(ui::TouchDriver::tap(*recorder->playButton()));
    ASSERT_TRUE(ui::TouchDriver::tap(*recorder->playButton()));
    EXPECT_FALSE(recorder->playButton()->isSelected());
    // Runs past the point where the stopped playback would have ended, to show that nothing left
    // over from it changes the button.
    loop.advance(length + 1);
    EXPECT_FALSE(recorder->playButton()->isSelected());

    // A file that fails to decode ends the listening too.
    media::AudioPlayer::scriptNextDecodeError(-50);
    ASSERT_TRUE(ui::TouchDriver::tap(*recorder->playButton()));
    loop.advance(0.1);
    EXPECT_FALSE(recorder->playButton()->isSelected());
}

TEST_F(TrafficRecorderTest, TheListenButtonDoesNothingWhileTheRecognizerListens) {
    signIn("5001");
    record(saying("再录", 2), 2);
    recognizer().scriptNextSession(saying("第二段", 2));
    auto finger = press();
    ASSERT_TRUE(recognizer().isListening());
    // Calls the handler directly, since a finger is already held on the recorder.
    recorder->playButtonClick(*recorder->playButton());
    EXPECT_FALSE(recorder->playButton()->isSelected());
    const auto lines = media::MediaLog::shared().lines("audioPlayer");
    // The log covers the whole test, so zero means that the recording was not played at any point.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "play auld.mp3"), 0);
    lift(finger);
}

TEST_F(TrafficRecorderTest, EveryWayOfGivingUpAfterTheWaitingMarkHidesItAndResets) {
    signIn("5001");
    auto& files = fnd::FileManager::defaultManager();
    // The reset removes the shared capture even on a recorder that has not
    // recorded yet.
    ASSERT_TRUE(fnd::writeDataToFile(std::string_view("pcm"), RecognizerFactory::capturePath(), fnd::Atomically::Yes));
    recorder->cancelButtonClick();
    EXPECT_FALSE(files.fileExistsAtPath(RecognizerFactory::capturePath()));
    // Giving up before any recording sends the reset alone; no waiting mark was up, so no
    // hideLoading follows.
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"delete"}));

    struct Case {
        const char* what;
        sdk::RecognitionScript script;
        const char* toast;
    };
    // A recognition error shows no toast of its own, so the last one is still the toast from the
    // start of the press. The other three cases end with the toast for nothing said. In the last
    // case the capture is exactly as long as the part the encoder skips, which leaves no sound to
    // encode.
    const Case cases[] = {
        {"recognition error", {.volumes = {}, .fragments = {resultFragment("错")}, .errorCode = 10118, .audio = capture(2)},
         TrafficRecordingAudioView::kStartSpeakingToast},
        {"no words", {.volumes = {}, .fragments = {}, .errorCode = 0, .audio = capture(2)},
         TrafficRecordingAudioView::kNothingSaidToast},
        {"no capture", {.volumes = {}, .fragments = {resultFragment("有字")}, .errorCode = 0, .audio = ""},
         TrafficRecordingAudioView::kNothingSaidToast},
        {"capture no longer than its lead-in",
         {.volumes = {}, .fragments = {resultFragment("有字")}, .errorCode = 0,
          .audio = std::string(TrafficMp3Encoder::kSkippedBytes, '\1')},
         TrafficRecordingAudioView::kNothingSaidToast},
    };
    for (const Case& c : cases) {
        owner->calls.clear();
        sdk::Toast::clearRecord();
        // Two ticks are enough to count as a recording, so the waiting mark goes up and each case
        // has one to take down.
        record(c.script, 2);
        EXPECT_EQ(owner->calls.back(), "delete") << c.what;
        EXPECT_TRUE(owner->saw("startLoading")) << c.what;
        EXPECT_TRUE(owner->saw("hideLoading")) << c.what;
        EXPECT_EQ(sdk::Toast::lastText(), c.toast) << c.what;
        EXPECT_EQ(recorder->secondsLabel()->text(), TrafficRecordingAudioView::kIdlePrompt) << c.what;
        EXPECT_TRUE(recorder->playButton()->isHidden()) << c.what;
        EXPECT_FALSE(files.fileExistsAtPath(TrafficRecordingAudioView::encodedFilePath())) << c.what;
        EXPECT_FALSE(files.fileExistsAtPath(RecognizerFactory::capturePath())) << c.what;
    }
    // Checked after the loop, so it covers all four cases. The user is signed in, so a refused
    // sign-in cannot be what kept the uploads away.
    EXPECT_TRUE(requestsFor(kUploadPath).empty());
}

TEST_F(TrafficRecorderTest, AFailedUploadToastsHidesTheWaitingMarkAndChangesNothingElse) {
    // Nobody is signed in: the server refuses the upload.
    record(saying("上传失败", 2), 2);
    ASSERT_EQ(requestsFor(kUploadPath).size(), 1u);
    EXPECT_EQ(sdk::Toast::lastText(), TrafficRecordingAudioView::kUploadFailedToast);
    // The owner stops waiting; the view is not reset a second time, so the
    // owner hears of no further reset after the end of speech's.
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"startLoading", "delete", "volume 0", "hideLoading"}));
    EXPECT_EQ(recorder->secondsLabel()->text(), TrafficRecordingAudioView::kIdlePrompt);
    EXPECT_FALSE(recorder->publicProgress()->isShowing());
    // With no address and the listen button hidden, the failed recording is not offered as an
    // attachment.
    EXPECT_TRUE(recorder->audioUrl().empty());
    EXPECT_TRUE(recorder->playButton()->isHidden());

    // No reply at all is a failure too.
    signIn("5001");
    // The user is signed in by now, so the broken connection is the only cause left for this
    // failure.
    server.route("host.trafficUpload", "POST", kUploadPath, backend::Reply{.fault = backend::Fault::Reset});
    owner->calls.clear();
    record(saying("没有回复", 2), 2);
    EXPECT_TRUE(owner->saw("hideLoading"));
    EXPECT_EQ(sdk::Toast::lastText(), TrafficRecordingAudioView::kUploadFailedToast);
}

TEST_F(TrafficRecorderTest, ARefusedMicrophoneAlertsAndStartsNothing) {
    // Set before the press, which is when the recorder asks for permission.
    media::AudioSession::sharedInstance().setUserGrantsRecordPermission(false);
    record(saying("麦克风", 2), 2);
    const auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "麦克风未开启");
    EXPECT_EQ(alert->message, "请到设置中开启授权");
    EXPECT_EQ(recorder->keepTimer(), nullptr);
    // Not even a reset is reported, because the press was turned away before anything began.
    EXPECT_TRUE(owner->calls.empty());
    const auto names = sdk::StandInLog::shared().names("speech");
    EXPECT_EQ(std::find(names.begin(), names.end(), "startListening"), names.end());
}

TEST_F(TrafficRecorderTest, ARecognizerThatNeverStartsEndsWithRecordingStoppedWhenTheFingerLifts) {
    sdk::SpeechUtility::destroy();  // the recognizer cannot start without it
    auto finger = press();
    EXPECT_FALSE(recognizer().isListening());
    // The counter runs from the press and does not wait for the recognizer, so it reaches three
    // seconds although nothing is listening.
    ticks(3);
    EXPECT_EQ(recorder->secondsLabel()->text(), "00:03");
    lift(finger);
    // The house alert over the key window, not the system's.
    EXPECT_FALSE(ui::AlertDriver::top());
    std::shared_ptr<QVAlertView> alert;
    // The house alert is an ordinary view placed in the window, so it is found by type among the
    // window's subviews.
    for (const auto& view : window->subviews()) {
        if (auto house = std::dynamic_pointer_cast<QVAlertView>(view)) alert = house;
    }
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleLabel()->text(), TrafficRecordingAudioView::kStoppedTitle);
    EXPECT_EQ(alert->messageLabel()->text(), TrafficRecordingAudioView::kStoppedMessage);
    ASSERT_EQ(alert->buttons().size(), 1u);
    EXPECT_EQ(alert->buttons()[0]->titleForState(ui::ControlState::Normal), "确定");
    EXPECT_EQ(recorder->secondsLabel()->text(), TrafficRecordingAudioView::kIdlePrompt);
    // The reset is the only call: with no session to stop there is nothing to upload, and the
    // waiting mark is not asked for.
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"delete"}));
}

TEST_F(TrafficRecorderTest, ARecorderThatGoesReleasesTheSharedRecognizer) {
    recognizer().scriptNextSession(saying("离开", 2));
    auto finger = press();
    ASSERT_TRUE(recognizer().isListening());
    // Cancelled and not lifted, so that the session is still running when the recorder goes.
    ui::TouchDriver::cancel(finger);
    std::weak_ptr<TrafficRecordingAudioView> gone = recorder;
    // The superview, the fixture and the screen each hold the recorder, and all three must let go
    // before it can be destroyed.
    recorder->removeFromSuperview();
    recorder.reset();
    screen->recorder.reset();
    settleWithPictures();
    ASSERT_TRUE(gone.expired());
    EXPECT_FALSE(recognizer().isListening());
    // The recognizer stays behind for its next user, so the delegate, the sound path and the sound
    // source must not remain as the recorder set them.
    EXPECT_FALSE(recognizer().delegate());
    EXPECT_EQ(recognizer().parameterForKey(std::string(sdk::kSpeechParamAudioPath)), "");
    EXPECT_EQ(recognizer().parameterForKey(std::string(sdk::kSpeechParamAudioSource)), "1");
}

TEST_F(TrafficRecorderTest, TheRecorderIdleAndRecordingLooksAsDrawn) {
    auto idle = render::snapshotScreen("traffic_recorder_idle", goldenOptions());
    EXPECT_TRUE(idle) << idle.message;
    recognizer().scriptNextSession(saying("路况", 5));
    auto finger = press();
    // Whole ticks on the virtual clock make the counter read "00:07" in each run, which a stored
    // picture needs.
    ticks(7);
    auto recording = render::snapshotScreen("traffic_recorder_recording", goldenOptions());
    EXPECT_TRUE(recording) << recording.message;
    // Lifted only after the picture is taken, since the lift ends the recording and brings back
    // the idle look.
    lift(finger);
}

}  // namespace
