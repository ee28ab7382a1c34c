/*
 * Runs the countdown on one repeating timer whose block calls tick. num_ and timer_ are the shared
 * state: start leaves num_ as it stands, tick lowers it, and reset restores the count and drops
 * the timer. The weak button is locked at each use, so counting goes on even when no button is
 * left.
 */
#include "app/account/signin/VerificationCodeCountdown.h"

#include "platform/base/Format.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

VerificationCodeCountdown::VerificationCodeCountdown(std::weak_ptr<ui::Button> button)
    : VerificationCodeCountdown(std::move(button), Titles{}) {}

VerificationCodeCountdown::VerificationCodeCountdown(std::weak_ptr<ui::Button> button, Titles titles)
    : button_(std::move(button)), titles_(std::move(titles)) {}

VerificationCodeCountdown::~VerificationCodeCountdown() {
    if (timer_) timer_->invalidate();
}

bool VerificationCodeCountdown::isCounting() const { return timer_ && timer_->isValid(); }

void VerificationCodeCountdown::start() {
    // Ends an earlier timer first; otherwise two would tick and the count would fall twice as
    // fast.
    if (timer_) timer_->invalidate();
    if (auto button = button_.lock()) button->setEnabled(false);
    // The countdown owns the timer and ends it in its destructor, so the
    // timer's block never outlives it.
    timer_ = rt::Timer::scheduledTimer(1.0, rt::Repeats::Yes, [this](rt::Timer&) { tick(); });
}

void VerificationCodeCountdown::tick() {
    --num_;
    if (num_ < 0) {
        reset();
        return;
    }
    if (auto button = button_.lock()) showSecondsLeft(*button);
}

void VerificationCodeCountdown::showSecondsLeft(ui::Button& button) const {
    // A title set for the disabled state leaves the normal one untouched; one set for the normal
    // state is replaced by the ready title in reset.
    const auto state = titles_.tickWhileDisabledOnly ? ui::ControlState::Disabled : ui::ControlState::Normal;
    button.setTitle(base::format(titles_.tickFormat, num_), state);
    if (titles_.tickFontSize) button.titleLabel()->setFont(ui::Font::systemFontOfSize(*titles_.tickFontSize));
}

void VerificationCodeCountdown::setButton(std::weak_ptr<ui::Button> button) {
    button_ = std::move(button);
    // At rest the new button is left as its screen built it.
    if (!isCounting()) return;
    auto shown = button_.lock();
    if (!shown) return;
    shown->setEnabled(false);
    if (num_ < kSeconds) showSecondsLeft(*shown);
}

void VerificationCodeCountdown::reset() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    num_ = kSeconds;
    if (auto button = button_.lock()) {
        button->setEnabled(true);
        button->setTitle(titles_.ready, ui::ControlState::Normal);
    }
}
