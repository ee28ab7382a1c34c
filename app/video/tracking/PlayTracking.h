#pragma once

// The tracking steps the live channel detail and the on-demand list run
// around their plays: one tracker for the screen's lifetime (made with the
// two profile ids of the analytics service, which are settings), a new
// video-information record for every play, at most one current play, and
// the adaptors that answer the client's questions. Reports go to the
// current play; with none, they are skipped. Beginning to load, and the
// radio's pause, are reported from a global queue; the rest on the main
// thread.

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/video/tracking/PlayTrackAdaptors.h"
#include "platform/base/Value.h"
#include "platform/sdk/analytics/VideoAnalytics.h"

// The analytics service's account ids. Deployment settings: set at start-up
// or by tests; never logged or shown by the application.
class PlayTrackSettings {
public:
    static std::string videoProfileId();
    static std::string siteProfileId();
    static void setProfileIds(std::string videoProfileId, std::string siteProfileId);
    static void resetToDefaults();
};

class PlayTracking {
public:
    // The fixed parts of every record.
    static constexpr const char* kPlatform = "QuvyMarsk_iOS";
    static constexpr const char* kPlatformVersion = "QuvyMarsk_iOS_1.0.0";
    static constexpr const char* kNetwork = "WIFI";
    static constexpr const char* kLiveCdn = "腾讯";
    static constexpr const char* kOnDemandCdn = "chinacache";

    // What a live play's record is made of: the channel's id and title (none
    // when the channel has none), the address played and the title of the
    // guide row now current (none when no row is). A missing title reads
    // "(null)" in the web channel, as the format renders it, and empty in the
    // record's own fields.
    struct LiveChannel {
        std::string liveID;
        std::optional<std::string> title;
        std::string playURL;
        std::optional<std::string> rowTitle;
    };

    // Makes the screen's tracker (when the screen has loaded).
    PlayTracking();

    const std::shared_ptr<sdk::VideoTracker>& tracker() const { return tracker_; }
    const std::shared_ptr<sdk::VideoPlay>& gsPlay() const { return gsPlay_; }
    void clearPlay() { gsPlay_.reset(); }
    const std::optional<sdk::VideoInfo>& info() const { return info_; }

    // The adaptors made so far (none before first use).
    const std::shared_ptr<PlayTrackLiveInfoProviderAdaptorA>& liveInfoProvider() const { return liveInfoProvider_; }
    const std::shared_ptr<PlayTrackVodMetaInfoImplA>& vodInfoProviderMeta() const { return vodInfoProviderMeta_; }
    const std::shared_ptr<PlayTrackVodInfoImplA>& vodInfoProvider() const { return vodInfoProvider_; }

    // The adaptors, made on first use and kept for the screen's lifetime.
    std::shared_ptr<PlayTrackLiveInfoProviderAdaptorA> getLiveInfoProvider();
    std::shared_ptr<PlayTrackVodMetaInfoImplA> getVodMetaInfoImpl();
    std::shared_ptr<PlayTrackVodInfoImplA> getVodInfoProvider();

    // The records of a television play, a radio play and an on-demand row
    // (the row's "contentID", "title" and "videoUrl", each empty when the row
    // lacks it, a missing title reading "(null)" in the web channel; the
    // list's title; the start advert's address, played first when not
    // empty).
    sdk::VideoInfo initInfo(const LiveChannel& channel);
    sdk::VideoInfo initAudioInfo(const LiveChannel& channel);
    sdk::VideoInfo initInfo(const base::Dictionary& row, const std::string& navTitle,
                            const std::optional<std::string>& startAdUrl);

    // A new live play of a television record.
    void createLivePlay(const LiveChannel& channel);
    // A radio record; the current play is kept when there is one, so a pause
    // and a resume stay one play.
    void createAudioPlay(const LiveChannel& channel);
    // A new on-demand play of the record.
    void createVodPlay(const sdk::VideoInfo& info);
    // Stopped (state 8), then the end of the play.
    void endPlay();

    // From a global queue of default priority.
    void beginLoading();
    void reportPauseInBackground();

    // The embedded player's status (1 ready, 2 playing, 3 paused, 4 finished,
    // 5 buffering, 6 seeking) reported to the current play.
    void embeddedPlayerStatusChanged(int status);

private:
    // Before every record: the client's debug output off, and the signed-in
    // user's id given to the tracker.
    void prepareRecord();
    // A new record from the client, with the fixed parts filled in.
    sdk::VideoInfo baseRecord() const;

    std::shared_ptr<sdk::VideoTracker> tracker_;
    std::shared_ptr<sdk::VideoPlay> gsPlay_;
    std::optional<sdk::VideoInfo> info_;
    std::shared_ptr<PlayTrackLiveInfoProviderAdaptorA> liveInfoProvider_;
    std::shared_ptr<PlayTrackVodMetaInfoImplA> vodInfoProviderMeta_;
    std::shared_ptr<PlayTrackVodInfoImplA> vodInfoProvider_;
};
