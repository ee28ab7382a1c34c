#pragma once

// Loading a tip-off's photos strictly one after another into their views
// (the detail screens): photo `index` loads over the placeholder; when it
// arrives `loaded(index, image)` is called (the caller lays it out and
// goes on with the next), and when it fails the chain goes on by itself, so
// a failed photo keeps its placeholder and the next still loads. `loaded`
// should be guarded: it may be called after its screen has gone.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/image/Image.h"

namespace ui {
class ImageView;
}
class Disclose_listCellModel;

namespace disclose_photo {

using PhotoLoaded = std::function<void(int index, const ui::ImagePtr& image)>;

void loadInOrder(const std::vector<std::shared_ptr<ui::ImageView>>& views,
                 const std::shared_ptr<const Disclose_listCellModel>& record, int index, PhotoLoaded loaded);

// Photo `index` failed: it keeps its placeholder and the next one loads,
// unless its screen (one of the views) has gone.
void imageViewFailedToLoadImage(const std::vector<std::weak_ptr<ui::ImageView>>& views,
                                const std::shared_ptr<const Disclose_listCellModel>& record, int index,
                                const PhotoLoaded& loaded);

}  // namespace disclose_photo
