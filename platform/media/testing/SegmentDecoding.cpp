/*
 * Pushes transport stream segments through a real MediaDecoder and counts what comes out. All the
 * input is queued first and the medium closed with endOfMedium(); then the calling thread
 * alternates between draining the output and running the main run loop until the decoder finishes
 * or reports a failure.
 */
#include "platform/media/testing/SegmentDecoding.h"

#include "platform/base/Date.h"
#include "platform/media/internal/MediaDecoder.h"
#include "platform/runloop/RunLoop.h"

namespace media::testing {

DecodedCounts decodeSegmentsThroughPlayer(const std::vector<std::string>& segments, double segmentSeconds, int width,
                                          int height) {
    DecodedCounts counts;
    bool failed = false;
    internal::MediaDecoder::Events events;
    events.failed = [&](const std::string& why) {
        counts.failure = why;
        failed = true;
    };
    auto decoder = internal::MediaDecoder::start(std::move(events));
    decoder->setPictureSize(width, height);
    for (std::size_t n = 0; n < segments.size(); ++n) {
        // Segments sit end to end on the timeline: at 10 seconds each, the third starts at 20.
        decoder->beginInput(double(n) * segmentSeconds, internal::MediaDecoder::InputFormat::TransportStream);
        decoder->appendInput(segments[n]);
        decoder->endInput();
    }
    decoder->endOfMedium();
    const auto takeAll = [&] {
        bool took = false;
        while (decoder->takePicture(1e9)) {
            ++counts.pictures;
            took = true;
        }
        const auto sounds = decoder->takeSound(1e9);
        counts.sounds += int(sounds.size());
        return took || !sounds.empty();
    };
    // The main thread sleeps until the worker posts that something is ready.
    while (!failed) {
        // Sleeping is allowed only after a pass that took nothing and found the decoder
        // unfinished.
        if (takeAll()) continue;
        if (decoder->isFinished()) break;
        rt::RunLoop::main().runMode(rt::kDefaultMode, base::Date::distantFuture());
    }
    // After a failure this still counts output that was ready before the loop stopped.
    takeAll();
    return counts;
}

}  // namespace media::testing
