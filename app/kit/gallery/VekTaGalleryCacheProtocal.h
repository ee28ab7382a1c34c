#pragma once

// The picture cache a gallery photo looks network pictures up in and stores
// them into, keyed by the address text exactly as the photo was given it.
// Looked up from a photo's loading thread, stored from the main thread, so
// an implementation must be safe from any thread.

#include <memory>
#include <string>

#include "platform/ui/image/Image.h"

class VekTaGalleryCacheProtocal {
public:
    virtual ~VekTaGalleryCacheProtocal() = default;
    // The picture stored under the key, or nothing.
    virtual ui::ImagePtr imageForKey(const std::string& key) = 0;
    virtual void setImage(const ui::ImagePtr& image, const std::string& key) = 0;
};

// The kit's shared disk cache (VekTaCache::currentCache()) seen through the
// gallery's cache protocol: what a photo uses when it was given no cache.
std::shared_ptr<VekTaGalleryCacheProtocal> vekTaSharedGalleryCache();
