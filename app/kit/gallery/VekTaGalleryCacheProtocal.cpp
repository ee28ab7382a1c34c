#include "app/kit/gallery/VekTaGalleryCacheProtocal.h"

#include "app/storage/cache/VekTaCache.h"

namespace {

// Asks the shared cache on every call, so a cache released and made again
// (as after a restart) is the one used.
class SharedVekTaCache : public VekTaGalleryCacheProtocal {
public:
    ui::ImagePtr imageForKey(const std::string& key) override { return VekTaCache::currentCache()->imageForKey(key); }
    void setImage(const ui::ImagePtr& image, const std::string& key) override {
        VekTaCache::currentCache()->setImage(image, key);
    }
};

}  // namespace

std::shared_ptr<VekTaGalleryCacheProtocal> vekTaSharedGalleryCache() {
    static const auto shared = std::make_shared<SharedVekTaCache>();
    return shared;
}
