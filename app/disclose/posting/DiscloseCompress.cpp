/*
 * Scales a photo down for upload and derives a JPEG quality from the length of its full-quality
 * form. The one-argument compressedData measures first and then encodes again at the quality
 * found.
 */
#include "app/disclose/posting/DiscloseCompress.h"

#include <algorithm>

#include "platform/ui/canvas/ImageContext.h"

namespace disclose_compress {

ui::ImagePtr compressedImage(const ui::ImagePtr& image) {
    if (!image) return image;
    const ui::Size size = image->size();
    if (size.width <= 0 || size.height <= 0) return image;
    if (size.width <= kLongestSide && size.height <= kLongestSide) return image;
    // The smaller ratio fits both sides: 1920 × 1080 gives min(0.5, 0.89), so 960 × 540.
    const double scale = std::min(kLongestSide / size.width, kLongestSide / size.height);
    const ui::Size reduced(size.width * scale, size.height * scale);
    ui::beginImageContext(reduced);
    image->drawInRect(ui::Rect(0, 0, reduced.width, reduced.height));
    auto result = ui::imageFromCurrentImageContext();
    ui::endImageContext();
    return result ? result : image;
}

double compressionQuality(const ui::Image& image) {
    const auto best = image.jpegRepresentation(1.0);
    const double length = best ? static_cast<double>(best->size()) : 0;
    if (length <= kTargetBytes) return 1.0;
    // A 200,000-byte form gives 0.75. The length is above 50,000 here, so the result lies between
    // 0 and 1.
    return 1.0 - kTargetBytes / length;
}

std::optional<std::string> compressedData(const ui::Image& image, double quality) {
    // Written as a negation so that NaN is refused as well.
    if (!(quality >= 0 && quality <= 1.0)) return std::nullopt;
    return image.jpegRepresentation(quality);
}

std::optional<std::string> compressedData(const ui::Image& image) {
    return compressedData(image, compressionQuality(image));
}

}  // namespace disclose_compress
