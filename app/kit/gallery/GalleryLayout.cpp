#include "app/kit/gallery/GalleryLayout.h"

#include <cmath>

#include "app/kit/gallery/VekTaGalleryPhotoView.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/scroll/ScrollView.h"

namespace gallery_layout {

void layoutThumbnails(ui::ScrollView& grid, const std::vector<std::shared_ptr<VekTaGalleryPhotoView>>& tiles,
                      const GridMetrics& m) {
    const double width = grid.frame().size.width;
    double x = 0;
    double y = 0;
    for (const auto& tile : tiles) {
        tile->setFrame({x, y, m.tile, m.tile});
        if ((x + m.pitch) + m.tile + m.inset > width - m.inset) {
            x = 0;
            y += m.pitch;
        } else {
            x += m.pitch;
        }
    }
    grid.setContentSize({width - 2 * m.inset, y + m.tile + m.inset});
}

double toolbarItemWidth(double barWidth, std::size_t itemCount, double buttonSize) {
    if (itemCount == 0) return 0;
    return std::round(barWidth / static_cast<double>(itemCount) - 0.5 * buttonSize);
}

bool systemIsAtLeast7() { return ui::DeviceProfile::current().systemVersionFloat() >= 7.0; }

}  // namespace gallery_layout
