#pragma once

// The seam of the speech SDK's recognizer: parameters, start, stop, cancel
// and the delegate's callbacks. This stand-in keeps the state and records
// every call; it hears nothing, so a stop ends without results and a cancel
// reports the cancel. Callbacks arrive on the main run loop; the delegate is
// held weakly.
//
// Tests script what the next session "hears" (RecognitionScript): its input
// levels arrive after the begin of speech; at the stop come the result
// fragments (the last one flagged), the end of speech, then the scripted
// audio (the raw capture, 16 kHz mono 16-bit) written to the file that
// "asr_audio_path" names (a relative name lives in the caches folder), then
// the end code. A cancel drops the script's results.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Value.h"
#include "platform/sdk/speech/SpeechParameters.h"

namespace sdk {

// Parameter keys.
inline constexpr std::string_view kSpeechParamDomain = "domain";
inline constexpr std::string_view kSpeechParamSampleRate = "sample_rate";
inline constexpr std::string_view kSpeechParamVadBos = "vad_bos";
inline constexpr std::string_view kSpeechParamVadEos = "vad_eos";
inline constexpr std::string_view kSpeechParamAudioPath = "asr_audio_path";
inline constexpr std::string_view kSpeechParamResultType = "result_type";
inline constexpr std::string_view kSpeechParamAudioSource = "audio_source";
// The service's short key for the end-of-speech silence (beside "vad_eos").
inline constexpr std::string_view kSpeechParamEos = "eos";

// Parameter values.
inline constexpr std::string_view kSpeechDomainDictation = "iat";  // free speech to text
inline constexpr std::string_view kSpeechResultTypeJson = "json";
inline constexpr std::string_view kSpeechAudioSourceMicrophone = "1";

// The end of a session: code 0 is a normal end.
struct SpeechError {
    int errorCode = 0;
    std::string errorDescription;
};

// What the next recognition session delivers. `fragments` are the JSON
// texts of the result fragments, in order, as the service's result parser
// joins them (SpeechResultParser).
struct RecognitionScript {
    std::vector<int> volumes;
    std::vector<std::string> fragments;
    int errorCode = 0;
    std::string audio;  // bytes written to the audio file at the stop
};

class SpeechRecognizerDelegate {
public:
    virtual ~SpeechRecognizerDelegate() = default;
    // `results` is an array whose first element is a dictionary keyed by the
    // JSON text of one result fragment.
    virtual void onResults(const base::Array& results, bool isLast) {}
    virtual void onVolumeChanged(int volume) {}
    virtual void onBeginOfSpeech() {}
    virtual void onEndOfSpeech() {}
    virtual void onCompleted(const SpeechError& error) {}
    virtual void onCancel() {}
};

class SpeechRecognizer {
public:
    // Error code of a start without a utility.
    static constexpr int kErrorNoUtility = 21001;

    static std::shared_ptr<SpeechRecognizer> sharedInstance();
    static void destroy();

    std::shared_ptr<SpeechRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SpeechRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
    // Sets one parameter; an empty value removes it. False for an empty key.
    bool setParameter(const std::string& value, const std::string& key);
    std::string parameterForKey(const std::string& key) const;

    // False while listening already, or before the speech utility exists
    // (then onCompleted reports kErrorNoUtility).
    bool startListening();
    bool isListening() const { return listening_; }
    void stopListening();
    void cancel();

    // Scripting for tests: applies to the next session that starts.
    void scriptNextSession(RecognitionScript script) { nextScript_ = std::move(script); }
    // The file the audio of the last stopped session goes to, or "".
    const std::string& lastAudioPath() const { return lastAudioPath_; }
    // The file "asr_audio_path" names as a full path ("" when not set).
    std::string audioPath() const;

private:
    SpeechRecognizer() = default;
    template <class Fn>
    void post(Fn fn);

    std::weak_ptr<SpeechRecognizerDelegate> delegate_;
    SpeechParameters parameters_;

    bool listening_ = false;
    RecognitionScript nextScript_;
    RecognitionScript session_;
    std::string lastAudioPath_;
};

}  // namespace sdk
