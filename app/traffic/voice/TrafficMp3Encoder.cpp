/*
 * Loads a whole capture into memory, feeds what follows its lead-in to LAME block by block and
 * gathers the MP3 in a string. The output file is written once at the end, so a failure while
 * encoding leaves an older file at that path as it was. The encoder belongs to a single call and
 * is closed by its handle on each way out.
 */
#include "app/traffic/voice/TrafficMp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/foundation/FileManager.h"

namespace {

constexpr std::size_t kBytesPerFrame = 4;  // two 16-bit samples

struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using LameHandle = std::unique_ptr<lame_global_flags, LameCloser>;

// The settings take effect in lame_init_params, so they must come before it. Null stands for a
// failed allocation as well as for rejected settings.
LameHandle makeEncoder() {
    LameHandle lame(lame_init());
    if (!lame) return nullptr;
    lame_set_in_samplerate(lame.get(), TrafficMp3Encoder::kInputSampleRate);
    lame_set_VBR(lame.get(), vbr_default);
    if (lame_init_params(lame.get()) < 0) return nullptr;
    return lame;
}

// LAME's own bound for the output of one call: 1.25 x samples + 7200.
constexpr std::size_t kOutputBytes = TrafficMp3Encoder::kFramesPerRead * 5 / 4 + 7200;

}  // namespace

TrafficMp3Encoder::Result TrafficMp3Encoder::encode(const std::string& pcmPath, const std::string& mp3Path) {
    // Checked before anything is read: the recognizer may not have saved
    // the capture, or saved less than its lead-in.
    const auto capture = fnd::dataWithContentsOfFile(pcmPath);
    // Refusing a capture of exactly 4096 bytes as well keeps the size subtraction below above
    // zero.
    if (!capture || capture->size() <= kSkippedBytes) return Result::NoCapture;

    LameHandle lame = makeEncoder();
    if (!lame) return Result::EncoderFailed;

    const std::string_view samples(reinterpret_cast<const char*>(capture->data()) + kSkippedBytes,
                                   capture->size() - kSkippedBytes);
    // A trailing partial frame is dropped: 10 bytes after the lead-in make 2 frames, and the last
    // 2 bytes are not encoded.
    const std::size_t frames = samples.size() / kBytesPerFrame;
    std::string mp3;
    std::vector<unsigned char> output(kOutputBytes);
    std::vector<short> chunk(kFramesPerRead * 2);
    for (std::size_t done = 0; done < frames;) {
        // For 20000 frames the passes take 8192, 8192 and 3616.
        const std::size_t count = std::min(kFramesPerRead, frames - done);
        std::memcpy(chunk.data(), samples.data() + done * kBytesPerFrame, count * kBytesPerFrame);
        const int written = lame_encode_buffer_interleaved(lame.get(), chunk.data(), static_cast<int>(count),
                                                           output.data(), static_cast<int>(output.size()));
        // Zero is a normal answer: LAME may hold samples back until it can fill an MP3 frame.
        if (written < 0) return Result::EncoderFailed;
        mp3.append(reinterpret_cast<const char*>(output.data()), static_cast<std::size_t>(written));
        done += count;
    }
    // Writes out what LAME still holds; without it the end of the recording would be missing.
    const int flushed = lame_encode_flush(lame.get(), output.data(), static_cast<int>(output.size()));
    if (flushed < 0) return Result::EncoderFailed;
    mp3.append(reinterpret_cast<const char*>(output.data()), static_cast<std::size_t>(flushed));
    return fnd::writeDataToFile(std::string_view(mp3), mp3Path, fnd::Atomically::Yes) ? Result::Encoded
                                                                                       : Result::EncoderFailed;
}
