/*
 * Keeps one text for the whole process and paints a QR code lying on a desk. Painting runs back to
 * front in one pixel buffer: desk, shadow, card, dark modules, each covering what lies beneath.
 * Drawing uses the text passed in and does not read the stored one, so the caller hands that over
 * itself.
 */
#include "platform/media/CameraScene.h"

#include <qrencode.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace media {

namespace {

std::string& sceneText() {
    static std::string text;
    return text;
}

constexpr std::uint32_t kInk = 0xFF1A1A1Au;
constexpr std::uint32_t kCard = 0xFFFAFAF5u;
constexpr int kQuietModules = 4;
// The card is this share of the scene's width.
constexpr double kCardShare = 0.62;
// The card's centre, as a share of the scene's height.
constexpr double kCardMiddle = 0.45;

// Clamping keeps an out-of-range channel from spilling into its neighbours: opaque(60, 55, 50)
// gives 0xFF3C3732.
std::uint32_t opaque(int red, int green, int blue) {
    auto channel = [](int value) { return static_cast<std::uint32_t>(std::clamp(value, 0, 255)); };
    return 0xFF000000u | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

// The desk: lighter under the lamp near the middle, darker to the edges.
void paintDesk(ui::PixelBuffer& scene) {
    const double cx = scene.width / 2.0, cy = scene.height * kCardMiddle;
    const double reach = std::hypot(scene.width, scene.height) / 2;
    for (int y = 0; y < scene.height; ++y) {
        for (int x = 0; x < scene.width; ++x) {
            // Brightness falls from 1 at the lamp to 0.45 at `reach`, so red goes from 120 to 54.
            // The cap matters in the bottom corners, which lie beyond half the diagonal because
            // the lamp sits above the middle.
            const double light = 1 - 0.55 * std::min(1.0, std::hypot(x - cx, y - cy) / reach);
            scene.pixels[static_cast<std::size_t>(y) * scene.width + x] =
                opaque(static_cast<int>(120 * light), static_cast<int>(112 * light), static_cast<int>(100 * light));
        }
    }
}

// Clips to the buffer, so a card or shadow reaching past the edge writes nothing outside the
// pixels.
void fill(ui::PixelBuffer& scene, int left, int top, int width, int height, std::uint32_t colour) {
    for (int y = std::max(0, top); y < std::min(scene.height, top + height); ++y) {
        for (int x = std::max(0, left); x < std::min(scene.width, left + width); ++x) {
            scene.pixels[static_cast<std::size_t>(y) * scene.width + x] = colour;
        }
    }
}

}  // namespace

void setCameraSceneText(std::string text) { sceneText() = std::move(text); }

const std::string& cameraSceneText() { return sceneText(); }

ui::ImagePtr drawCameraScene(ui::Size size, double scale, const std::string& text) {
    QRcode* code = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
    if (!code) return nullptr;
    const int width = std::max(1, static_cast<int>(std::lround(size.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(size.height * scale)));
    ui::PixelBuffer scene(width, height);
    paintDesk(scene);

    const int modules = code->width + 2 * kQuietModules;
    // Whole pixels keep the modules equal. A 21-module code in a 400-pixel scene makes 29 modules
    // with its margins, 8 pixels each, so the card is 232 wide and starts at 84.
    const int moduleSize = std::max(2, static_cast<int>(width * kCardShare) / modules);
    const int card = modules * moduleSize;
    const int left = (width - card) / 2;
    const int top = static_cast<int>(height * kCardMiddle) - card / 2;
    // A soft shadow to the lower right, then the card and its modules.
    fill(scene, left + moduleSize, top + moduleSize, card, card, opaque(60, 55, 50));
    fill(scene, left, top, card, card, kCard);
    for (int row = 0; row < code->width; ++row) {
        for (int column = 0; column < code->width; ++column) {
            // libqrencode keeps the module's colour in the lowest bit, 1 for dark; the other bits
            // describe its role.
            if ((code->data[row * code->width + column] & 1) == 0) continue;
            fill(scene, left + (column + kQuietModules) * moduleSize, top + (row + kQuietModules) * moduleSize,
                 moduleSize, moduleSize, kInk);
        }
    }
    QRcode_free(code);
    return ui::Image::imageWithPixels(std::move(scene), scale);
}

}  // namespace media
