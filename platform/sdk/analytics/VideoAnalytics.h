#pragma once

// The seam of the video-play analytics client: a tracker per pair of
// profile ids, a play object per play made from a video-information record
// and an information provider, and the reports of a play (loading, state
// changes, events, end). Every report is recorded to the shared StandInLog
// under "videoAnalytics" with the play's number, and kept on the play.
// Reports may come from any thread. Providers are held weakly and asked for
// their answers when loading ends and when the play ends (both reported on
// the main thread by their callers).

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Value.h"

namespace sdk {

// Play state codes.
inline constexpr int kVideoStatePaused = 3;
inline constexpr int kVideoStatePlaying = 4;
inline constexpr int kVideoStateBuffering = 5;
inline constexpr int kVideoStateSeeking = 7;
inline constexpr int kVideoStateStopped = 8;

// What an on-demand play answers about itself.
class VodInfoProvider {
public:
    virtual ~VodInfoProvider() = default;
    virtual double currentBitrate() { return 0; }
    virtual double currentFramesPerSecond() { return 0; }
    // Seconds played.
    virtual double position() { return 0; }
};

// What a live play answers; its position is a date.
class LiveInfoProvider {
public:
    virtual ~LiveInfoProvider() = default;
    virtual double currentBitrate() { return 0; }
    virtual double currentFramesPerSecond() { return 0; }
    virtual base::Date position() = 0;
};

// The media's own facts, given when loading ends.
class VodMetaInfoProvider {
public:
    virtual ~VodMetaInfoProvider() = default;
    virtual double videoDuration() { return 0; }
    virtual double bitrateKbps() { return 0; }
    virtual bool isBitrateChangeable() { return false; }
    virtual double framesPerSecond() { return 0; }
};

struct VideoInfo {
    std::string videoID;
    std::string videoOriginalName;
    std::string videoName;
    std::string videoTVChannel;
    std::string videoWebChannel;
    std::map<int, std::string> extendProperties;  // by number, 1…10
    std::string videoUrl;
    std::string cdn;

    base::Dictionary toDictionary() const;
    bool operator==(const VideoInfo&) const = default;
};

class VideoPlay {
public:
    enum class Kind { Live, OnDemand };

    Kind kind() const { return kind_; }
    int number() const { return number_; }
    VideoInfo videoInfo() const;

    void setVideoInfo(const VideoInfo& info);
    void beginLoading();
    void endLoading(bool success, std::weak_ptr<VodMetaInfoProvider> meta);
    void onStateChanged(int state);
    void trackEvent(const std::string& name, const std::string& category);
    void endPlay(bool success);

    // The names of the reports so far ("beginLoading", "state:4", …).
    std::vector<std::string> reports() const;

    // Made by VideoTracker.
    VideoPlay(Kind kind, int number, VideoInfo info, std::weak_ptr<VodInfoProvider> vod,
              std::weak_ptr<LiveInfoProvider> live);

private:
    void report(std::string name, base::Dictionary details = {});
    base::Dictionary providerAnswers();

    const Kind kind_;
    const int number_;
    mutable std::mutex mutex_;
    VideoInfo info_;
    std::weak_ptr<VodInfoProvider> vod_;
    std::weak_ptr<LiveInfoProvider> live_;
    std::vector<std::string> reports_;
};

class VideoTracker {
public:
    VideoTracker(std::string videoProfileId, std::string siteProfileId)
        : videoProfileId_(std::move(videoProfileId)), siteProfileId_(std::move(siteProfileId)) {}

    const std::string& videoProfileId() const { return videoProfileId_; }
    const std::string& siteProfileId() const { return siteProfileId_; }
    void setUserId(const std::string& userId);
    std::string userId() const;

    VideoInfo newVideoInfo() const { return {}; }
    std::shared_ptr<VideoPlay> createLivePlay(const VideoInfo& info, std::weak_ptr<LiveInfoProvider> provider);
    std::shared_ptr<VideoPlay> createVodPlay(const VideoInfo& info, std::weak_ptr<VodInfoProvider> provider);

private:
    const std::string videoProfileId_;
    const std::string siteProfileId_;
    mutable std::mutex mutex_;
    std::string userId_;
};

class VideoAnalytics {
public:
    static void setDebugMode(bool on);
    static bool isDebugMode();
    // The one tracker of that pair of profile ids, made on first use.
    static std::shared_ptr<VideoTracker> trackerFor(const std::string& videoProfileId, const std::string& siteProfileId);
    static void resetForTesting();
};

}  // namespace sdk
