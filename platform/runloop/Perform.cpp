/*
 * Turns both cancel forms into one filtered search of the calling thread's loop; other loops keep
 * theirs.
 */
#include "platform/runloop/Perform.h"

#include "platform/runloop/RunLoop.h"

namespace rt {

void cancelPreviousPerformRequests(const void* target) { RunLoop::current().cancelPerforms(target, nullptr, nullptr); }

void cancelPreviousPerformRequests(const void* target, std::string_view selector, const Argument& object) {
    // An empty object is still compared, not a wildcard.
    RunLoop::current().cancelPerforms(target, &selector, &object);
}

}  // namespace rt
