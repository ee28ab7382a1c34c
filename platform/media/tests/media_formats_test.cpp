// The readers of the media source: playlists, movie headers, MP3 frames.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/internal/MediaFormats.h"

using namespace media::internal;

namespace {

// The parse result is dereferenced unchecked, so the text must be a well-formed address.
net::URL url(const char* text) { return *net::URL::withString(text); }

// Writes the most significant byte first, as MP4 boxes store their numbers; each char() keeps only
// the low eight bits of the shifted value. be32(0x200) gives the bytes 00 00 02 00.
std::string be32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
// The high half goes first, so the eight bytes are big-endian as a whole.
std::string be64(std::uint64_t v) { return be32(std::uint32_t(v >> 32)) + be32(std::uint32_t(v)); }

// The size field counts its own four bytes and the four of the type, hence the 8: an empty body
// gives a box of size 8. The type must be exactly four characters, or the size no longer matches
// the bytes.
std::string box(const std::string& type, const std::string& body) { return be32(8 + body.size()) + type + body; }

// A movie header box of version 0 or 1.
std::string mvhd(int version, std::uint32_t timescale, std::uint64_t duration) {
    std::string body(1, char(version));
    // Three zero flag bytes complete the four-byte version field, so the fields after it fall at
    // their proper offsets.
    body += std::string(3, '\0');
    if (version == 1) {
        // Version 1 widens the two times and the duration to 64 bits, but the time scale stays at
        // 32. The time scale therefore sits at body offset 20, against 12 in version 0.
        body += be64(0) + be64(0) + be32(timescale) + be64(duration);
    } else {
        // Version 0 has only 32 bits for the duration; a larger argument loses its high bits here.
        body += be32(0) + be32(0) + be32(timescale) + be32(std::uint32_t(duration));
    }
    // The fixed fields after the duration take 80 bytes in both versions, which makes the body 100
    // bytes in version 0 and 112 in version 1.
    body += std::string(80, '\0');
    return box("mvhd", body);
}

std::string ftyp() { return box("ftyp", "isom" + be32(0x200) + "isommp41"); }

// A frame whose header is FF b1 b2 b3, zero-filled to `length` bytes.
std::string frame(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::size_t length) {
    std::string f = {'\xFF', char(b1), char(b2), char(b3)};
    // A length of 4 leaves the bare header, which is enough for the header tests; anything shorter
    // would cut into the header itself.
    f.resize(length, '\0');
    return f;
}
// MPEG-2 layer III, 8 kbit/s, 16 kHz, mono: 36 bytes, 576 samples (36 ms).
std::string smallFrame() { return frame(0xF3, 0x18, 0xC0, 36); }

// The encoder's tag frame: "Info" where the side information ends.
std::string infoFrame() {
    std::string f = smallFrame();
    // The side information of an MPEG-2 mono frame is 9 bytes and follows the 4-byte header, so
    // the tag starts at offset 13. Four characters replace four, which keeps the frame at 36
    // bytes.
    f.replace(4 + 9, 4, "Info");
    return f;
}

std::string id3Tag(std::size_t bodySize) {
    std::string tag = "ID3";
    // The braces append the zero bytes too; a plain string literal would end at the first one.
    tag += {'\x03', '\x00', '\x00'};
    // The size is spread over four bytes of seven bits each, leaving every top bit clear: 200
    // becomes 00 00 01 48. It counts the body alone, so the whole tag is 10 bytes longer than
    // bodySize.
    tag += {char((bodySize >> 21) & 0x7F), char((bodySize >> 14) & 0x7F), char((bodySize >> 7) & 0x7F),
            char(bodySize & 0x7F)};
    return tag + std::string(bodySize, 'x');
}

}  // namespace

TEST(PlaylistTest, AMediaListGivesItsSegmentsInOrderWithDurationsSequencesAndItsEnd) {
    // The text mixes CRLF and LF line ends and puts a comment and a blank line between the
    // segments; none of these may count as a segment or break the numbering.
    const auto list = readPlaylist(
        "#EXTM3U\r\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:7\n#EXTINF:9.5,first\nseg7.ts\n"
        "# a comment\n\n#EXTINF:4,\nhttp://cdn.test/seg8.ts\n#EXT-X-ENDLIST\n",
        url("http://hls.test/tv/index.m3u8?token=1"));
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->isMaster);
    EXPECT_TRUE(list->ended);
    EXPECT_EQ(list->targetDuration, 10);
    ASSERT_EQ(list->segments.size(), 2u);
    // The base's last path part and its query are both dropped before the segment name is joined
    // on.
    EXPECT_EQ(list->segments[0].uri, "http://hls.test/tv/seg7.ts");
    // 9.5 has an exact binary form, so a plain equality check works.
    EXPECT_EQ(list->segments[0].duration, 9.5);
    EXPECT_EQ(list->segments[0].sequence, 7);
    EXPECT_EQ(list->segments[1].uri, "http://cdn.test/seg8.ts");
    EXPECT_EQ(list->segments[1].sequence, 8);
    EXPECT_DOUBLE_EQ(list->totalDuration(), 13.5);
}

TEST(PlaylistTest, AMasterListNamesItsVariantsInTheOrderListed) {
    const auto list = readPlaylist(
        "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=64000\nlow/index.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=800000\n"
        "/high/index.m3u8\n",
        url("http://hls.test/vod/master.m3u8"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isMaster);
    // One variant is relative to the list's directory, the other to the root of the host, so
    // "/vod" appears in the first only.
    EXPECT_EQ(list->variants, (std::vector<std::string>{"http://hls.test/vod/low/index.m3u8",
                                                        "http://hls.test/high/index.m3u8"}));
}

TEST(PlaylistTest, AListWithoutAnEndIsLiveAndNotPlaylistsAreRefused) {
    const auto live = readPlaylist("#EXTM3U\n#EXTINF:2,\na.ts\n", url("http://hls.test/live.m3u8"));
    ASSERT_TRUE(live);
    EXPECT_FALSE(live->ended);

    const net::URL base = url("http://hls.test/live.m3u8");
    EXPECT_FALSE(readPlaylist("<html>not found</html>", base));
    EXPECT_FALSE(readPlaylist("#EXTM3U\na.ts\n", base)) << "a segment without its duration";
    EXPECT_FALSE(readPlaylist("#EXTM3U\n#EXTINF:-1,\na.ts\n", base)) << "a negative duration";
    EXPECT_FALSE(readPlaylist("#EXTM3U\n#EXTINF:abc,\na.ts\n", base));
    // A UTF-8 byte order mark ahead of the first tag is tolerated.
    EXPECT_TRUE(looksLikePlaylist("\xEF\xBB\xBF#EXTM3U\n"));
}

TEST(PlaylistTest, AMediaSequenceThatIsNotAnIntegerInRangeRefusesTheList) {
    const net::URL base = url("http://hls.test/live.m3u8");
    // Two segments are needed because only the first takes the stated number; the second gets that
    // number plus one, which is where the overflow shows.
    const auto withSequence = [](const std::string& sequence) {
        return "#EXTM3U\n#EXT-X-MEDIA-SEQUENCE:" + sequence + "\n#EXTINF:2,\na.ts\n#EXTINF:2,\nb.ts\n";
    };
    // Spaces around the number are accepted, but 1e3 is refused although its value is whole: the
    // text must be written as a plain integer.
    const struct {
        const char* sequence;
        std::optional<std::int64_t> second;  // the second segment's number; nothing: refused
    } cases[] = {
        {"0", 1},
        {" 41 ", 42},
        {"9223372036854775806", 9223372036854775807},
        {"9223372036854775807", std::nullopt},  // the second segment's number would not fit
        {"9223372036854775808", std::nullopt},
        {"1e30", std::nullopt},
        {"1e3", std::nullopt},
        {"-1", std::nullopt},
        {"7.5", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto list = readPlaylist(withSequence(c.sequence), base);
        // Once this has passed, list and c.second are either both set or both empty, so checking
        // list alone makes reading *c.second below valid.
        ASSERT_EQ(list.has_value(), c.second.has_value()) << c.sequence;
        if (list) {
            EXPECT_EQ(list->segments.at(1).sequence, *c.second) << c.sequence;
        }
    }
}

TEST(PlaylistTest, ReferencesResolveAgainstThePlaylistsAddress) {
    // A relative name replaces what follows the base's last slash, and each ".." then drops one
    // directory: from /a/b/, "../c/seg.ts" gives /a/c/seg.ts. Surplus ".." steps stop at the root,
    // a leading "//" keeps only the scheme, and a port in the base is carried over.
    const struct {
        const char* base;
        const char* reference;
        const char* expected;
    } cases[] = {
        {"http://h.test/a/b/list.m3u8", "seg.ts", "http://h.test/a/b/seg.ts"},
        {"http://h.test/a/b/list.m3u8", "../c/seg.ts", "http://h.test/a/c/seg.ts"},
        {"http://h.test/a/b/list.m3u8", "./seg.ts?x=1", "http://h.test/a/b/seg.ts?x=1"},
        {"http://h.test/a/b/list.m3u8", "/root/seg.ts", "http://h.test/root/seg.ts"},
        {"http://h.test:8080/list.m3u8", "seg.ts", "http://h.test:8080/seg.ts"},
        {"https://h.test/a/list.m3u8", "//cdn.test/seg.ts", "https://cdn.test/seg.ts"},
        {"http://h.test/a/list.m3u8", "http://other.test/s.ts", "http://other.test/s.ts"},
        {"http://h.test", "seg.ts", "http://h.test/seg.ts"},
        {"http://h.test/a/list.m3u8", "../../../seg.ts", "http://h.test/seg.ts"},
        {"file:///tmp/media/list.m3u8", "seg.ts", "file:///tmp/media/seg.ts"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolveReference(url(c.base), c.reference), c.expected) << c.base << " + " << c.reference;
    }
}

TEST(TransportStreamTest, OnlyWholePacketsStartingWithTheSyncByteCount) {
    std::string two(2 * kTransportPacketSize, '\0');
    two[0] = two[kTransportPacketSize] = 0x47;
    EXPECT_TRUE(isTransportStream(two));
    // 300 bytes hold one packet and part of a second. Both sync bytes are still present, so it is
    // the incomplete packet that causes the refusal.
    EXPECT_FALSE(isTransportStream(two.substr(0, 300)));
    // The first packet stays correct, which shows that a good start alone is not enough.
    two[kTransportPacketSize] = 0x48;
    EXPECT_FALSE(isTransportStream(two));
    EXPECT_FALSE(isTransportStream(""));
}

TEST(MovieHeaderTest, TheMovieHeaderGivesTheDurationInEitherVersion) {
    // 90500 units at 1000 per second are 90.5 seconds. The header precedes the media data, so it
    // is found even though the input is not declared complete.
    const std::string v0 = ftyp() + box("moov", mvhd(0, 1000, 90500)) + box("mdat", std::string(64, '\1'));
    const auto scan0 = readMovieHeader(v0, false);
    EXPECT_EQ(scan0.state, MovieHeaderScan::State::Found);
    EXPECT_DOUBLE_EQ(scan0.duration, 90.5);

    // The empty "free" box makes the reader step over a sibling to reach the header inside "moov".
    // 2235000 units at 600 per second are 3725 seconds.
    const std::string v1 = ftyp() + box("moov", box("free", "") + mvhd(1, 600, 600ull * 3725));
    const auto scan1 = readMovieHeader(v1, true);
    EXPECT_EQ(scan1.state, MovieHeaderScan::State::Found);
    EXPECT_DOUBLE_EQ(scan1.duration, 3725);
    EXPECT_TRUE(looksLikeMp4(v0));
}

TEST(MovieHeaderTest, AMovieBoxThatHasNotArrivedWaitsAndABrokenFileIsNoMovie) {
    // The media data first, as an unoptimised file has it: the header comes
    // only with the last bytes.
    const std::string data = box("mdat", std::string(100, '\1'));
    const std::string late = ftyp() + data + box("moov", mvhd(0, 10, 20));
    // The ten missing bytes come from the zero tail of the header, after the duration. The reader
    // still waits, so the movie box must be there in full.
    EXPECT_EQ(readMovieHeader(late.substr(0, late.size() - 10), false).state, MovieHeaderScan::State::NeedMore);
    // The same bytes with the flag set to true mean that nothing more will come, so waiting turns
    // into refusal.
    EXPECT_EQ(readMovieHeader(late.substr(0, late.size() - 10), true).state, MovieHeaderScan::State::NotMovie);
    EXPECT_EQ(readMovieHeader(late, false).state, MovieHeaderScan::State::Found);

    // A 64-bit size is read too.
    const std::string large = ftyp() + be32(1) + "mdat" + be64(16 + 4) + "abcd" + box("moov", mvhd(0, 1, 5));
    EXPECT_DOUBLE_EQ(readMovieHeader(large, true).duration, 5);

    // The movie box is complete but holds no movie header.
    EXPECT_EQ(readMovieHeader(ftyp() + box("moov", box("trak", "")), true).state, MovieHeaderScan::State::NotMovie);
    // A size of 4 is less than the 8 bytes a box header takes, so the reader could not move past
    // it properly.
    EXPECT_EQ(readMovieHeader(ftyp() + be32(4) + "free", true).state, MovieHeaderScan::State::NotMovie);
    EXPECT_EQ(readMovieHeader(ftyp() + box("moov", mvhd(0, 0, 5)), true).state, MovieHeaderScan::State::NotMovie)
        << "a time scale of 0";
    // The length is passed because the literal begins with zero bytes. The box claims 16 bytes and
    // only 8 are there, yet the unprintable type rules it out at once instead of asking for more.
    EXPECT_EQ(readMovieHeader(std::string("\0\0\0\x10\x01\x02\x03\x04", 8), false).state,
              MovieHeaderScan::State::NotMovie);
}

TEST(Mp3FrameHeaderTest, LengthsAndSamplesFollowVersionLayerBitrateAndRate) {
    const struct {
        std::uint8_t b1, b2;
        std::size_t length;
        int samples, rate;
    } cases[] = {
        {0xFB, 0x90, 417, 1152, 44100},  // MPEG-1 layer III, 128 kbit/s
        {0xFB, 0x92, 418, 1152, 44100},  // … with padding
        {0xF3, 0x18, 36, 576, 16000},    // MPEG-2 layer III, 8 kbit/s
        {0xE3, 0x18, 72, 576, 8000},     // MPEG-2.5 layer III, 8 kbit/s
        {0xFD, 0xA4, 576, 1152, 48000},  // MPEG-1 layer II, 192 kbit/s
        {0xFF, 0x40, 136, 384, 44100},   // MPEG-1 layer I, 128 kbit/s: (12·128000/44100)·4
    };
    for (const auto& c : cases) {
        // Four bytes are enough here: the length is worked out from the header, without the
        // frame's body being present.
        const auto header = readMp3FrameHeader(frame(c.b1, c.b2, 0xC0, 4));
        ASSERT_TRUE(header) << int(c.b1) << " " << int(c.b2);
        EXPECT_EQ(header->length, c.length);
        EXPECT_EQ(header->samples, c.samples);
        EXPECT_EQ(header->sampleRate, c.rate);
    }
    // The first five each spoil one field of the valid header FF FB 90, so each refusal has a
    // single cause; the last has only two bytes.
    for (const std::string& bad : {frame(0xEB, 0x90, 0, 4), frame(0xF9, 0x90, 0, 4), frame(0xFB, 0x00, 0, 4),
                                  frame(0xFB, 0xF0, 0, 4), frame(0xFB, 0x9C, 0, 4), std::string("\xFF\xFB")}) {
        EXPECT_FALSE(readMp3FrameHeader(bad)) << "reserved version, reserved layer, free or bad bitrate, bad rate, short";
    }
}

TEST(Mp3FrameReaderTest, CompleteFramesAddTheirDurationWhateverTheChunks) {
    // The tag takes 50 bytes and the Info frame 36, so the first frame with sound begins at offset
    // 86.
    std::string file = id3Tag(40) + infoFrame();
    for (int i = 0; i < 25; ++i) file += smallFrame();
    file += "TAG" + std::string(125, ' ');  // an ID3v1 tag at the end

    Mp3FrameReader whole;
    whole.append(file);
    whole.finish();
    EXPECT_FALSE(whole.failed());
    EXPECT_EQ(whole.frames(), 25u) << "the Info frame carries no sound";
    // 576 samples at 16000 per second are 0.036 seconds, which has no exact binary form, hence the
    // tolerance.
    EXPECT_NEAR(whole.seconds(), 25 * 0.036, 1e-9);

    Mp3FrameReader byteByByte;
    std::vector<double> seen;
    for (char c : file) {
        byteByByte.append(std::string(1, c));
        // seen[i] holds the total after byte i has arrived, so the moment a frame is counted can
        // be pinned to one byte.
        seen.push_back(byteByByte.seconds());
    }
    byteByByte.finish();
    EXPECT_EQ(byteByByte.frames(), 25u);
    const std::size_t firstSoundFrame = id3Tag(40).size() + 36;
    // The first sound frame fills offsets 86 to 121: after byte 120 the total is still 0, and byte
    // 121 completes it.
    EXPECT_EQ(seen[firstSoundFrame + 34], 0) << "a frame counts only once it is all in";
    EXPECT_NEAR(seen[firstSoundFrame + 35], 0.036, 1e-9);
}

TEST(Mp3FrameReaderTest, JunkBetweenFramesIsPassedOverAndACutLastFrameDoesNotCount) {
    Mp3FrameReader reader;
    // The junk contains an FF that no valid header follows, so the search must go on past a false
    // start. Its length is given because of the zero byte, and the last frame has only 20 of its
    // 36 bytes.
    reader.append(smallFrame() + std::string("\x01\x02\xFF\x00junk", 8) + smallFrame() + smallFrame().substr(0, 20));
    reader.finish();
    EXPECT_EQ(reader.frames(), 2u);
    EXPECT_NEAR(reader.seconds(), 0.072, 1e-9);
}

TEST(Mp3FrameReaderTest, BytesThatStartWithNoTagOrFrameAreNoMp3) {
    Mp3FrameReader html;
    html.append("<html><body>not found</body></html>");
    // The refusal comes before finish(), as the first bytes already rule out both a tag and a
    // frame.
    EXPECT_TRUE(html.failed());

    Mp3FrameReader onlyTag;
    onlyTag.append(id3Tag(10));
    EXPECT_FALSE(onlyTag.failed()) << "the frames may still come";
    // Only finish() settles this case, because a tag without frames may just be an early part of
    // the file.
    onlyTag.finish();
    EXPECT_TRUE(onlyTag.failed()) << "the file ended without one";

    EXPECT_TRUE(looksLikeMp3(smallFrame()));
    // A tag is enough for recognition, even with no frame behind it, although a reader given only
    // a tag fails in the end.
    EXPECT_TRUE(looksLikeMp3(id3Tag(1)));
    EXPECT_FALSE(looksLikeMp3("#EXTM3U"));
}
