#pragma once

#include <cstddef>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/ui/image/Image.h"

namespace render {

// Snapshot tests: a rendered image against a golden PNG kept with the
// tests. Goldens are only ever written on purpose: run the test binary with
// QV_UPDATE_GOLDENS=1 in the environment to (re)write every golden it
// checks. Without it a missing golden fails.
inline constexpr const char* kUpdateGoldensVariable = "QV_UPDATE_GOLDENS";

// Whether QV_UPDATE_GOLDENS is "1" in the environment.
bool goldenUpdateRequested();

struct SnapshotOptions {
    // The folder of golden images: <goldenDir>/<name>.png.
    std::string goldenDir;
    // Where a mismatch leaves <name>.actual.png and <name>.diff.png (a build
    // folder, never the source tree).
    std::string outputDir;
    // Two pixels match when no premultiplied channel differs by more.
    int channelTolerance = 16;
    // How many pixels may differ beyond the tolerance.
    std::size_t allowedDifferentPixels = 0;
};

struct ImageDifference {
    bool sameSize = false;
    std::size_t differentPixels = 0;
    int largestDelta = 0;
    // The expected image faded, with differing pixels in red (and area
    // outside either image in magenta when the sizes differ).
    ui::ImagePtr diff;
};

ImageDifference compareImages(const ui::Image& actual, const ui::Image& expected, int channelTolerance);

struct SnapshotResult {
    bool passed = false;
    // Why it failed, with the paths of what was written; empty on a pass
    // (except when a golden was written on request).
    std::string message;
    std::string actualPath;
    std::string diffPath;
    explicit operator bool() const { return passed; }
};

// Compares `actual` with the golden called `name` (letters, digits, '_',
// '-' and '.'). On a mismatch or a missing golden it writes the actual image
// (and the difference image when there is a golden) under outputDir and
// prints their paths on stderr. With QV_UPDATE_GOLDENS=1 it writes the
// golden instead and passes.
SnapshotResult matchGolden(const ui::Image& actual, const std::string& name, const SnapshotOptions& options);

// renderScreen(render) compared with the golden `name`.
SnapshotResult snapshotScreen(const std::string& name, const SnapshotOptions& options,
                              const RenderOptions& render = {});

}  // namespace render
