/*
 * Plays a prepared recognition script to the delegate in place of real listening. Starting moves
 * the script into the running session, and stopping empties that session into result, audio and
 * end callbacks. The listening flag gates start, stop and cancel, so a session ends through just
 * one of the last two. Callbacks are queued on the main loop, so none runs inside the call that
 * caused it.
 */
#include "platform/sdk/speech/SpeechRecognizer.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/runloop/RunLoop.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/speech/SpeechUtility.h"

#include <utility>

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
    // The constructor is private, so std::make_shared could not reach it.
    if (!slot) slot.reset(new SpeechRecognizer());
    return slot;
}

// Drops just the slot's reference: a caller still holding the instance keeps it alive, while the
// next sharedInstance() builds a new one without parameters or delegate.
void SpeechRecognizer::destroy() { sharedSlot().reset(); }

template <class Fn>
void SpeechRecognizer::post(Fn fn) {
    // Captures the delegate set at this moment and not the recognizer, so a queued callback
    // survives destroy() and is not redirected by a later setDelegate().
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
    // A refused start returns before the script is taken, so the script stays ready for the next
    // start.
    if (!started) return false;
    listening_ = true;
    session_ = std::exchange(nextScript_, RecognitionScript{});
    post([](SpeechRecognizerDelegate& d) { d.onBeginOfSpeech(); });
    for (int volume : session_.volumes) {
        post([volume](SpeechRecognizerDelegate& d) { d.onVolumeChanged(volume); });
    }
    return true;
}

std::string SpeechRecognizer::audioPath() const {
    std::string path = parameters_.get(std::string(kSpeechParamAudioPath));
    // The empty test must come first, since front() needs a character. "/tmp/a.pcm" is returned as
    // it is, while "a.pcm" becomes the caches folder plus "/a.pcm".
    if (path.empty() || path.front() == '/') return path;
    return fnd::searchPathForDirectoriesInDomains(fnd::SearchPathDirectory::Caches).front() + "/" + path;
}

void SpeechRecognizer::stopListening() {
    StandInLog::shared().record(kRecognizerFacility, "stopListening");
    if (!listening_) return;
    listening_ = false;
    RecognitionScript session = std::exchange(session_, RecognitionScript{});
    for (size_t i = 0; i < session.fragments.size(); ++i) {
        // With three fragments the flag is set at index 2; with none, onResults is not called at
        // all.
        const bool isLast = i + 1 == session.fragments.size();
        base::Array results{base::Value(base::Dictionary{{session.fragments[i], base::Value("100")}})};
        post([results = std::move(results), isLast](SpeechRecognizerDelegate& d) { d.onResults(results, isLast); });
    }
    // The capture is saved as the session ends: after the end of speech and
    // before the end callback, which may read it.
    lastAudioPath_ = audioPath();
    // Posted directly because post() skips its work when the delegate has gone, and the file must
    // be written even then. One block keeps the write between the two callbacks.
    rt::postToMainLoop([delegate = delegate_, path = lastAudioPath_, audio = std::move(session.audio),
                        code = session.errorCode] {
        const auto listener = delegate.lock();
        if (listener) listener->onEndOfSpeech();
        if (!path.empty()) fnd::writeDataToFile(std::string_view(audio), path, fnd::Atomically::Yes);
        if (listener) listener->onCompleted(SpeechError{code, code == 0 ? std::string() : "scripted recognition error"});
    });
}

void SpeechRecognizer::cancel() {
    StandInLog::shared().record(kRecognizerFacility, "cancel");
    if (!listening_) return;
    listening_ = false;
    // Callbacks that startListening() has already queued are not withdrawn.
    session_ = RecognitionScript{};
    post([](SpeechRecognizerDelegate& d) { d.onCancel(); });
}

}  // namespace sdk
