#include "app/disclose/posting/DiscloseCompress.h"

#include <algorithm>

#include "platform/ui/canvas/ImageContext.h"

namespace disclose_compress {

ui::ImagePtr compressedImage(const ui::ImagePtr& image) {
    if (!image) return image;
    const ui::Size size = image->size();
    if (size.width <= 0 || size.height <= 0) return image;
    if (size.width <= kLongestSide && size.height <= kLongestSide) return image;
    const double scale = std::min(kLongestSide / size.width, kLongestSide / size.height);
    const ui::Size reduced(size.width * scale, size.height * scale);
    ui::beginImageContext(reduced);
    image->drawInRect(ui::Rect(0, 0, reduced.width, reduced.height));
    auto result = ui::imageFromCurrentImageContext();
    ui::endImageContext();
    return result ? result : image;
}

}  // namespace disclose_compress
