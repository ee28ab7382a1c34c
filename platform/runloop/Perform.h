#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/runloop/Argument.h"
#include "platform/runloop/Timer.h"

namespace rt {

// Delayed performs: `call(*target)` runs on the current thread's loop, in the
// default mode, after `delay` seconds (0 = on a later turn, never inline). The
// target is retained until the call ran or was cancelled. `selector` and
// `object` name the request so it can be cancelled; the object is not passed to
// `call` (capture it if the call needs it).
template <class T, class Fn>
void performAfterDelay(std::shared_ptr<T> target, std::string selector, Fn call, base::TimeInterval delay,
                       Argument object = {}) {
    T* raw = target.get();
    Timer::makePerform(std::move(target), std::move(selector), std::move(object), delay,
                       [raw, call = std::move(call)]() { call(*raw); });
}

// Cancels the delayed performs of the current thread's loop aimed at `target`.
void cancelPreviousPerformRequests(const void* target);
// … aimed at `target` with this selector and an equal object (both empty counts
// as equal).
void cancelPreviousPerformRequests(const void* target, std::string_view selector, const Argument& object = {});

template <class T>
void cancelPreviousPerformRequests(const std::shared_ptr<T>& target) {
    cancelPreviousPerformRequests(static_cast<const void*>(target.get()));
}
template <class T>
void cancelPreviousPerformRequests(const std::shared_ptr<T>& target, std::string_view selector,
                                   const Argument& object = {}) {
    cancelPreviousPerformRequests(static_cast<const void*>(target.get()), selector, object);
}

}  // namespace rt
