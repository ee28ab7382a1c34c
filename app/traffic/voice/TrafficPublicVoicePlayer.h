#pragma once

// The one player through which every traffic screen sounds a road report:
// a report with a recording plays from its address, one without is read
// aloud by the speech SDK's synthesiser, and only one report sounds at a
// time. Each caller binds four callbacks (stop, complete, start, cancel)
// and names itself as the root that receives them with its next start; a
// caller that takes the player over makes the playing root hear its cancel
// (unless the broadcast rebinds itself, mainBool).
//
// Callbacks reach the root on a later main-loop turn, never inside the call
// that caused them; the root is held weakly, so one that has gone hears
// nothing. Main thread only; the player lives as long as the process.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/speech/SpeechSynthesizer.h"

namespace media {
class MoviePlayerController;
class MoviePlayerViewController;
}  // namespace media

// One of a root's bound callbacks: a member function of the root's class,
// which a root of another class does not answer. Empty: nobody answers.
class TrafficVoiceMethod {
public:
    TrafficVoiceMethod() = default;
    template <class T>
    TrafficVoiceMethod(void (T::*method)()) {  // NOLINT: bound like a selector
        call_ = [method](base::Object& root, bool invoke) {
            auto* typed = dynamic_cast<T*>(&root);
            if (typed && invoke) (typed->*method)();
            return typed != nullptr;
        };
    }
    bool answeredBy(base::Object& root) const { return call_ && call_(root, false); }
    void sendTo(base::Object& root) const {
        if (call_) call_(root, true);
    }

private:
    std::function<bool(base::Object&, bool)> call_;
};

class TrafficPublicVoicePlayer : public sdk::SpeechSynthesizerDelegate,
                                 public std::enable_shared_from_this<TrafficPublicVoicePlayer> {
public:
    // The values of the player's three 64-bit integer properties.
    // What a start plays (currentType): text to speak or an address of a
    // recording; any other value plays nothing.
    struct ContentType {
        static constexpr std::int64_t Speech = 0;
        static constexpr std::int64_t Address = 1;
    };
    // Who started (classType): the main screen's broadcast, a map mark, a
    // list row's button, the detail screen's button, the detail's comment
    // rows (also a broadcast stopped while nothing played).
    struct Caller {
        static constexpr std::int64_t Broadcast = 0;
        static constexpr std::int64_t MapMark = 1;
        static constexpr std::int64_t List = 2;
        static constexpr std::int64_t Detail = 3;
        static constexpr std::int64_t DetailComment = 4;
    };
    // What the player is doing (currentStatus); a new player is stopped.
    struct Status {
        static constexpr std::int64_t Playing = 0;
        static constexpr std::int64_t Stopped = 1;
        static constexpr std::int64_t Paused = 2;
        static constexpr std::int64_t Completed = 3;
    };

    static constexpr const char* kVoiceName = "xiaoyan";
    // The screen-table name of the holder whose movie player plays addresses.
    static constexpr const char* kMoviePlayerScreen = "MPMoviePlayerNewViewController";

    // The shared player; the first call takes and sets up the synthesiser.
    static std::shared_ptr<TrafficPublicVoicePlayer> getInstance();
    // Drops the shared player (tests start from a fresh one).
    static void resetForTesting();
    ~TrafficPublicVoicePlayer() override;

    // Stores the callbacks of the next root. When something plays and the
    // broadcast is not rebinding itself, the present root hears its cancel.
    void bindingStopMethods(TrafficVoiceMethod stop, TrafficVoiceMethod complete, TrafficVoiceMethod start,
                            TrafficVoiceMethod cancel);
    void startPlayVoiceWS(const std::string& content, std::int64_t type, std::int64_t caller,
                          const std::shared_ptr<base::Object>& root);
    // Stops what plays; nobody is told.
    void stopPlayVoice();
    // Stops what plays and tells the root (cancel); with nothing playing,
    // cancels a finished broadcast once.
    void stopOldPlayVoice();
    // Forgets the root and leaves the synthesiser's callbacks.
    void setVoiceDelete();
    std::int64_t getOldPlayClass() const { return classType_; }

    bool mainBool() const { return mainBool_; }
    void setMainBool(bool value) { mainBool_ = value; }
    std::int64_t currentStatus() const { return currentStatus_; }
    void setCurrentStatus(std::int64_t status) { currentStatus_ = status; }
    std::int64_t currentType() const { return currentType_; }
    std::int64_t classType() const { return classType_; }
    void setClassType(std::int64_t caller) { classType_ = caller; }
    const std::string& playContentU() const { return playContentU_; }
    // The root that receives the callbacks, while it lives.
    std::shared_ptr<base::Object> currentClass() const { return currentClass_.lock(); }
    // The never-shown holder of the address playing now or last: the
    // application's "MPMoviePlayerNewViewController", held as the platform
    // player screen it derives from (the video feature is a peer library).
    const std::shared_ptr<media::MoviePlayerViewController>& VideoController() const { return videoController_; }
    // The synthesiser reported a cancellation since speaking last began.
    bool isCanceled() const { return isCanceled_; }
    // A new text waits until the speech being cancelled has ended.
    bool stopBool() const { return stopBool_; }
    // The bound callbacks of the present root.
    const TrafficVoiceMethod& currentStopM() const { return currentStopM_; }
    const TrafficVoiceMethod& currentCompleteM() const { return currentCompleteM_; }
    const TrafficVoiceMethod& currentStartM() const { return currentStartM_; }
    const TrafficVoiceMethod& currentCancelM() const { return currentCancelM_; }

    // The synthesiser's callbacks.
    void onSpeakBegin() override;
    void onSpeakPaused() override;
    void onSpeakResumed() override;
    void onSpeakCancel() override;
    void onCompleted(const sdk::SpeechError& error) override;

private:
    TrafficPublicVoicePlayer();
    bool isPlaying() const { return currentStatus_ == Status::Playing; }
    std::shared_ptr<base::Object> root() const { return currentClass_.lock(); }
    // Sends the root one of its callbacks on the next main-loop turn.
    void tellRoot(const TrafficVoiceMethod& method) const;
    void attachToSynthesizer();
    void detachFromSynthesizer();
    void playAddress(const std::string& address);
    void dropVideoController();
    std::shared_ptr<media::MoviePlayerController> moviePlayer() const;
    void mediaPreparedChanged(const fnd::Notification& notification);
    void mediaDidFinish(const fnd::Notification& notification);

    std::weak_ptr<base::Object> currentClass_;
    std::shared_ptr<media::MoviePlayerViewController> videoController_;
    bool isCanceled_ = false;
    TrafficVoiceMethod currentStopM_, currentCompleteM_, currentStartM_, currentCancelM_;
    bool stopBool_ = false;
    bool mainBool_ = false;
    std::int64_t classType_ = Caller::Broadcast;
    std::int64_t currentType_ = ContentType::Speech;
    std::int64_t currentStatus_ = Status::Stopped;
    std::string playContentU_;
    std::shared_ptr<sdk::SpeechSynthesizer> synthesizer_;
};
