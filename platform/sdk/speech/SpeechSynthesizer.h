#pragma once

// The seam of the speech SDK's synthesiser: parameters (the voice name among
// them), start, stop, pause and resume, and the delegate's callbacks. This
// stand-in reads nothing aloud: a text "speaks" for a scripted time on the
// main clock (kDefaultSecondsPerCharacter per character unless a test sets
// the next duration or error), so tests end speech by advancing the virtual
// clock. Every call is written to the stand-in log under "speech".
//
// Order of callbacks, each on its own main-loop turn after the call:
// - start: began, buffer progress 100, speaking progress 0; at the end
//   speaking progress 100, then completed (code 0, or the scripted error);
// - stop while speaking: cancelled, then completed (code 0);
// - pause and resume while speaking: paused, resumed (the clock stops
//   meanwhile);
// - start without the speech utility: completed with kErrorNoUtility.
// A start while speaking replaces the text without a callback for the old
// one, as the SDK does. The delegate is held weakly. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/base/Value.h"
#include "platform/sdk/speech/SpeechParameters.h"
#include "platform/sdk/speech/SpeechRecognizer.h"

namespace rt {
class Timer;
}

namespace sdk {

inline constexpr std::string_view kSpeechParamVoiceName = "voice_name";

class SpeechSynthesizerDelegate {
public:
    virtual ~SpeechSynthesizerDelegate() = default;
    virtual void onSpeakBegin() {}
    virtual void onBufferProgress(int progress, const std::string& message) {}
    virtual void onSpeakProgress(int progress) {}
    virtual void onSpeakPaused() {}
    virtual void onSpeakResumed() {}
    virtual void onSpeakCancel() {}
    virtual void onCompleted(const SpeechError& error) {}
};

class SpeechSynthesizer : public std::enable_shared_from_this<SpeechSynthesizer> {
public:
    static constexpr int kErrorNoUtility = SpeechRecognizer::kErrorNoUtility;
    static constexpr double kDefaultSecondsPerCharacter = 0.25;

    static std::shared_ptr<SpeechSynthesizer> sharedInstance();
    static void destroy();
    ~SpeechSynthesizer();

    std::shared_ptr<SpeechSynthesizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SpeechSynthesizerDelegate> delegate) { delegate_ = std::move(delegate); }
    // Sets one parameter; an empty value removes it. False for an empty key.
    bool setParameter(const std::string& value, const std::string& key);
    std::string parameterForKey(const std::string& key) const;

    void startSpeaking(const std::string& text);
    void stopSpeaking();
    void pauseSpeaking();
    void resumeSpeaking();
    bool isSpeaking() const { return speaking_; }
    // The text spoken now or last.
    const std::string& text() const { return text_; }

    // Scripting for tests: how long the next text speaks, and the error code
    // it ends with (the default 0 is a normal end). Each applies once.
    void setNextDuration(double seconds) { nextDuration_ = seconds; }
    void setNextErrorCode(int code) { nextErrorCode_ = code; }

private:
    SpeechSynthesizer() = default;
    template <class Fn>
    void post(Fn fn);
    void schedule(double seconds);
    void finish();
    void cancelTimer();

    std::weak_ptr<SpeechSynthesizerDelegate> delegate_;
    SpeechParameters parameters_;
    std::string text_;
    bool speaking_ = false;
    bool paused_ = false;
    double remaining_ = 0;
    base::Date resumedAt_;
    int errorCode_ = 0;
    std::optional<double> nextDuration_;
    std::optional<int> nextErrorCode_;
    std::shared_ptr<rt::Timer> timer_;
};

}  // namespace sdk
