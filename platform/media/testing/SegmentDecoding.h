#pragma once

// Transport-stream segments decoded through the players' decoder, for the
// decoding benchmark: its worker demuxes and decodes each segment (placed
// `segmentSeconds` after the one before), converts the pictures to
// width × height and the sound to the output's format, and the calling
// thread, the main thread, takes everything as it comes, its run loop
// sleeping until the worker posts that something is ready. The calling
// thread must be the main thread with a run loop that can sleep (a port).

#include <string>
#include <vector>

namespace media::testing {

struct DecodedCounts {
    int pictures = 0;
    int sounds = 0;
    // What the decoder reported when it failed; empty when it did not.
    std::string failure;
};

DecodedCounts decodeSegmentsThroughPlayer(const std::vector<std::string>& segments, double segmentSeconds, int width,
                                          int height);

}  // namespace media::testing
