/*
 * Imitates speech output with a single timer that stands for the time the text takes to speak.
 * Starting arms the timer, pausing and resuming carry over the time left, and either the timer or
 * a stop ends the utterance. Delegate callbacks are queued on the main loop.
 */
#include "platform/sdk/speech/SpeechSynthesizer.h"

#include <algorithm>

#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/speech/SpeechUtility.h"

namespace sdk {

namespace {

constexpr const char* kSynthesizerFacility = "speech";

std::shared_ptr<SpeechSynthesizer>& synthesizerSlot() {
    static std::shared_ptr<SpeechSynthesizer> instance;
    return instance;
}

}  // namespace

std::shared_ptr<SpeechSynthesizer> SpeechSynthesizer::sharedInstance() {
    auto& slot = synthesizerSlot();
    if (!slot) slot.reset(new SpeechSynthesizer());
    return slot;
}

void SpeechSynthesizer::destroy() { synthesizerSlot().reset(); }

SpeechSynthesizer::~SpeechSynthesizer() { cancelTimer(); }

template <class Fn>
void SpeechSynthesizer::post(Fn fn) {
    // Holds the delegate weakly and leaves out the synthesizer, so queued callbacks outlive
    // destroy().
    rt::postToMainLoop([delegate = delegate_, fn = std::move(fn)] {
        if (auto d = delegate.lock()) fn(*d);
    });
}

bool SpeechSynthesizer::setParameter(const std::string& value, const std::string& key) {
    return parameters_.set(value, key);
}

std::string SpeechSynthesizer::parameterForKey(const std::string& key) const {
    return parameters_.get(key);
}

void SpeechSynthesizer::startSpeaking(const std::string& text) {
    const bool hasUtility = SpeechUtility::getUtility() != nullptr;
    StandInLog::shared().record(kSynthesizerFacility, "startSpeaking",
                                base::Dictionary{{"text", text},
                                                 {"parameters", parameters_.all()},
                                                 {"started", hasUtility}});
    const double duration = nextDuration_.value_or(kDefaultSecondsPerCharacter * static_cast<double>(text.size()));
    const int errorCode = nextErrorCode_.value_or(0);
    // The scripted duration and error are used up here, before the utility check, so even a start
    // that fails consumes them.
    nextDuration_.reset();
    nextErrorCode_.reset();
    if (!hasUtility) {
        post([](SpeechSynthesizerDelegate& d) {
            d.onCompleted(SpeechError{kErrorNoUtility, "speech utility not created"});
        });
        return;
    }
    text_ = text;
    // A start during speech takes over: schedule() cancels the running timer, so the earlier text
    // does not reach finish().
    speaking_ = true;
    paused_ = false;
    errorCode_ = errorCode;
    post([](SpeechSynthesizerDelegate& d) {
        d.onSpeakBegin();
        d.onBufferProgress(100, {});
        d.onSpeakProgress(0);
    });
    schedule(duration);
}

void SpeechSynthesizer::stopSpeaking() {
    StandInLog::shared().record(kSynthesizerFacility, "stopSpeaking");
    if (!speaking_) return;
    speaking_ = false;
    paused_ = false;
    cancelTimer();
    post([](SpeechSynthesizerDelegate& d) {
        d.onSpeakCancel();
        // Reports the default code 0; a scripted error is delivered only when the timer runs out.
        d.onCompleted(SpeechError{});
    });
}

void SpeechSynthesizer::pauseSpeaking() {
    StandInLog::shared().record(kSynthesizerFacility, "pauseSpeaking");
    if (!speaking_ || paused_) return;
    paused_ = true;
    // Takes off the time since the last schedule(): 10 seconds paused after 4 leave 6, which
    // resumeSpeaking() schedules again. The paused_ test above keeps a second pause from
    // subtracting twice.
    remaining_ -= rt::now() - resumedAt_;
    cancelTimer();
    post([](SpeechSynthesizerDelegate& d) { d.onSpeakPaused(); });
}

void SpeechSynthesizer::resumeSpeaking() {
    StandInLog::shared().record(kSynthesizerFacility, "resumeSpeaking");
    if (!speaking_ || !paused_) return;
    paused_ = false;
    post([](SpeechSynthesizerDelegate& d) { d.onSpeakResumed(); });
    schedule(remaining_);
}

void SpeechSynthesizer::schedule(double seconds) {
    cancelTimer();
    // A pause that comes after the due time but before the timer fires makes the remainder
    // negative, so it is clamped to zero.
    remaining_ = seconds < 0 ? 0 : seconds;
    resumedAt_ = rt::now();
    // The timer must not keep the synthesizer alive, so it holds a weak reference. This relies on
    // the instance being owned by a shared_ptr, as sharedInstance() arranges.
    std::weak_ptr<SpeechSynthesizer> weak = weak_from_this();
    const double interval = std::max(remaining_, rt::Timer::kMinimumInterval);
    timer_ = rt::Timer::scheduledTimer(interval, rt::Repeats::No, [weak](rt::Timer&) {
        if (auto self = weak.lock()) self->finish();
    });
}

void SpeechSynthesizer::finish() {
    timer_.reset();
    if (!speaking_) return;
    speaking_ = false;
    // Built now and copied into the callback, because a new start may overwrite errorCode_ before
    // the callback runs.
    const SpeechError error{errorCode_, errorCode_ == 0 ? std::string() : std::string("synthesis failed")};
    post([error](SpeechSynthesizerDelegate& d) {
        d.onSpeakProgress(100);
        d.onCompleted(error);
    });
}

// Can be called with no timer set, as schedule() does on a first start.
void SpeechSynthesizer::cancelTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

}  // namespace sdk
