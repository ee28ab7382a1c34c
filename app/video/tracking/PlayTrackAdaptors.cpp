#include "app/video/tracking/PlayTrackAdaptors.h"

#include <algorithm>

#include "platform/runloop/Clock.h"

PlayTrackVodInfoImplA::~PlayTrackVodInfoImplA() { end(); }

void PlayTrackVodInfoImplA::start() {
    startDate = rt::now();
    endDate.reset();
}

void PlayTrackVodInfoImplA::end() { endDate = rt::now(); }

double PlayTrackVodInfoImplA::position() {
    if (!startDate) return 0;
    const base::Date until = endDate.value_or(rt::now());
    return std::min(until - *startDate, kPositionCap);
}

PlayTrackLiveInfoProviderAdaptorA::~PlayTrackLiveInfoProviderAdaptorA() { end(); }

void PlayTrackLiveInfoProviderAdaptorA::start() {
    startDate = rt::now();
    endDate.reset();
}

void PlayTrackLiveInfoProviderAdaptorA::end() { endDate = rt::now(); }

base::Date PlayTrackLiveInfoProviderAdaptorA::position() { return endDate.value_or(rt::now()); }
