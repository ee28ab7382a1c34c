#include "platform/media/internal/MediaSource.h"

#include <algorithm>
#include <utility>

#include "platform/base/Guard.h"
#include "platform/media/MovieError.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/RunLoopMode.h"
#include "platform/runloop/Timer.h"

namespace media {

fnd::Error movieLoadError(std::string_view address, const fnd::Error& underlying) {
    base::Dictionary info;
    info.set(std::string(fnd::Error::kLocalizedDescriptionKey), std::string(kMovieErrorLoadFailedDescription));
    info.set(std::string(kMovieErrorFailingAddressKey), std::string(address));
    info.set(std::string(fnd::Error::kUnderlyingErrorKey),
             base::Dictionary{{"domain", underlying.domain},
                              {"code", underlying.code},
                              {std::string(fnd::Error::kLocalizedDescriptionKey), underlying.localizedDescription()}});
    return fnd::Error(std::string(kMovieErrorDomain), kMovieErrorLoadFailed, std::move(info));
}

fnd::Error movieStatusError(std::string_view address, int statusCode) {
    base::Dictionary info;
    info.set(std::string(fnd::Error::kLocalizedDescriptionKey), std::string(kMovieErrorLoadFailedDescription));
    info.set(std::string(kMovieErrorFailingAddressKey), std::string(address));
    info.set(std::string(kMovieErrorStatusCodeKey), statusCode);
    return fnd::Error(std::string(kMovieErrorDomain), kMovieErrorLoadFailed, std::move(info));
}

fnd::Error movieCannotOpenError(std::string_view address) {
    base::Dictionary info;
    info.set(std::string(fnd::Error::kLocalizedDescriptionKey), std::string(kMovieErrorCannotOpenDescription));
    info.set(std::string(kMovieErrorFailingAddressKey), std::string(address));
    return fnd::Error(std::string(kMovieErrorDomain), kMovieErrorCannotOpen, std::move(info));
}

fnd::Error movieDecodeError(std::string_view address, std::string_view reason) {
    fnd::Error error = movieCannotOpenError(address);
    error.userInfo.set(std::string(kMovieErrorFailureReasonKey), std::string(reason));
    return error;
}

}  // namespace media

namespace media::internal {

namespace {

// A live list is read again at least this often, even when its target
// duration says less.
constexpr double kMinimumReloadInterval = 1.0;

// Bytes enough to tell a playlist, an MP4 file and an MP3 file apart.
constexpr std::size_t kSniffBytes = 10;

}  // namespace

// One load of the source: the bytes of one address, handed back to the
// source (held weakly) as they arrive.
class MediaSource::Fetch : public net::URLConnectionDelegate {
public:
    Fetch(std::weak_ptr<MediaSource> source, Step step, std::string address)
        : source_(std::move(source)), step_(step), address_(std::move(address)) {}

    // Each call keeps the connection alive while the source, which may drop
    // its own reference to it, handles what arrived.
    void didReceiveResponse(net::URLConnection& connection,
                            const std::shared_ptr<const net::URLResponse>& response) override {
        const auto keep = connection.shared_from_this();
        bytes_.clear();
        expected_ = response ? response->expectedContentLength() : -1;
        const int status = net::statusCodeOf(response.get());
        if (status >= 400) {
            connection.cancel();
            if (auto source = source_.lock()) source->fail(movieStatusError(address_, status));
        }
    }
    void didReceiveData(net::URLConnection& connection, const base::Data& data) override {
        const auto keep = connection.shared_from_this();
        bytes_.append(data.begin(), data.end());
        if (auto source = source_.lock()) source->received(step_, bytes_, expected_);
    }
    void didFinishLoading(net::URLConnection& connection) override {
        const auto keep = connection.shared_from_this();
        if (auto source = source_.lock()) source->finished(step_, bytes_);
    }
    void didFailWithError(net::URLConnection& connection, const fnd::Error& error) override {
        const auto keep = connection.shared_from_this();
        if (auto source = source_.lock()) source->fail(movieLoadError(address_, error));
    }

private:
    std::weak_ptr<MediaSource> source_;
    const Step step_;
    const std::string address_;
    std::string bytes_;
    std::int64_t expected_ = -1;
};

MediaSource::MediaSource(const net::URL& url, Events events) : url_(url), events_(std::move(events)) {}

MediaSource::~MediaSource() { cancel(); }

std::shared_ptr<MediaSource> MediaSource::start(const net::URL& url, Events events) {
    std::shared_ptr<MediaSource> source(new MediaSource(url, std::move(events)));
    source->load(url.absoluteString(), Step::Content);
    return source;
}

void MediaSource::cancel() {
    cancelled_ = true;
    if (connection_) connection_->cancel();
    if (reloadConnection_) reloadConnection_->cancel();
    if (reloadTimer_) reloadTimer_->invalidate();
    connection_.reset();
    reloadConnection_.reset();
    reloadTimer_.reset();
}

void MediaSource::load(const std::string& address, Step step) {
    if (cancelled_) return;
    const auto url = net::URL::withString(address);
    if (!url) {
        fail(movieCannotOpenError(address));
        return;
    }
    auto fetch = std::make_shared<Fetch>(weak_from_this(), step, address);
    auto connection = net::URLConnection::create(net::URLRequest(*url), fetch, net::StartImmediately::No);
    // Loads go on while the user drags a slider.
    connection->scheduleInRunLoop(rt::RunLoop::main(), rt::kCommonModes);
    (step == Step::Reload ? reloadConnection_ : connection_) = connection;
    connection->start();
}

void MediaSource::received(Step step, const std::string& bytes, std::int64_t expectedLength) {
    if (cancelled_ || step != Step::Content) return;
    readContentSoFar(bytes, expectedLength);
}

void MediaSource::finished(Step step, const std::string& bytes) {
    if (cancelled_) return;
    switch (step) {
        case Step::Content:
            connection_.reset();
            readContent(bytes);
            break;
        case Step::Variant:
            connection_.reset();
            readPlaylist(bytes, step);
            break;
        case Step::Reload:
            reloadConnection_.reset();
            readPlaylist(bytes, step);
            break;
        case Step::Segment: {
            connection_.reset();
            segmentLoading_ = false;
            const PlaylistSegment& segment = segments_[nextSegment_];
            if (!isTransportStream(bytes)) {
                fail(movieCannotOpenError(segment.uri));
                return;
            }
            if (events_.segment) events_.segment(playable_, bytes);
            if (cancelled_) return;
            playable_ += segment.duration;
            ++nextSegment_;
            notePrepared();
            if (!live_ && nextSegment_ == segments_.size()) {
                complete_ = true;
                reportEnded();
            }
            report();
            loadNextSegment();
            break;
        }
    }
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

void MediaSource::feedMp3(const std::string& bytes) {
    mp3_.append(std::string_view(bytes).substr(mp3Fed_));
    mp3Fed_ = bytes.size();
}

void MediaSource::feedFile(const std::string& bytes) {
    if (bytes.size() <= fileFed_) return;
    const std::string_view more = std::string_view(bytes).substr(fileFed_);
    fileFed_ = bytes.size();
    if (events_.fileBytes) events_.fileBytes(more);
}

void MediaSource::reportEnded() {
    if (endReported_ || cancelled_) return;
    endReported_ = true;
    if (events_.ended) events_.ended();
}

void MediaSource::readContentSoFar(const std::string& bytes, std::int64_t expectedLength) {
    if (kind_ == Kind::Unknown && bytes.size() < kSniffBytes) return;
    if (!decideKind(bytes)) return;
    if (kind_ == Kind::Mp4 || kind_ == Kind::Mp3) feedFile(bytes);
    if (cancelled_) return;
    if (kind_ == Kind::Mp4) {
        if (!movieDuration_) {
            const auto scan = readMovieHeader(bytes, false);
            if (scan.state == MovieHeaderScan::State::NotMovie) {
                fail(movieCannotOpenError(url_.absoluteString()));
                return;
            }
            if (scan.state == MovieHeaderScan::State::NeedMore) return;
            movieDuration_ = scan.duration;
            duration_ = scan.duration;
            notePrepared();
        }
        if (expectedLength > 0) {
            const double share = std::min(1.0, double(bytes.size()) / double(expectedLength));
            playable_ = *movieDuration_ * share;
        }
        report();
    } else if (kind_ == Kind::Mp3) {
        feedMp3(bytes);
        if (mp3_.failed()) {
            fail(movieCannotOpenError(url_.absoluteString()));
            return;
        }
        if (mp3_.frames() == 0) return;
        playable_ = mp3_.seconds();
        notePrepared();
        report();
    }
}

void MediaSource::readContent(const std::string& bytes) {
    if (!decideKind(bytes)) return;
    switch (kind_) {
        case Kind::Playlist:
            readPlaylist(bytes, Step::Content);
            return;
        case Kind::Mp4: {
            const auto scan = readMovieHeader(bytes, true);
            if (scan.state != MovieHeaderScan::State::Found) {
                fail(movieCannotOpenError(url_.absoluteString()));
                return;
            }
            duration_ = scan.duration;
            playable_ = scan.duration;
            break;
        }
        case Kind::Mp3:
            feedMp3(bytes);
            mp3_.finish();
            if (mp3_.failed()) {
                fail(movieCannotOpenError(url_.absoluteString()));
                return;
            }
            duration_ = mp3_.seconds();
            playable_ = mp3_.seconds();
            break;
        case Kind::Unknown:
            return;
    }
    feedFile(bytes);
    complete_ = true;
    reportEnded();
    if (cancelled_) return;
    notePrepared();
    report();
}

void MediaSource::readPlaylist(const std::string& bytes, Step step) {
    const net::URL& base = step == Step::Content ? url_ : *mediaList_;
    const auto playlist = internal::readPlaylist(bytes, base);
    if (!playlist || (playlist->isMaster && step != Step::Content)) {
        fail(movieCannotOpenError(base.absoluteString()));
        return;
    }
    if (playlist->isMaster) {
        // The first variant is the one played.
        mediaList_ = net::URL::withString(playlist->variants.front());
        load(playlist->variants.front(), Step::Variant);
        return;
    }
    if (step == Step::Content) mediaList_ = url_;
    if (step != Step::Reload && playlist->ended && playlist->segments.empty()) {
        fail(movieCannotOpenError(base.absoluteString()));
        return;
    }
    targetDuration_ = playlist->targetDuration;
    live_ = !playlist->ended;
    addSegments(*playlist);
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

void MediaSource::addSegments(const Playlist& playlist) {
    for (const auto& segment : playlist.segments) {
        if (segment.sequence <= lastSequence_) continue;
        segments_.push_back(segment);
        lastSequence_ = segment.sequence;
    }
}

void MediaSource::loadNextSegment() {
    if (cancelled_ || segmentLoading_ || nextSegment_ >= segments_.size()) return;
    segmentLoading_ = true;
    load(segments_[nextSegment_].uri, Step::Segment);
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
