#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "platform/foundation/NotificationCenter.h"

class MPMoviePlayerNewViewController;

// The one radio player of the application: it plays an address through the
// movie player of a full-screen player screen it makes once and never
// shows, so only one radio stream sounds at a time, and calls back the
// screen that started it (its start method once the address is prepared,
// its completion method when playback finishes by its end or an error).
// The current screen is held weakly; a callback goes, on a later main-loop
// turn, to the screen that was current when playback was prepared or
// finished, unless it has gone by then; a user's exit calls nothing. Main
// thread.
class PublicPlayRadioClass : public std::enable_shared_from_this<PublicPlayRadioClass> {
public:
    enum Status : std::int64_t { kPlaying = 0, kStopped = 1, kEnded = 3 };

    // A method of the current screen.
    using Selector = std::function<void(base::Object& screen)>;
    template <class T>
    static Selector selector(void (T::*method)()) {
        return [method](base::Object& screen) {
            if (auto* target = dynamic_cast<T*>(&screen)) (target->*method)();
        };
    }

    static std::shared_ptr<PublicPlayRadioClass> getInstance();
    // A new shared player for the next test.
    static void resetForTesting();

    void setCurrentOprateClass(std::weak_ptr<base::Object> screen) { currentClass_ = std::move(screen); }
    std::shared_ptr<base::Object> currentClass() const { return currentClass_.lock(); }
    const Selector& currentCompleteM() const { return currentCompleteM_; }
    const Selector& currentStartM() const { return currentStartM_; }
    void bindingCompleteMethods(Selector complete, Selector start);
    void startPlayRadioWS(const std::string& address);
    void stopPlayRadio();

    std::int64_t currentStatus() const { return currentStatus_; }
    void setCurrentStatus(std::int64_t status) { currentStatus_ = status; }
    const std::shared_ptr<MPMoviePlayerNewViewController>& VideoController() const { return videoController_; }

private:
    PublicPlayRadioClass();

    void mediaIsPreparedToPlayDidChange(const fnd::Notification& notification);
    void finishPlay(const fnd::Notification& notification);
    // Performs the selector on a later main-loop turn on the screen that is
    // current now, unless that screen has gone by then.
    void performOnCurrentScreen(const Selector& selector);

    std::shared_ptr<MPMoviePlayerNewViewController> videoController_;
    Selector currentCompleteM_;
    Selector currentStartM_;
    std::weak_ptr<base::Object> currentClass_;
    std::int64_t currentStatus_ = kPlaying;
};
