#include "app/kit/widgets/ImageRotation.h"

#include <numbers>

#include "platform/ui/canvas/Canvas.h"

ui::ImagePtr imageRotatedByDegrees(const ui::Image& image, double degrees) {
    const int width = image.pixelWidth();
    const int height = image.pixelHeight();
    if (width <= 0 || height <= 0) return nullptr;
    auto canvas = ui::Canvas::createBitmap(width, height);
    canvas->translateCTM(width / 2.0, height / 2.0);
    canvas->rotateCTM(degrees * std::numbers::pi / 180.0);
    // The bitmap is drawn bottom-up; a half turn and a horizontal mirror
    // together set it right way up again.
    canvas->rotateCTM(std::numbers::pi);
    canvas->scaleCTM(-1.0, 1.0);
    canvas->drawCGImage({-width / 2.0, -height / 2.0, static_cast<double>(width), static_cast<double>(height)}, image);
    return canvas->makeImage();
}
