#pragma once

// Encodes the recognizer's raw capture (16-bit signed mono samples at
// 16000 Hz, after a 4096-byte lead-in that is skipped) to MP3 with LAME, as
// the voice reports are uploaded: input rate 8000 Hz with LAME's default two
// channels, so each pair of samples is read as one left/right frame and the
// recording keeps its length; the default VBR mode. Blocking; any thread.

#include <cstddef>
#include <string>

class TrafficMp3Encoder {
public:
    // The capture's lead-in that is not part of the recording.
    static constexpr std::size_t kSkippedBytes = 4096;
    static constexpr int kInputSampleRate = 8000;
    // Frames (4 bytes each) handed to the encoder per call.
    static constexpr std::size_t kFramesPerRead = 8192;

    enum class Result { Encoded, NoCapture, EncoderFailed };

    // Writes the MP3 of the capture at `pcmPath` to `mp3Path` (replacing it).
    // A missing capture, or one no longer than the lead-in, is NoCapture and
    // writes nothing.
    static Result encode(const std::string& pcmPath, const std::string& mp3Path);
};
