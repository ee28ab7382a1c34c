#include "platform/sdk/speech/SpeechRecognizer.h"
#include "platform/sdk/speech/SpeechUtility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sdk/StandInLog.h"
#include "platform/testing/MainLoop.h"

namespace {

using sdk::SpeechRecognizer;
using sdk::SpeechSetting;
using sdk::SpeechUtility;

class SpeechTest : public ::testing::Test {
protected:
    SpeechTest() { reset(); }
    ~SpeechTest() override { reset(); }
    static void reset() {
        SpeechSetting::resetForTesting();
        SpeechRecognizer::destroy();
        sdk::StandInLog::shared().clear();
    }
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
    EXPECT_EQ(sdk::StandInLog::shared().events("speech")[0].details, base::Value(-1));
}

TEST_F(SpeechTest, UtilityParametersMustNameAnAppId) {
    struct Case {
        const char* params;
        bool made;
    };
    for (const Case& c : {Case{"appid=abc", true}, Case{" appid = abc , timeout=1", true}, Case{"timeout=20000", false},
                          Case{"appid=", false}, Case{"appid", false}, Case{"", false}, Case{"appid=a,=b", false}}) {
        EXPECT_EQ(SpeechUtility::createUtility(c.params) != nullptr, c.made) << c.params;
    }
}

class RecognizerRecorder : public sdk::SpeechRecognizerDelegate {
public:
    void onBeginOfSpeech() override { calls.push_back("begin"); }
    void onEndOfSpeech() override { calls.push_back("end"); }
    void onCompleted(const sdk::SpeechError& e) override { calls.push_back("completed " + std::to_string(e.errorCode)); }
    void onCancel() override { calls.push_back("cancel"); }
    std::vector<std::string> calls;
};

TEST_F(SpeechTest, TheRecognizerNeedsTheUtilityAndReportsItsSessionsEnd) {
    auto recognizer = SpeechRecognizer::sharedInstance();
    auto delegate = std::make_shared<RecognizerRecorder>();
    recognizer->setDelegate(delegate);
    EXPECT_TRUE(recognizer->setParameter("16000", std::string(sdk::kSpeechParamSampleRate)));
    EXPECT_FALSE(recognizer->setParameter("x", ""));
    EXPECT_FALSE(recognizer->startListening());
    loop.runUntilIdle();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"completed 21001"}));

    delegate->calls.clear();
    ASSERT_TRUE(SpeechUtility::createUtility("appid=c3e90b1d"));
    ASSERT_TRUE(recognizer->startListening());
    EXPECT_FALSE(recognizer->startListening());
    EXPECT_TRUE(recognizer->isListening());
    recognizer->cancel();
    ASSERT_TRUE(recognizer->startListening());
    recognizer->stopListening();
    loop.runUntilIdle();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"begin", "cancel", "begin", "end", "completed 0"}));
    EXPECT_EQ(recognizer->parameterForKey("sample_rate"), "16000");
    const auto events = sdk::StandInLog::shared().events("speech");
    const auto lastStart = std::find_if(events.rbegin(), events.rend(),
                                        [](const sdk::StandInEvent& e) { return e.name == "startListening"; });
    ASSERT_NE(lastStart, events.rend());
    EXPECT_EQ(*lastStart->details.findDictionary("parameters")->findString("sample_rate"), "16000");
}

}  // namespace
