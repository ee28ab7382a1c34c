#pragma once

// The decoding half of a player: one worker thread per player demuxes what
// the media source hands over and decodes it with FFmpeg (libavformat,
// libavcodec), converts pictures with libswscale to the renderer's pixels at
// the size the view draws them, and sound with libswresample to the output's
// 16-bit stereo at 44.1 kHz. The main loop takes what is due by its clock.
//
// The bytes come in "inputs": each HLS segment (transport stream, fMP4
// fragment behind its map, ADTS AAC) is one input, demuxed on its own and
// placed on the player's timeline at the segment's start; an MP4 or MP3 file
// is one input held as a window of its bytes (libavformat reads it through
// a custom I/O context that waits for bytes still to come, and asks the
// player through Events::reposition for bytes away from the window). Inputs
// and file bytes already read are let go beyond a back buffer. No byte is
// read from anywhere but the inputs.
//
// Bounds: pictures of at most kMaxPictureWidth × kMaxPictureHeight (larger
// ones are refused before a frame is allocated), kMaxDecoders workers in the
// process, kMaxInputBytes in one input, kMaxQueuedPictures pictures held per
// player, and no single FFmpeg allocation above kMaxAllocation. A stream
// that breaks a bound or fails to demux or decode fails the decoder with a
// message (reported once on the main loop). Only H.264, AAC and MP3 decode.
//
// While the worker has work to do it counts as background work
// (rt::BackgroundWork), so tests on the virtual clock see every picture due
// decoded before time moves on; it stops counting while it waits for bytes or
// for room in its queues.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace ui {
class Image;
}

namespace media::internal {

inline constexpr int kMaxPictureWidth = 1920;
inline constexpr int kMaxPictureHeight = 1080;
inline constexpr int kMaxDecoders = 4;
// The read-ahead window: the player asks for more input while less than this
// is waiting to be decoded (and less than kReadAheadSeconds). A single
// input larger than kMaxInputBytes fails the decoder (hostile media).
inline constexpr std::size_t kReadAheadBytes = 8u << 20;
inline constexpr double kReadAheadSeconds = 30.0;
inline constexpr std::size_t kBackBufferBytes = 4u << 20;
// A file paused with its window full goes on only once the window has room
// for this much more (by bytes, or by seconds ahead): it is then read in a
// few large ranges, not one request for each packet the decoder takes.
inline constexpr std::size_t kResumeStepBytes = 2u << 20;
inline constexpr double kResumeStepSeconds = 5.0;
inline constexpr std::size_t kMaxInputBytes = 64u << 20;
inline constexpr std::size_t kMaxQueuedPictures = 8;
inline constexpr double kMaxQueuedSoundSeconds = 1.0;
inline constexpr std::size_t kMaxAllocation = 64u << 20;

inline constexpr int kOutputSampleRate = 44100;
inline constexpr int kOutputChannels = 2;

struct DecodedPicture {
    double time = 0;  // on the player's timeline, seconds
    std::shared_ptr<const ui::Image> image;
};

struct DecodedSound {
    double time = 0;
    std::vector<std::int16_t> samples;  // interleaved stereo at kOutputSampleRate
};

class MediaDecoder : public std::enable_shared_from_this<MediaDecoder> {
public:
    struct Events {
        // Something new to take, or the stream's facts (first picture or
        // sound, natural size, the end) changed. Main loop.
        std::function<void()> changed;
        // The one failure, with what went wrong. Main loop.
        std::function<void(const std::string&)> failed;
        // The demuxer wants a file's bytes from `offset`, away from where
        // they arrive (an MP4's movie header at its end, a seek): the source
        // reads from there and the player calls restartFileAt. Main loop.
        std::function<void(std::int64_t offset)> reposition;
    };

    static std::shared_ptr<MediaDecoder> start(Events events);
    // Stops the worker and waits for it.
    ~MediaDecoder();
    void stop();

    // --- feeding (main loop) ---------------------------------------------
    // A new input placed at `start` seconds on the timeline: a transport
    // stream segment, or a file whose format its bytes tell.
    enum class InputFormat { File, TransportStream, FragmentedMp4, Adts };
    void beginInput(double start, InputFormat format, bool discontinuity = false);
    void appendInput(std::string_view bytes);
    // A whole input at once (its bytes are moved in: no copy).
    void addInput(double start, InputFormat format, std::string bytes, bool discontinuity);
    void endInput();
    // No input follows the last one.
    void endOfMedium();
    // A file's whole size, once the source knows it.
    void setFileSize(std::int64_t total);
    // The file's bytes arrive from `offset` on now; those held are let go.
    void restartFileAt(std::int64_t offset);
    // Where the file's bytes arriving now will be placed.
    std::int64_t fileEnd() const;
    // Drops every input and decodes again from `seconds` with the inputs
    // that follow (the source reads again from there): a seek past what is
    // held.
    void restartInputs(double seconds);

    // --- flow (main loop) -------------------------------------------------
    // Input bytes held: those still to decode and a small back buffer of
    // decoded ones (kBackBufferBytes) for seeks just behind.
    std::size_t heldBytes() const;
    // Input bytes not yet decoded.
    std::size_t bytesAhead() const;
    // Where the first input held starts on the timeline (nothing when none).
    std::optional<double> heldFrom() const;

    // The size pictures are converted to (pixels); 0 × 0 keeps their own.
    void setPictureSize(int width, int height);
    // Drops what is queued and decodes again from the nearest key frame at
    // or before `seconds`, keeping the last picture at or before it.
    void seek(double seconds);

    // --- taking (main loop) ----------------------------------------------
    // The latest picture due at `now`; the pictures before it are dropped
    // (late) and counted.
    std::optional<DecodedPicture> takePicture(double now);
    // The earliest picture queued, when it is due by `now` (the first one
    // shown: which one that is must not depend on how far the worker got).
    std::optional<DecodedPicture> takeEarliestPicture(double now);
    // Sound that starts before `until`.
    std::vector<DecodedSound> takeSound(double until);
    // The first picture (or, without pictures, the first sound) is decoded
    // and the main loop has been told (main thread): how far the worker got
    // shows only through its reports, so the player acts on it at one moment
    // whatever path looks first.
    bool hasFirstFrame() const { return firstFrameTold_; }
    bool hasVideo() const { return hasVideo_.load(); }
    // A file's length as its demuxer read it (0 until known).
    double mediumDuration() const { return mediumDuration_.load(); }
    // The medium holds sound (known once its first input is opened).
    bool hasAudio() const { return hasAudio_.load(); }
    int naturalWidth() const { return naturalWidth_.load(); }
    int naturalHeight() const { return naturalHeight_.load(); }
    // Every input has been decoded to its end.
    bool isFinished() const { return finished_.load(); }
    // Pictures dropped because their time had passed when they were taken.
    std::size_t droppedPictures() const;
    // Packets decoded on the main thread, ever (tests check it stays 0).
    static std::size_t decodesOnMainThread();
    // Workers running in the process now.
    static int activeDecoders();
    // While held, no decoder hands out a picture (they wait in its queue, as
    // though decoding pictures had fallen behind): tests of late pictures.
    static void holdPicturesForTesting(bool hold);
    // While held, what the workers decode is not told to the players (as
    // though the main loop had not yet taken the workers' news): the flags
    // above move on, the players' state must not. Letting go tells every
    // decoder that has news.
    static void holdReportsForTesting(bool hold);

    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;

    struct Input {
        std::string bytes;
        double start = 0;
        bool segment = false;
        InputFormat format = InputFormat::File;
        bool discontinuity = false;
        bool complete = false;
        // A file is held as a window: `bytes` are the file's from `base`;
        // the demuxer reads at `readAt`. Bytes it has passed beyond the back
        // buffer are let go.
        std::int64_t base = 0;
        std::int64_t readAt = 0;
        std::int64_t total = -1;   // the file's size, once known
        std::int64_t wanted = -1;  // asked of the source, away from the window
    };

private:
    class Worker;
    friend class Worker;

    explicit MediaDecoder(Events events);
    void run();
    void reportChanged();
    void reportFailure(std::string message);

    // Waking the worker counts as background work until it rests again.
    void wakeLocked();
    void restLocked();
    // Lets go of decoded inputs beyond the back buffer.
    void trimLocked();
    void letGoOfReadLocked(Input& input);
    // Tells the player (main loop) the demuxer wants a file's bytes from
    // `offset`.
    void askForBytesLocked(std::int64_t offset);

    Events events_;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool busy_ = false;  // counted as background work
    std::deque<std::shared_ptr<Input>> inputs_;
    std::size_t inputBytes_ = 0;
    std::size_t firstInput_ = 0;    // the absolute index of inputs_.front()
    std::size_t currentInput_ = 0;  // the one the worker reads
    bool endOfMedium_ = false;
    std::size_t generation_ = 0;  // a seek starts a new one
    std::optional<double> seekTarget_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;

    std::deque<DecodedPicture> pictures_;
    std::deque<DecodedSound> sounds_;
    double queuedSoundSeconds_ = 0;
    std::size_t dropped_ = 0;
    bool reportPending_ = false;
    bool failed_ = false;

    std::atomic<bool> firstFrame_{false};
    // firstFrame_ as the last report to reach the main loop read it (main thread).
    bool firstFrameTold_ = false;
    std::atomic<bool> hasVideo_{false};
    std::atomic<bool> hasAudio_{false};
    std::atomic<int> naturalWidth_{0};
    std::atomic<int> naturalHeight_{0};
    std::atomic<bool> finished_{false};
    std::atomic<double> mediumDuration_{0};
};

}  // namespace media::internal
