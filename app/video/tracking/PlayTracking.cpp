/*
 * Turns what a screen plays into records and state reports for the video-analytics client. A
 * record is built by prepareRecord(), baseRecord() and one of the init functions, which also
 * stores it in info_; a create function then ties a record to the play in gsPlay_ and starts the
 * matching position clock. Later reports go to gsPlay_ and do nothing while it is null. The
 * profile ids are shared by the whole process and guarded by a mutex, whereas a PlayTracking
 * object has no lock of its own.
 */
#include "app/video/tracking/PlayTracking.h"

#include <utility>

#include "app/account/record/InforResource.h"
#include "platform/base/Format.h"
#include "platform/runloop/Dispatch.h"

namespace {

// The analytics service's account ids: a prefix, a hyphen and six digits.
constexpr const char* kDefaultVideoProfileId = "GVD-200137";
constexpr const char* kDefaultSiteProfileId = "GSD-200137";

struct ProfileIds {
    std::mutex mutex;
    std::string video = kDefaultVideoProfileId;
    std::string site = kDefaultSiteProfileId;
};

// Allocated once and never deleted, so the ids and their mutex stay usable even while static
// objects are destroyed at exit.
ProfileIds& profileIds() {
    static ProfileIds* ids = new ProfileIds();
    return *ids;
}

// The format's "%@" of a text that may be missing.
std::string orNull(const std::optional<std::string>& text) { return text.value_or("(null)"); }

// A row's value as text; none when the row lacks it (or holds null).
std::optional<std::string> textOf(const base::Dictionary& row, std::string_view key) {
    const base::Value* value = row.find(key);
    if (!value || value->isNull()) return std::nullopt;
    return value->description();
}

}  // namespace

std::string PlayTrackSettings::videoProfileId() {
    std::lock_guard lock(profileIds().mutex);
    return profileIds().video;
}

std::string PlayTrackSettings::siteProfileId() {
    std::lock_guard lock(profileIds().mutex);
    return profileIds().site;
}

void PlayTrackSettings::setProfileIds(std::string videoProfileId, std::string siteProfileId) {
    std::lock_guard lock(profileIds().mutex);
    profileIds().video = std::move(videoProfileId);
    profileIds().site = std::move(siteProfileId);
}

void PlayTrackSettings::resetToDefaults() { setProfileIds(kDefaultVideoProfileId, kDefaultSiteProfileId); }

// The ids are read once, here; a later setProfileIds() affects only objects made afterwards.
PlayTracking::PlayTracking()
    : tracker_(sdk::VideoAnalytics::trackerFor(PlayTrackSettings::videoProfileId(), PlayTrackSettings::siteProfileId())) {}

std::shared_ptr<PlayTrackLiveInfoProviderAdaptorA> PlayTracking::getLiveInfoProvider() {
    if (!liveInfoProvider_) liveInfoProvider_ = std::make_shared<PlayTrackLiveInfoProviderAdaptorA>();
    return liveInfoProvider_;
}

std::shared_ptr<PlayTrackVodMetaInfoImplA> PlayTracking::getVodMetaInfoImpl() {
    if (!vodInfoProviderMeta_) vodInfoProviderMeta_ = std::make_shared<PlayTrackVodMetaInfoImplA>();
    return vodInfoProviderMeta_;
}

std::shared_ptr<PlayTrackVodInfoImplA> PlayTracking::getVodInfoProvider() {
    if (!vodInfoProvider_) vodInfoProvider_ = std::make_shared<PlayTrackVodInfoImplA>();
    return vodInfoProvider_;
}

void PlayTracking::prepareRecord() {
    sdk::VideoAnalytics::setDebugMode(false);
    const auto person = InforResource::getPersonalInfo();
    // "(null)" is the text that formatting a missing value leaves behind, so it is treated like an
    // empty id and not sent.
    if (person && !person->userId.empty() && person->userId != "(null)") tracker_->setUserId(person->userId);
}

sdk::VideoInfo PlayTracking::baseRecord() const {
    sdk::VideoInfo info = tracker_->newVideoInfo();
    // Slots 1 to 3 are common to the three kinds of record; the radio record adds slot 7.
    info.extendProperties[1] = kPlatform;
    info.extendProperties[2] = kPlatformVersion;
    info.extendProperties[3] = kNetwork;
    return info;
}

sdk::VideoInfo PlayTracking::initInfo(const LiveChannel& channel) {
    prepareRecord();
    sdk::VideoInfo info = baseRecord();
    info.videoID = channel.liveID;
    info.videoOriginalName = channel.title.value_or("");
    info.videoName = channel.title.value_or("");
    info.videoTVChannel = channel.title.value_or("");
    // With no title and a current row "News" this gives "直播~(null)~News", while the name fields
    // above are empty.
    info.videoWebChannel = base::format("直播~%@~%@", orNull(channel.title), orNull(channel.rowTitle));
    info.videoUrl = channel.playURL;
    info.cdn = kLiveCdn;
    info_ = info;
    return info;
}

sdk::VideoInfo PlayTracking::initAudioInfo(const LiveChannel& channel) {
    prepareRecord();
    sdk::VideoInfo info = baseRecord();
    info.videoID = channel.liveID;
    // Radio differs from television in this fixed dash, the 广播 prefix and slot 7; both use the
    // live CDN name.
    info.videoOriginalName = "-";
    info.videoName = channel.title.value_or("");
    info.videoTVChannel = channel.title.value_or("");
    info.videoWebChannel = base::format("广播~%@~%@", orNull(channel.title), orNull(channel.rowTitle));
    info.extendProperties[7] = "广播";
    info.videoUrl = channel.playURL;
    info.cdn = kLiveCdn;
    info_ = info;
    return info;
}

sdk::VideoInfo PlayTracking::initInfo(const base::Dictionary& row, const std::string& navTitle,
                                      const std::optional<std::string>& startAdUrl) {
    prepareRecord();
    sdk::VideoInfo info = baseRecord();
    const auto title = textOf(row, "title");
    info.videoID = textOf(row, "contentID").value_or("");
    info.videoOriginalName = title.value_or("");
    info.videoName = title.value_or("");
    info.videoTVChannel = "-";
    info.videoWebChannel = base::format("%@~%@~%@", "点播", navTitle, orNull(title));
    // A missing and an empty advert address both fall back to the row: "" with videoUrl "v.mp4"
    // gives "v.mp4", while "ad.mp4" would win over it.
    info.videoUrl = startAdUrl && !startAdUrl->empty() ? *startAdUrl : textOf(row, "videoUrl").value_or("");
    info.cdn = kOnDemandCdn;
    info_ = info;
    return info;
}

void PlayTracking::createLivePlay(const LiveChannel& channel) {
    const auto info = initInfo(channel);
    gsPlay_ = tracker_->createLivePlay(info, getLiveInfoProvider());
    gsPlay_->setVideoInfo(info);
    // The adaptor is kept from play to play, so start() is needed to clear the previous end date.
    getLiveInfoProvider()->start();
}

void PlayTracking::createAudioPlay(const LiveChannel& channel) {
    const auto info = initAudioInfo(channel);
    // endPlay() leaves gsPlay_ set, so a radio start after it still uses the same play;
    // clearPlay() has to come first if a new one is wanted.
    if (!gsPlay_) gsPlay_ = tracker_->createLivePlay(info, getLiveInfoProvider());
    gsPlay_->setVideoInfo(info);
    getLiveInfoProvider()->start();
}

void PlayTracking::createVodPlay(const sdk::VideoInfo& info) {
    // Stored again because the caller may pass a record that differs from the one initInfo()
    // saved.
    info_ = info;
    gsPlay_ = tracker_->createVodPlay(info, getVodInfoProvider());
    gsPlay_->setVideoInfo(info);
    getVodInfoProvider()->start();
}

void PlayTracking::endPlay() {
    if (!gsPlay_) return;
    // The stopped state goes out before the play is closed; finished status 4 below keeps the same
    // order.
    gsPlay_->onStateChanged(sdk::kVideoStateStopped);
    gsPlay_->endPlay(true);
}

void PlayTracking::beginLoading() {
    // The block holds its own reference to the play and none to this object, so clearPlay() or the
    // end of the screen cannot destroy the play before the report runs.
    if (auto play = gsPlay_) rt::DispatchQueue::global()->async([play] { play->beginLoading(); });
}

void PlayTracking::reportPauseInBackground() {
    if (auto play = gsPlay_) {
        rt::DispatchQueue::global()->async([play] { play->onStateChanged(sdk::kVideoStatePaused); });
    }
}

void PlayTracking::embeddedPlayerStatusChanged(int status) {
    if (!gsPlay_) return;
    switch (status) {
        case 1:  // ready
            // Ready ends the loading but is reported as buffering; the playing state goes out only
            // with status 2.
            gsPlay_->endLoading(true, getVodMetaInfoImpl());
            gsPlay_->onStateChanged(sdk::kVideoStateBuffering);
            break;
        case 2:  // playing
            gsPlay_->endLoading(true, getVodMetaInfoImpl());
            gsPlay_->onStateChanged(sdk::kVideoStatePlaying);
            break;
        case 3:  // paused
            gsPlay_->onStateChanged(sdk::kVideoStatePaused);
            break;
        case 4:  // finished
            gsPlay_->onStateChanged(sdk::kVideoStateStopped);
            gsPlay_->endPlay(true);
            break;
        case 5:  // buffering
            gsPlay_->onStateChanged(sdk::kVideoStateBuffering);
            break;
        case 6:  // seeking
            gsPlay_->onStateChanged(sdk::kVideoStateSeeking);
            break;
        default:
            break;
    }
}
