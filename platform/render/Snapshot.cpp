/*
 * Compares a rendered image with a stored PNG, pixel by pixel, and reports the outcome with the
 * paths of the pictures that show a mismatch. A check first validates the name and clears old
 * output, then takes one of three ways: rewrite the golden, report that it is absent, or compare.
 * Failures are printed to stderr as well as returned, so they show up even if the caller drops the
 * message.
 */
#include "platform/render/Snapshot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace render {

namespace {

namespace fs = std::filesystem;

struct Channels {
    int a, r, g, b;
};

// Alpha sits in the top byte: 0x80402010 gives a 128, r 64, g 32, b 16.
Channels unpack(std::uint32_t p) {
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
}

// The result is opaque. Arguments must lie in 0 to 255, since a larger value would spill into the
// neighbouring channel.
std::uint32_t pack(int r, int g, int b) {
    return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
           static_cast<std::uint32_t>(b);
}

// Takes the maximum, not the sum, so a tolerance of 2 accepts a pixel whose four channels are each
// off by 2. Alpha counts like a colour.
int largestChannelDelta(std::uint32_t x, std::uint32_t y) {
    Channels a = unpack(x), b = unpack(y);
    return std::max({std::abs(a.a - b.a), std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// A light grey version of the expected pixel, so that red stands out.
std::uint32_t faded(std::uint32_t p) {
    Channels c = unpack(p);
    // Adding 255 - a lays a premultiplied pixel over white, so a fully transparent 0 comes out as
    // 255 rather than black.
    int luma = (c.r * 3 + c.g * 6 + c.b) / 10 + (255 - c.a);
    // Keeps a quarter of the distance from white: luma 0 becomes 192 and 255 stays 255. The clamp
    // covers sums above 255.
    int light = 255 - (255 - std::clamp(luma, 0, 255)) / 4;
    return pack(light, light, light);
}

bool validName(const std::string& name) {
    // The name becomes part of a file name, so separators and a leading dot are refused: "a.b-1"
    // passes, "../x" does not. The empty test must come first, as front() needs a character.
    return !name.empty() && name.front() != '.' && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
    });
}

std::optional<std::string> writeInto(const ui::Image& image, const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return "cannot make " + path.parent_path().string() + ": " + ec.message();
    return writePng(image, path.string());
}

SnapshotResult failure(std::string message) {
    std::fprintf(stderr, "snapshot: %s\n", message.c_str());
    return {false, std::move(message), {}, {}};
}

}  // namespace

bool goldenUpdateRequested() {
    const char* value = std::getenv(kUpdateGoldensVariable);
    // Only the exact value 1 switches updating on; "true", "0" or an empty value leave it off.
    return value && std::string(value) == "1";
}

ImageDifference compareImages(const ui::Image& actual, const ui::Image& expected, int channelTolerance) {
    ImageDifference result;
    const ui::PixelBuffer& a = actual.pixels();
    const ui::PixelBuffer& e = expected.pixels();
    result.sameSize = a.width == e.width && a.height == e.height;
    // The diff spans the larger width and the larger height, so areas that only one image has
    // remain visible.
    int width = std::max(a.width, e.width), height = std::max(a.height, e.height);
    ui::PixelBuffer diff(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t& out = diff.pixels[static_cast<std::size_t>(y) * width + x];
            bool inActual = x < a.width && y < a.height, inExpected = x < e.width && y < e.height;
            if (!inActual || !inExpected) {
                // Magenta marks pixels outside either image. Comparing 2x2 with 3x1 gives a 3x2
                // diff with four of them, including the corner neither image covers. They leave
                // largestDelta alone, so a pure size change can report a delta of 0.
                out = pack(255, 0, 255);
                ++result.differentPixels;
                continue;
            }
            std::uint32_t pa = a.pixels[static_cast<std::size_t>(y) * a.width + x];
            std::uint32_t pe = e.pixels[static_cast<std::size_t>(y) * e.width + x];
            int delta = largestChannelDelta(pa, pe);
            // Recorded before the tolerance test, so it also reflects differences that were
            // accepted.
            result.largestDelta = std::max(result.largestDelta, delta);
            if (delta > channelTolerance) {
                out = pack(255, 0, 0);
                ++result.differentPixels;
            } else {
                out = faded(pe);
            }
        }
    }
    result.diff = ui::Image::imageWithPixels(std::move(diff), expected.scale());
    return result;
}

SnapshotResult matchGolden(const ui::Image& actual, const std::string& name, const SnapshotOptions& options) {
    if (!validName(name)) return failure("bad snapshot name \"" + name + "\" (letters, digits, '_', '-', '.')");
    fs::path golden = fs::path(options.goldenDir) / (name + ".png");
    fs::path actualPath = fs::path(options.outputDir) / (name + ".actual.png");
    fs::path diffPath = fs::path(options.outputDir) / (name + ".diff.png");
    // Usually there is nothing to remove, and a failed removal should not decide the result, so
    // the error code is dropped.
    std::error_code ignored;
    // Leftovers of an earlier failure would mislead whoever looks.
    fs::remove(actualPath, ignored);
    fs::remove(diffPath, ignored);

    // Tested before the golden's existence, so an update run can create a new golden as well as
    // replace one. It succeeds without comparing anything.
    if (goldenUpdateRequested()) {
        if (auto error = writeInto(actual, golden)) return failure("cannot write golden: " + *error);
        std::fprintf(stderr, "snapshot: golden written: %s\n", golden.string().c_str());
        return {true, "golden written: " + golden.string(), {}, {}};
    }
    // An absent golden fails the check, so a new snapshot cannot pass until its image has been
    // accepted.
    if (!fs::exists(golden)) {
        std::string message = "no golden image " + golden.string();
        if (auto error = writeInto(actual, actualPath)) return failure(message + "; " + *error);
        message += "; rendered image: " + actualPath.string() + "; to accept it, run the test with " +
                   kUpdateGoldensVariable + "=1 and look at the new golden";
        std::fprintf(stderr, "snapshot: %s\n", message.c_str());
        return {false, message, actualPath.string(), {}};
    }
    ui::ImagePtr expected = ui::Image::imageWithContentsOfFile(golden.string());
    if (!expected) return failure("golden image " + golden.string() + " does not decode");
    ImageDifference difference = compareImages(actual, *expected, options.channelTolerance);
    // A size mismatch fails even when the pixel allowance would cover the extra area. With
    // channelTolerance 2 and allowedDifferentPixels 5, five pixels may be off by more than 2, but
    // not six.
    if (difference.sameSize && difference.differentPixels <= options.allowedDifferentPixels) return {true, {}, {}, {}};

    std::string message = "snapshot \"" + name + "\" differs from " + golden.string() + ": ";
    if (!difference.sameSize) {
        message += "size " + std::to_string(actual.pixelWidth()) + "x" + std::to_string(actual.pixelHeight()) +
                   " instead of " + std::to_string(expected->pixelWidth()) + "x" +
                   std::to_string(expected->pixelHeight()) + "; ";
    }
    message += std::to_string(difference.differentPixels) + " pixels differ (largest channel delta " +
               std::to_string(difference.largestDelta) + ", tolerance " + std::to_string(options.channelTolerance) +
               ")";
    if (auto error = writeInto(actual, actualPath)) return failure(message + "; " + *error);
    if (auto error = writeInto(*difference.diff, diffPath)) return failure(message + "; " + *error);
    message += "; actual: " + actualPath.string() + "; diff: " + diffPath.string();
    std::fprintf(stderr, "snapshot: %s\n", message.c_str());
    return {false, message, actualPath.string(), diffPath.string()};
}

SnapshotResult snapshotScreen(const std::string& name, const SnapshotOptions& options, const RenderOptions& render) {
    // Draws the windows visible at this moment, so the caller must have built the screen already
    // and must keep its owner alive until this returns.
    ui::ImagePtr image = renderScreen(render);
    return matchGolden(*image, name, options);
}

}  // namespace render
