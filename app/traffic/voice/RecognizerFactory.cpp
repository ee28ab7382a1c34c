/*
 * Sets up and releases one recognizer shared by its callers, so a later CreateRecognizer call
 * replaces the delegate and domain of an earlier one. That is why stopRecognizer checks who holds
 * the delegate before it touches anything.
 */
#include "app/traffic/voice/RecognizerFactory.h"

#include "platform/foundation/SearchPaths.h"
#include "platform/sdk/speech/SpeechRecognizer.h"

std::string RecognizerFactory::capturePath() {
    return fnd::searchPathForDirectoriesInDomains(fnd::SearchPathDirectory::Caches).front() + "/" +
           std::string(kAudioFileName);
}

std::shared_ptr<sdk::SpeechRecognizer> RecognizerFactory::CreateRecognizer(
    const std::weak_ptr<sdk::SpeechRecognizerDelegate>& delegate, std::string_view domain) {
    auto recognizer = sdk::SpeechRecognizer::sharedInstance();
    // The setter takes the value first and the key second; both are copied into strings because
    // the constants are string views.
    const auto set = [&recognizer](std::string_view value, std::string_view key) {
        recognizer->setParameter(std::string(value), std::string(key));
    };
    recognizer->setDelegate(delegate);
    set(domain, sdk::kSpeechParamDomain);
    set(kSampleRate, sdk::kSpeechParamSampleRate);
    set(kEndOfSpeechMilliseconds, sdk::kSpeechParamVadEos);
    set(kEndOfSpeechMilliseconds, sdk::kSpeechParamEos);
    set(kAudioFileName, sdk::kSpeechParamAudioPath);
    set(sdk::kSpeechResultTypeJson, sdk::kSpeechParamResultType);
    set(sdk::kSpeechAudioSourceMicrophone, sdk::kSpeechParamAudioSource);
    return recognizer;
}

void RecognizerFactory::stopRecognizer(const std::shared_ptr<sdk::SpeechRecognizer>& recognizer,
                                       const sdk::SpeechRecognizerDelegate* owner) {
    if (!recognizer) return;
    const auto current = recognizer->delegate();
    // An empty delegate does not count as a takeover, so the recognition is still cancelled then;
    // only a different live delegate is left undisturbed.
    if (current && current.get() != owner) return;
    recognizer->cancel();
    recognizer->setDelegate({});
}
