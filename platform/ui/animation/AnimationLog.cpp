/*
 * Keeps one shared list of animation records and filters it by source into copies, which later
 * additions or a clear leave unchanged.
 */
#include "platform/ui/animation/AnimationLog.h"

namespace ui {

AnimationLog& AnimationLog::shared() {
    static AnimationLog log;
    return log;
}

std::vector<AnimationRecord> AnimationLog::recordsOf(AnimationRecord::Source source) const {
    std::vector<AnimationRecord> out;
    for (const AnimationRecord& r : records_) {
        if (r.source == source) {
            out.push_back(r);
        }
    }
    return out;
}

}  // namespace ui
