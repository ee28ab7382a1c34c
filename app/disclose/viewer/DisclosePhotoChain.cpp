/*
 * Runs one image load per call and links the calls through callbacks. The overload taking
 * PhotoFailed does the loading; the one taking AfterFailure builds the failure callback for it,
 * which returns through imageViewFailedToLoadImage() with the next index. Success does not advance
 * by itself, so `loaded` has to start the next photo.
 */
#include "app/disclose/viewer/DisclosePhotoChain.h"

#include "app/disclose/models/Disclose_listCellModel.h"
#include "app/disclose/viewer/Disclose_CustomImage.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/views/ImageView.h"

namespace disclose_photo {

void loadInOrder(const std::vector<std::shared_ptr<ui::ImageView>>& views,
                 const std::shared_ptr<const Disclose_listCellModel>& record, int index, PhotoLoaded loaded,
                 PhotoFailed failed) {
    // This is also how a chain ends: with three views, a failure at index 2 asks for index 3 and
    // returns here, with no callback made.
    if (!record || index < 0 || index >= static_cast<int>(views.size())) return;
    sdk::setImageWithURL(views[static_cast<std::size_t>(index)], record->photoAddress(index),
                         ui::Image::imageNamed(Disclose_CustomImage::kPlaceholder),
                         [index, loaded = std::move(loaded), failed = std::move(failed)](
                             sdk::ImagePtr image, const std::optional<fnd::Error>&, sdk::ImageCacheType,
                             const std::string&) {
                             // The image alone decides the outcome; the error is ignored. With
                             // AfterFailure::Stop `failed` is empty, so nothing follows.
                             if (image) {
                                 if (loaded) loaded(index, image);
                             } else if (failed) {
                                 failed(index);
                             }
                         });
}

void loadInOrder(const std::vector<std::shared_ptr<ui::ImageView>>& views,
                 const std::shared_ptr<const Disclose_listCellModel>& record, int index, PhotoLoaded loaded,
                 AfterFailure afterFailure) {
    PhotoFailed failed;
    if (afterFailure == AfterFailure::GoOn) {
        // The chain holds the views weakly: a screen that has gone ends it.
        std::vector<std::weak_ptr<ui::ImageView>> weakViews(views.begin(), views.end());
        // `loaded` is copied here because the original is moved into the load below.
        failed = [weakViews, record, loaded](int failedIndex) {
            imageViewFailedToLoadImage(weakViews, record, failedIndex, loaded);
        };
    }
    loadInOrder(views, record, index, std::move(loaded), std::move(failed));
}

void imageViewFailedToLoadImage(const std::vector<std::weak_ptr<ui::ImageView>>& weakViews,
                                const std::shared_ptr<const Disclose_listCellModel>& record, int index,
                                const PhotoLoaded& loaded) {
    std::vector<std::shared_ptr<ui::ImageView>> views;
    for (const auto& weak : weakViews) {
        auto view = weak.lock();
        // A single expired view is enough to end the chain.
        if (!view) return;
        views.push_back(std::move(view));
    }
    // AfterFailure is left at its default, GoOn, so further failures in a row keep advancing too.
    loadInOrder(views, record, index + 1, loaded);
}

}  // namespace disclose_photo
