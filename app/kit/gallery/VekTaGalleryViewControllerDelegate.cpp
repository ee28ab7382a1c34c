/*
 * Builds one gallery photo by asking the source for its type and then for two locations, thumbnail
 * and full size, through either the address or the file path method. Both viewers' sources fit,
 * since they share one interface.
 */
#include "app/kit/gallery/VekTaGalleryViewControllerDelegate.h"

#include <cstdio>

#include "platform/base/Format.h"

std::shared_ptr<VekTaGalleryPhoto> makeGalleryPhoto(VekTaGalleryViewControllerDelegate& source,
                                                    ui::ViewController& gallery, std::size_t index,
                                                    std::weak_ptr<VekTaGalleryPhotoDelegate> delegate) {
    using Size = VekTaGalleryPhoto::Size;
    // The answer is a plain int, so a source can return a value outside the enum; such a value
    // matches neither branch below and ends in the null return.
    const int type = source.photoGallerySourceTypeForPhotoAtIndex(gallery, index);
    std::shared_ptr<VekTaGalleryPhoto> photo;
    if (type == static_cast<int>(VekTaGalleryPhotoSourceType::Network)) {
        // A source that answers Network must also override the address method: the inherited one
        // returns an empty string, which would be passed on unchecked.
        std::string thumb = source.photoGalleryUrlForPhotoSizeAtIndex(gallery, Size::Thumbnail, index);
        std::string full = source.photoGalleryUrlForPhotoSizeAtIndex(gallery, Size::Fullsize, index);
        photo = VekTaGalleryPhoto::initWithThumbnailUrl(std::move(thumb), std::move(full), std::move(delegate));
    } else if (type == static_cast<int>(VekTaGalleryPhotoSourceType::File)) {
        std::string thumb = source.photoGalleryFilePathForPhotoSizeAtIndex(gallery, Size::Thumbnail, index);
        std::string full = source.photoGalleryFilePathForPhotoSizeAtIndex(gallery, Size::Fullsize, index);
        photo = VekTaGalleryPhoto::initWithThumbnailPath(std::move(thumb), std::move(full), std::move(delegate));
    } else {
        std::fprintf(stderr, "Invalid photo source type: %s\n",
                     base::format("The specified source type of %d is invalid", type).c_str());
        // Callers must check for null before using the result.
        return nullptr;
    }
    photo->setTag(index);
    return photo;
}
