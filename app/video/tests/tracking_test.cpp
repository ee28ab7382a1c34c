// The live channel records and the play-tracking adaptors and steps.

#include <gtest/gtest.h>

#include "app/video/models/PZLiveModel.h"
#include "app/video/tests/video_fixture.h"
#include "app/video/tracking/PlayTrackAdaptors.h"
#include "app/video/tracking/PlayTracking.h"
#include "platform/base/Json.h"
#include "platform/runloop/Clock.h"

namespace {

// Checks the path from a channel or programme row to what the video analytics is told. JSON rows
// become dictionaries, which fill channel records or go to PlayTracking, and PlayTracking's
// current play keeps an ordered list of reports that the tests compare whole. The adaptors are
// measured against the virtual clock, so their positions are exact numbers. The parse result is
// followed without a check, so the text given here has to be a well-formed JSON object.
base::Dictionary row(std::string_view json) { return *base::json::parse(json)->asDictionary(); }

class TrackingTest : public video_test::VideoTest {
protected:
    std::vector<std::string> analyticsNames() const { return sdk::StandInLog::shared().names("videoAnalytics"); }
};

}  // namespace

TEST(LiveChannelRecordTest, ARowFillsTheChannelAndTheRadioListSetsItsType) {
    const auto channel = PZLiveChannelModel::initWithDic(
        row(R"({"contentID":1001,"title":"综合频道","liveid":"tv00001","photo":"p.png","jmd":"j",)"
            R"("live_url":"http://hls.bcs.test/tv00001/live.m3u8","livename":"x"})"));
    EXPECT_EQ(channel->ID, "1001") << "a number is kept as its text";
    EXPECT_EQ(channel->title, "综合频道");
    EXPECT_EQ(channel->liveID, "tv00001");
    EXPECT_EQ(channel->photo, "p.png");
    // The link comes from the row's "jmd" key, while the address to play comes from "live_url"
    // into liveUrl; the two are separate fields.
    EXPECT_EQ(channel->link, "j");
    EXPECT_EQ(channel->liveUrl, "http://hls.bcs.test/tv00001/live.m3u8");
    // The row says nothing about its type, and the record then counts as television.
    EXPECT_EQ(channel->type, PZLiveChannelModel::kTelevision);

    const auto bare = PZLiveChannelModel::initWithDic(row(R"({"title":"无地址","live_url":null,"photo":[1]})"));
    // A JSON null and a missing key end the same way, as an empty optional and not as an empty
    // string.
    EXPECT_EQ(bare->liveUrl, std::nullopt);
    EXPECT_EQ(bare->photo, std::nullopt) << "a value of another kind is not kept";
    EXPECT_EQ(bare->ID, std::nullopt);

    // The title becomes the detail screen's title as it is: only a text counts.
    for (const std::string title : {"12", "[12]", R"({"a":1})", "null"}) {
        SCOPED_TRACE(title);
        // The title is put into the row without quotes, so the four cases are a number, an array,
        // an object and a null, not texts that look like them.
        EXPECT_EQ(PZLiveChannelModel::initWithDic(row(R"({"contentID":7,"title":)" + title + "}"))->title, std::nullopt);
    }
}

TEST_F(TrackingTest, TheOnDemandAdaptorMeasuresFromItsStartCappedAndFrozenAtItsEnd) {
    PlayTrackVodInfoImplA adaptor;
    EXPECT_EQ(adaptor.position(), 0) << "before any start";
    EXPECT_EQ(adaptor.currentBitrate(), 0);
    EXPECT_EQ(adaptor.currentFramesPerSecond(), 0);
    adaptor.start();
    loop.advance(120);
    EXPECT_DOUBLE_EQ(adaptor.position(), 120);
    loop.advance(180);
    // The clock has moved 120 + 180 = 300 seconds since the start, and the answer stops at 200.
    EXPECT_DOUBLE_EQ(adaptor.position(), 200) << "300 seconds answer 200";

    // Starting again moves the origin to now. Measured from the first start, the 50 seconds that
    // follow would come out as the capped 200.
    adaptor.start();
    loop.advance(50);
    adaptor.end();
    // Without the end, another 1000 seconds would bring the answer to 200; it stays at the 50
    // reached when end() was called.
    loop.advance(1000);
    EXPECT_DOUBLE_EQ(adaptor.position(), 50) << "frozen at the end";
    adaptor.start();
    EXPECT_FALSE(adaptor.endDate()) << "a new start clears the end";
}

TEST_F(TrackingTest, TheLiveAdaptorAnswersNowUntilItEndsAndTheMetaAdaptorItsValues) {
    PlayTrackLiveInfoProviderAdaptorA live;
    live.start();
    loop.advance(30);
    // A live position is the present date and not the 30 seconds since the start. The two values
    // can be compared exactly because the virtual clock stands still between the two reads.
    EXPECT_EQ(live.position(), rt::now());
    EXPECT_EQ(live.currentBitrate(), 0);
    EXPECT_EQ(live.currentFramesPerSecond(), 0);
    live.end();
    const base::Date ended = rt::now();
    loop.advance(30);
    EXPECT_EQ(live.position(), ended);

    PlayTrackVodMetaInfoImplA meta;
    meta.setTotalTime(90);
    meta.setBitRate(800);
    EXPECT_EQ(meta.videoDuration(), 90);
    EXPECT_EQ(meta.bitrateKbps(), 800);
    EXPECT_FALSE(meta.isBitrateChangeable());
}

TEST_F(TrackingTest, RecordsOfTelevisionRadioAndOnDemandPlays) {
    PlayTracking tracking;
    const PlayTracking::LiveChannel channel{"tv00001", "综合频道", "http://hls.bcs.test/tv00001/live.m3u8", {}};
    const auto tv = tracking.initInfo(channel);
    EXPECT_EQ(tv.videoID, "tv00001");
    EXPECT_EQ(tv.videoOriginalName, "综合频道");
    EXPECT_EQ(tv.videoTVChannel, "综合频道");
    EXPECT_EQ(tv.videoWebChannel, "直播~综合频道~(null)") << "no guide row is current yet";
    EXPECT_EQ(tv.videoUrl, channel.playURL);
    EXPECT_EQ(tv.cdn, "腾讯");
    // The whole map is compared, so a television record has keys 1 to 3 and no others; the radio
    // record below also has key 7.
    EXPECT_EQ(tv.extendProperties, (std::map<int, std::string>{{1, "QuvyMarsk_iOS"}, {2, "QuvyMarsk_iOS_1.0.0"}, {3, "WIFI"}}));

    auto radioChannel = channel;
    radioChannel.rowTitle = "早间新闻";
    const auto radio = tracking.initAudioInfo(radioChannel);
    // Radio fills the original name with a dash and gives the channel's title as the video name.
    EXPECT_EQ(radio.videoOriginalName, "-");
    EXPECT_EQ(radio.videoName, "综合频道");
    EXPECT_EQ(radio.videoWebChannel, "广播~综合频道~早间新闻");
    EXPECT_EQ(radio.extendProperties.at(7), "广播");

    const auto vodRow = row(R"({"contentID":"v9","title":"纪录片","videoUrl":"http://hls.bcs.test/vod/master.m3u8"})");
    const auto vod = tracking.initInfo(vodRow, "点播精选", std::string("http://hls.bcs.test/ads/start.mp4"));
    EXPECT_EQ(vod.videoID, "v9");
    EXPECT_EQ(vod.videoTVChannel, "-");
    EXPECT_EQ(vod.videoWebChannel, "点播~点播精选~纪录片");
    EXPECT_EQ(vod.videoUrl, "http://hls.bcs.test/ads/start.mp4") << "the start advert plays first";
    EXPECT_EQ(vod.cdn, "chinacache");
    // An empty advert address counts as no advert, so the record falls back to the row's own
    // videoUrl.
    EXPECT_EQ(tracking.initInfo(vodRow, "点播精选", std::string()).videoUrl, "http://hls.bcs.test/vod/master.m3u8");

    // What a row or channel lacks stays empty in the record; the web channel
    // renders a missing name as its format does.
    const auto bare = tracking.initInfo(row(R"({"contentID":null})"), "点播精选", std::nullopt);
    EXPECT_EQ(bare.videoID, "");
    EXPECT_EQ(bare.videoName, "");
    EXPECT_EQ(bare.videoOriginalName, "");
    EXPECT_EQ(bare.videoUrl, "");
    EXPECT_EQ(bare.videoWebChannel, "点播~点播精选~(null)");
    // The channel has neither a title nor a row title: the plain name fields turn out empty, while
    // both places in the web channel read "(null)".
    const auto untitled = tracking.initAudioInfo(PlayTracking::LiveChannel{"fm00001", std::nullopt, "u", {}});
    EXPECT_EQ(untitled.videoName, "");
    EXPECT_EQ(untitled.videoTVChannel, "");
    EXPECT_EQ(untitled.videoWebChannel, "广播~(null)~(null)");
    EXPECT_FALSE(sdk::VideoAnalytics::isDebugMode());
}

TEST_F(TrackingTest, TheTrackerTakesTheUserIdOnlyFromARealSignedInUser) {
    const struct {
        std::optional<std::string> user;
        std::string expected;
    } cases[] = {{std::nullopt, ""}, {std::string("(null)"), ""}, {std::string("u42"), "u42"}};
    for (const auto& c : cases) {
        sdk::VideoAnalytics::resetForTesting();
        // The signed-in user lives in a file, so it is removed before each case. Both this and the
        // analytics reset come before PlayTracking is made, and a user left from an earlier case
        // would otherwise be picked up again. The text "(null)" counts as nobody.
        std::remove(InforResource::dataFilePath(InforResource::kPersonalInfoFileName).c_str());
        if (c.user) signIn(*c.user);
        PlayTracking tracking;
        tracking.initInfo(PlayTracking::LiveChannel{"tv00001", "综合频道", "u", {}});
        EXPECT_EQ(tracking.tracker()->userId(), c.expected) << c.user.value_or("nobody");
    }
}

TEST_F(TrackingTest, TheTrackerUsesTheProfileIdSettings) {
    // The ids are set before PlayTracking is made, and the fixture puts the defaults back when the
    // test ends.
    PlayTrackSettings::setProfileIds("GVD-123456", "GSD-654321");
    PlayTracking tracking;
    EXPECT_EQ(tracking.tracker()->videoProfileId(), "GVD-123456");
    EXPECT_EQ(tracking.tracker()->siteProfileId(), "GSD-654321");
}

TEST_F(TrackingTest, ARadioPauseAndResumeStayOnePlayAndAnotherRowStartsANewOne) {
    PlayTracking tracking;
    const PlayTracking::LiveChannel channel{"fm00001", "新闻广播", "http://hls.bcs.test/fm00001/live.m3u8", {}};
    tracking.createAudioPlay(channel);
    const auto first = tracking.gsPlay();
    tracking.reportPauseInBackground();
    // The pause is reported in the background, so the loop has to settle before the resume;
    // otherwise the order of the reports would not be fixed.
    ASSERT_TRUE(loop.settle());
    tracking.createAudioPlay(channel);
    EXPECT_EQ(tracking.gsPlay(), first) << "resumed: the same play";

    // endPlay reports the end to the play, and clearPlay follows so that the next createAudioPlay
    // makes a new play although the channel is the same.
    tracking.endPlay();
    tracking.clearPlay();
    tracking.createAudioPlay(channel);
    EXPECT_NE(tracking.gsPlay(), first);
    // The second setVideoInfo shows that the resume went to the first play. The third
    // createAudioPlay adds nothing to this list, because it belongs to the new play.
    EXPECT_EQ(first->reports(),
              (std::vector<std::string>{"setVideoInfo", "state:3", "setVideoInfo", "state:8", "endPlay"}));
}

TEST_F(TrackingTest, TheEmbeddedPlayersStatusesBecomeTheirReports) {
    PlayTracking tracking;
    tracking.createLivePlay(PlayTracking::LiveChannel{"tv00001", "综合频道", "u", {}});
    // Status 4 is sent last, out of its numerical order, and the expected list closes with
    // endPlay. One list is compared for all eight statuses, so both the mapping and the order
    // count.
    for (int status : {0, 1, 2, 3, 5, 6, 7, 4}) tracking.embeddedPlayerStatusChanged(status);
    EXPECT_EQ(tracking.gsPlay()->reports(),
              (std::vector<std::string>{"setVideoInfo", "endLoading", "state:5", "endLoading", "state:4", "state:3",
                                        "state:5", "state:7", "state:8", "endPlay"}));

    PlayTracking untracked;
    untracked.embeddedPlayerStatusChanged(2);  // no play: skipped
    untracked.endPlay();
    EXPECT_FALSE(untracked.gsPlay());
}
