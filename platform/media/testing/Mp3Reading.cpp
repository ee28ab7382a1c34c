/*
 * Takes two separate readings of the same bytes: the header parse looks only at their start, while
 * the frame reader gets them whole, then finish(), before its totals are read.
 */
#include "platform/media/testing/Mp3Reading.h"

#include "platform/media/internal/MediaFormats.h"

namespace media::testing {

Mp3Reading readMp3(std::string_view bytes) {
    Mp3Reading reading;
    if (const auto first = internal::readMp3FrameHeader(bytes)) reading.firstSampleRate = first->sampleRate;
    internal::Mp3FrameReader frames;
    frames.append(bytes);
    frames.finish();
    reading.seconds = frames.seconds();
    reading.frames = frames.frames();
    reading.failed = frames.failed();
    return reading;
}

}  // namespace media::testing
