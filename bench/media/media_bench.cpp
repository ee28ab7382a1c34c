// bench play_vod: the processor time to demux, decode and convert the ten
// seconds of the 640×360 programme (five transport-stream segments, H.264
// and AAC) through the player's decoder (its worker thread, the pictures
// converted to the renderer's pixels at 640×360, the sound to 16-bit stereo
// at 44.1 kHz, taken by the main thread as they come), against a bare
// FFmpeg loop doing the same work on the same bytes: each segment demuxed
// from memory, both streams decoded, each picture scaled to BGRA, each
// sound resampled. One core, interleaved rounds, processor time.
//
// It also prints the resident memory the decoding player added at most
// (bench play_vod_rss_mb), against the 40 MB a playing programme may add.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "bench/BenchKit.h"
#include "platform/media/testing/SegmentDecoding.h"
#include "platform/runloop/RunLoopSource.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Thread.h"

namespace {

constexpr int kSegments = 5;
constexpr double kSegmentSeconds = 2.0;
constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kRounds = 7;

// Loads each segment whole, so the rounds read from memory and no disk access is timed. A file
// that cannot be opened gives an empty string, and the list still has kSegments entries.
std::vector<std::string> readSegments() {
    std::vector<std::string> segments;
    for (int n = 0; n < kSegments; ++n) {
        std::ifstream file(std::string(QV_PROGRAMME_DIR) + "/seg" + std::to_string(n) + ".ts", std::ios::binary);
        segments.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return segments;
}

// --- through the player's decoder ----------------------------------------------

struct Counts {
    int pictures = 0;
    int sounds = 0;
};

// A failure is reported but does not stop the run; the counts reached so far are returned, and
// main compares the pictures with the bare loop's.
Counts decodeThroughPlayer(const std::vector<std::string>& segments) {
    const auto decoded = media::testing::decodeSegmentsThroughPlayer(segments, kSegmentSeconds, kWidth, kHeight);
    if (!decoded.failure.empty()) {
        std::fprintf(stderr, "play_vod: the player's decoder failed: %s\n", decoded.failure.c_str());
    }
    return Counts{decoded.pictures, decoded.sounds};
}

// --- bare FFmpeg ------------------------------------------------------------------

struct Memory {
    // Borrowed: the segment's bytes must stay alive and unchanged while the demuxer reads.
    const std::string* bytes;
    std::size_t position = 0;
};

// FFmpeg's read callback. It hands over what is left, up to size: with 1000 bytes left and 32768
// asked for, it returns 1000, and the next call returns AVERROR_EOF. The end has to be reported by
// that code, since FFmpeg does not take 0 as the end of the data.
int readMemory(void* opaque, std::uint8_t* buffer, int size) {
    auto& memory = *static_cast<Memory*>(opaque);
    const std::size_t left = memory.bytes->size() - memory.position;
    if (left == 0) return AVERROR_EOF;
    const auto count = std::min<std::size_t>(std::size_t(size), left);
    std::memcpy(buffer, memory.bytes->data() + memory.position, count);
    memory.position += count;
    return int(count);
}

struct Bare {
    // Both decoders are opened at the first packet of their kind and then kept for all segments,
    // so the stream runs on across segment borders. The single frame and packet are reused
    // throughout.
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    SwsContext* scale = nullptr;
    SwrContext* resample = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    Counts counts;

    // Contexts that were never opened are still null, and these free functions accept that.
    ~Bare() {
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        sws_freeContext(scale);
        swr_free(&resample);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }

    AVCodecContext* open(const AVCodecParameters& parameters) {
        const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
        AVCodecContext* context = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(context, &parameters);
        // One thread keeps the decoding on the calling thread. The value has to be set before
        // avcodec_open2, which is where the decoder sets up its threads.
        context->thread_count = 1;
        avcodec_open2(context, codec, nullptr);
        return context;
    }

    void picture() {
        // Returns the same context while sizes and formats stay the same; otherwise it frees the
        // old one and makes a new one. The result must therefore be stored back in scale.
        scale = sws_getCachedContext(scale, frame->width, frame->height, AVPixelFormat(frame->format), kWidth, kHeight,
                                     AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        // A new buffer for each picture: 640 * 360 pixels of 4 bytes are 921600 bytes, with rows
        // 640 * 4 = 2560 bytes apart.
        std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
        std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(pixels.data()), nullptr, nullptr, nullptr};
        const int strides[4] = {kWidth * 4, 0, 0, 0};
        sws_scale(scale, frame->data, frame->linesize, 0, frame->height, planes, strides);
        benchmark::DoNotOptimize(pixels.data());
        ++counts.pictures;
    }

    void sound() {
        // Set up from the first decoded frame, because its layout, sample format and rate are not
        // known earlier. It is then kept, so later frames are expected to have the same format.
        if (!resample) {
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            swr_alloc_set_opts2(&resample, &stereo, AV_SAMPLE_FMT_S16, 44100, &frame->ch_layout,
                                AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
            swr_init(resample);
        }
        // An upper bound, in samples per channel, that includes what the resampler still holds
        // from earlier frames. Stereo needs twice that: room for 1024 means 2048 values.
        const int room = swr_get_out_samples(resample, frame->nb_samples);
        std::vector<std::int16_t> samples(std::size_t(room) * 2);
        std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(samples.data())};
        swr_convert(resample, out, room, const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
        benchmark::DoNotOptimize(samples.data());
        ++counts.sounds;
    }

    // One packet may yield no frame, one or several, so frames are taken until the decoder has no
    // more to give. A null packet tells it that the input has ended, and the loop then collects
    // the frames it held back.
    void decode(AVCodecContext* context, const AVPacket* with) {
        if (avcodec_send_packet(context, with) < 0) return;
        while (avcodec_receive_frame(context, frame) == 0) {
            // Tells the streams apart by context, which works because segment stores a newly
            // opened context in its member before it calls decode.
            if (context == video) {
                picture();
            } else {
                sound();
            }
            av_frame_unref(frame);
        }
    }

    void segment(const std::string& bytes) {
        Memory memory{&bytes};
        // The buffer must come from av_malloc, because FFmpeg may free it and put another in its
        // place. That is also why the cleanup frees io->buffer and not this pointer.
        auto* buffer = static_cast<std::uint8_t*>(av_malloc(32 * 1024));
        AVIOContext* io = avio_alloc_context(buffer, 32 * 1024, 0, &memory, &readMemory, nullptr, nullptr);
        AVFormatContext* format = avformat_alloc_context();
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        // On failure avformat_open_input frees the format context itself, so only the successful
        // path closes it. Neither path frees the custom io, which is released by hand below.
        if (avformat_open_input(&format, nullptr, av_find_input_format("mpegts"), nullptr) == 0) {
            while (av_read_frame(format, packet) == 0) {
                const AVCodecParameters& parameters = *format->streams[packet->stream_index]->codecpar;
                // A reference to the member, so that opening a decoder here keeps it for later
                // segments. It names audio for any stream that is not video, and the test below
                // keeps other kinds of stream from using it.
                AVCodecContext*& context = parameters.codec_type == AVMEDIA_TYPE_VIDEO ? video : audio;
                if (parameters.codec_type == AVMEDIA_TYPE_VIDEO || parameters.codec_type == AVMEDIA_TYPE_AUDIO) {
                    if (!context) context = open(parameters);
                    decode(context, packet);
                }
                // Runs for skipped packets too, since av_read_frame fills the same packet again on
                // the next pass.
                av_packet_unref(packet);
            }
            avformat_close_input(&format);
        }
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

Counts decodeBare(const std::vector<std::string>& segments) {
    Bare bare;
    for (const auto& bytes : segments) bare.segment(bytes);
    // The decoders are drained once, after the last segment. Doing it between segments would leave
    // them in their end state, refusing packets until flushed.
    if (bare.video) bare.decode(bare.video, nullptr);
    if (bare.audio) bare.decode(bare.audio, nullptr);
    return bare.counts;
}

// Resident memory now and at most so far, in MiB (VmRSS, VmHWM).
double statusMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Takes only a line that starts with the field name. For "VmRSS:  51200 kB", stod skips
        // the blanks and stops before the unit, and 51200 / 1024 gives 50. The result is 0 when
        // the field is not there.
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::strlen(field))) / 1024.0;
    }
    return 0;
}

}  // namespace

int main() {
    if (!benchkit::confineToOneCore()) std::fputs("play_vod: running on every core\n", stderr);
    rt::Thread::makeCurrentThreadMain();
    rt::RunLoop::main().addPort(rt::Port::create(), rt::kDefaultMode);
    const auto segments = readSegments();

    // The memory figure first, on a fresh process: what one decoding
    // player adds to what the process holds.
    const double before = statusMegabytes("VmRSS:");
    const Counts first = decodeThroughPlayer(segments);
    // VmHWM is the highest value since the process started and does not fall when memory is freed.
    // The player must therefore run before the bare loop, whose own peak would otherwise count.
    // With 30 before and a peak of 55, the figure is 25.
    const double added = statusMegabytes("VmHWM:") - before;
    const Counts bareCounts = decodeBare(segments);
    // Different picture counts mean that the two sides did not do the same work, which makes the
    // ratio doubtful; the run goes on after the message.
    if (first.pictures != bareCounts.pictures) {
        std::fprintf(stderr, "play_vod: the player made %d pictures, the bare loop %d\n", first.pictures,
                     bareCounts.pictures);
    }

    // Each timed call decodes the whole programme from scratch, so opening the decoders and
    // freeing them counts on both sides.
    const benchkit::Comparison rounds = benchkit::compareInterleaved(
        kRounds, [&] { return benchkit::cpuMilliseconds([&] { decodeThroughPlayer(segments); }); },
        [&] { return benchkit::cpuMilliseconds([&] { decodeBare(segments); }); });
    std::printf("player's decoder: %d pictures, %d sounds: %.1f processor ms, median of %d rounds\n", first.pictures,
                first.sounds, rounds.oursMedian(), kRounds);
    std::printf("bare FFmpeg:      %d pictures, %d sounds: %.1f processor ms\n", bareCounts.pictures,
                bareCounts.sounds, rounds.bareMedian());
    std::printf("resident memory added while the programme decodes: %.1f MB\n", added);
    benchkit::printSummary("play_vod", rounds.ratio(), 1.2);
    // This figure comes from the single first decoding, not from a median of the rounds.
    benchkit::printSummary("play_vod_rss_mb", added, 40);
    return 0;
}
