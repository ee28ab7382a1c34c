#pragma once

// An MP3 file read the way the players read one, for tests of code that
// writes MP3 (the traffic recorder's encoder): the first frame's header and
// the length of all its frames.

#include <cstddef>
#include <string_view>

namespace media::testing {

struct Mp3Reading {
    // The first frame's sample rate; 0 when the bytes do not start with an
    // MPEG audio frame.
    int firstSampleRate = 0;
    // The frames' duration, ID3 and Xing/Info tags passed over.
    double seconds = 0;
    std::size_t frames = 0;
    // Nothing in the bytes could be read as a frame.
    bool failed = true;
};

Mp3Reading readMp3(std::string_view bytes);

}  // namespace media::testing
