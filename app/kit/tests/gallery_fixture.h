#pragma once

// The fixture of the gallery tests: a fresh application root, a bundle of
// links to the application's pictures with the gallery's sample pictures
// beside them, the application's appearance, a full-screen key window,
// the main loop on a virtual clock, canned picture replies (URL stubs, no
// sockets) and a photo source whose pictures are coloured squares.

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "app/kit/gallery/VekTaGalleryCacheProtocal.h"
#include "app/kit/gallery/VekTaGalleryViewControllerDelegate.h"
#include "app/kit/tests/kit_test_support.h"
#include "app/storage/cache/VekTaCache.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/net/NetworkActivity.h"
#include "platform/net/URLStubs.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/image/Image.h"

namespace gallery_test {

inline std::string thumbAddress(int i) { return "http://pics.quvimarsk.test/thumb" + std::to_string(i) + ".png"; }
inline std::string fullAddress(int i) { return "http://pics.quvimarsk.test/full" + std::to_string(i) + ".png"; }

inline ui::Color pictureColor(int i) {
    static const ui::Color colors[] = {ui::Color::rgb255(220, 80, 60),  ui::Color::rgb255(60, 160, 90),
                                       ui::Color::rgb255(60, 110, 210), ui::Color::rgb255(230, 170, 40),
                                       ui::Color::rgb255(150, 80, 190), ui::Color::rgb255(40, 170, 180)};
    return colors[i % 6];
}

inline ui::ImagePtr picture(int i, int size = 40) { return ui::Image::filled(size, size, pictureColor(i)); }
inline std::string pngOf(const ui::ImagePtr& image) { return *image->pngRepresentation(); }

// The colour at the middle of an image, to tell pictures apart.
inline ui::Rgba middleOf(const ui::ImagePtr& image) {
    return image->pixelAt(image->pixelWidth() / 2, image->pixelHeight() / 2);
}
inline ui::Rgba rgbaOf(const ui::Color& c) {
    return ui::Image::filled(1, 1, c)->pixelAt(0, 0);
}

// An in-memory picture cache that counts its look-ups.
class MemoryCache : public VekTaGalleryCacheProtocal {
public:
    ui::ImagePtr imageForKey(const std::string& key) override {
        std::lock_guard lock(mutex_);
        ++lookups_;
        auto it = images_.find(key);
        return it == images_.end() ? nullptr : it->second;
    }
    void setImage(const ui::ImagePtr& image, const std::string& key) override {
        std::lock_guard lock(mutex_);
        images_[key] = image;
    }
    bool has(const std::string& key) {
        std::lock_guard lock(mutex_);
        return images_.count(key) != 0;
    }
    int lookups() {
        std::lock_guard lock(mutex_);
        return lookups_;
    }

private:
    std::mutex mutex_;
    std::map<std::string, ui::ImagePtr> images_;
    int lookups_ = 0;
};

// A photo source of `count` network pictures with captions.
class PictureSource : public VekTaGalleryViewControllerDelegate {
public:
    explicit PictureSource(int count) : count(count) {}
    int numberOfPhotosForPhotoGallery(ui::ViewController&) override { return count; }
    int photoGallerySourceTypeForPhotoAtIndex(ui::ViewController&, std::size_t) override { return type; }
    std::optional<std::string> photoGalleryCaptionForPhotoAtIndex(ui::ViewController&, std::size_t i) override {
        if (!captions) return std::nullopt;
        return "第" + std::to_string(i + 1) + "张 Picture caption " + std::to_string(i + 1);
    }
    std::string photoGalleryUrlForPhotoSizeAtIndex(ui::ViewController&, VekTaGalleryPhoto::Size size,
                                                   std::size_t i) override {
        const int index = static_cast<int>(i);
        return size == VekTaGalleryPhoto::Size::Thumbnail ? thumbAddress(index) : fullAddress(index);
    }
    std::string photoGalleryFilePathForPhotoSizeAtIndex(ui::ViewController&, VekTaGalleryPhoto::Size size,
                                                        std::size_t i) override {
        return std::string(size == VekTaGalleryPhoto::Size::Thumbnail ? "thumb" : "full") + std::to_string(i) +
               ".png";
    }

    int count;
    int type = 0;
    bool captions = true;
};

class GalleryTest : public kit_test::ScreenTest {
protected:
    GalleryTest() {
        writePictures(makeAppPicturesFolder(QV_RESOURCES_DIR));
        openAppScreen(bundlePath, ui::DeviceProfile::iPhone4Inch());
    }

    void TearDown() override {
        loop.settle();
        ScreenTest::TearDown();
        net::URLStubs::clear();
        VekTaCache::releaseCurrentCache();
    }

    void resetState() override {
        ScreenTest::resetState();
        sdk::AppAnalytics::resetForTesting();
        media::PhotoAlbum::resetForTesting();
        net::NetworkActivity::setIndicatorVisible(net::Visible::No);
    }

    // The gallery's own pictures beside the links to the application's:
    // six thumbnails and full sizes, under names the bundle does not use.
    void writePictures(const std::string& folder) {
        for (int i = 0; i < 6; ++i) {
            kit_test::writePng(folder + "/thumb" + std::to_string(i) + ".png", picture(i, 20));
            kit_test::writePng(folder + "/full" + std::to_string(i) + ".png", picture(i, 80));
        }
    }

    // Canned replies for the thumbnails and full sizes of `count` pictures.
    static void stubPictures(int count) {
        for (int i = 0; i < count; ++i) {
            net::URLStubs::stubReply(thumbAddress(i), {200, {}, pngOf(picture(i, 20))});
            net::URLStubs::stubReply(fullAddress(i), {200, {}, pngOf(picture(i, 80))});
        }
    }
};

}  // namespace gallery_test
