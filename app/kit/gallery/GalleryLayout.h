#pragma once

// Layout shared by the kit's two picture viewers.

#include <memory>
#include <vector>

#include "platform/ui/geometry/Geometry.h"

namespace ui {
class ScrollView;
}
class VekTaGalleryPhotoView;

namespace gallery_layout {

struct GridMetrics {
    double tile;   // tile side
    double pitch;  // distance from one tile's origin to the next
    double inset;  // the grid's content inset on every side
};
inline constexpr GridMetrics kGalleryGrid{65, 77, 12};
inline constexpr GridMetrics kFilmGrid{145, 155, 10};

// Lays the tiles out in rows from (0, 0): after a tile at x the next goes
// to x + pitch unless a tile there would reach past the grid's width less
// the insets, then to x = 0 one row lower. The content is as high as the
// position after the last tile plus a tile and an inset, so a full last row
// leaves room for one more.
void layoutThumbnails(ui::ScrollView& grid, const std::vector<std::shared_ptr<VekTaGalleryPhotoView>>& tiles,
                      const GridMetrics& metrics);

// Every item of a tool bar gets this width: round(bar width / items - half a
// previous/next button).
double toolbarItemWidth(double barWidth, std::size_t itemCount, double buttonSize);

// Whether the running system is version 7 or later.
bool systemIsAtLeast7();

}  // namespace gallery_layout
