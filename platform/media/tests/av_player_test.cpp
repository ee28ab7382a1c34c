// The headless AV player against the local backend: the asset's "playable"
// key, the item's status and times, the player's rate and time observers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/Server.h"
#include "platform/media/AVPlayer.h"
#include "platform/media/MediaLog.h"
#include "platform/net/HostMap.h"
#include "platform/testing/MainLoop.h"

namespace {

constexpr const char* kAvStream = "http://hls.bcs.test";

// Each test has its own server, and the host map sends the stream's host name to that server's
// port for as long as `hosts` lives. The server must be started first, because its port is passed
// to the map. The destructor lets outstanding work finish while server and map still exist, since
// members are destroyed only after its body.
class AVPlayerTest : public ::testing::Test {
protected:
    AVPlayerTest() {
        EXPECT_TRUE(server.start());
        hosts = std::make_unique<net::HostMap::Scope>(server.port());
        media::MediaLog::shared().clear();
    }
    ~AVPlayerTest() override { loop.settle(); }

    // An asset of the address, loaded.
    std::shared_ptr<media::URLAsset> loaded(const std::string& path) {
        // The address is dereferenced without a check, so `path` must give a valid URL.
        auto asset = media::URLAsset::create(*net::URL::withString(std::string(kAvStream) + path));
        bool done = false;
        asset->loadValuesAsynchronously({"playable"}, [&done] { done = true; });
        // The completion is awaited for a load that fails too, as with "/missing.mp4", so `done`
        // says only that loading is over. Callers read the outcome from statusOfValue. The flag is
        // a local, which is why the wait comes before the return.
        EXPECT_TRUE(loop.runUntil([&] { return done; }));
        return asset;
    }

    testkit::MainLoop loop;
    backend::Server server;
    std::unique_ptr<net::HostMap::Scope> hosts;
};

TEST_F(AVPlayerTest, an_asset_is_playable_once_loaded_or_fails_with_the_loaders_error) {
    auto good = loaded("/files/clip.mp4");
    EXPECT_EQ(good->statusOfValue("playable"), media::KeyValueStatus::Loaded);
    EXPECT_TRUE(good->isPlayable());

    auto bad = loaded("/missing.mp4");
    std::optional<fnd::Error> error;
    EXPECT_EQ(bad->statusOfValue("playable", &error), media::KeyValueStatus::Failed);
    ASSERT_TRUE(error);
    EXPECT_FALSE(bad->isPlayable());

    auto cancelled = media::URLAsset::create(*net::URL::withString(std::string(kAvStream) + "/files/clip.mp4"));
    bool called = false;
    cancelled->loadValuesAsynchronously({"playable"}, [&called] { called = true; });
    // Cancelled before the loop has turned; settling afterwards gives a completion that was still
    // on its way the chance to show itself.
    cancelled->cancelLoading();
    loop.settle();
    EXPECT_FALSE(called) << "a cancelled load calls nothing";
    EXPECT_EQ(cancelled->statusOfValue("playable"), media::KeyValueStatus::Cancelled);
}

TEST_F(AVPlayerTest, the_item_becomes_ready_and_the_player_plays_it_on_the_main_clock) {
    auto item = media::PlayerItem::create(loaded("/files/clip.mp4"));
    std::vector<media::PlayerItemStatus> statuses;
    // NewAndInitial calls the observer during observe() itself, so Unknown is recorded before the
    // loop turns.
    item->observe("status", media::KeyObservers::Options::NewAndInitial, [&] { statuses.push_back(item->status()); });
    EXPECT_EQ(statuses, std::vector<media::PlayerItemStatus>{media::PlayerItemStatus::Unknown});
    EXPECT_FALSE(item->duration().isValid());
    ASSERT_TRUE(loop.runUntil([&] { return item->status() == media::PlayerItemStatus::ReadyToPlay; }));
    EXPECT_NEAR(item->duration().seconds, 3, 1e-9);
    // The whole three-second clip is loaded before the clock is moved, so playback has no loading
    // to wait for.
    ASSERT_TRUE(loop.runUntil([&] { return item->loadedSeconds() >= 3; }));

    auto player = media::Player::create(item);
    int rates = 0;
    // With New alone there is no call on registering: the count stays 0 until play() changes the
    // rate.
    player->observe("rate", media::KeyObservers::Options::New, [&] { ++rates; });
    int ticks = 0;
    player->addPeriodicTimeObserver(1.0, [&](media::MediaTime) { ++ticks; });
    loop.advance(2);
    EXPECT_EQ(ticks, 0) << "no ticks while paused";
    player->play();
    EXPECT_EQ(rates, 1);
    loop.advance(2);
    // Four seconds have passed on the clock, but the first two were paused. Only the two played
    // ones count, giving two ticks at an interval of 1 s and a position of 2 s.
    EXPECT_EQ(ticks, 2);
    EXPECT_NEAR(item->currentTime().seconds, 2, 1e-6);
    player->seekToTime(0.5);
    EXPECT_NEAR(item->currentTime().seconds, 0.5, 1e-6);

    int ends = 0;
    auto token = fnd::NotificationCenter::defaultCenter().addObserverForName(
        media::kPlayerItemDidPlayToEndTimeNotification, item, [&](const fnd::Notification&) { ++ends; });
    // From 0.5 s there are 2.5 s left of the clip, so 3 s pass its end, and the notification must
    // come once.
    loop.advance(3);
    EXPECT_EQ(ends, 1);
    // The default centre outlives the test and the block refers to the local `ends`, so the
    // observer has to be removed before the test returns.
    fnd::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(AVPlayerTest, a_live_item_has_an_indefinite_duration) {
    auto item = media::PlayerItem::create(loaded("/tv00001/live.m3u8"));
    ASSERT_TRUE(loop.runUntil([&] { return item->status() == media::PlayerItemStatus::ReadyToPlay; }));
    // Valid but not finite tells a live item from one that is not ready yet, whose duration is not
    // valid at all.
    EXPECT_TRUE(item->duration().isValid());
    EXPECT_FALSE(item->duration().isFinite());
}

}  // namespace
