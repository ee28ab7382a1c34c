#pragma once

// The one place that configures the speech recognizer for the traffic
// screens: the shared recognizer with the caller as its delegate, the given
// domain, 16000 Hz, an end-of-speech silence of 4000 ms (under both of the
// service's keys), the recorded audio kept in "asr.pcm", JSON results and
// the microphone as the source. Callers start listening themselves and,
// when they go away, cancel and clear the delegate (stopRecognizer).
//
// Main thread only.

#include <memory>
#include <string>
#include <string_view>

namespace sdk {
class SpeechRecognizer;
class SpeechRecognizerDelegate;
}  // namespace sdk

class RecognizerFactory {
public:
    static constexpr std::string_view kSampleRate = "16000";
    static constexpr std::string_view kEndOfSpeechMilliseconds = "4000";
    static constexpr std::string_view kAudioFileName = "asr.pcm";

    // Where the recognizer keeps kAudioFileName: the SDK saves a relative
    // name in the caches folder.
    static std::string capturePath();

    static std::shared_ptr<sdk::SpeechRecognizer> CreateRecognizer(
        const std::weak_ptr<sdk::SpeechRecognizerDelegate>& delegate, std::string_view domain);

    // What a caller that goes away does: cancels a running recognition and
    // clears the delegate when it is still `owner` (a later caller may have
    // taken the shared recognizer over).
    static void stopRecognizer(const std::shared_ptr<sdk::SpeechRecognizer>& recognizer,
                               const sdk::SpeechRecognizerDelegate* owner);
};
