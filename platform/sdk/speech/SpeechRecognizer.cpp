#include "platform/sdk/speech/SpeechRecognizer.h"

#include "platform/runloop/RunLoop.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/speech/SpeechUtility.h"

namespace sdk {

namespace {

constexpr const char* kRecognizerFacility = "speech";

std::shared_ptr<SpeechRecognizer>& sharedSlot() {
    static std::shared_ptr<SpeechRecognizer> instance;
    return instance;
}

}  // namespace

std::shared_ptr<SpeechRecognizer> SpeechRecognizer::sharedInstance() {
    auto& slot = sharedSlot();
    if (!slot) slot.reset(new SpeechRecognizer());
    return slot;
}

void SpeechRecognizer::destroy() { sharedSlot().reset(); }

template <class Fn>
void SpeechRecognizer::post(Fn fn) {
    rt::postToMainLoop([delegate = delegate_, fn = std::move(fn)] {
        if (auto d = delegate.lock()) fn(*d);
    });
}

bool SpeechRecognizer::setParameter(const std::string& value, const std::string& key) {
    return parameters_.set(value, key);
}

std::string SpeechRecognizer::parameterForKey(const std::string& key) const {
    return parameters_.get(key);
}

bool SpeechRecognizer::startListening() {
    const bool hasUtility = SpeechUtility::getUtility() != nullptr;
    const bool started = !listening_ && hasUtility;
    StandInLog::shared().record(kRecognizerFacility, "startListening",
                                base::Dictionary{{"parameters", parameters_.all()}, {"started", started}});
    if (!hasUtility) {
        // The caller learns why through the usual end of a session.
        post([](SpeechRecognizerDelegate& d) { d.onCompleted(SpeechError{kErrorNoUtility, "speech utility not created"}); });
    }
    if (!started) return false;
    listening_ = true;
    post([](SpeechRecognizerDelegate& d) { d.onBeginOfSpeech(); });
    return true;
}

void SpeechRecognizer::stopListening() {
    StandInLog::shared().record(kRecognizerFacility, "stopListening");
    if (!listening_) return;
    listening_ = false;
    post([](SpeechRecognizerDelegate& d) {
        d.onEndOfSpeech();
        d.onCompleted(SpeechError{});
    });
}

void SpeechRecognizer::cancel() {
    StandInLog::shared().record(kRecognizerFacility, "cancel");
    if (!listening_) return;
    listening_ = false;
    post([](SpeechRecognizerDelegate& d) { d.onCancel(); });
}

}  // namespace sdk
