#pragma once

// What the media the backend serves show and sound like (scripts/make-media
// makes them): a flat colour a second from a table of six, and a sine tone
// of a known pitch. Tests tell from a decoded picture which second it shows
// and from decoded sound which tone plays. Header-only.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/ui/image/Image.h"

namespace media::testing {

// The colour of second n is kSecondColours[n % 6].
inline constexpr std::array<ui::Rgba, 6> kSecondColours{{
    {0xE0, 0x20, 0x20, 0xFF},
    {0x20, 0xC0, 0x20, 0xFF},
    {0x20, 0x40, 0xE0, 0xFF},
    {0xE0, 0xD0, 0x20, 0xFF},
    {0xD0, 0x20, 0xD0, 0xFF},
    {0x20, 0xD0, 0xD0, 0xFF},
}};

// The second (mod 6) whose colour `pixel` is, within the colour error of
// H.264 and the conversion back to RGB; -1 for none.
inline int secondOfColour(ui::Rgba pixel) {
    for (std::size_t n = 0; n < kSecondColours.size(); ++n) {
        const auto& c = kSecondColours[n];
        if (std::abs(c.r - pixel.r) <= 24 && std::abs(c.g - pixel.g) <= 24 && std::abs(c.b - pixel.b) <= 24) {
            return int(n);
        }
    }
    return -1;
}

// The second (mod 6) a picture shows, read at its centre (the sliding
// square runs along its foot).
inline int secondShown(const ui::Image& picture) {
    return secondOfColour(picture.pixelAt(picture.pixelWidth() / 2, picture.pixelHeight() / 2));
}

// The pitch of the left channel of interleaved stereo samples, from its
// rising zero crossings (with a margin of a quarter of the loudest sample
// either side, so coding noise near zero counts no crossing).
inline double pitchOf(const std::vector<std::int16_t>& stereo, int sampleRate) {
    const std::size_t frames = stereo.size() / 2;
    if (frames < 2) return 0;
    int loudest = 0;
    for (std::size_t i = 0; i < frames; ++i) loudest = std::max(loudest, std::abs(int(stereo[2 * i])));
    const int margin = loudest / 4;
    int crossings = 0;
    bool below = false;
    std::size_t first = 0;
    std::size_t last = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const int sample = stereo[2 * i];
        if (sample < -margin) below = true;
        if (below && sample > margin) {
            below = false;
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return double(crossings - 1) * sampleRate / double(last - first);
}

// A folder of its own under the temporary folder, removed with it: where
// tests have Debian's ffmpeg command make media they need only for a run
// (odd sizes, long lists), so the repository keeps none of it.
class MediaFolder {
public:
    MediaFolder() {
        static int made = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("qv-media-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~MediaFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    MediaFolder(const MediaFolder&) = delete;
    MediaFolder& operator=(const MediaFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Runs ffmpeg with `arguments` (its output named relative to the
    // folder); true when it succeeded.
    bool ffmpeg(const std::string& arguments) const {
        const std::string command = "cd '" + path_.string() +
                                    "' && ffmpeg -hide_banner -loglevel error -nostdin -y " + arguments;
        return std::system(command.c_str()) == 0;
    }

    std::string read(const std::string& name) const {
        // In one read: the media made for a test may run to 100 MB.
        std::ifstream file(path_ / name, std::ios::binary | std::ios::ate);
        if (!file) return {};
        std::string bytes(std::size_t(file.tellg()), '\0');
        file.seekg(0);
        file.read(bytes.data(), std::streamsize(bytes.size()));
        return bytes;
    }

private:
    std::filesystem::path path_;
};

}  // namespace media::testing
