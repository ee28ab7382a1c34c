#pragma once

#include <memory>
#include <optional>
#include <string>

namespace rt {
class Timer;
}
namespace ui {
class Button;
}

// The resend countdown of a get-code button, shared by the screens that
// send an SMS verification code.
//
// start() disables the button and ticks once a second on the main run loop:
// each tick takes one from the seconds left and shows them in the tick
// format, "<n>s" unless the screen gives its own (59s at the first tick, 0s
// at the 60th); the tick that would go below 0 resets the
// button, which was thus disabled for 61 seconds. reset() stops at once: the
// timer ends, the button is enabled again with its ready title and the
// count goes back to 60. The button is held weakly; the timer ends with the
// countdown. Main thread only.
class VerificationCodeCountdown {
public:
    static constexpr int kSeconds = 60;
    static constexpr const char* kReadyTitle = "获取验证码";

    // How the button reads: its ready title (normal state) and the format of
    // the seconds left, shown in the normal state or only while disabled,
    // in the system font of `tickFontSize` when one is given.
    struct Titles {
        std::string ready = kReadyTitle;
        std::string tickFormat = "%ds";
        bool tickWhileDisabledOnly = false;
        std::optional<double> tickFontSize;
    };

    explicit VerificationCodeCountdown(std::weak_ptr<ui::Button> button);
    VerificationCodeCountdown(std::weak_ptr<ui::Button> button, Titles titles);
    ~VerificationCodeCountdown();
    VerificationCodeCountdown(const VerificationCodeCountdown&) = delete;
    VerificationCodeCountdown& operator=(const VerificationCodeCountdown&) = delete;

    void start();
    void reset();
    // The button of a view built again (after a memory warning): a running
    // countdown goes on there, disabled, showing the seconds left from the
    // next tick on, or at once when a tick has already come.
    void setButton(std::weak_ptr<ui::Button> button);

    // The seconds left; kSeconds at rest.
    int num() const { return num_; }
    // Sets the seconds left; a running countdown goes on ticking from there.
    void setNum(int num) { num_ = num; }
    bool isCounting() const;
    // The repeating one-second timer while counting, else none.
    const std::shared_ptr<rt::Timer>& timer() const { return timer_; }

private:
    void tick();
    void showSecondsLeft(ui::Button& button) const;

    std::weak_ptr<ui::Button> button_;
    Titles titles_;
    int num_ = kSeconds;
    std::shared_ptr<rt::Timer> timer_;
};
