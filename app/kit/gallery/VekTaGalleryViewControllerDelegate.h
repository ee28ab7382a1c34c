#pragma once

// The photo source of the kit's two picture viewers (the gallery and the
// film viewer): how many pictures there are, where each one comes from and
// its caption. The viewer holds its source weakly and asks for the count
// whenever it needs it; the answers must stay stable while it shows them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/kit/gallery/VekTaGalleryPhoto.h"

namespace ui {
class ViewController;
}

// Where a picture comes from.
enum class VekTaGalleryPhotoSourceType { Network = 0, File = 1 };

class VekTaGalleryViewControllerDelegate {
public:
    virtual ~VekTaGalleryViewControllerDelegate() = default;
    virtual int numberOfPhotosForPhotoGallery(ui::ViewController& gallery) = 0;
    // 0 network addresses, 1 files inside the application bundle.
    virtual int photoGallerySourceTypeForPhotoAtIndex(ui::ViewController& gallery, std::size_t index) = 0;
    // Nothing: the source gives no captions.
    virtual std::optional<std::string> photoGalleryCaptionForPhotoAtIndex(ui::ViewController& gallery,
                                                                          std::size_t index) {
        return std::nullopt;
    }
    // Bundle-relative path of a file picture at a size.
    virtual std::string photoGalleryFilePathForPhotoSizeAtIndex(ui::ViewController& gallery,
                                                                VekTaGalleryPhoto::Size size, std::size_t index) {
        return {};
    }
    // Address of a network picture at a size.
    virtual std::string photoGalleryUrlForPhotoSizeAtIndex(ui::ViewController& gallery, VekTaGalleryPhoto::Size size,
                                                           std::size_t index) {
        return {};
    }
};

// The film viewer's source has the same operations.
using FilmViewControllerDelegate = VekTaGalleryViewControllerDelegate;

// Makes the photo of picture `index` from the source's answers. A source
// type other than 0 and 1 is the source's error: it is reported on stderr
// ("Invalid photo source type") and gives no photo, so the page stays empty
// instead of the application ending.
std::shared_ptr<VekTaGalleryPhoto> makeGalleryPhoto(VekTaGalleryViewControllerDelegate& source,
                                                    ui::ViewController& gallery, std::size_t index,
                                                    std::weak_ptr<VekTaGalleryPhotoDelegate> delegate);
