/*
 * Keeps the start and end dates from which the analytics client's position questions are answered;
 * start() clears the end, so a reused adaptor counts afresh.
 */
#include "app/video/tracking/PlayTrackAdaptors.h"

#include <algorithm>

#include "platform/runloop/Clock.h"

PlayTrackVodInfoImplA::~PlayTrackVodInfoImplA() { end(); }

void PlayTrackVodInfoImplA::start() {
    startDate_ = rt::now();
    endDate_.reset();
}

void PlayTrackVodInfoImplA::end() { endDate_ = rt::now(); }

double PlayTrackVodInfoImplA::position() {
    if (!startDate_) return 0;
    // Started at 100 s and ended at 350 s, a play gives min(250, 200) = 200.
    const base::Date until = endDate_.value_or(rt::now());
    return std::min(until - *startDate_, kPositionCap);
}

PlayTrackLiveInfoProviderAdaptorA::~PlayTrackLiveInfoProviderAdaptorA() { end(); }

void PlayTrackLiveInfoProviderAdaptorA::start() {
    startDate_ = rt::now();
    endDate_.reset();
}

void PlayTrackLiveInfoProviderAdaptorA::end() { endDate_ = rt::now(); }

base::Date PlayTrackLiveInfoProviderAdaptorA::position() { return endDate_.value_or(rt::now()); }
