/*
 * Keeps a stack of open transactions in a function-local static. The setters and getters work on
 * the innermost entry; with nothing open the setters and commit do nothing and the getters answer
 * the defaults. Committing pops that entry, logs it, and hands its completion to the main run loop
 * or to a timer.
 */
#include "platform/ui/animation/Transaction.h"

#include <memory>
#include <vector>

#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/animation/AnimationLog.h"

namespace ui {

namespace {

struct Open {
    double duration = Transaction::kDefaultDuration;
    bool disableActions = false;
    std::function<void()> completion;
};

std::vector<Open>& stack() {
    static std::vector<Open> open;
    return open;
}

}  // namespace

// A nested transaction starts from the defaults: inside an outer one of 2 seconds, it still lasts
// 0.25 until told otherwise.
void Transaction::begin() { stack().push_back({}); }

void Transaction::commit() {
    if (stack().empty()) return;
    Open t = std::move(stack().back());
    stack().pop_back();
    AnimationRecord record;
    record.source = AnimationRecord::Source::Transaction;
    record.duration = t.duration;
    record.options = t.disableActions ? 1 : 0;
    record.started = rt::now();
    AnimationLog::shared().add(std::move(record));
    if (!t.completion) return;
    // Copies of the callback below share this one function object instead of copying what it
    // captured.
    auto completion = std::make_shared<std::function<void()>>(std::move(t.completion));
    // With no time to wait, the completion is still posted rather than called inside commit.
    if (t.duration <= 0 || t.disableActions) {
        rt::RunLoop::main().post([completion] { (*completion)(); });
    } else {
        rt::Timer::scheduledTimer(t.duration, rt::Repeats::No, [completion](rt::Timer&) { (*completion)(); });
    }
}

void Transaction::setAnimationDuration(double duration) {
    if (!stack().empty()) stack().back().duration = duration;
}

double Transaction::animationDuration() { return stack().empty() ? kDefaultDuration : stack().back().duration; }

void Transaction::setDisableActions(bool disable) {
    if (!stack().empty()) stack().back().disableActions = disable;
}

bool Transaction::disableActions() { return !stack().empty() && stack().back().disableActions; }

void Transaction::setCompletionBlock(std::function<void()> block) {
    if (!stack().empty()) stack().back().completion = std::move(block);
}

}  // namespace ui
