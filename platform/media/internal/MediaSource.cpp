#include "platform/media/internal/MediaSource.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <utility>

#include "platform/base/Guard.h"
#include "platform/media/MovieError.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLError.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/RunLoopMode.h"
#include "platform/runloop/Timer.h"

namespace media::internal {

namespace {

// A live list is read again at least this often, even when its target
// duration says less.
constexpr double kMinimumReloadInterval = 1.0;

// Bytes enough to tell a playlist, an MP4 file and an MP3 file apart.
constexpr std::size_t kSniffBytes = 10;
// A playlist larger than this is refused (10,000 entries take far less).
constexpr std::size_t kMaxListBytes = 16u << 20;
// An MP4 file's movie header is looked for in its first bytes up to this
// much; one further on is the decoder's to find.
constexpr std::size_t kHeaderScanBytes = 4u << 20;

// A segment (its key, its initialisation section) is tried this often, this
// far apart, before it is passed over.
constexpr int kSegmentTries = 3;
constexpr double kRetryDelay = 1.0;
// A load that brings nothing for this long (main clock) has stalled: it is
// given up as failed.
constexpr double kStallTimeout = 15.0;
// The first variant chosen is the best at or under this bandwidth (bits a
// second); a lower one follows when segments arrive slower than they play.
constexpr std::int64_t kStartBandwidth = 3'000'000;

fnd::Error refusedError(std::string_view address) {
    base::Dictionary info;
    info.set(std::string(fnd::Error::kLocalizedDescriptionKey), std::string("a remote medium names a local file"));
    return movieLoadError(address, fnd::Error(std::string(net::kURLErrorDomain), net::kURLErrorUnsupportedURL,
                                              std::move(info)));
}

fnd::Error stalledError(std::string_view address) {
    return movieLoadError(address, net::urlError(net::kURLErrorTimedOut, net::URL::withString(address)));
}

// A length of 0 asks for everything from the offset on.
std::string rangeHeader(const ByteRange& range) {
    if (range.length <= 0) return "bytes=" + std::to_string(range.offset) + "-";
    return "bytes=" + std::to_string(range.offset) + "-" + std::to_string(range.offset + range.length - 1);
}

std::string mapKey(const PlaylistSegment& segment) {
    return segment.mapUri + (segment.mapRange ? "@" + std::to_string(segment.mapRange->offset) + "+" +
                                                    std::to_string(segment.mapRange->length)
                                              : std::string());
}

// The part of a reply a byte range asked for: a 206 reply is that part
// already; a 200 reply is the whole resource (a server without ranges).
bool takeRange(std::string& bytes, int status, const std::optional<ByteRange>& range) {
    if (!range || status == 206) return true;
    if (range->offset >= std::int64_t(bytes.size())) return false;
    bytes = bytes.substr(std::size_t(range->offset), std::size_t(range->length));
    return true;
}

// AES-128 in CBC mode with PKCS#7 padding, as HLS encrypts whole segments.
std::optional<std::string> decryptAes128(const std::string& cipher, const std::string& key,
                                         const std::array<std::uint8_t, 16>& iv) {
    if (key.size() != 16 || cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                           &EVP_CIPHER_CTX_free);
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr,
                                       reinterpret_cast<const unsigned char*>(key.data()), iv.data()) != 1) {
        return std::nullopt;
    }
    std::string plain(cipher.size() + 16, '\0');
    int written = 0;
    int last = 0;
    if (EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &written,
                          reinterpret_cast<const unsigned char*>(cipher.data()), int(cipher.size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + written, &last) != 1) {
        return std::nullopt;
    }
    plain.resize(std::size_t(written + last));
    return plain;
}

}  // namespace

// One load of the source: the bytes of one address, handed back to the
// source (held weakly) as they arrive.
class MediaSource::Fetch : public net::URLConnectionDelegate {
public:
    Fetch(std::weak_ptr<MediaSource> source, Step step, std::string address)
        : source_(std::move(source)), step_(step), address_(std::move(address)) {}

    std::size_t size() const { return bytes_.size(); }
    Step step() const { return step_; }

    // Each call keeps the connection alive while the source, which may drop
    // its own reference to it, handles what arrived.
    void didReceiveResponse(net::URLConnection& connection,
                            const std::shared_ptr<const net::URLResponse>& response) override {
        const auto keep = connection.shared_from_this();
        bytes_.clear();
        expected_ = response ? response->expectedContentLength() : -1;
        status_ = net::statusCodeOf(response.get());
        if (auto source = source_.lock(); source && source->isCurrent(*this)) {
            source->watch(step_);
            if (status_ < 400) source->responded(step_, response.get());
        }
        if (status_ >= 400) {
            connection.cancel();
            if (auto source = source_.lock()) source->fetchFailed(step_, movieStatusError(address_, status_));
        }
    }
    void didReceiveData(net::URLConnection& connection, const base::Data& data) override {
        const auto keep = connection.shared_from_this();
        auto source = source_.lock();
        if (!source || !source->isCurrent(*this)) return;  // a load given up
        source->watch(step_);
        received_ += std::int64_t(data.size());
        if (step_ == Step::Content || step_ == Step::File) {
            // A file's bytes go on to the decoder as they come: held once.
            source->receivedChunk(step_, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
            return;
        }
        bytes_.append(data.begin(), data.end());
    }
    void didFinishLoading(net::URLConnection& connection) override {
        const auto keep = connection.shared_from_this();
        // A reply cut short of its announced length failed.
        if (expected_ >= 0 && received_ < expected_) {
            if (auto source = source_.lock()) {
                source->fetchFailed(step_, movieLoadError(address_, net::urlError(net::kURLErrorNetworkConnectionLost,
                                                                                  net::URL::withString(address_))));
            }
            return;
        }
        if (auto source = source_.lock(); source && source->isCurrent(*this)) {
            source->finished(step_, bytes_, status_);
        }
    }
    void didFailWithError(net::URLConnection& connection, const fnd::Error& error) override {
        const auto keep = connection.shared_from_this();
        if (auto source = source_.lock(); source && source->isCurrent(*this)) {
            source->fetchFailed(step_, movieLoadError(address_, error));
        }
    }

private:
    std::weak_ptr<MediaSource> source_;
    const Step step_;
    const std::string address_;
    std::string bytes_;  // a list's, a segment's, a key's or a map's (a file's go on as they come)
    std::int64_t received_ = 0;
    std::int64_t expected_ = -1;
    int status_ = 0;
};

bool MediaSource::isCurrent(const Fetch& fetch) const {
    return fetch.step() == Step::Reload ? reloadFetch_.get() == &fetch : fetch_.get() == &fetch;
}

MediaSource::MediaSource(const net::URL& url, Events events) : url_(url), events_(std::move(events)) {}

MediaSource::~MediaSource() { cancel(); }

std::shared_ptr<MediaSource> MediaSource::start(const net::URL& url, Events events) {
    std::shared_ptr<MediaSource> source(new MediaSource(url, std::move(events)));
    // Asked by range from the first byte: a server that answers 206 can be
    // read from anywhere later (a movie header at the end, a seek).
    const bool http = url.scheme() == "http" || url.scheme() == "https";
    source->load(url.absoluteString(), Step::Content, http ? std::optional<ByteRange>(ByteRange{0, 0}) : std::nullopt);
    return source;
}

void MediaSource::cancel() {
    cancelled_ = true;
    if (connection_) connection_->cancel();
    if (reloadConnection_) reloadConnection_->cancel();
    for (auto* timer : {&reloadTimer_, &retryTimer_, &watchdog_}) {
        if (*timer) (*timer)->invalidate();
        timer->reset();
    }
    connection_.reset();
    reloadConnection_.reset();
    fetch_.reset();
}

bool MediaSource::mayLoad(const net::URL& url) const {
    return url_.scheme() == "file" || (url.scheme() != "file");
}

void MediaSource::load(const std::string& address, Step step, std::optional<ByteRange> range) {
    if (cancelled_) return;
    const auto url = net::URL::withString(address);
    if (!url) {
        fail(movieCannotOpenError(address));
        return;
    }
    if (!mayLoad(*url)) {
        fail(refusedError(address));
        return;
    }
    auto fetch = std::make_shared<Fetch>(weak_from_this(), step, address);
    net::URLRequest request(*url);
    if (range) request.setValue(rangeHeader(*range), "Range");
    // A file's reply may be longer than any reply body kept whole: its bytes
    // go on to the decoder as they come, and the read-ahead window bounds
    // what is held.
    if (step == Step::Content || step == Step::File) {
        request.setMaximumReplySize(std::numeric_limits<std::uint64_t>::max());
    }
    auto connection = net::URLConnection::create(std::move(request), fetch, net::StartImmediately::No);
    // Loads go on while the user drags a slider.
    connection->scheduleInRunLoop(rt::RunLoop::main(), rt::kCommonModes);
    if (step == Step::Reload) {
        reloadConnection_ = connection;
        reloadFetch_ = fetch;
    } else {
        connection_ = connection;
        fetch_ = fetch;
        loadingAddress_ = address;
        watch(step);
    }
    connection->start();
}

void MediaSource::watch(Step step) {
    if (cancelled_ || step == Step::Reload) return;
    if (watchdog_) watchdog_->invalidate();
    watchdog_ = rt::Timer::timer(kStallTimeout, rt::Repeats::No,
                                 base::guard(weak_from_this(), [step](MediaSource& self, rt::Timer&) {
                                     self.watchdog_.reset();
                                     if (!self.connection_) return;
                                     self.fetchFailed(step, stalledError(self.loadingAddress_));
                                 }));
    rt::RunLoop::main().addTimer(watchdog_, rt::kCommonModes);
}

std::size_t MediaSource::loadingBytes() const { return fetch_ ? fetch_->size() : 0; }

std::string MediaSource::currentVariant() const { return variants_.empty() ? std::string() : variants_[variant_]; }


void MediaSource::finished(Step step, std::string& bytes, int status) {
    if (cancelled_) return;
    if (step != Step::Reload) {
        if (watchdog_) watchdog_->invalidate();
        watchdog_.reset();
        connection_.reset();
        fetch_.reset();
    }
    switch (step) {
        case Step::Content:
        case Step::File:
            if (kind_ == Kind::Unknown && !decideKind(head_)) return;
            if (kind_ == Kind::Playlist) {
                const std::string text = std::move(head_);
                head_.clear();
                readPlaylist(text, Step::Content);
            } else if (!complete_) {
                // The connection ended: the file's end, whatever its header said.
                if (fileTotal_ < 0 || fileOffset_ >= fileTotal_) {
                    fileTotal_ = fileOffset_;
                    fileEnded();
                } else {
                    fail(movieLoadError(url_.absoluteString(), net::urlError(net::kURLErrorNetworkConnectionLost, url_)));
                }
            }
            break;
        case Step::Variant:
            readPlaylist(bytes, step);
            break;
        case Step::Reload:
            reloadConnection_.reset();
            readPlaylist(bytes, step);
            break;
        case Step::Key:
            if (bytes.size() != 16) {
                segmentFailed(movieDecodeError(segments_[nextSegment_].key.uri, "the key is not 16 bytes"), false);
                return;
            }
            keys_[segments_[nextSegment_].key.uri] = bytes;
            segmentLoading_ = false;
            loadNextSegment();
            break;
        case Step::Map: {
            const PlaylistSegment& segment = segments_[nextSegment_];
            if (!takeRange(bytes, status, segment.mapRange)) {
                segmentFailed(movieCannotOpenError(segment.mapUri), false);
                return;
            }
            maps_[mapKey(segment)] = std::move(bytes);
            segmentLoading_ = false;
            loadNextSegment();
            break;
        }
        case Step::Segment:
            segmentArrived(bytes, status);
            break;
    }
}

void MediaSource::fetchFailed(Step step, const fnd::Error& error) {
    if (cancelled_) return;
    if (step == Step::Reload) {
        // A live list that could not be read again is read at the next turn.
        reloadConnection_.reset();
        scheduleReload();
        return;
    }
    if (watchdog_) watchdog_->invalidate();
    watchdog_.reset();
    if (connection_) connection_->cancel();
    connection_.reset();
    fetch_.reset();
    if (step == Step::Segment || step == Step::Key || step == Step::Map) {
        segmentFailed(error, true);
        return;
    }
    if (step == Step::Variant && switching_) {
        // The lower variant did not load: the one playing goes on.
        switching_ = false;
        loadNextSegment();
        return;
    }
    fail(error);
}

void MediaSource::segmentArrived(std::string& bytes, int status) {
    segmentLoading_ = false;
    const PlaylistSegment& segment = segments_[nextSegment_];
    if (!takeRange(bytes, status, segment.range)) {
        segmentFailed(movieCannotOpenError(segment.uri), false);
        return;
    }
    if (segment.key.method == "AES-128") {
        const auto plain = decryptAes128(bytes, keys_[segment.key.uri], segment.key.iv.value_or(sequenceIv(segment.sequence)));
        if (!plain) {
            segmentFailed(movieDecodeError(segment.uri, "the segment does not decrypt with its key"), false);
            return;
        }
        bytes = *plain;
    }
    Segment out;
    out.start = playable_;
    out.discontinuity = segment.discontinuity;
    if (!segment.mapUri.empty()) {
        out.format = SegmentFormat::FragmentedMp4;
        out.bytes = maps_[mapKey(segment)];
        out.bytes += bytes;
    } else if (isTransportStream(bytes)) {
        out.format = SegmentFormat::TransportStream;
        out.bytes = std::move(bytes);
    } else if (looksLikeAdts(bytes)) {
        out.format = SegmentFormat::Adts;
        out.bytes = std::move(bytes);
    } else {
        segmentFailed(movieCannotOpenError(segment.uri), false);
        return;
    }
    bytes.clear();
    bytes.shrink_to_fit();
    // Slower than it plays: a lower variant is read from the next segment on.
    const bool slow = segment.duration > 0 && rt::now() - segmentStartedAt_ > segment.duration;
    attempts_ = 0;
    handedAny_ = true;
    if (events_.segment) events_.segment(out);
    if (cancelled_) return;
    playable_ += segment.duration;
    ++nextSegment_;
    notePrepared();
    if (!live_ && nextSegment_ == segments_.size()) {
        complete_ = true;
        reportEnded();
    }
    // Decided before the player hears of it: it may ask for the next
    // segment at once, which then comes from the lower variant.
    const bool moveDown = slow && !complete_ && !live_ && variant_ + 1 < variants_.size();
    if (moveDown) switching_ = true;
    report();
    if (cancelled_) return;
    if (moveDown) {
        switchDown();
        return;
    }
    loadNextSegment();
}

void MediaSource::segmentFailed(const fnd::Error& error, bool retry) {
    segmentLoading_ = false;
    if (retry && ++attempts_ < kSegmentTries) {
        retryTimer_ = rt::Timer::oneShot(kRetryDelay, base::guard(weak_from_this(), [](MediaSource& self) {
                                             self.retryTimer_.reset();
                                             self.loadNextSegment();
                                         }));
        rt::RunLoop::main().addTimer(retryTimer_, rt::kCommonModes);
        return;
    }
    passOverSegment(error);
}

void MediaSource::passOverSegment(const fnd::Error& error) {
    attempts_ = 0;
    const bool last = !live_ && nextSegment_ + 1 >= segments_.size();
    if (last && !handedAny_) {
        // Nothing has played and nothing more can.
        fail(error);
        return;
    }
    // A gap: the picture stands and the clock moves over it.
    playable_ += segments_[nextSegment_].duration;
    ++nextSegment_;
    if (last) {
        complete_ = true;
        reportEnded();
    }
    report();
    loadNextSegment();
}

bool MediaSource::decideKind(const std::string& bytes) {
    if (kind_ != Kind::Unknown) return true;
    if (looksLikePlaylist(bytes)) {
        kind_ = Kind::Playlist;  // read once it is all in
    } else if (looksLikeMp4(bytes)) {
        kind_ = Kind::Mp4;
    } else if (looksLikeMp3(bytes)) {
        kind_ = Kind::Mp3;
    } else {
        fail(movieCannotOpenError(url_.absoluteString()));
        return false;
    }
    return true;
}

void MediaSource::reportEnded() {
    if (endReported_ || cancelled_) return;
    endReported_ = true;
    if (events_.ended) events_.ended();
}

void MediaSource::responded(Step step, const net::URLResponse* response) {
    if (step != Step::Content && step != Step::File) return;
    const int status = net::statusCodeOf(response);
    const std::int64_t expected = response ? response->expectedContentLength() : -1;
    const auto* http = dynamic_cast<const net::HTTPURLResponse*>(response);
    if (status == 206 && http) {
        // "bytes first-last/total": reading by range works here.
        rangesWork_ = true;
        const auto range = http->valueForHTTPHeaderField("Content-Range").value_or("");
        const auto slash = range.rfind('/');
        if (slash != std::string::npos) {
            std::int64_t total = -1;
            const std::string text = range.substr(slash + 1);
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), total);
            if (error == std::errc() && total >= 0) fileTotal_ = total;
        }
        return;
    }
    // The whole file from its first byte: a server without ranges (or a
    // local file) sends it all; what was asked for lies further on.
    if (step == Step::File) skipUntil_ = fileOffset_;
    fileOffset_ = 0;
    if (expected >= 0) fileTotal_ = expected;
}

void MediaSource::receivedChunk(Step step, std::string_view chunk) {
    if (cancelled_) return;
    if (kind_ == Kind::Unknown) {
        head_.append(chunk);
        if (head_.size() < kSniffBytes) return;
        if (!decideKind(head_)) return;
        if (kind_ == Kind::Playlist) return;
        std::string first = std::move(head_);
        head_.clear();
        feedFileChunk(first);
        return;
    }
    if (kind_ == Kind::Playlist) {
        head_.append(chunk);
        if (head_.size() > kMaxListBytes) fail(movieCannotOpenError(url_.absoluteString()));
        return;
    }
    if (step == Step::Content || step == Step::File) feedFileChunk(chunk);
}

void MediaSource::feedFileChunk(std::string_view chunk) {
    // After a restart without ranges, what comes before the offset asked for
    // is passed over.
    if (skipUntil_ > fileOffset_) {
        const auto drop = std::size_t(std::min<std::int64_t>(std::int64_t(chunk.size()), skipUntil_ - fileOffset_));
        chunk.remove_prefix(drop);
        fileOffset_ += std::int64_t(drop);
    }
    if (chunk.empty()) return;
    if (events_.fileBytes) events_.fileBytes(chunk);
    if (cancelled_) return;
    const bool fromStart = sequential_;
    fileOffset_ += std::int64_t(chunk.size());
    if (kind_ == Kind::Mp4 && !movieDuration_ && fromStart) {
        // The movie header, when it comes before the media; one at the end is
        // the decoder's to read (by range), and it tells the duration.
        head_.append(chunk);
        const auto scan = readMovieHeader(head_, false);
        if (scan.state == MovieHeaderScan::State::NotMovie) {
            fail(movieCannotOpenError(url_.absoluteString()));
            return;
        }
        if (scan.state == MovieHeaderScan::State::Found) {
            learnDuration(scan.duration);
            head_.clear();
        } else if (head_.size() >= kHeaderScanBytes) {
            head_.clear();
            sequential_ = false;
        }
    } else if (kind_ == Kind::Mp3 && fromStart) {
        mp3_.append(chunk);
        if (mp3_.failed()) {
            fail(movieCannotOpenError(url_.absoluteString()));
            return;
        }
        if (mp3_.frames() > 0) notePrepared();
    }
    updateFilePlayable();
    if (fileTotal_ >= 0 && fileOffset_ >= fileTotal_) {
        fileEnded();
        return;
    }
    report();
    // The window is full: the load stops and goes on by range when the
    // player has room.
    if (!cancelled_ && events_.wantsMore && !events_.wantsMore() && !complete_) pauseFile();
}

void MediaSource::updateFilePlayable() {
    if (kind_ == Kind::Mp3 && sequential_) {
        playable_ = std::max(playable_, mp3_.seconds());
    }
    if (duration_ && fileTotal_ > 0) {
        const double share = std::min(1.0, double(fileOffset_) / double(fileTotal_));
        playable_ = std::max(kind_ == Kind::Mp3 && sequential_ ? mp3_.seconds() : 0.0, *duration_ * share);
    }
}

void MediaSource::fileEnded() {
    if (watchdog_) watchdog_->invalidate();
    watchdog_.reset();
    if (connection_) connection_->cancel();
    connection_.reset();
    fetch_.reset();
    if (kind_ == Kind::Mp3 && sequential_) {
        mp3_.finish();
        if (mp3_.failed()) {
            fail(movieCannotOpenError(url_.absoluteString()));
            return;
        }
        learnDuration(mp3_.seconds());
    }
    if (kind_ == Kind::Mp4 && !movieDuration_ && sequential_) {
        const auto scan = readMovieHeader(head_, true);
        if (scan.state != MovieHeaderScan::State::Found) {
            fail(movieCannotOpenError(url_.absoluteString()));
            return;
        }
        learnDuration(scan.duration);
    }
    head_.clear();
    if (duration_) playable_ = *duration_;
    complete_ = true;
    reportEnded();
    if (cancelled_) return;
    notePrepared();
    report();
}

void MediaSource::learnDuration(double seconds) {
    if (kind_ == Kind::Playlist || cancelled_) return;
    movieDuration_ = seconds;
    duration_ = seconds;
    notePrepared();
    updateFilePlayable();
}

void MediaSource::pauseFile() {
    if (!rangesWork_ && fileTotal_ < 0) return;  // a stream of unknown length is read on
    if (connection_) connection_->cancel();
    connection_.reset();
    fetch_.reset();
    if (watchdog_) watchdog_->invalidate();
    watchdog_.reset();
    filePaused_ = true;
}

void MediaSource::readFileFrom(std::int64_t offset) {
    if (cancelled_ || kind_ == Kind::Playlist || kind_ == Kind::Unknown) return;
    if (connection_) connection_->cancel();
    connection_.reset();
    fetch_.reset();
    filePaused_ = false;
    complete_ = false;
    endReported_ = false;
    if (offset != fileOffset_) {
        // The bytes no longer arrive in order from the start.
        sequential_ = false;
        head_.clear();
    }
    fileOffset_ = offset;
    skipUntil_ = 0;
    if (fileTotal_ >= 0 && offset >= fileTotal_) {
        fileEnded();
        return;
    }
    // Without ranges the file comes again from its first byte (responded
    // passes over what lies before the offset).
    std::optional<ByteRange> range;
    if (rangesWork_) range = ByteRange{offset, 0};
    load(url_.absoluteString(), Step::File, range);
}

void MediaSource::readPlaylist(const std::string& bytes, Step step) {
    const net::URL& base = step == Step::Content ? url_ : *mediaList_;
    const auto playlist = internal::readPlaylist(bytes, base);
    if (!playlist || (playlist->isMaster && step != Step::Content)) {
        if (step == Step::Variant && switching_) {
            switching_ = false;
            loadNextSegment();
            return;
        }
        fail(movieCannotOpenError(base.absoluteString()));
        return;
    }
    if (playlist->isMaster) {
        chooseVariant(*playlist);
        return;
    }
    if (step == Step::Content) mediaList_ = url_;
    // A list that can play nothing fails at once: no segment, or no time.
    if (step != Step::Reload && (playlist->segments.empty() || playlist->totalDuration() <= 0)) {
        fail(movieCannotOpenError(base.absoluteString()));
        return;
    }
    for (const auto& segment : playlist->segments) {
        if (segment.key.method != "NONE" && segment.key.method != "AES-128") {
            fail(movieDecodeError(base.absoluteString(),
                                  "segments encrypted with " + segment.key.method + " cannot be decrypted"));
            return;
        }
    }
    targetDuration_ = playlist->targetDuration;
    live_ = !playlist->ended;
    if (step == Step::Variant && switching_) {
        // Another variant of the same programme: reading goes on from the
        // same time.
        switching_ = false;
        segments_.clear();
        segmentStarts_.clear();
        lastSequence_ = -1;
        addSegments(*playlist);
        nextSegment_ = segments_.size();
        for (std::size_t i = 0; i < segments_.size(); ++i) {
            if (segmentStarts_[i] + segments_[i].duration / 2 >= playable_) {
                nextSegment_ = i;
                break;
            }
        }
    } else {
        addSegments(*playlist);
    }
    if (!live_) {
        double total = 0;
        for (const auto& segment : segments_) total += segment.duration;
        duration_ = total;
        if (reloadTimer_) reloadTimer_->invalidate();
        reloadTimer_.reset();
        if (nextSegment_ == segments_.size() && !segmentLoading_) {
            complete_ = true;
            reportEnded();
        }
        report();
    } else {
        scheduleReload();
    }
    loadNextSegment();
}

void MediaSource::chooseVariant(const Playlist& master) {
    // Highest bandwidth first; the first played is the best within the
    // starting budget, or the lowest when all are above it.
    std::vector<std::size_t> order(master.variants.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return master.bandwidths[a] > master.bandwidths[b]; });
    variants_.clear();
    for (const std::size_t i : order) variants_.push_back(master.variants[i]);
    variant_ = variants_.size() - 1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (master.bandwidths[order[i]] <= kStartBandwidth) {
            variant_ = i;
            break;
        }
    }
    for (const auto& variant : variants_) {
        const auto url = net::URL::withString(variant);
        if (url && !mayLoad(*url)) {
            fail(refusedError(variant));
            return;
        }
    }
    mediaList_ = net::URL::withString(variants_[variant_]);
    if (!mediaList_) {
        fail(movieCannotOpenError(variants_[variant_]));
        return;
    }
    load(variants_[variant_], Step::Variant);
}

void MediaSource::switchDown() {
    ++variant_;
    switching_ = true;
    mediaList_ = net::URL::withString(variants_[variant_]);
    load(variants_[variant_], Step::Variant);
}

void MediaSource::addSegments(const Playlist& playlist) {
    for (const auto& segment : playlist.segments) {
        if (segment.sequence <= lastSequence_) continue;
        segmentStarts_.push_back(segmentStarts_.empty() ? 0 : segmentStarts_.back() + segments_.back().duration);
        segments_.push_back(segment);
        lastSequence_ = segment.sequence;
    }
}

void MediaSource::resume() {
    if (kind_ == Kind::Playlist) {
        loadNextSegment();
    } else if (filePaused_ && !cancelled_ && roomToResume()) {
        readFileFrom(fileOffset_);
    }
}

bool MediaSource::roomToResume() const {
    if (events_.roomToResume) return events_.roomToResume();
    return !events_.wantsMore || events_.wantsMore();
}

void MediaSource::loadNextSegment() {
    if (cancelled_ || segmentLoading_ || switching_ || retryTimer_ || nextSegment_ >= segments_.size()) return;
    if (events_.wantsMore && !events_.wantsMore()) return;
    const PlaylistSegment& segment = segments_[nextSegment_];
    segmentLoading_ = true;
    // What the segment needs first: its key, its initialisation section.
    if (segment.key.method == "AES-128" && !keys_.contains(segment.key.uri)) {
        load(segment.key.uri, Step::Key);
        return;
    }
    if (!segment.mapUri.empty() && !maps_.contains(mapKey(segment))) {
        // Only the sections in use are kept.
        maps_.clear();
        load(segment.mapUri, Step::Map, segment.mapRange);
        return;
    }
    segmentStartedAt_ = rt::now();
    load(segment.uri, Step::Segment, segment.range);
}

std::optional<double> MediaSource::restartAt(double seconds) {
    if (cancelled_ || kind_ != Kind::Playlist || live_ || segments_.empty()) return std::nullopt;
    std::size_t index = 0;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        if (segmentStarts_[i] <= seconds + 1e-6) index = i;
    }
    if (connection_) connection_->cancel();
    connection_.reset();
    fetch_.reset();
    if (watchdog_) watchdog_->invalidate();
    watchdog_.reset();
    if (retryTimer_) retryTimer_->invalidate();
    retryTimer_.reset();
    segmentLoading_ = false;
    attempts_ = 0;
    nextSegment_ = index;
    playable_ = segmentStarts_[index];
    complete_ = false;
    endReported_ = false;
    loadNextSegment();
    return segmentStarts_[index];
}

void MediaSource::setLiveReloads(bool on) {
    if (liveReloads_ == on) return;
    liveReloads_ = on;
    if (!on) {
        if (reloadTimer_) reloadTimer_->invalidate();
        reloadTimer_.reset();
    } else if (live_) {
        scheduleReload();
    }
}

void MediaSource::scheduleReload() {
    if (cancelled_ || reloadTimer_ || !liveReloads_) return;
    const double interval = std::max(targetDuration_, kMinimumReloadInterval);
    reloadTimer_ = rt::Timer::timer(interval, rt::Repeats::No, base::guard(weak_from_this(), [](MediaSource& self, rt::Timer&) {
                                        self.reloadTimer_.reset();
                                        if (self.mediaList_) self.load(self.mediaList_->absoluteString(), Step::Reload);
                                    }));
    rt::RunLoop::main().addTimer(reloadTimer_, rt::kCommonModes);
}

void MediaSource::fail(const fnd::Error& error) {
    if (cancelled_ || failedOnce_) return;
    failedOnce_ = true;
    auto failed = events_.failed;
    cancel();
    if (failed) failed(error);
}

void MediaSource::notePrepared() { prepared_ = true; }

void MediaSource::report() {
    if (!cancelled_ && events_.changed) events_.changed();
}

}  // namespace media::internal
