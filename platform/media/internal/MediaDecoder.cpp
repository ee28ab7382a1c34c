/*
 * Decodes one medium with FFmpeg on a worker thread and queues finished pictures and sound until
 * the players take them. The main thread supplies inputs and their bytes; the worker reads them
 * through a custom I/O context, demuxes, decodes and converts, and waits while a queue is full.
 * One mutex guards the inputs, the queues and the flags that go with them, and one condition
 * variable wakes the worker. A seek raises a generation number, and the worker, finding it differs
 * from its own, drops what it was doing and starts again from the target. News goes back as tasks
 * posted to the main thread that hold the decoder weakly.
 */
#include "platform/media/internal/MediaDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/base/Guard.h"
#include "platform/runloop/BackgroundWork.h"
#include "platform/runloop/Thread.h"
#include "platform/ui/image/Image.h"

namespace media::internal {

namespace {

// Timestamps handed to the decoders: microseconds on the player's timeline.
constexpr AVRational kTimeline{1, 1000000};
constexpr std::size_t kAvioBufferSize = 32 * 1024;
// A read this far past a file's bytes waits for them to come rather than
// asking the source to read from there.
constexpr std::int64_t kNearBytes = 512 * 1024;
// A file's read bytes are let go in steps of this much.
constexpr std::size_t kLetGoStep = 1u << 20;

// Counts the threads inside run(), including one that is being refused for exceeding the limit,
// until it leaves.
std::atomic<int> gDecoders{0};
// The first error the libraries logged on this thread since the last call
// began: it often says more than the error code ("Picture size
// 16384x16384 is invalid").
thread_local std::string tLastLibraryError;

// FFmpeg hands a custom callback messages of every level, so the filtering happens here; a higher
// number means less severe. The first message is kept until the string is cleared, because what
// follows is often a consequence of it. A message longer than 255 characters is cut.
void keepLibraryError(void*, int level, const char* format, va_list arguments) {
    if (level > AV_LOG_ERROR) return;
    char text[256];
    std::vsnprintf(text, sizeof text, format, arguments);
    std::string message(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    if (!message.empty() && tLastLibraryError.empty()) tLastLibraryError = std::move(message);
}
// Raised by decodePacket when it runs on the main thread; it stays 0 as long as decoding keeps to
// the workers.
std::atomic<std::size_t> gDecodesOnMainThread{0};
// Holds for all decoders at once: while it is set neither take method gives a picture, so the
// queues fill up and the workers come to wait.
std::atomic<bool> gPicturesHeld{false};
// Decoders whose news waits while tests hold the reports.
std::mutex gHeldReportsMutex;
// This flag and the list below are guarded by gHeldReportsMutex, not by a decoder's own mutex.
bool gReportsHeld = false;
std::vector<std::weak_ptr<MediaDecoder>> gHeldReports;

// These settings belong to the whole process, so they are made once however many decoders start; a
// second caller waits until the first has finished them.
void setUpLibrariesOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // One bound for every allocation FFmpeg makes: a sample table or a
        // header that claims billions of entries is refused, not allocated.
        av_max_alloc(kMaxAllocation);
        av_log_set_level(AV_LOG_ERROR);
        av_log_set_callback(&keepLibraryError);
    });
}

// Adds the library's kept message to the code's general text. That message is whatever was logged
// since the string was last cleared, so callers clear it just before the call whose failure they
// may report.
std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    std::string message = text;
    if (!tLastLibraryError.empty()) message += " (" + tLastLibraryError + ")";
    return message;
}

double toSeconds(std::int64_t microseconds) { return double(microseconds) / 1e6; }

// Closing the input leaves a custom I/O context alone, so it is freed here, after the demuxer that
// reads through it. Its pointer is saved first, because closing nulls `context`. The buffer is
// freed through io->buffer since libavformat may have replaced the one it was given.
struct FormatDeleter {
    void operator()(AVFormatContext* context) const {
        if (!context) return;
        AVIOContext* io = context->pb;
        avformat_close_input(&context);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
};
// FFmpeg's free functions take the address of a pointer and null it; what they null here is the
// deleter's own parameter, not the unique_ptr's member. The packet, frame and resampler deleters
// work the same way.
struct CodecDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ScaleDeleter {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
struct ResampleDeleter {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

// A size exactly at the limits passes. The product is taken in 64 bits, since two large ints could
// overflow.
bool tooLarge(int width, int height) {
    return width > kMaxPictureWidth || height > kMaxPictureHeight ||
           std::int64_t(width) * height > std::int64_t(kMaxPictureWidth) * kMaxPictureHeight;
}

std::string sizeText(int width, int height) { return std::to_string(width) + "×" + std::to_string(height); }

}  // namespace

// The worker's side: the demuxer of the current input, the two decoders and
// the converters. Lives on the worker thread only.
class MediaDecoder::Worker {
public:
    explicit Worker(MediaDecoder& owner) : owner_(owner) {}
    // A channel layout can own memory for its channel map and is no smart pointer, so it is
    // released by hand.
    ~Worker() { av_channel_layout_uninit(&resampleLayout_); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void run();

private:
    // Done goes on with the next step, Restart goes to the seek's target, Stop ends the worker,
    // and Failed ends it after the failure has been reported. Restart may also come back while
    // stopping; restartFromSeekTarget tells the two apart.
    enum class Outcome { Done, Restart, Stop, Failed };

    // What the custom I/O context reads: one input, from `position`.
    struct Reader {
        // A plain pointer: the worker thread is joined before the decoder's members go.
        MediaDecoder* owner = nullptr;
        // Shared, so the bytes outlive the input's removal from the decoder's list, which
        // restartInputs may do while the demuxer still reads.
        std::shared_ptr<Input> input;
        // An offset in the whole input, not in the bytes held: after a seek it may lie before or
        // past them.
        std::int64_t position = 0;
        // The generation the demuxer was opened under; the callbacks end its reads once the
        // owner's differs.
        std::size_t generation = 0;
    };

    static int readInput(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t seekInput(void* opaque, std::int64_t offset, int whence);
    static int interrupted(void* opaque);

    // The input at `index` (absolute), waiting for it; nothing when the
    // medium ended before it, on a seek or on stop.
    std::shared_ptr<Input> waitForInput(std::size_t index);
    Outcome demux(const std::shared_ptr<Input>& input);
    Outcome openDecoder(const AVStream& stream, CodecPtr& decoder);
    Outcome decodePacket(AVCodecContext& decoder, const AVPacket* packet);
    Outcome drain();
    Outcome emitVideo(AVFrame& frame);
    Outcome emitAudio(AVFrame& frame);
    Outcome emitPicture(AVFrame& frame, double time);
    Outcome fail(std::string message);
    bool stale() const;
    void restartAt(double target);
    // After a seek: the decoders flushed, reading again from the input that
    // holds the target. False when the decoder is stopping.
    bool restartFromSeekTarget();
    void flushDecoders();

    MediaDecoder& owner_;
    // The owner's generation this worker decodes for, taken over in run() and restartAt().
    std::size_t generation_ = 0;
    // Absolute: it also counts the inputs already dropped from the front of the owner's list.
    std::size_t index_ = 0;
    // Set by a seek and cleared by the first picture past it. In a medium with sound alone it
    // stays set, and later sound simply passes the comparison.
    std::optional<double> target_;
    CodecPtr video_;
    CodecPtr audio_;
    std::unique_ptr<SwsContext, ScaleDeleter> scale_;
    std::unique_ptr<SwrContext, ResampleDeleter> resample_;
    // The input layout, rate and sample format resample_ was built for; emitAudio compares every
    // frame with them.
    AVChannelLayout resampleLayout_{};
    int resampleRate_ = 0;
    int resampleFormat_ = -1;
    // Reused for each frame a decoder gives, and emptied after each use.
    FramePtr frame_{av_frame_alloc()};
    // Where libswscale writes each picture (FFmpeg's own padded buffer).
    FramePtr converted_;
    // After a seek: the latest picture at or before the target, shown once
    // the next one passes it.
    FramePtr held_{av_frame_alloc()};
    // True while held_ contains a picture that has not been shown; its time is then in
    // lastPictureTime_.
    bool holding_ = false;
    double lastPictureTime_ = 0;
    // The end of the last sound frame, where a frame without a timestamp is placed.
    double nextSoundTime_ = 0;
    bool decodedAny_ = false;  // an input so far held something to decode
    // What a decoder logged while it was opened, added to the message when a packet is refused
    // later.
    std::string openingNotes_;
};

// --- the decoder (main loop) ---------------------------------------------------

MediaDecoder::MediaDecoder(Events events) : events_(std::move(events)) {}

// The thread starts after the shared_ptr exists, because the worker's reports call
// weak_from_this().
std::shared_ptr<MediaDecoder> MediaDecoder::start(Events events) {
    setUpLibrariesOnce();
    std::shared_ptr<MediaDecoder> decoder(new MediaDecoder(std::move(events)));
    {
        // Marked busy before there is a thread, so the decoder already counts as background work
        // when start() returns.
        std::lock_guard lock(decoder->mutex_);
        decoder->wakeLocked();
    }
    // The thread holds no share of the decoder, which would keep it alive for good; instead the
    // destructor's stop() joins it.
    decoder->thread_ = std::thread([raw = decoder.get()] { raw->run(); });
    return decoder;
}

MediaDecoder::~MediaDecoder() { stop(); }

// The lock is given up before the join, because the worker needs it to see stopping_ and to leave.
// A second call, such as the destructor's after an explicit stop, finds no thread to join and
// nothing left to clear.
void MediaDecoder::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    restLocked();
    pictures_.clear();
    sounds_.clear();
    inputs_.clear();
}

// busy_ pairs each begin() with one end(), however often the decoder is woken. The waking side
// marks the work, not the worker, so there is no moment between the notification and the worker's
// waking when the work seems over.
void MediaDecoder::wakeLocked() {
    if (!busy_) {
        busy_ = true;
        rt::BackgroundWork::begin();
    }
    wake_.notify_all();
}

void MediaDecoder::restLocked() {
    if (busy_) {
        busy_ = false;
        rt::BackgroundWork::end();
    }
}

// Opens an input whose bytes are still to come: appendInput adds them, endInput closes it. Those
// calls act on the last input in the list, so one input has to be finished before the next is
// begun.
void MediaDecoder::beginInput(double start, InputFormat format, bool discontinuity) {
    std::lock_guard lock(mutex_);
    auto input = std::make_shared<Input>();
    input->start = start;
    input->segment = format != InputFormat::File;
    input->format = format;
    input->discontinuity = discontinuity;
    inputs_.push_back(std::move(input));
    trimLocked();
    wakeLocked();
}

void MediaDecoder::addInput(double start, InputFormat format, std::string bytes, bool discontinuity) {
    std::lock_guard lock(mutex_);
    if (failed_) return;
    auto input = std::make_shared<Input>();
    input->start = start;
    input->segment = format != InputFormat::File;
    input->format = format;
    input->discontinuity = discontinuity;
    input->complete = true;
    // Counted before the move, after which the string's size can no longer be relied on.
    inputBytes_ += bytes.size();
    input->bytes = std::move(bytes);
    inputs_.push_back(std::move(input));
    trimLocked();
    wakeLocked();
}

// Appending may move the string's memory, which is why readInput looks its bytes up afresh under
// the lock and keeps no pointer between reads.
void MediaDecoder::appendInput(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    if (inputs_.empty() || failed_) return;
    inputs_.back()->bytes.append(bytes);
    inputBytes_ += bytes.size();
    trimLocked();
    // One input larger than any medium played is hostile: refused.
    if (inputs_.back()->bytes.size() > kMaxInputBytes) {
        // Set directly, because reportFailure would lock mutex_ again while it is held here.
        failed_ = true;
        const std::string message =
            "one input of the medium holds more than " + std::to_string(kMaxInputBytes >> 20) + " MiB";
        rt::performOnMainThread([weak = weak_from_this(), message] {
            if (auto self = weak.lock(); self && self->events_.failed) self->events_.failed(message);
        });
    }
    wakeLocked();
}

// Files alone shrink this way, and just when there is a reposition event: without one, dropped
// bytes could not be asked for again if the demuxer went back.
void MediaDecoder::letGoOfReadLocked(Input& input) {
    if (input.segment || !events_.reposition) return;
    // A file's bytes the demuxer has read are let go beyond the back buffer
    // (in steps, so the bytes are not moved at every read).
    const std::int64_t behind = input.readAt - input.base;
    // Once the bytes behind the reader exceed the back buffer by a full step, all of that excess
    // goes: with the back buffer plus 1.5 MiB behind, 1.5 MiB is dropped. The base rises by as
    // much as the string shrinks, so base plus size, the end of the data, stays the same.
    if (behind < std::int64_t(kBackBufferBytes + kLetGoStep)) return;
    const auto drop = std::size_t(behind - std::int64_t(kBackBufferBytes));
    input.bytes.erase(0, drop);
    input.base += std::int64_t(drop);
    inputBytes_ -= drop;
}

// Posted rather than called: the caller holds mutex_, and a handler that answers with
// restartFileAt needs that lock.
void MediaDecoder::askForBytesLocked(std::int64_t offset) {
    rt::performOnMainThread([weak = weak_from_this(), offset] {
        if (auto self = weak.lock(); self && self->events_.reposition) self->events_.reposition(offset);
    });
}

void MediaDecoder::trimLocked() {
    // Inputs before the one being read are decoded: they stay as a back
    // buffer for a seek just behind, the oldest let go first.
    std::size_t behind = 0;
    // List positions become absolute by adding firstInput_: with firstInput_ 3 and currentInput_
    // 5, entries 0 and 1 are behind the reader.
    for (std::size_t i = 0; i + firstInput_ < currentInput_ && i < inputs_.size(); ++i) {
        behind += inputs_[i]->bytes.size();
    }
    // Whole inputs go, and the one being read is not reached. Each removal raises firstInput_ by
    // one, so the absolute indexes of the remaining inputs do not change.
    while (behind > kBackBufferBytes && firstInput_ < currentInput_ && !inputs_.empty()) {
        behind -= inputs_.front()->bytes.size();
        inputBytes_ -= inputs_.front()->bytes.size();
        inputs_.pop_front();
        ++firstInput_;
    }
}

// With the total known, seekInput can answer for the size before all bytes are there. The worker
// is woken because a read waiting at that offset may now be at the end.
void MediaDecoder::setFileSize(std::int64_t total) {
    std::lock_guard lock(mutex_);
    if (inputs_.empty()) return;
    inputs_.back()->total = total;
    wakeLocked();
}

// The input goes on as a new run of bytes from `offset`; what was held is discarded and an earlier
// endInput no longer counts.
void MediaDecoder::restartFileAt(std::int64_t offset) {
    std::lock_guard lock(mutex_);
    if (inputs_.empty()) return;
    Input& input = *inputs_.back();
    inputBytes_ -= input.bytes.size();
    input.bytes.clear();
    input.bytes.shrink_to_fit();
    input.base = offset;
    input.complete = false;
    // The request is answered, so the same offset may be asked for again later.
    if (input.wanted == offset) input.wanted = -1;
    wakeLocked();
}

// The offset just past the last byte held, which is where the next appended byte will lie.
std::int64_t MediaDecoder::fileEnd() const {
    std::lock_guard lock(mutex_);
    if (inputs_.empty()) return 0;
    return inputs_.back()->base + std::int64_t(inputs_.back()->bytes.size());
}

std::size_t MediaDecoder::heldBytes() const {
    std::lock_guard lock(mutex_);
    return inputBytes_;
}

// Inputs already passed count nothing, and a segment counts whole even while it is being read. For
// a file with base 1000, 500 bytes held and readAt 1200, the result is 300; if the demuxer has
// jumped past the held bytes it is 0.
std::size_t MediaDecoder::bytesAhead() const {
    std::lock_guard lock(mutex_);
    std::size_t ahead = 0;
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        const Input& input = *inputs_[i];
        if (firstInput_ + i < currentInput_) continue;
        if (input.segment) {
            ahead += input.bytes.size();
        } else {
            // A file: what lies past where the demuxer reads.
            const std::int64_t end = input.base + std::int64_t(input.bytes.size());
            ahead += std::size_t(std::max<std::int64_t>(0, end - std::max(input.readAt, input.base)));
        }
    }
    return ahead;
}

// The start of the oldest input still held, or nothing when there is none.
std::optional<double> MediaDecoder::heldFrom() const {
    std::lock_guard lock(mutex_);
    if (inputs_.empty()) return std::nullopt;
    return inputs_.front()->start;
}

// Drops all inputs and seeks in one step. firstInput_ moves past the dropped ones instead of going
// back to 0, so no absolute index is used twice: with firstInput_ 2 and three inputs held, the
// next one added is number 5.
void MediaDecoder::restartInputs(double seconds) {
    std::lock_guard lock(mutex_);
    firstInput_ += inputs_.size();
    currentInput_ = firstInput_;
    inputs_.clear();
    inputBytes_ = 0;
    endOfMedium_ = false;
    ++generation_;
    seekTarget_ = std::max(0.0, seconds);
    pictures_.clear();
    sounds_.clear();
    queuedSoundSeconds_ = 0;
    finished_ = false;
    wakeLocked();
}

void MediaDecoder::endInput() {
    std::lock_guard lock(mutex_);
    if (inputs_.empty()) return;
    inputs_.back()->complete = true;
    wakeLocked();
}

// Inputs still waiting are decoded first; when they run out, waitForInput returns and the decoders
// are drained.
void MediaDecoder::endOfMedium() {
    std::lock_guard lock(mutex_);
    endOfMedium_ = true;
    wakeLocked();
}

// A 0 in either direction makes emitPicture use the picture's own size. The size is read for each
// picture as it is converted, so those already queued keep theirs.
void MediaDecoder::setPictureSize(int width, int height) {
    std::lock_guard lock(mutex_);
    pictureWidth_ = std::clamp(width, 0, kMaxPictureWidth);
    pictureHeight_ = std::clamp(height, 0, kMaxPictureHeight);
}

// The queues are emptied here at once, so nothing from before the seek can be taken while the
// worker has yet to notice the new generation. The inputs stay, and the worker picks the one to
// read from.
void MediaDecoder::seek(double seconds) {
    std::lock_guard lock(mutex_);
    ++generation_;
    seekTarget_ = std::max(0.0, seconds);
    pictures_.clear();
    sounds_.clear();
    queuedSoundSeconds_ = 0;
    finished_ = false;
    wakeLocked();
}

std::optional<DecodedPicture> MediaDecoder::takePicture(double now) {
    if (gPicturesHeld.load()) return std::nullopt;
    std::lock_guard lock(mutex_);
    std::optional<DecodedPicture> out;
    // Gives the latest picture that is due and counts those it passes over. With pictures at 0.92,
    // 0.96, 1.00 and 1.04 and `now` 1.00, it returns 1.00, adds two to the dropped count and
    // leaves 1.04. The microsecond of tolerance absorbs rounding in the times.
    while (!pictures_.empty() && pictures_.front().time <= now + 1e-6) {
        if (out) ++dropped_;
        out = std::move(pictures_.front());
        pictures_.pop_front();
    }
    if (out) wakeLocked();
    return out;
}

// Gives the due pictures one by one, oldest first, so none is skipped or counted as dropped.
std::optional<DecodedPicture> MediaDecoder::takeEarliestPicture(double now) {
    if (gPicturesHeld.load()) return std::nullopt;
    std::lock_guard lock(mutex_);
    if (pictures_.empty() || pictures_.front().time > now + 1e-6) return std::nullopt;
    DecodedPicture out = std::move(pictures_.front());
    pictures_.pop_front();
    wakeLocked();
    return out;
}

std::vector<DecodedSound> MediaDecoder::takeSound(double until) {
    std::lock_guard lock(mutex_);
    std::vector<DecodedSound> out;
    // Takes whole pieces that start before `until`; the last of them may run past it.
    while (!sounds_.empty() && sounds_.front().time < until) {
        // Undoes what emitAudio added. The samples of both channels are counted together, so 2048
        // values are 1024 frames.
        queuedSoundSeconds_ -= double(sounds_.front().samples.size() / kOutputChannels) / kOutputSampleRate;
        out.push_back(std::move(sounds_.front()));
        sounds_.pop_front();
    }
    if (!out.empty()) wakeLocked();
    return out;
}

std::size_t MediaDecoder::decodesOnMainThread() { return gDecodesOnMainThread.load(); }

int MediaDecoder::activeDecoders() { return gDecoders.load(); }

void MediaDecoder::holdPicturesForTesting(bool hold) { gPicturesHeld = hold; }

std::size_t MediaDecoder::droppedPictures() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

// The list is taken out under the lock and worked off after it is released, because reportChanged
// locks the same mutex.
void MediaDecoder::holdReportsForTesting(bool hold) {
    std::vector<std::weak_ptr<MediaDecoder>> held;
    {
        std::lock_guard lock(gHeldReportsMutex);
        gReportsHeld = hold;
        if (!hold) held.swap(gHeldReports);
    }
    for (const auto& weak : held) {
        if (const auto decoder = weak.lock()) decoder->reportChanged();
    }
}

// Many changes make one event: while a task is on its way to the main thread, further calls add
// nothing. Takes mutex_, so callers must have released it.
void MediaDecoder::reportChanged() {
    {
        std::lock_guard lock(gHeldReportsMutex);
        if (gReportsHeld) {
            const std::weak_ptr<MediaDecoder> self = weak_from_this();
            // Compares ownership without locking the weak pointers, so a decoder is listed once
            // however often it reports.
            const bool kept = std::ranges::any_of(gHeldReports, [&](const std::weak_ptr<MediaDecoder>& other) {
                return !other.owner_before(self) && !self.owner_before(other);
            });
            if (!kept) gHeldReports.push_back(self);
            return;
        }
    }
    {
        std::lock_guard lock(mutex_);
        if (reportPending_) return;
        reportPending_ = true;
    }
    rt::performOnMainThread([weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self) return;
        {
            std::lock_guard lock(self->mutex_);
            // Cleared before the handler runs, so a change that comes during it posts another
            // report.
            self->reportPending_ = false;
            if (self->failed_) return;
        }
        // Follows firstFrame_ here, on the main thread just ahead of the event, not at the moment
        // the worker sets it.
        self->firstFrameTold_ = self->firstFrame_.load();
        if (self->events_.changed) self->events_.changed();
    });
}

// Only the first failure is passed on. Must be called without mutex_ held.
void MediaDecoder::reportFailure(std::string message) {
    {
        std::lock_guard lock(mutex_);
        if (failed_) return;
        failed_ = true;
    }
    rt::performOnMainThread([weak = weak_from_this(), message = std::move(message)] {
        if (auto self = weak.lock(); self && self->events_.failed) self->events_.failed(message);
    });
}

void MediaDecoder::run() {
    // fetch_add gives the count before this thread: with kMaxDecoders already running it equals
    // the limit and this decoder is refused. The count is lowered on both paths.
    if (gDecoders.fetch_add(1) >= kMaxDecoders) {
        reportFailure("more than " + std::to_string(kMaxDecoders) + " players are decoding at once");
    } else {
        Worker(*this).run();
    }
    gDecoders.fetch_sub(1);
    // However the worker ended, the decoder no longer counts as background work.
    std::lock_guard lock(mutex_);
    restLocked();
}

// --- the worker -------------------------------------------------------------------

bool MediaDecoder::Worker::stale() const {
    std::lock_guard lock(owner_.mutex_);
    return owner_.stopping_ || owner_.generation_ != generation_;
}

// Null can mean stop, seek or end of the medium; run() looks at the flags to tell which.
std::shared_ptr<MediaDecoder::Input> MediaDecoder::Worker::waitForInput(std::size_t index) {
    std::unique_lock lock(owner_.mutex_);
    for (;;) {
        if (owner_.stopping_ || owner_.generation_ != generation_) return nullptr;
        // The input asked for may have been let go meanwhile; reading then goes on with the oldest
        // one held.
        if (index < owner_.firstInput_) index = owner_.firstInput_;
        const std::size_t available = owner_.firstInput_ + owner_.inputs_.size();
        if (index < available) {
            index_ = index;
            // Moved on before trimming, so that the input just finished counts as behind the
            // reader.
            owner_.currentInput_ = index;
            auto input = owner_.inputs_[index - owner_.firstInput_];
            owner_.trimLocked();
            // The player may read further now.
            if (index > 0) {
                // reportChanged takes the same mutex.
                lock.unlock();
                owner_.reportChanged();
            }
            return input;
        }
        if (owner_.endOfMedium_) return nullptr;
        // Waiting for bytes that others must bring is not work; wakeLocked marks the decoder busy
        // again.
        owner_.restLocked();
        owner_.wake_.wait(lock);
    }
}

void MediaDecoder::Worker::restartAt(double target) {
    std::lock_guard lock(owner_.mutex_);
    generation_ = owner_.generation_;
    target_ = target;
    // The last input that starts at or before the target.
    std::size_t index = owner_.firstInput_;
    // With inputs starting at 0, 10 and 20, a target of 12 picks the one at 10. A target before
    // the first start falls back to the first input held.
    for (std::size_t i = 0; i < owner_.inputs_.size(); ++i) {
        if (owner_.inputs_[i]->start <= target + 1e-6) index = owner_.firstInput_ + i;
    }
    index_ = index;
}

bool MediaDecoder::Worker::restartFromSeekTarget() {
    double target = 0;
    {
        std::lock_guard lock(owner_.mutex_);
        if (owner_.stopping_) return false;
        target = owner_.seekTarget_.value_or(0);
    }
    flushDecoders();
    restartAt(target);
    return true;
}

// Discards what the decoders have buffered from the old place, which would otherwise mix into the
// pictures after the jump, but leaves them open. It also lets a decoder that was drained take
// packets again.
void MediaDecoder::Worker::flushDecoders() {
    if (video_) avcodec_flush_buffers(video_.get());
    if (audio_) avcodec_flush_buffers(audio_.get());
    holding_ = false;
    av_frame_unref(held_.get());
}

void MediaDecoder::Worker::run() {
    {
        std::lock_guard lock(owner_.mutex_);
        generation_ = owner_.generation_;
    }
    index_ = 0;
    for (;;) {
        const auto input = waitForInput(index_);
        if (!input) {
            std::unique_lock lock(owner_.mutex_);
            if (owner_.stopping_) return;
            if (owner_.generation_ != generation_) {
                lock.unlock();
                if (!restartFromSeekTarget()) return;
                continue;
            }
            // The medium ended: what the decoders still hold comes out.
            lock.unlock();
            // Drained with the lock released, as the pictures that come out are queued under it.
            if (const Outcome drained = drain(); drained != Outcome::Done) {
                // A seek while the last pictures came out starts again.
                if (drained != Outcome::Restart || !restartFromSeekTarget()) return;
                continue;
            }
            // Set before the report, so the handler can already see it.
            owner_.finished_ = true;
            owner_.reportChanged();
            lock.lock();
            // The end of the medium does not end the thread: it stays for a seek. The next round
            // then finds the generation changed and restarts.
            while (!owner_.stopping_ && owner_.generation_ == generation_) {
                owner_.restLocked();
                owner_.wake_.wait(lock);
            }
            continue;
        }
        switch (demux(input)) {
            case Outcome::Done:
                // The decoders stay open from one input to the next, so pictures carry on across
                // segment boundaries.
                ++index_;
                break;
            case Outcome::Restart:
                if (!restartFromSeekTarget()) return;
                break;
            case Outcome::Stop:
            case Outcome::Failed:
                return;
        }
    }
}

// Called by libavformat for more bytes. It may give fewer than asked, and it blocks while bytes
// are still expected; the lock is released during the wait so that the main thread can add them.
int MediaDecoder::Worker::readInput(void* opaque, std::uint8_t* buffer, int size) {
    auto& reader = *static_cast<Reader*>(opaque);
    MediaDecoder& owner = *reader.owner;
    std::unique_lock lock(owner.mutex_);
    for (;;) {
        if (owner.stopping_ || owner.generation_ != reader.generation) return AVERROR_EXIT;
        Input& input = *reader.input;
        const auto& bytes = input.bytes;
        const std::int64_t end = input.base + std::int64_t(bytes.size());
        if (reader.position >= input.base && reader.position < end) {
            const auto count = std::min<std::int64_t>(size, end - reader.position);
            // Copied while the lock is held, and before letGoOfReadLocked shifts the bytes.
            std::memcpy(buffer, bytes.data() + (reader.position - input.base), std::size_t(count));
            reader.position += count;
            input.readAt = reader.position;
            owner.letGoOfReadLocked(input);
            return int(count);
        }
        if (input.segment) {
            if (input.complete) return AVERROR_EOF;
        } else {
            // A source that has ended short of the file's known size is not the end of the file:
            // the read goes on to wait or to ask for the rest.
            if (input.complete && reader.position >= end && (input.total < 0 || end >= input.total)) {
                return AVERROR_EOF;
            }
            if (input.total >= 0 && reader.position >= input.total) return AVERROR_EOF;
            // Bytes the source is not bringing now: it reads from there.
            const bool coming = reader.position >= input.base && reader.position <= end + kNearBytes;
            // `wanted` remembers the request, so waking up without the bytes does not ask again.
            if (!coming && input.wanted != reader.position && owner.events_.reposition) {
                input.wanted = reader.position;
                // Moved to the new place so that bytesAhead counts from there.
                input.readAt = reader.position;
                owner.askForBytesLocked(reader.position);
            }
        }
        owner.restLocked();
        owner.wake_.wait(lock);
    }
}

// Only moves the position. Whether bytes are there, must be awaited or have to be asked for is
// settled at the next read.
std::int64_t MediaDecoder::Worker::seekInput(void* opaque, std::int64_t offset, int whence) {
    auto& reader = *static_cast<Reader*>(opaque);
    std::lock_guard lock(reader.owner->mutex_);
    Input& input = *reader.input;
    const auto size = input.total >= 0 ? input.total
                      : input.complete  ? input.base + std::int64_t(input.bytes.size())
                                        : -1;
    // AVSEEK_FORCE is a flag mixed into `whence`, so it is masked out before the comparison.
    // AVSEEK_SIZE asks for the size and moves nothing; a negative answer means it is not known
    // yet.
    switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return size;
        case SEEK_SET:
            break;
        case SEEK_CUR:
            offset += reader.position;
            break;
        case SEEK_END:
            if (size < 0) return -1;
            offset += size;
            break;
        default:
            return -1;
    }
    if (offset < 0) return -1;
    reader.position = offset;
    return offset;
}

// libavformat polls this during long operations and gives up when it is not 0.
int MediaDecoder::Worker::interrupted(void* opaque) {
    auto& reader = *static_cast<Reader*>(opaque);
    std::lock_guard lock(reader.owner->mutex_);
    return reader.owner->stopping_ || reader.owner->generation_ != reader.generation;
}

// Callers return the result as their own outcome. It takes the owner's mutex, so it must not be
// held.
MediaDecoder::Worker::Outcome MediaDecoder::Worker::fail(std::string message) {
    // A seek or a stop interrupts the reads under way: the demuxer may then
    // hand over a packet cut short, which the codec refuses. That is no
    // fault of the medium, and the worker starts again from the new target.
    if (stale()) return Outcome::Restart;
    owner_.reportFailure(std::move(message));
    return Outcome::Failed;
}

MediaDecoder::Worker::Outcome MediaDecoder::Worker::openDecoder(const AVStream& stream, CodecPtr& decoder) {
    const AVCodecParameters& parameters = *stream.codecpar;
    // Checked on the container's figures, before any decoder is allocated; emitVideo checks the
    // decoded frames again.
    if (parameters.codec_type == AVMEDIA_TYPE_VIDEO && tooLarge(parameters.width, parameters.height)) {
        return fail("the picture is " + sizeText(parameters.width, parameters.height) + ", larger than " +
                    sizeText(kMaxPictureWidth, kMaxPictureHeight));
    }
    // The players decode what they say they play, and nothing else.
    if (parameters.codec_id != AV_CODEC_ID_H264 && parameters.codec_id != AV_CODEC_ID_AAC &&
        parameters.codec_id != AV_CODEC_ID_MP3) {
        return fail(std::string("the ") + avcodec_get_name(parameters.codec_id) +
                    " stream is not one the players decode (H.264, AAC, MP3)");
    }
    const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
    if (!codec) return fail(std::string("no decoder for ") + avcodec_get_name(parameters.codec_id));
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context) return fail("out of memory for a decoder");
    if (avcodec_parameters_to_context(context.get(), &parameters) < 0) return fail("unusable stream parameters");
    // demux rescales each packet to this base before it is sent, whatever the stream's own base
    // is.
    context->pkt_timebase = kTimeline;
    context->thread_count = 1;  // the player's worker is its one decoding thread
    // Also bounds a size that only shows up, or changes, inside the coded stream.
    context->max_pixels = std::int64_t(kMaxPictureWidth) * kMaxPictureHeight;
    // AV_EF_EXPLODE makes detected damage an error instead of something to patch over, so it
    // reaches fail() with a message.
    context->err_recognition = AV_EF_CRCCHECK | AV_EF_BITSTREAM | AV_EF_BUFFER | AV_EF_EXPLODE;
    tLastLibraryError.clear();
    if (const int error = avcodec_open2(context.get(), codec, nullptr); error < 0) {
        return fail(std::string("the ") + codec->name + " decoder does not open: " + avError(error));
    }
    // What the decoder objected to in the stream's headers explains a
    // failure later ("Picture size 16384x16384 is invalid").
    if (!tLastLibraryError.empty()) openingNotes_ = "; on opening: " + tLastLibraryError;
    // Filled in only on success, so a failed opening leaves the caller's decoder as it was.
    decoder = std::move(context);
    return Outcome::Done;
}

MediaDecoder::Worker::Outcome MediaDecoder::Worker::demux(const std::shared_ptr<Input>& input) {
    // Lives on the stack while the I/O context points to it; the format context declared later is
    // destroyed first.
    Reader reader{&owner_, input, 0, generation_};
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kAvioBufferSize));
    AVIOContext* io = buffer ? avio_alloc_context(buffer, int(kAvioBufferSize), 0, &reader, &Worker::readInput,
                                                  nullptr, &Worker::seekInput)
                             : nullptr;
    if (!io) {
        // No I/O context was made to own the buffer, so it is freed directly.
        av_free(buffer);
        return fail("out of memory for the medium's reader");
    }
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) {
        av_freep(&io->buffer);
        avio_context_free(&io);
        return fail("out of memory for the demuxer");
    }
    raw->pb = io;
    raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    raw->interrupt_callback = AVIOInterruptCB{&Worker::interrupted, &reader};
    // A segment is a transport stream (the source checked its packets); a
    // file is told by its bytes.
    const bool segment = input->segment;
    // Left null for a file, which makes libavformat probe the bytes for the format.
    const AVInputFormat* format = nullptr;
    switch (input->format) {
        case InputFormat::TransportStream: format = av_find_input_format("mpegts"); break;
        case InputFormat::FragmentedMp4: format = av_find_input_format("mp4"); break;
        case InputFormat::Adts: format = av_find_input_format("aac"); break;
        case InputFormat::File: break;
    }
    // After a discontinuity the streams may be coded differently: the
    // decoders open anew.
    if (input->discontinuity) {
        video_.reset();
        audio_.reset();
    }
    tLastLibraryError.clear();
    if (const int error = avformat_open_input(&raw, nullptr, format, nullptr); error < 0) {
        // avformat_open_input frees the context, not our I/O context.
        av_freep(&io->buffer);
        avio_context_free(&io);
        if (stale()) return Outcome::Restart;
        return fail("the medium cannot be read: " + avError(error));
    }
    FormatPtr context(raw);
    // A segment's duration covers the segment alone, so only a file sets the medium's duration.
    if (!segment && context->duration != AV_NOPTS_VALUE && context->duration > 0) {
        owner_.mediumDuration_ = toSeconds(context->duration);
    }
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const auto type = context->streams[i]->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_VIDEO) owner_.hasVideo_ = true;
        if (type == AVMEDIA_TYPE_AUDIO) owner_.hasAudio_ = true;
    }

    // Timestamps of a file start from its own start; a segment's first
    // packet is placed at the segment's start on the timeline.
    std::optional<std::int64_t> offset;
    if (!segment) offset = context->start_time != AV_NOPTS_VALUE ? -context->start_time : 0;
    if (!segment && target_ && *target_ > input->start) {
        // Turns the target back into the file's own timestamps. For an input starting at 0 whose
        // start_time is 80000, the offset is -80000 and a target of 5 s becomes 5080000. The
        // backward flag asks for a key frame at or before it; emitVideo withholds the pictures up
        // to the target.
        const auto to = std::int64_t((*target_ - input->start) * AV_TIME_BASE) - *offset;
        av_seek_frame(context.get(), -1, to, AVSEEK_FLAG_BACKWARD);
    }

    int videoIndex = -1;
    int audioIndex = -1;
    std::size_t handed = 0;  // packets given to a decoder
    PacketPtr packet(av_packet_alloc());
    if (!packet) return fail("out of memory for a packet");
    for (;;) {
        tLastLibraryError.clear();
        const int error = av_read_frame(context.get(), packet.get());
        if (error == AVERROR_EOF) break;
        if (error < 0) {
            if (stale()) return Outcome::Restart;
            return fail("the medium is damaged: " + avError(error));
        }
        const AVStream& stream = *context->streams[packet->stream_index];
        const auto type = stream.codecpar->codec_type;
        // The first video stream and the first audio stream to deliver a packet are the ones
        // decoded; packets of further streams are dropped.
        if (videoIndex < 0 && type == AVMEDIA_TYPE_VIDEO) videoIndex = packet->stream_index;
        if (audioIndex < 0 && type == AVMEDIA_TYPE_AUDIO) audioIndex = packet->stream_index;
        CodecPtr* decoder = packet->stream_index == videoIndex   ? &video_
                            : packet->stream_index == audioIndex ? &audio_
                                                                 : nullptr;
        // ADTS frames carry no timestamps: the segment's first starts it.
        if (input->format == InputFormat::Adts && !offset && packet->pts == AV_NOPTS_VALUE) {
            packet->pts = packet->dts != AV_NOPTS_VALUE ? packet->dts : 0;
        }
        // Packets before the first timestamp cannot be placed; later ones
        // without one (sound frames split from one PES packet) follow on.
        if (!decoder || (!offset && packet->pts == AV_NOPTS_VALUE)) {
            av_packet_unref(packet.get());
            continue;
        }
        // Opened with the stream's first packet. A decoder left from the previous segment is used
        // on.
        if (!*decoder) {
            if (const Outcome opened = openDecoder(stream, *decoder); opened != Outcome::Done) return opened;
        }
        if (decoder == &video_) owner_.hasVideo_ = true;

        // Holds `offset` by reference and is called only after the block below has set it.
        const auto toTimeline = [&](std::int64_t stamp) {
            return stamp == AV_NOPTS_VALUE ? AV_NOPTS_VALUE
                                           : av_rescale_q(stamp, stream.time_base, AV_TIME_BASE_Q) + *offset;
        };
        if (!offset) {
            // Places the first packet at the segment's start. For a segment at 20 s whose first
            // pts is 900000 in a 90 kHz base, 10 s, the offset is 10000000, and the packet lands
            // at 20 s.
            offset = std::int64_t(std::llround(input->start * AV_TIME_BASE)) -
                     av_rescale_q(packet->pts, stream.time_base, AV_TIME_BASE_Q);
        }
        packet->pts = toTimeline(packet->pts);
        packet->dts = toTimeline(packet->dts);
        packet->duration = av_rescale_q(packet->duration, stream.time_base, AV_TIME_BASE_Q);
        packet->time_base = kTimeline;
        const Outcome outcome = decodePacket(**decoder, packet.get());
        av_packet_unref(packet.get());
        if (outcome != Outcome::Done) return outcome;
        ++handed;
    }
    // An interrupted read can look like an ordinary end of the input, so a seek or a stop is
    // checked for before the input counts as finished.
    if (stale()) return Outcome::Restart;
    // A segment or file with nothing to decode is damaged, or no medium at
    // all; a seek that landed past the last packet is not.
    if (handed == 0 && !target_) {
        // A later segment with nothing in it is a gap; a medium whose first
        // input holds nothing is damaged, or no medium at all.
        if (segment && decodedAny_) return Outcome::Done;
        return fail(segment ? "a segment holds no picture or sound" : "the file holds no picture or sound");
    }
    if (handed > 0) decodedAny_ = true;
    return Outcome::Done;
}

// A null packet tells the decoder that no more will come, and it gives out what it still holds.
MediaDecoder::Worker::Outcome MediaDecoder::Worker::decodePacket(AVCodecContext& decoder, const AVPacket* packet) {
    if (rt::isMainThread()) ++gDecodesOnMainThread;
    tLastLibraryError.clear();
    int error = avcodec_send_packet(&decoder, packet);
    // AVERROR_EOF means the decoder was already told to finish, which is no damage.
    if (error < 0 && error != AVERROR_EOF) {
        // The decoder may have learned a size from the stream itself that the container did not
        // give.
        if (decoder.codec_type == AVMEDIA_TYPE_VIDEO && tooLarge(decoder.width, decoder.height)) {
            return fail("the picture is " + sizeText(decoder.width, decoder.height) + ", larger than " +
                        sizeText(kMaxPictureWidth, kMaxPictureHeight));
        }
        return fail(std::string("the ") + avcodec_get_name(decoder.codec_id) + " stream is damaged: " + avError(error) +
                    openingNotes_);
    }
    for (;;) {
        // One packet may yield no frame or several. All are taken out before the next packet is
        // sent, so the decoder has room for it.
        error = avcodec_receive_frame(&decoder, frame_.get());
        if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return Outcome::Done;
        if (error < 0) {
            return fail(std::string("the ") + avcodec_get_name(decoder.codec_id) +
                        " stream is damaged: " + avError(error));
        }
        const Outcome outcome = decoder.codec_type == AVMEDIA_TYPE_VIDEO ? emitVideo(*frame_) : emitAudio(*frame_);
        av_frame_unref(frame_.get());
        if (outcome != Outcome::Done) return outcome;
    }
}

MediaDecoder::Worker::Outcome MediaDecoder::Worker::drain() {
    for (CodecPtr* decoder : {&video_, &audio_}) {
        if (!*decoder) continue;
        if (const Outcome outcome = decodePacket(**decoder, nullptr); outcome != Outcome::Done) return outcome;
    }
    // The target lay at or past the last picture, so no later one released the held picture: the
    // last one is shown.
    if (holding_) {
        holding_ = false;
        const Outcome outcome = emitPicture(*held_, lastPictureTime_);
        av_frame_unref(held_.get());
        return outcome;
    }
    return Outcome::Done;
}

MediaDecoder::Worker::Outcome MediaDecoder::Worker::emitVideo(AVFrame& frame) {
    if (tooLarge(frame.width, frame.height)) {
        return fail("the picture is " + sizeText(frame.width, frame.height) + ", larger than " +
                    sizeText(kMaxPictureWidth, kMaxPictureHeight));
    }
    // A picture without any timestamp follows the last by 0.04 s, as at 25 pictures a second.
    const double time = frame.best_effort_timestamp != AV_NOPTS_VALUE ? toSeconds(frame.best_effort_timestamp)
                                                                      : lastPictureTime_ + 0.04;
    // With a target of 5.00 and pictures at 4.96, 5.00 and 5.04, the first is held, the second
    // replaces it, and the third releases 5.00 and is then emitted itself.
    if (target_) {
        if (time <= *target_ + 1e-6) {
            // Not yet at the target: keep it in case it is the last before.
            av_frame_unref(held_.get());
            av_frame_ref(held_.get(), &frame);
            holding_ = true;
            lastPictureTime_ = time;
            return Outcome::Done;
        }
        target_.reset();
        if (holding_) {
            holding_ = false;
            const Outcome outcome = emitPicture(*held_, lastPictureTime_);
            av_frame_unref(held_.get());
            if (outcome != Outcome::Done) return outcome;
        }
    }
    lastPictureTime_ = time;
    return emitPicture(frame, time);
}

MediaDecoder::Worker::Outcome MediaDecoder::Worker::emitPicture(AVFrame& frame, double time) {
    int width = 0;
    int height = 0;
    {
        std::lock_guard lock(owner_.mutex_);
        width = owner_.pictureWidth_;
        height = owner_.pictureHeight_;
    }
    if (width <= 0 || height <= 0) {
        width = frame.width;
        height = frame.height;
    }
    // sws_getCachedContext returns the context it is given when sizes and formats match, and
    // otherwise frees it and makes another. So ownership is released into the call and taken back
    // from its result.
    scale_.reset(sws_getCachedContext(scale_.release(), frame.width, frame.height, AVPixelFormat(frame.format),
                                      width, height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scale_) return fail("the picture's format cannot be converted");
    // libswscale writes whole vectors: it gets a frame FFmpeg allocated with
    // its own alignment and padding, never a buffer of exactly width × height
    // × 4 bytes (a 2×2 picture would be overrun), and the rows are copied out.
    if (!converted_ || converted_->width != width || converted_->height != height) {
        converted_.reset(av_frame_alloc());
        if (!converted_) return fail("out of memory for a picture");
        converted_->format = AV_PIX_FMT_BGRA;
        converted_->width = width;
        converted_->height = height;
        if (av_frame_get_buffer(converted_.get(), 0) < 0) {
            converted_.reset();
            return fail("out of memory for a picture");
        }
    }
    if (av_frame_make_writable(converted_.get()) < 0) return fail("out of memory for a picture");
    if (sws_scale(scale_.get(), frame.data, frame.linesize, 0, frame.height, converted_->data, converted_->linesize) <
        0) {
        return fail("the picture cannot be converted");
    }
    ui::PixelBuffer pixels(width, height);
    // A row of the converted frame may be padded beyond width × 4 bytes, hence the copy row by row
    // into the tightly packed buffer.
    for (int row = 0; row < height; ++row) {
        std::memcpy(pixels.pixels.data() + std::size_t(row) * std::size_t(width),
                    converted_->data[0] + std::ptrdiff_t(row) * converted_->linesize[0], std::size_t(width) * 4);
    }
    DecodedPicture picture{time, ui::Image::imageWithPixels(std::move(pixels))};

    std::unique_lock lock(owner_.mutex_);
    // The full queue holds the worker back until a picture is taken. Stop and seek end the wait
    // too, and the picture is then dropped.
    while (!owner_.stopping_ && owner_.generation_ == generation_ && owner_.pictures_.size() >= kMaxQueuedPictures) {
        owner_.restLocked();
        owner_.wake_.wait(lock);
    }
    if (owner_.stopping_) return Outcome::Stop;
    if (owner_.generation_ != generation_) return Outcome::Restart;
    owner_.pictures_.push_back(std::move(picture));
    owner_.naturalWidth_ = frame.width;
    owner_.naturalHeight_ = frame.height;
    // Set after the natural size, so whoever sees the first frame under the lock finds its size as
    // well.
    owner_.firstFrame_ = true;
    lock.unlock();
    owner_.reportChanged();
    return Outcome::Done;
}

MediaDecoder::Worker::Outcome MediaDecoder::Worker::emitAudio(AVFrame& frame) {
    const double length = frame.sample_rate > 0 ? double(frame.nb_samples) / frame.sample_rate : 0;
    const double time = frame.pts != AV_NOPTS_VALUE ? toSeconds(frame.pts) : nextSoundTime_;
    nextSoundTime_ = time + length;
    // A frame that straddles the target is kept whole, with its own start time.
    if (target_ && time + length <= *target_ + 1e-6) return Outcome::Done;  // before the seek's target
    // Built for the first frame and again whenever rate, sample format or channel layout changes
    // in midstream.
    if (!resample_ || resampleRate_ != frame.sample_rate || resampleFormat_ != frame.format ||
        av_channel_layout_compare(&resampleLayout_, &frame.ch_layout) != 0) {
        SwrContext* context = nullptr;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        if (swr_alloc_set_opts2(&context, &stereo, AV_SAMPLE_FMT_S16, kOutputSampleRate, &frame.ch_layout,
                                AVSampleFormat(frame.format), frame.sample_rate, 0, nullptr) < 0 ||
            swr_init(context) < 0) {
            swr_free(&context);
            return fail("the sound's format cannot be converted");
        }
        resample_.reset(context);
        av_channel_layout_uninit(&resampleLayout_);
        av_channel_layout_copy(&resampleLayout_, &frame.ch_layout);
        resampleRate_ = frame.sample_rate;
        resampleFormat_ = frame.format;
    }
    // An upper bound for the samples that can come out, including those the resampler kept back;
    // the vector is cut to the real number after the conversion.
    const int room = swr_get_out_samples(resample_.get(), frame.nb_samples);
    if (room <= 0) return Outcome::Done;
    DecodedSound sound{time, std::vector<std::int16_t>(std::size_t(room) * kOutputChannels)};
    std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(sound.samples.data())};
    const int converted = swr_convert(resample_.get(), out, room, const_cast<const std::uint8_t**>(frame.extended_data),
                                      frame.nb_samples);
    if (converted < 0) return fail("the sound cannot be converted");
    sound.samples.resize(std::size_t(converted) * kOutputChannels);
    const double seconds = double(converted) / kOutputSampleRate;

    std::unique_lock lock(owner_.mutex_);
    // Compared before the piece is added, so the queue may exceed the limit by up to one piece.
    while (!owner_.stopping_ && owner_.generation_ == generation_ &&
           owner_.queuedSoundSeconds_ >= kMaxQueuedSoundSeconds) {
        owner_.restLocked();
        owner_.wake_.wait(lock);
    }
    if (owner_.stopping_) return Outcome::Stop;
    if (owner_.generation_ != generation_) return Outcome::Restart;
    owner_.sounds_.push_back(std::move(sound));
    owner_.queuedSoundSeconds_ += seconds;
    // With no video in the medium, the first sound stands for the first frame.
    if (!owner_.hasVideo_) owner_.firstFrame_ = true;
    lock.unlock();
    owner_.reportChanged();
    return Outcome::Done;
}

}  // namespace media::internal
