/*
 * Checks speech set-up, recognition, result parsing and synthesis by scripting sessions and
 * recording the callbacks they produce. A utility created with an application id has to exist
 * before listening or speaking can start; otherwise the session ends with code 21001. Callbacks
 * arrive through the main loop, so the tests run or advance it before comparing the recorded
 * order. The settings, recognizer, synthesizer, utility and log are shared by the process, and the
 * base fixture resets them before and after each test.
 */
#include "platform/sdk/speech/SpeechRecognizer.h"
#include "platform/sdk/speech/SpeechSynthesizer.h"
#include "platform/sdk/speech/SpeechUtility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/speech/SpeechResultParser.h"
#include "platform/testing/MainLoop.h"

namespace {

using sdk::SpeechRecognizer;
using sdk::SpeechSetting;
using sdk::SpeechUtility;

class SpeechTest : public ::testing::Test {
protected:
    SpeechTest() { reset(); }
    ~SpeechTest() override { reset(); }
    // The log is cleared last, so entries made by the earlier steps cannot appear in a test's
    // expected list.
    static void reset() {
        SpeechSetting::resetForTesting();
        SpeechRecognizer::destroy();
        sdk::SpeechSynthesizer::destroy();
        SpeechUtility::destroy();
        sdk::StandInLog::shared().clear();
    }
    // Members are destroyed after the destructor body, so the loop is still alive during the final
    // reset.
    testkit::MainLoop loop;
};

TEST_F(SpeechTest, TheSetUpIsRecordedAndReadBackInOrder) {
    SpeechSetting::setLogFile(sdk::SpeechLogLevel::All);
    SpeechSetting::showLogcat(true);
    SpeechSetting::setLogFilePath("/root/Library/Caches");
    auto utility = SpeechUtility::createUtility("appid=c3e90b1d,timeout=20000");
    ASSERT_TRUE(utility);
    EXPECT_EQ(SpeechUtility::getUtility(), utility);
    EXPECT_EQ(utility->appId(), "c3e90b1d");
    EXPECT_EQ(*utility->parameters().findString("timeout"), "20000");
    EXPECT_EQ(SpeechSetting::logLevel(), sdk::SpeechLogLevel::All);
    EXPECT_TRUE(SpeechSetting::isLogcatShown());
    EXPECT_EQ(SpeechSetting::logFilePath(), "/root/Library/Caches");
    EXPECT_EQ(sdk::StandInLog::shared().names("speech"),
              (std::vector<std::string>{"setLogFile", "showLogcat", "setLogFilePath", "createUtility"}));
    // SpeechLogLevel::All is recorded as the number -1, not as a name.
    EXPECT_EQ(sdk::StandInLog::shared().events("speech")[0].details, base::Value(-1));
    // The application id is a credential: the log names the parameters only.
    const auto created = sdk::StandInLog::shared().events("speech")[3].details;
    EXPECT_EQ(created.description().find("c3e90b1d"), std::string::npos);
    EXPECT_EQ(created, base::Value(base::Dictionary{{"keys", base::Array{base::Value("appid"), base::Value("timeout")}},
                                                     {"created", true}}));
}

TEST_F(SpeechTest, UtilityParametersMustNameAnAppId) {
    struct Case {
        const char* params;
        bool made;
    };
    // Blanks around names and values are trimmed, and an appid with a non-empty value is required.
    // A malformed entry spoils the whole string: "appid=a,=b" is refused although its appid is
    // good.
    for (const Case& c : {Case{"appid=abc", true}, Case{" appid = abc , timeout=1", true}, Case{"timeout=20000", false},
                          Case{"appid=", false}, Case{"appid", false}, Case{"", false}, Case{"appid=a,=b", false}}) {
        EXPECT_EQ(SpeechUtility::createUtility(c.params) != nullptr, c.made) << c.params;
    }
}

// Writes each recognizer callback as a short text, so that one list shows both their order and
// their arguments. It also notes whether the audio file exists at the two moments around saving.
class RecognizerRecorder : public sdk::SpeechRecognizerDelegate {
public:
    void onBeginOfSpeech() override { calls.push_back("begin"); }
    void onEndOfSpeech() override {
        calls.push_back("end");
        // The file is looked up during the callback itself, because a check after the loop has run
        // could not tell when it was written.
        audioAtEndOfSpeech = fnd::FileManager::defaultManager().fileExistsAtPath(SpeechRecognizer::sharedInstance()->audioPath());
    }
    void onCompleted(const sdk::SpeechError& e) override {
        calls.push_back("completed " + std::to_string(e.errorCode));
        audioAtCompletion = fnd::FileManager::defaultManager().fileExistsAtPath(SpeechRecognizer::sharedInstance()->audioPath());
    }
    bool audioAtEndOfSpeech = false;
    bool audioAtCompletion = false;
    void onCancel() override { calls.push_back("cancel"); }
    void onVolumeChanged(int volume) override { calls.push_back("volume " + std::to_string(volume)); }
    void onResults(const base::Array& results, bool isLast) override {
        // The fragments are reduced to their text, and the prefix tells whether this delivery was
        // marked as the last one.
        calls.push_back(std::string(isLast ? "last " : "result ") + sdk::SpeechResultParser::textOfResults(results));
    }
    std::vector<std::string> calls;
};

TEST_F(SpeechTest, AScriptedSessionDeliversLevelsThenItsFragmentsAndEndCodeAtTheStopAndWritesItsAudio) {
    // Has to exist before the session writes its audio, so that the caches directory belongs to a
    // temporary root for this test.
    fnd::testing::TempAppRoot root;
    ASSERT_TRUE(SpeechUtility::createUtility("appid=c3e90b1d"));
    auto recognizer = SpeechRecognizer::sharedInstance();
    auto delegate = std::make_shared<RecognizerRecorder>();
    recognizer->setDelegate(delegate);
    // The value comes first and the key second. A bare file name ends up in the caches directory,
    // as the check on lastAudioPath shows.
    recognizer->setParameter("asr.pcm", std::string(sdk::kSpeechParamAudioPath));
    recognizer->scriptNextSession({.volumes = {3, 12},
                                   .fragments = {R"({"ws":[{"cw":[{"w":"阜成"}]},{"cw":[{"w":"路"}]}]})",
                                                 R"({"ws":[{"cw":[{"w":"。"},{"w":"."}]}]})"},
                                   .errorCode = 0,
                                   .audio = "PCM"});
    ASSERT_TRUE(recognizer->startListening());
    loop.runUntilIdle();
    // Only the start and the volume levels come while listening. The scripted fragments are held
    // back until stopListening.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"begin", "volume 3", "volume 12"}));
    recognizer->stopListening();
    loop.runUntilIdle();
    // Each fragment is a delivery of its own, and the second is marked last. It offers "。" and "."
    // for one word, and only the first candidate is used.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"begin", "volume 3", "volume 12", "result 阜成路", "last 。",
                                                         "end", "completed 0"}));
    const std::string cached =
        fnd::searchPathForDirectoriesInDomains(fnd::SearchPathDirectory::Caches).front() + "/asr.pcm";
    EXPECT_EQ(recognizer->lastAudioPath(), cached);
    EXPECT_EQ(fnd::dataWithContentsOfFile(cached), base::toData("PCM"));
    // The capture is saved after the end of speech, before the end callback.
    EXPECT_FALSE(delegate->audioAtEndOfSpeech);
    EXPECT_TRUE(delegate->audioAtCompletion);

    // The script was used up; a cancelled script delivers nothing but the cancel.
    delegate->calls.clear();
    recognizer->scriptNextSession(
        {.volumes = {}, .fragments = {R"({"ws":[{"cw":[{"w":"x"}]}]})"}, .errorCode = 10118, .audio = ""});
    ASSERT_TRUE(recognizer->startListening());
    // The cancel comes before the loop has run, yet "begin" is still heard. Neither the fragment
    // nor code 10118 shows up in the second session, so the cancelled start had already consumed
    // the script.
    recognizer->cancel();
    ASSERT_TRUE(recognizer->startListening());
    recognizer->stopListening();
    loop.runUntilIdle();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"begin", "cancel", "begin", "end", "completed 0"}));
}

TEST_F(SpeechTest, TheResultParserJoinsEachFragmentsFirstCandidatesAndSkipsWhatIsNotAResult) {
    struct Case {
        const char* json;
        const char* text;
        const char* everyCandidate;
    };
    // In the first row the second word has the candidates 路 and 陆: taking the first of each word
    // gives 阜成路, taking every one gives 阜成路陆. Words without a candidate or without text add
    // nothing, and input of the wrong shape gives an empty string.
    const Case cases[] = {
        {R"({"sn":1,"ls":false,"ws":[{"bg":0,"cw":[{"w":"阜成","sc":0}]},{"cw":[{"w":"路"},{"w":"陆"}]}]})", "阜成路",
         "阜成路陆"},
        {R"({"ws":[{"cw":[]},{"cw":[{"sc":1}]},{"cw":[{"w":"。"}]}]})", "。", "。"},
        {R"({"ws":"none"})", "", ""},
        {"not json", "", ""},
        {"[1,2]", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sdk::SpeechResultParser::textOfFragment(c.json), c.text) << c.json;
        EXPECT_EQ(sdk::SpeechResultParser::textOfFragment(c.json, sdk::SpeechResultParser::Candidates::Every),
                  c.everyCandidate)
            << c.json;
    }
    // Here the JSON fragments are the dictionary's keys, not its values. Sorting by bytes would
    // put 京 before 北, so the expected text also depends on entries keeping the order they were
    // written in. The plain string at the end is skipped.
    const base::Array results{base::Value(base::Dictionary{{R"({"ws":[{"cw":[{"w":"北"}]}]})", base::Value("1")},
                                                           {R"({"ws":[{"cw":[{"w":"京"}]}]})", base::Value("1")}}),
                              base::Value("not a result")};
    EXPECT_EQ(sdk::SpeechResultParser::textOfResults(results), "北京");
}

TEST_F(SpeechTest, TheRecognizerNeedsTheUtilityAndReportsItsSessionsEnd) {
    auto recognizer = SpeechRecognizer::sharedInstance();
    auto delegate = std::make_shared<RecognizerRecorder>();
    recognizer->setDelegate(delegate);
    EXPECT_TRUE(recognizer->setParameter("16000", std::string(sdk::kSpeechParamSampleRate)));
    // An empty key is refused, while the valid pair above is accepted even though no utility
    // exists yet.
    EXPECT_FALSE(recognizer->setParameter("x", ""));
    // A start without the utility returns false and also reports code 21001 on a later turn, with
    // no "begin" before it.
    EXPECT_FALSE(recognizer->startListening());
    loop.runUntilIdle();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"completed 21001"}));

    delegate->calls.clear();
    ASSERT_TRUE(SpeechUtility::createUtility("appid=c3e90b1d"));
    ASSERT_TRUE(recognizer->startListening());
    // Starting again while listening is refused without disturbing the running session, and it
    // adds no callback to the list below.
    EXPECT_FALSE(recognizer->startListening());
    EXPECT_TRUE(recognizer->isListening());
    recognizer->cancel();
    ASSERT_TRUE(recognizer->startListening());
    recognizer->stopListening();
    loop.runUntilIdle();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"begin", "cancel", "begin", "end", "completed 0"}));
    EXPECT_EQ(recognizer->parameterForKey("sample_rate"), "16000");
    const auto events = sdk::StandInLog::shared().events("speech");
    // There were several starts in this test, so the search runs from the back to find the most
    // recent one. Its logged parameters show that the rate set before the utility existed was
    // kept.
    const auto lastStart = std::find_if(events.rbegin(), events.rend(),
                                        [](const sdk::StandInEvent& e) { return e.name == "startListening"; });
    ASSERT_NE(lastStart, events.rend());
    EXPECT_EQ(*lastStart->details.findDictionary("parameters")->findString("sample_rate"), "16000");
}

// Records each synthesizer callback as text. The buffered text passed along with the buffer
// progress is not kept.
class SynthesizerRecorder : public sdk::SpeechSynthesizerDelegate {
public:
    void onSpeakBegin() override { calls.push_back("begin"); }
    void onBufferProgress(int progress, const std::string&) override { calls.push_back("buffer " + std::to_string(progress)); }
    void onSpeakProgress(int progress) override { calls.push_back("progress " + std::to_string(progress)); }
    void onSpeakPaused() override { calls.push_back("paused"); }
    void onSpeakResumed() override { calls.push_back("resumed"); }
    void onSpeakCancel() override { calls.push_back("cancel"); }
    void onCompleted(const sdk::SpeechError& e) override { calls.push_back("completed " + std::to_string(e.errorCode)); }
    std::vector<std::string> calls;
};

class SynthesizerTest : public SpeechTest {
protected:
    // The base constructor has already run its reset when the members below are initialized, so
    // sharedInstance is fetched after the old instance was destroyed.
    SynthesizerTest() {
        synthesizer->setDelegate(delegate);
        synthesizer->setParameter("xiaoyan", std::string(sdk::kSpeechParamVoiceName));
    }
    std::shared_ptr<sdk::SpeechSynthesizer> synthesizer = sdk::SpeechSynthesizer::sharedInstance();
    std::shared_ptr<SynthesizerRecorder> delegate = std::make_shared<SynthesizerRecorder>();
};

TEST_F(SynthesizerTest, WithoutTheUtilityNothingIsSpokenAndTheEndSaysWhy) {
    synthesizer->startSpeaking("前方拥堵");
    // The refusal shows at once in isSpeaking, but the delegate learns the reason only when the
    // loop runs.
    EXPECT_FALSE(synthesizer->isSpeaking());
    loop.runUntilIdle();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"completed 21001"}));
}

TEST_F(SynthesizerTest, SpeechEndsWhenItsScriptedTimeHasPassedOnTheMainClock) {
    ASSERT_TRUE(SpeechUtility::createUtility("appid=test"));
    synthesizer->setNextDuration(3);
    synthesizer->startSpeaking("前方拥堵");
    EXPECT_TRUE(synthesizer->isSpeaking());
    loop.runUntilIdle();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"begin", "buffer 100", "progress 0"}));
    // At 2.9 of 3 seconds the speech still runs; another 0.2 makes 3.1 and passes the end.
    loop.advance(2.9);
    EXPECT_TRUE(synthesizer->isSpeaking());
    loop.advance(0.2);
    EXPECT_FALSE(synthesizer->isSpeaking());
    loop.runUntilIdle();
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"begin", "buffer 100", "progress 0", "progress 100", "completed 0"}));
    // The voice went with the text.
    const auto events = sdk::StandInLog::shared().events("speech");
    ASSERT_FALSE(events.empty());
    // The end of speech adds no log entry, so startSpeaking remains the newest event even after
    // completion.
    EXPECT_EQ(events.back().name, "startSpeaking");
    EXPECT_EQ(*events.back().details.findDictionary("parameters")->findString("voice_name"), "xiaoyan");
}

TEST_F(SynthesizerTest, AStopReportsCancelledThenCompletedAndAScriptedErrorEndsWithItsCode) {
    ASSERT_TRUE(SpeechUtility::createUtility("appid=test"));
    synthesizer->startSpeaking("一");
    loop.runUntilIdle();
    // Drops the callbacks of the start, so the comparison below sees only what the stop causes.
    delegate->calls.clear();
    synthesizer->stopSpeaking();
    synthesizer->stopSpeaking();  // nothing speaks: no second report
    // Advancing well beyond the speech shows that a stopped one does not also finish by time: no
    // "progress 100" appears, and the completion carries code 0.
    loop.advance(10);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"cancel", "completed 0"}));

    delegate->calls.clear();
    synthesizer->setNextErrorCode(10114);
    synthesizer->setNextDuration(1);
    synthesizer->startSpeaking("二");
    loop.advance(1.5);
    // A scripted error changes only the final code. The speech still takes its full second and
    // reports 100 before ending with 10114.
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"begin", "buffer 100", "progress 0", "progress 100", "completed 10114"}));
}

TEST_F(SynthesizerTest, APauseHoldsTheClockUntilResumed) {
    ASSERT_TRUE(SpeechUtility::createUtility("appid=test"));
    synthesizer->setNextDuration(2);
    synthesizer->startSpeaking("一二");
    // One of the two seconds is spent before the pause. The 10 seconds that pass while paused do
    // not count, and isSpeaking stays true throughout.
    loop.advance(1);
    synthesizer->pauseSpeaking();
    loop.advance(10);
    EXPECT_TRUE(synthesizer->isSpeaking());
    synthesizer->resumeSpeaking();
    // After resuming, one second is left: 0.9 is not enough, and the further 0.2 brings it to 1.1
    // and ends the speech.
    loop.advance(0.9);
    EXPECT_TRUE(synthesizer->isSpeaking());
    loop.advance(0.2);
    EXPECT_FALSE(synthesizer->isSpeaking());
    loop.runUntilIdle();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"begin", "buffer 100", "progress 0", "paused", "resumed",
                                                         "progress 100", "completed 0"}));
}

}  // namespace
