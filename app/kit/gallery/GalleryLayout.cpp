/*
 * Places tiles, pages and tool-bar items by plain arithmetic and switches what a photo's page and
 * tile display while its pictures load. The functions keep no state: callers pass in the views and
 * photos and go on owning them. PhotoViewerController looks views up by index with viewAt and
 * hands the results, null included, to the loading functions, which skip an absent page or tile.
 */
#include "app/kit/gallery/GalleryLayout.h"

#include <cmath>

#include "app/kit/gallery/VekTaGalleryPhoto.h"
#include "app/kit/gallery/VekTaGalleryPhotoView.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/View.h"

namespace gallery_layout {

void layoutThumbnails(ui::ScrollView& grid, const std::vector<std::shared_ptr<VekTaGalleryPhotoView>>& tiles,
                      const GridMetrics& m) {
    const double width = grid.frame().size.width;
    double x = 0;
    double y = 0;
    for (const auto& tile : tiles) {
        tile->setFrame({x, y, m.tile, m.tile});
        // With the gallery metrics and a width of 320 the test is x + 154 > 308: tiles land at 0,
        // 77, 154 and 231, and the fifth starts the row at y = 77.
        if ((x + m.pitch) + m.tile + m.inset > width - m.inset) {
            x = 0;
            y += m.pitch;
        } else {
            x += m.pitch;
        }
    }
    // Both side insets come off the width, so that the content fits between them and does not
    // scroll sideways.
    grid.setContentSize({width - 2 * m.inset, y + m.tile + m.inset});
}

double toolbarItemWidth(double barWidth, std::size_t itemCount, double buttonSize) {
    if (itemCount == 0) return 0;
    // A 320-point bar with 4 items and 20-point buttons gives 80 - 10 = 70.
    return std::round(barWidth / static_cast<double>(itemCount) - 0.5 * buttonSize);
}

void layoutPages(const std::vector<std::shared_ptr<VekTaGalleryPhotoView>>& pages, const ui::Size& size) {
    double x = 0;
    for (const auto& page : pages) {
        page->setFrame({x, 0, size.width, size.height});
        x += size.width;
    }
}

// The raw pointer is only borrowed: it is valid while the list, or another owner, keeps the view.
VekTaGalleryPhotoView* viewAt(const std::vector<std::shared_ptr<VekTaGalleryPhotoView>>& views, std::int64_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= views.size()) return nullptr;
    return views[static_cast<std::size_t>(index)].get();
}

void releasePhoto(VekTaGalleryPhoto& photo) {
    photo.setDelegate({});
    photo.unloadFullsize();
    photo.unloadThumbnail();
}

void setGridShown(ui::View& grid, bool shown, bool animated) {
    if (!animated) {
        grid.setHidden(!shown);
        return;
    }
    ui::View::beginAnimations(shown ? "uncurl" : "curl");
    ui::View::setAnimationDuration(kGridAnimationDuration);
    ui::View::setAnimationTransition(shown ? ui::AnimationTransition::CurlDown : ui::AnimationTransition::CurlUp,
                                     grid.sharedFromThis<ui::View>(), true);
    // The change sits between begin and commit so that the curl animates it.
    grid.setHidden(!shown);
    ui::View::commitAnimations();
}

namespace {

void setSpinning(VekTaGalleryPhotoView* view, bool spinning) {
    if (!view || !view->activity()) return;
    if (spinning) {
        view->activity()->startAnimating();
    } else {
        view->activity()->stopAnimating();
    }
}

}  // namespace

void showThumbnailLoading(VekTaGalleryPhotoView* page, VekTaGalleryPhotoView* tile, bool gridShowing) {
    setSpinning(page, true);
    if (gridShowing) setSpinning(tile, true);
}

void showThumbnail(VekTaGalleryPhoto& photo, VekTaGalleryPhotoView* page, VekTaGalleryPhotoView* tile,
                   const ui::ImagePtr& image) {
    if (page) {
        if (!photo.hasFullsizeLoaded()) page->imageView()->setImage(image);
        setSpinning(page, false);
    }
    if (tile) {
        tile->imageView()->setImage(image);
        // Stops the tile even when the grid is hidden, since the grid may have closed after the
        // spinner started.
        setSpinning(tile, false);
    }
}

void showFullsize(VekTaGalleryPhoto& photo, VekTaGalleryPhotoView* page, bool isCurrent,
                  const ui::ImagePtr& image) {
    if (isCurrent) {
        if (page) page->imageView()->setImage(image);
    } else {
        photo.unloadFullsize();
    }
    setSpinning(page, false);
}

}  // namespace gallery_layout
