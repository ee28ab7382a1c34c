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

    double currentBitrate() override { return bitRate_; }
    double currentFramesPerSecond() override { return fps_; }
    // Seconds from start() to end() (or now), capped; 0 before any start.
    double position() override;

    float bitRate() const { return bitRate_; }
    float fps() const { return fps_; }
    // Set by start(); none before the first start.
    const std::optional<base::Date>& startDate() const { return startDate_; }
    // Set by end(), cleared by start().
    const std::optional<base::Date>& endDate() const { return endDate_; }

private:
    float bitRate_ = 0;
    float fps_ = 0;
    std::optional<base::Date> startDate_;
    std::optional<base::Date> endDate_;
};

class PlayTrackVodMetaInfoImplA : public sdk::VodMetaInfoProvider {
public:
    double videoDuration() override { return totalTime_; }
    double bitrateKbps() override { return bitRate_; }
    bool isBitrateChangeable() override { return false; }
    double framesPerSecond() override { return fps_; }

    float fps() const { return fps_; }
    float bitRate() const { return bitRate_; }
    void setBitRate(float value) { bitRate_ = value; }
    // The player sets this to the movie's duration each time it hands the
    // object to the client.
    float totalTime() const { return totalTime_; }
    void setTotalTime(float value) { totalTime_ = value; }

private:
    float fps_ = 0;
    float bitRate_ = 0;
    float totalTime_ = 0;
};

class PlayTrackLiveInfoProviderAdaptorA : public sdk::LiveInfoProvider {
public:
    ~PlayTrackLiveInfoProviderAdaptorA() override;

    void start();
    void end();

    // The end date once ended, else now.
    base::Date position() override;

    const std::optional<base::Date>& startDate() const { return startDate_; }
    const std::optional<base::Date>& endDate() const { return endDate_; }

private:
    std::optional<base::Date> startDate_;
    std::optional<base::Date> endDate_;
};
