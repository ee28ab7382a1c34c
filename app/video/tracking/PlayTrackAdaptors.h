#pragma once

// What the screens answer the video-analytics client about a play in
// progress: on-demand play information (position measured from the latest
// start, at most 200 seconds), the media's facts, and live play information
// (position as a date). Main thread; the client asks on the thread it
// reports from.

#include <optional>

#include "platform/base/Date.h"
#include "platform/sdk/analytics/VideoAnalytics.h"

class PlayTrackVodInfoImplA : public sdk::VodInfoProvider {
public:
    // Positions above this are answered as this.
    static constexpr double kPositionCap = 200;

    ~PlayTrackVodInfoImplA() override;

    void start();
    void end();

    double currentBitrate() override { return bitRate; }
    double currentFramesPerSecond() override { return fps; }
    // Seconds from start() to end() (or now), capped; 0 before any start.
    double position() override;

    float bitRate = 0;
    float fps = 0;
    std::optional<base::Date> startDate;
    std::optional<base::Date> endDate;
};

class PlayTrackVodMetaInfoImplA : public sdk::VodMetaInfoProvider {
public:
    double videoDuration() override { return totalTime; }
    double bitrateKbps() override { return bitRate; }
    bool isBitrateChangeable() override { return false; }
    double framesPerSecond() override { return fps; }

    float fps = 0;
    float bitRate = 0;
    float totalTime = 0;
};

class PlayTrackLiveInfoProviderAdaptorA : public sdk::LiveInfoProvider {
public:
    ~PlayTrackLiveInfoProviderAdaptorA() override;

    void start();
    void end();

    // The end date once ended, else now.
    base::Date position() override;

    std::optional<base::Date> startDate;
    std::optional<base::Date> endDate;
};
