#pragma once

// Layout and loading display shared by the kit's two picture viewers.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/image/Image.h"

namespace ui {
class ScrollView;
class View;
}  // namespace ui
class VekTaGalleryPhoto;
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

// How long the grid takes to curl in or out.
inline constexpr double kGridAnimationDuration = 0.666;

// Shows or hides the thumbnail grid; when animated, it curls down into view
// or up out of it.
void setGridShown(ui::View& grid, bool shown, bool animated);

// Every item of a tool bar gets this width: round(bar width / items - half a
// previous/next button).
double toolbarItemWidth(double barWidth, std::size_t itemCount, double buttonSize);

// The pages side by side from x = 0, each `size` large.
void layoutPages(const std::vector<std::shared_ptr<VekTaGalleryPhotoView>>& pages, const ui::Size& size);

// The page or tile at `index`; nothing outside the list.
VekTaGalleryPhotoView* viewAt(const std::vector<std::shared_ptr<VekTaGalleryPhotoView>>& views, std::int64_t index);

// A photo the viewer lets go: it reports to nobody and drops both pictures.
void releasePhoto(VekTaGalleryPhoto& photo);

// How both viewers show a photo's loading on its page (and grid tile), either
// of which may be absent.
// A thumbnail load begins: the page spins, and the tile when the grid shows.
void showThumbnailLoading(VekTaGalleryPhotoView* page, VekTaGalleryPhotoView* tile, bool gridShowing);
// A thumbnail arrived: the page shows it unless the full size is already
// there; the tile shows it; both stop spinning.
void showThumbnail(VekTaGalleryPhoto& photo, VekTaGalleryPhotoView* page, VekTaGalleryPhotoView* tile,
                   const ui::ImagePtr& image);
// A full size arrived: only the current page shows it; another photo lets
// it go again at once. The page stops spinning.
void showFullsize(VekTaGalleryPhoto& photo, VekTaGalleryPhotoView* page, bool isCurrent,
                  const ui::ImagePtr& image);

}  // namespace gallery_layout
