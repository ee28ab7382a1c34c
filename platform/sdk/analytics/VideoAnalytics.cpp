/*
 * Hands out trackers by pair of profile ids; a tracker makes numbered plays, and each play turns
 * its calls into named reports. A report's name is kept on the play, and its details go to the
 * shared StandInLog with the play's number. The process-wide state holds the trackers, the debug
 * flag and the play counter, while every play and tracker guards its own changing fields with its
 * own mutex. Providers are called without a lock held.
 */
#include "platform/sdk/analytics/VideoAnalytics.h"

#include <atomic>

#include "platform/sdk/StandInLog.h"

namespace sdk {

namespace {

constexpr const char* kVideoAnalyticsFacility = "videoAnalytics";

// The mutex guards the flag and the trackers. The counter is atomic because plays take their
// numbers without locking it.
struct VideoAnalyticsState {
    std::mutex mutex;
    bool debug = true;
    std::vector<std::shared_ptr<VideoTracker>> trackers;
    std::atomic<int> nextPlay{1};
};

VideoAnalyticsState& videoState() {
    static VideoAnalyticsState s;
    return s;
}

}  // namespace

base::Dictionary VideoInfo::toDictionary() const {
    base::Dictionary d{{"videoID", videoID},           {"videoOriginalName", videoOriginalName},
                       {"videoName", videoName},       {"videoTVChannel", videoTVChannel},
                       {"videoWebChannel", videoWebChannel}, {"videoUrl", videoUrl},
                       {"cdn", cdn}};
    // Number 3 becomes the key "extendProperty3". Numbers are not checked against a range here.
    for (const auto& [number, value] : extendProperties) d.set("extendProperty" + std::to_string(number), value);
    return d;
}

VideoPlay::VideoPlay(Kind kind, int number, VideoInfo info, std::weak_ptr<VodInfoProvider> vod,
                     std::weak_ptr<LiveInfoProvider> live)
    : kind_(kind), number_(number), info_(std::move(info)), vod_(std::move(vod)), live_(std::move(live)) {}

VideoInfo VideoPlay::videoInfo() const {
    std::lock_guard lock(mutex_);
    return info_;
}

// The name is copied into the play's list first, because it is moved into the log afterwards. The
// lock ends before the log is called.
void VideoPlay::report(std::string name, base::Dictionary details) {
    {
        std::lock_guard lock(mutex_);
        reports_.push_back(name);
    }
    details.set("play", number_);
    StandInLog::shared().record(kVideoAnalyticsFacility, std::move(name), std::move(details));
}

// Asks only the provider that fits the play's kind; the position is a date for a live play and
// seconds for an on-demand one. When the provider is gone the answer is empty, so an endPlay
// report then carries just the success flag and the play number.
base::Dictionary VideoPlay::providerAnswers() {
    if (kind_ == Kind::Live) {
        if (auto p = live_.lock()) {
            return {{"bitrate", p->currentBitrate()}, {"fps", p->currentFramesPerSecond()}, {"position", p->position()}};
        }
    } else if (auto p = vod_.lock()) {
        return {{"bitrate", p->currentBitrate()}, {"fps", p->currentFramesPerSecond()}, {"position", p->position()}};
    }
    return {};
}

// The new record replaces the old one whole; fields left empty in it are not filled from before.
void VideoPlay::setVideoInfo(const VideoInfo& info) {
    {
        std::lock_guard lock(mutex_);
        info_ = info;
    }
    report("setVideoInfo", info.toDictionary());
}

void VideoPlay::beginLoading() { report("beginLoading"); }

void VideoPlay::endLoading(bool success, std::weak_ptr<VodMetaInfoProvider> meta) {
    base::Dictionary details{{"success", success}};
    // Without a living provider the report still goes out, with no media facts in it.
    if (auto m = meta.lock()) {
        details.set("duration", m->videoDuration());
        details.set("bitrateKbps", m->bitrateKbps());
        details.set("bitrateChangeable", m->isBitrateChangeable());
        details.set("fps", m->framesPerSecond());
    }
    report("endLoading", std::move(details));
}

// The code is part of the name, so reports() tells states apart: playing, code 4, gives "state:4".
void VideoPlay::onStateChanged(int state) { report("state:" + std::to_string(state), {{"state", state}}); }

void VideoPlay::trackEvent(const std::string& name, const std::string& category) {
    report("event", {{"name", name}, {"category", category}});
}

void VideoPlay::endPlay(bool success) {
    base::Dictionary details = providerAnswers();
    details.set("success", success);
    report("endPlay", std::move(details));
}

std::vector<std::string> VideoPlay::reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

void VideoTracker::setUserId(const std::string& userId) {
    {
        std::lock_guard lock(mutex_);
        userId_ = userId;
    }
    StandInLog::shared().record(kVideoAnalyticsFacility, "setUserId", userId);
}

std::string VideoTracker::userId() const {
    std::lock_guard lock(mutex_);
    return userId_;
}

// The number comes from the counter shared by all trackers, so two trackers never give out the
// same one between resets. Making a play is logged but adds nothing to the play's own reports().
std::shared_ptr<VideoPlay> VideoTracker::createLivePlay(const VideoInfo& info,
                                                        std::weak_ptr<LiveInfoProvider> provider) {
    auto play = std::make_shared<VideoPlay>(VideoPlay::Kind::Live, videoState().nextPlay++, info,
                                            std::weak_ptr<VodInfoProvider>(), std::move(provider));
    StandInLog::shared().record(kVideoAnalyticsFacility, "createLivePlay",
                                base::Dictionary{{"play", play->number()}, {"info", info.toDictionary()}});
    return play;
}

std::shared_ptr<VideoPlay> VideoTracker::createVodPlay(const VideoInfo& info, std::weak_ptr<VodInfoProvider> provider) {
    auto play = std::make_shared<VideoPlay>(VideoPlay::Kind::OnDemand, videoState().nextPlay++, info, std::move(provider),
                                            std::weak_ptr<LiveInfoProvider>());
    StandInLog::shared().record(kVideoAnalyticsFacility, "createVodPlay",
                                base::Dictionary{{"play", play->number()}, {"info", info.toDictionary()}});
    return play;
}

void VideoAnalytics::setDebugMode(bool on) {
    {
        std::lock_guard lock(videoState().mutex);
        videoState().debug = on;
    }
    StandInLog::shared().record(kVideoAnalyticsFacility, "setDebugMode", on);
}

bool VideoAnalytics::isDebugMode() {
    std::lock_guard lock(videoState().mutex);
    return videoState().debug;
}

// The search and the insertion share one lock, so two threads asking for the same pair at once get
// the same tracker. Both ids must match: ("a", "b") and ("a", "c") are two trackers.
std::shared_ptr<VideoTracker> VideoAnalytics::trackerFor(const std::string& videoProfileId,
                                                         const std::string& siteProfileId) {
    std::lock_guard lock(videoState().mutex);
    for (const auto& tracker : videoState().trackers) {
        if (tracker->videoProfileId() == videoProfileId && tracker->siteProfileId() == siteProfileId) return tracker;
    }
    auto tracker = std::make_shared<VideoTracker>(videoProfileId, siteProfileId);
    videoState().trackers.push_back(tracker);
    StandInLog::shared().record(kVideoAnalyticsFacility, "tracker",
                                base::Dictionary{{"videoProfileId", videoProfileId}, {"siteProfileId", siteProfileId}});
    return tracker;
}

// Trackers and plays still held by callers live on, but the next trackerFor makes a new tracker,
// and numbers start at 1 again, so an old play and a new one can share a number.
void VideoAnalytics::resetForTesting() {
    std::lock_guard lock(videoState().mutex);
    videoState().debug = true;
    videoState().trackers.clear();
    videoState().nextPlay = 1;
}

}  // namespace sdk
