// Streams as a phone's player meets them: long lists and files play in
// bounded memory, a seek far into an hour-long list reads from there, the
// list features (fMP4 with its map, byte ranges, audio alone, AES-128,
// variants) play, and faults (a missing or hanging segment, a list that can
// play nothing, a local file named by a remote list) end in a clear state.
// Media made for a run come from Debian's ffmpeg command (MediaFolder).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backend/Server.h"
#include "backend/testing/ReplyGate.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/media/MediaLog.h"
#include "platform/media/MovieError.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/media/MusicPlayerController.h"
#include "platform/media/internal/AudioOutput.h"
#include "platform/media/internal/MediaDecoder.h"
#include "platform/media/testing/TestMedia.h"
#include "platform/net/HostMap.h"
#include "platform/runloop/Clock.h"
#include "platform/testing/MainLoop.h"

// Named, not anonymous: the unity build joins the test files of a folder.
namespace streaming_test {

using media::MovieFinishReason;
using media::MoviePlaybackState;
using media::MoviePlayerController;
using media::internal::AudioOutput;
using media::testing::MediaFolder;
using media::testing::secondShown;

constexpr const char* kStream = "http://hls.bcs.test";

backend::Reply reply(std::string body, std::string contentType) {
    backend::Reply r;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

backend::Reply list(const std::string& text) { return reply(text, "application/vnd.apple.mpegurl"); }

// Media made once for the whole program: a tiny two-second segment of
// picture (second 2's colour) and sound, and lists made from it.
class Made {
public:
    static Made& shared() {
        static Made made;
        return made;
    }
    const MediaFolder& folder() const { return folder_; }
    // A 2-second transport stream of 64×36 pictures and a 440 Hz tone.
    const std::string& tinySegment() const { return tiny_; }
    bool ok() const { return ok_; }

private:
    Made() {
        ok_ = folder_.ffmpeg(
            "-f lavfi -i color=c=0x2040E0:s=64x36:r=25:d=2 -f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 "
            "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -threads 1 -x264-params keyint=25 -c:a aac -ac 1 "
            "-f mpegts tiny.ts");
        tiny_ = folder_.read("tiny.ts");
    }
    MediaFolder folder_;
    std::string tiny_;
    bool ok_ = false;
};

// `bytes` of null transport packets (PID 0x1FFF): a demuxer passes over them
// at once, so a segment grows large without taking long to decode.
std::string nullPackets(std::size_t bytes) {
    std::string packet(188, char(0xFF));  // one transport packet
    packet[0] = char(0x47);
    packet[1] = char(0x1F);
    packet[2] = char(0xFF);
    packet[3] = char(0x10);
    std::string out;
    out.reserve(bytes);
    while (out.size() + packet.size() <= bytes) out += packet;
    return out;
}

std::string mediaList(std::size_t count, const std::string& segment, double seconds = 2) {
    std::string text = "#EXTM3U\n#EXT-X-TARGETDURATION:2\n";
    for (std::size_t n = 0; n < count; ++n) text += "#EXTINF:" + std::to_string(seconds) + ",\n" + segment + "\n";
    return text + "#EXT-X-ENDLIST\n";
}

class StreamingTest : public ::testing::Test {
protected:
    StreamingTest() {
        EXPECT_TRUE(server.start());
        hosts = std::make_unique<net::HostMap::Scope>(server.port());
        media::MediaLog::shared().clear();
        media::MusicPlayerController::resetForTesting();
        EXPECT_TRUE(Made::shared().ok()) << "ffmpeg makes the test media";
    }
    ~StreamingTest() override {
        player.reset();
        loop.settle();
    }

    void open(const std::string& path) { player = MoviePlayerController::create(net::URL::withString(kStream + path)); }

    // Every file ffmpeg wrote into `folder`, served under `prefix`.
    void serveFolder(const MediaFolder& folder, const std::string& prefix) {
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            const std::string type = name.ends_with(".m3u8") ? "application/vnd.apple.mpegurl" : "video/mp2t";
            server.route("host.stream", "GET", prefix + name, reply(folder.read(name), type));
        }
    }

    // Moves the clock on in steps, letting the decoder catch up after each.
    void playFor(double seconds, double step = 0.02) {
        for (double done = 0; done < seconds - 1e-9; done += step) {
            loop.advance(std::min(step, seconds - done));
            ASSERT_TRUE(loop.settleLeaving(held));
        }
    }

    // Plays until the finish notification, at most `seconds` of clock;
    // true when it came.
    bool playToFinish(double seconds, double step = 0.1) {
        const std::size_t before = finishes.count();
        for (double done = 0; done < seconds && finishes.count() == before; done += step) {
            loop.advance(step);
            if (!loop.settleLeaving(held)) return false;
            maxHeld = std::max(maxHeld, player ? player->heldMediaBytes() : 0);
        }
        return finishes.count() > before;
    }

    std::optional<MovieFinishReason> lastReason() const {
        return media::finishReasonFromUserInfo(finishes.records().back().notification.userInfo);
    }
    std::optional<fnd::Error> lastError() const {
        return media::movieErrorFromUserInfo(finishes.records().back().notification.userInfo);
    }

    int shownSecond() const { return player->currentPicture() ? secondShown(*player->currentPicture()) : -1; }

    std::size_t requestsFor(const std::string& path) const {
        const auto all = server.requests();
        return std::size_t(std::count_if(all.begin(), all.end(), [&](const backend::RecordedRequest& request) {
            return request.target == path;
        }));
    }

    testkit::MainLoop loop;
    backend::Server server;
    std::unique_ptr<net::HostMap::Scope> hosts;
    fnd::testing::NotificationRecorder finishes{media::kMoviePlayerPlaybackDidFinishNotification};
    std::shared_ptr<MoviePlayerController> player;
    std::size_t held = 0;
    std::size_t maxHeld = 0;
};

// --- flow control ------------------------------------------------------------

// 105 MB of list (the null packets make it cheap to decode): the loader
// reads a bounded window ahead and waits while
// the decoder holds it; decoded segments are let go.
TEST_F(StreamingTest, a_list_of_over_100_mb_plays_to_its_end_holding_a_bounded_window) {
    const std::string segment = Made::shared().tinySegment() + nullPackets(2100 * 1024);
    constexpr std::size_t kSegments = 50;
    ASSERT_GE(segment.size() * kSegments, std::size_t(100) << 20);
    server.route("host.stream", "GET", "/long/big.ts", reply(segment, "video/mp2t"));
    server.route("host.stream", "GET", "/long/list.m3u8", list(mediaList(kSegments, "big.ts")));
    open("/long/list.m3u8");
    player->play();
    ASSERT_TRUE(loop.runUntil([&] { return player->isPreparedToPlay(); }));
    ASSERT_TRUE(playToFinish(kSegments * 2 + 5, 0.5));
    EXPECT_EQ(lastReason(), MovieFinishReason::PlaybackEnded);
    EXPECT_NEAR(player->currentPlaybackTime(), double(kSegments * 2), 0.01);
    EXPECT_EQ(requestsFor("/long/big.ts"), kSegments) << "every segment read once";
    const std::size_t bound =
        media::internal::kReadAheadBytes + media::internal::kBackBufferBytes + 2 * segment.size();
    EXPECT_LE(maxHeld, bound) << "held at most the window, the back buffer and the segment loading";
    EXPECT_GT(maxHeld, std::size_t(0));
}

// A file of over 100 MB with its movie header at the end (ffmpeg's MP4
// muxer writes it last; x264's filler makes the bytes cheap to make and to
// decode): the header is read by range without loading the whole file, the
// file plays to its end in a bounded window read in a few large ranges, and
// a seek to its middle reads from there.
TEST_F(StreamingTest, a_long_file_with_its_header_at_the_end_plays_by_range_in_a_bounded_window) {
    const MediaFolder folder;
    ASSERT_TRUE(folder.ffmpeg(
        "-f lavfi -i color=c=0x2040E0:s=64x36:r=25:d=20 -f lavfi -i sine=frequency=440:sample_rate=44100:duration=20 "
        "-c:v libx264 -preset ultrafast -threads 1 -x264-params nal-hrd=cbr:filler=1 -b:v 45M -minrate 45M "
        "-maxrate 45M -bufsize 45M -c:a aac -ac 1 big.mp4"));
    std::string bytes = folder.read("big.mp4");
    ASSERT_GE(bytes.size(), std::size_t(100) << 20);
    ASSERT_EQ(bytes.find("moov"), bytes.rfind("moov")) << "one movie box";
    ASSERT_GT(bytes.find("moov"), bytes.find("mdat")) << "the movie header comes after the media";
    const std::size_t size = bytes.size();
    server.route("host.stream", "GET", "/big/file.mp4", reply(std::move(bytes), "video/mp4"));
    open("/big/file.mp4");
    player->play();
    ASSERT_TRUE(loop.runUntil([&] { return player->isPreparedToPlay() || finishes.count() > 0; })) << [&] {
        std::string seen;
        for (const auto& request : server.requests()) seen += request.target + " " + request.header("Range").value_or("") + "; ";
        return seen;
    }();
    ASSERT_EQ(finishes.count(), 0u) << (lastError() ? lastError()->localizedDescription() : "");
    EXPECT_NEAR(player->duration(), 20, 0.1);
    const auto statuses = [&] {
        std::vector<std::string> ranges;
        for (const auto& request : server.requests()) {
            if (request.target == "/big/file.mp4") ranges.push_back(request.header("Range").value_or("(none)"));
        }
        return ranges;
    };
    ASSERT_GE(statuses().size(), 2u) << "the header at the end was asked for by range";
    EXPECT_NE(statuses()[1], "bytes=0-");
    playFor(2, 0.1);
    EXPECT_EQ(shownSecond(), 2);
    ASSERT_TRUE(playToFinish(25, 0.1));
    EXPECT_EQ(lastReason(), MovieFinishReason::PlaybackEnded);
    EXPECT_NEAR(player->currentPlaybackTime(), 20, 0.05);
    EXPECT_LE(maxHeld, media::internal::kReadAheadBytes + media::internal::kBackBufferBytes + (4u << 20))
        << "a window of the file, never the whole " << size << " bytes";
    EXPECT_LE(statuses().size(), size / media::internal::kResumeStepBytes + 8)
        << "the window is filled again in steps, not with a request for each packet the decoder takes";

    // Again, with a seek to the middle: reading starts there.
    open("/big/file.mp4");
    player->play();
    ASSERT_TRUE(loop.runUntil([&] { return player->isPreparedToPlay(); }));
    const std::size_t before = server.requests().size();
    player->setCurrentPlaybackTime(10);
    playFor(1, 0.1);
    EXPECT_NEAR(player->currentPlaybackTime(), 11, 0.1);
    EXPECT_GE(player->currentPictureTime(), 10);
    bool fromMiddle = false;
    const auto all = server.requests();
    for (std::size_t n = before; n < all.size(); ++n) {
        const auto range = all[n].header("Range").value_or("");
        if (range.rfind("bytes=", 0) == 0 && std::stoull(range.substr(6)) > size / 3) fromMiddle = true;
    }
    EXPECT_TRUE(fromMiddle) << "a seek to the middle reads from the middle";
}

// A server that answers every request whole (200, no ranges) is still
// played, from the start.
TEST_F(StreamingTest, a_file_from_a_server_without_ranges_plays_from_the_start) {
    const MediaFolder folder;
    ASSERT_TRUE(folder.ffmpeg(
        "-f lavfi -i color=c=0x2040E0:s=64x36:r=25:d=3 -f lavfi -i sine=frequency=440:sample_rate=44100:duration=3 "
        "-c:v libx264 -preset ultrafast -threads 1 -c:a aac -ac 1 small.mp4"));
    backend::Reply whole = reply(folder.read("small.mp4"), "video/mp4");
    whole.transfer = backend::Transfer::Chunked;  // a streamed reply: never cut to a range
    server.route("host.stream", "GET", "/whole/small.mp4", whole);
    open("/whole/small.mp4");
    player->play();
    ASSERT_TRUE(loop.runUntil([&] { return player->isPreparedToPlay(); }));
    playFor(1, 0.05);
    EXPECT_EQ(shownSecond(), 2);
    ASSERT_TRUE(playToFinish(5));
    EXPECT_EQ(lastReason(), MovieFinishReason::PlaybackEnded);
    EXPECT_NEAR(player->currentPlaybackTime(), 3, 0.05);
}

// A seek to 50 minutes of an hour-long list reads from the segment there,
// not the fifty minutes before it.
TEST_F(StreamingTest, a_seek_far_into_an_hour_long_list_reads_from_there) {
    server.route("host.stream", "GET", "/hour/s.ts", reply(Made::shared().tinySegment(), "video/mp2t"));
    server.route("host.stream", "GET", "/hour/list.m3u8", list(mediaList(1800, "s.ts")));
    open("/hour/list.m3u8");
    player->play();
    ASSERT_TRUE(loop.runUntil([&] { return player->isPreparedToPlay(); }));
    EXPECT_NEAR(player->duration(), 3600, 1e-6);
    ASSERT_TRUE(loop.settle());
    const std::size_t before = requestsFor("/hour/s.ts");
    EXPECT_LE(before, std::size_t(16)) << "read ahead is bounded by seconds too";
    player->setCurrentPlaybackTime(3000);
    playFor(1);
    EXPECT_NEAR(player->currentPlaybackTime(), 3001, 0.05);
    EXPECT_GE(player->currentPictureTime(), 3000);
    EXPECT_EQ(shownSecond(), 2);
    EXPECT_LE(requestsFor("/hour/s.ts") - before, std::size_t(16)) << "a few segments, from 50 minutes on";
    // And back to the start, past what is held now.
    player->setCurrentPlaybackTime(10);
    playFor(0.5);
    EXPECT_NEAR(player->currentPlaybackTime(), 10.5, 0.05);
    EXPECT_GE(player->currentPictureTime(), 10);
}

// --- list features -------------------------------------------------------------

TEST_F(StreamingTest, fmp4_byte_range_audio_only_encrypted_and_discontinuous_lists_play) {
    const MediaFolder folder;
    const std::string input =
        "-f lavfi -i color=c=0x2040E0:s=64x36:r=25:d=4 -f lavfi -i sine=frequency=440:sample_rate=44100:duration=4 "
        "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -threads 1 -x264-params keyint=25 -c:a aac -ac 1 ";
    std::ofstream(folder.path() / "key.bin", std::ios::binary) << std::string("0123456789abcdef");
    std::ofstream(folder.path() / "keyinfo") << "key.bin\n" << (folder.path() / "key.bin").string() << "\n";
    ASSERT_TRUE(folder.ffmpeg(input + "-f hls -hls_time 1 -hls_playlist_type vod -hls_segment_type fmp4 "
                                      "-hls_fmp4_init_filename init.mp4 -hls_segment_filename 'f%d.m4s' fmp4.m3u8"));
    ASSERT_TRUE(folder.ffmpeg(input + "-f hls -hls_time 1 -hls_playlist_type vod -hls_flags single_file "
                                      "-hls_segment_filename single.ts single.m3u8"));
    ASSERT_TRUE(folder.ffmpeg(input + "-f hls -hls_time 1 -hls_playlist_type vod -hls_key_info_file keyinfo "
                                      "-hls_segment_filename 'k%d.ts' aes.m3u8"));
    ASSERT_TRUE(folder.ffmpeg("-f lavfi -i sine=frequency=330:sample_rate=44100:duration=4 -c:a aac -ac 1 "
                              "-f segment -segment_time 1 -segment_format adts -segment_list audio.m3u8 "
                              "-segment_list_type m3u8 'a%d.aac'"));
    serveFolder(folder, "/made/");
    server.route("host.stream", "GET", "/made/tiny.ts", reply(Made::shared().tinySegment(), "video/mp2t"));
    // A transport stream, then fMP4 fragments behind their map.
    server.route("host.stream", "GET", "/made/jump.m3u8",
                 list("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\ntiny.ts\n#EXT-X-DISCONTINUITY\n"
                      "#EXT-X-MAP:URI=\"init.mp4\"\n#EXTINF:1,\nf0.m4s\n#EXTINF:1,\nf1.m4s\n#EXT-X-ENDLIST\n"));

    const struct {
        const char* path;
        double seconds;
        bool picture;
    } cases[] = {
        {"/made/fmp4.m3u8", 4, true},
        {"/made/single.m3u8", 4, true},
        {"/made/aes.m3u8", 4, true},
        {"/made/audio.m3u8", 4, false},
        {"/made/jump.m3u8", 4, true},
    };
    for (const auto& c : cases) {
        const std::size_t before = finishes.count();
        open(c.path);
        player->play();
        ASSERT_TRUE(loop.runUntil([&] { return player->isPreparedToPlay() || finishes.count() > before; }))
            << c.path;
        ASSERT_EQ(finishes.count(), before)
            << c.path << ": "
            << (lastError()->userInfo.findString(media::kMovieErrorFailureReasonKey)
                    ? *lastError()->userInfo.findString(media::kMovieErrorFailureReasonKey)
                    : lastError()->localizedDescription());
        EXPECT_NEAR(player->duration(), c.seconds, 0.2) << c.path;
        playFor(1.5, 0.05);
        EXPECT_NEAR(player->currentPlaybackTime(), 1.5, 0.05) << c.path;
        if (c.picture) {
            ASSERT_TRUE(player->currentPicture()) << c.path;
            EXPECT_EQ(shownSecond(), 2) << c.path;
        } else {
            EXPECT_FALSE(player->currentPicture()) << c.path;
            EXPECT_TRUE(player->soundLeads()) << c.path;
        }
        ASSERT_TRUE(playToFinish(c.seconds + 2)) << c.path;
        EXPECT_EQ(lastReason(), MovieFinishReason::PlaybackEnded) << c.path;
        player->stop();  // its decoder goes (the notifications recorded keep the player)
    }
    const auto all = server.requests();
    const bool ranged = std::any_of(all.begin(), all.end(), [](const backend::RecordedRequest& request) {
        return request.target == "/made/single.ts" && request.header("Range");
    });
    EXPECT_TRUE(ranged) << "byte-range segments are asked for by range";
}

// A master list: the first variant is the best within the starting budget;
// a segment that arrives slower than it plays moves to a lower one.
TEST_F(StreamingTest, a_master_list_starts_by_bandwidth_and_moves_down_when_segments_come_slowly) {
    backend::testing::ReplyGate gate;
    server.route("host.stream", "GET", "/var/master.m3u8",
                 list("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=6000000,RESOLUTION=1280x720\nhigh.m3u8\n"
                      "#EXT-X-STREAM-INF:BANDWIDTH=800000\nlow.m3u8\n"
                      "#EXT-X-STREAM-INF:BANDWIDTH=2000000\nmid.m3u8\n"));
    for (const char* name : {"high", "mid", "low"}) {
        server.route("host.stream", "GET", std::string("/var/") + name + ".m3u8",
                     list(mediaList(4, std::string(name) + ".ts")));
    }
    for (const char* name : {"high", "low"}) {
        server.route("host.stream", "GET", std::string("/var/") + name + ".ts",
                     reply(Made::shared().tinySegment(), "video/mp2t"));
    }
    int midSegments = 0;
    server.handle("host.stream", "GET", "/var/mid.ts", [&, future = gate.future()](const backend::RecordedRequest&) {
        if (++midSegments == 2) future.wait();  // the second comes late
        return reply(Made::shared().tinySegment(), "video/mp2t");
    });
    open("/var/master.m3u8");
    player->play();
    ASSERT_TRUE(loop.runUntil([&] { return player->isPreparedToPlay(); }));
    EXPECT_EQ(requestsFor("/var/mid.m3u8"), 1u) << "the best within the starting budget";
    EXPECT_EQ(requestsFor("/var/high.m3u8"), 0u);
    held = 1;
    playFor(3, 0.1);  // the second segment takes three seconds
    gate.open();
    held = 0;
    ASSERT_TRUE(loop.runUntil([&] { return requestsFor("/var/low.ts") > 0; })) << [&] {
        std::string targets;
        for (const auto& request : server.requests()) targets += request.target + " ";
        return targets;
    }();
    EXPECT_EQ(requestsFor("/var/low.m3u8"), 1u) << "a lower variant after a slow segment";
    ASSERT_TRUE(playToFinish(10));
    EXPECT_EQ(lastReason(), MovieFinishReason::PlaybackEnded);
    EXPECT_NEAR(player->currentPlaybackTime(), 8, 0.01);
}

// --- faults ----------------------------------------------------------------------

// A later segment that cannot be had is tried again, then passed over: the
// first played, the picture stands over the gap, and playback goes on.
TEST_F(StreamingTest, a_missing_later_segment_is_tried_then_passed_over_and_playback_goes_on) {
    server.route("host.stream", "GET", "/gap/a.ts", reply(Made::shared().tinySegment(), "video/mp2t"));
    server.route("host.stream", "GET", "/gap/list.m3u8",
                 list("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\na.ts\n#EXTINF:2,\nmissing.ts\n#EXTINF:2,\na.ts\n"
                      "#EXT-X-ENDLIST\n"));
    open("/gap/list.m3u8");
    player->play();
    ASSERT_TRUE(loop.runUntil([&] { return player->isPreparedToPlay(); }));
    playFor(1);
    ASSERT_TRUE(player->currentPicture()) << "the first segment plays before any later fault";
    ASSERT_TRUE(playToFinish(20));
    EXPECT_EQ(lastReason(), MovieFinishReason::PlaybackEnded);
    EXPECT_NEAR(player->currentPlaybackTime(), 6, 0.01);
    EXPECT_EQ(requestsFor("/gap/missing.ts"), 3u) << "tried three times";
    EXPECT_EQ(requestsFor("/gap/a.ts"), 2u);
}

// Each input that cannot play ends in a clear state within its time-out:
// what can play nothing fails at once with the format message; what never
// answers shows as stalled, then fails with the load message.
TEST_F(StreamingTest, inputs_that_cannot_play_end_clearly_within_their_time_out) {
    backend::Reply hang;
    hang.fault = backend::Fault::Hang;
    server.route("host.stream", "GET", "/bad/empty.m3u8", list("#EXTM3U\n"));
    server.route("host.stream", "GET", "/bad/zero.m3u8", list(mediaList(3, "/gap/a.ts", 0)));
    server.route("host.stream", "GET", "/bad/hang.m3u8", hang);
    server.route("host.stream", "GET", "/bad/hangseg.m3u8", list(mediaList(1, "hang.ts")));
    server.route("host.stream", "GET", "/bad/hang.ts", hang);
    server.route("host.stream", "GET", "/bad/gone.m3u8", list(mediaList(2, "gone.ts")));
    server.route("host.stream", "GET", "/bad/sample.m3u8",
                 list("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXT-X-KEY:METHOD=SAMPLE-AES,URI=\"k\"\n#EXTINF:2,\nx.ts\n"
                      "#EXT-X-ENDLIST\n"));
    const struct {
        const char* path;
        int code;
        double within;       // seconds of clock
        bool stalls;         // shows the loading indicator first
        const char* hangs;   // the request the server holds, if any
    } cases[] = {
        {"/bad/empty.m3u8", media::kMovieErrorCannotOpen, 0.5, false, nullptr},
        {"/bad/zero.m3u8", media::kMovieErrorCannotOpen, 0.5, false, nullptr},
        {"/bad/sample.m3u8", media::kMovieErrorCannotOpen, 0.5, false, nullptr},
        {"/bad/gone.m3u8", media::kMovieErrorLoadFailed, 10, false, nullptr},
        {"/bad/hang.m3u8", media::kMovieErrorLoadFailed, 20, false, "/bad/hang.m3u8"},
        {"/bad/hangseg.m3u8", media::kMovieErrorLoadFailed, 60, false, "/bad/hang.ts"},
    };
    held = 0;
    for (const auto& c : cases) {
        const std::size_t before = finishes.count();
        open(c.path);
        player->play();
        // A held request's time-out runs from when it was sent, which comes
        // after the list has loaded on the loader's own thread: the clock
        // stands still until the server has it, so the figure below does not
        // depend on how fast that thread ran.
        if (c.hangs) {
            ASSERT_TRUE(loop.runUntil([&] { return requestsFor(c.hangs) > 0; })) << c.path;
        }
        const base::Date start = rt::now();
        held = c.hangs ? 1 : 0;
        while (finishes.count() == before && rt::now() - start < c.within + 1) {
            loop.advance(0.25);
            ASSERT_TRUE(loop.settleLeaving(held)) << c.path;
        }
        ASSERT_EQ(finishes.count(), before + 1) << c.path << " ends within " << c.within << " s";
        EXPECT_LE(rt::now() - start, c.within + 0.25) << c.path;
        EXPECT_EQ(lastReason(), MovieFinishReason::PlaybackError) << c.path;
        ASSERT_TRUE(lastError()) << c.path;
        EXPECT_EQ(lastError()->code, c.code) << c.path;
        EXPECT_EQ(player->playbackState(), MoviePlaybackState::Stopped) << c.path;
        player.reset();
    }
}

// A remote list never reaches local files, whichever reference names them;
// a list the application opened from its own files may.
TEST_F(StreamingTest, a_remote_list_naming_local_files_is_refused_and_a_local_list_plays_its_own) {
    const MediaFolder folder;
    std::ofstream(folder.path() / "tiny.ts", std::ios::binary) << Made::shared().tinySegment();
    const std::string local = "file://" + (folder.path() / "tiny.ts").string();
    std::ofstream(folder.path() / "local.m3u8") << mediaList(1, local);
    server.route("host.stream", "GET", "/remote/segment.m3u8", list(mediaList(1, "file:///dev/zero")));
    server.route("host.stream", "GET", "/remote/variant.m3u8",
                 list("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1000\nfile://" + (folder.path() / "local.m3u8").string() +
                      "\n"));
    server.route("host.stream", "GET", "/remote/key.m3u8",
                 list("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXT-X-KEY:METHOD=AES-128,URI=\"file:///etc/hostname\"\n"
                      "#EXTINF:2,\n/gap/a.ts\n#EXT-X-ENDLIST\n"));
    server.route("host.stream", "GET", "/remote/map.m3u8",
                 list("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXT-X-MAP:URI=\"file:///dev/zero\"\n#EXTINF:2,\n/gap/a.ts\n"
                      "#EXT-X-ENDLIST\n"));
    for (const char* path : {"/remote/segment.m3u8", "/remote/variant.m3u8", "/remote/key.m3u8", "/remote/map.m3u8"}) {
        const std::size_t before = finishes.count();
        open(path);
        player->play();
        ASSERT_TRUE(loop.runUntil([&] { return finishes.count() > before; })) << path;
        EXPECT_EQ(lastReason(), MovieFinishReason::PlaybackError) << path;
        ASSERT_TRUE(lastError()) << path;
        EXPECT_EQ(lastError()->code, media::kMovieErrorLoadFailed) << path;
        EXPECT_FALSE(player->currentPicture()) << path;
    }

    player = MoviePlayerController::create(net::URL::withString("file://" + (folder.path() / "local.m3u8").string()));
    player->play();
    ASSERT_TRUE(loop.runUntil([&] { return player->isPreparedToPlay() || finishes.count() > 4; }));
    ASSERT_EQ(finishes.count(), 4u);
    playFor(0.5);
    EXPECT_EQ(shownSecond(), 2) << "a local list plays local segments";
}

}  // namespace streaming_test
