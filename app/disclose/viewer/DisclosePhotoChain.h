#pragma once

// Loading a tip-off's photos strictly one after another into their views
// (the detail screens): photo `index` loads over the placeholder; when it
// arrives `loaded(index, image)` is called (the caller lays it out and
// goes on with the next). A failed photo keeps its placeholder; after it
// the chain goes on by itself (the next still loads) or ends there, as the
// caller asks. `loaded` should be guarded: it may be called after its
// screen has gone.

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
using PhotoFailed = std::function<void(int index)>;

// What follows a photo that failed.
enum class AfterFailure { GoOn, Stop };

void loadInOrder(const std::vector<std::shared_ptr<ui::ImageView>>& views,
                 const std::shared_ptr<const Disclose_listCellModel>& record, int index, PhotoLoaded loaded,
                 AfterFailure afterFailure = AfterFailure::GoOn);
// The same, with the caller told of a photo that failed (`failed(index)`);
// what follows it is the caller's to start.
void loadInOrder(const std::vector<std::shared_ptr<ui::ImageView>>& views,
                 const std::shared_ptr<const Disclose_listCellModel>& record, int index, PhotoLoaded loaded,
                 PhotoFailed failed);

// Photo `index` failed: it keeps its placeholder and the next one loads,
// unless its screen (one of the views) has gone.
void imageViewFailedToLoadImage(const std::vector<std::weak_ptr<ui::ImageView>>& views,
                                const std::shared_ptr<const Disclose_listCellModel>& record, int index,
                                const PhotoLoaded& loaded);

}  // namespace disclose_photo
