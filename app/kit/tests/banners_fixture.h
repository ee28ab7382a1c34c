#pragma once

// The fixture of the banner and pager tests: a fresh application root, the
// application's own bundle and appearance, a full-screen key window and
// the main loop on a virtual clock. Advert pictures are put
// into the image memory cache beforehand, so slots fill at once and a slot's
// advert can be read back from the address it was given.

#include <cstdint>
#include <string>

#include "app/kit/tests/kit_test_support.h"
#include "platform/base/Value.h"
#include "platform/net/URLStubs.h"
#include "platform/sdk/imagecache/ImageCache.h"
#include "platform/sdk/imagecache/WebImageManager.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/image/Image.h"

namespace banners_test {

inline constexpr const char* kAdvertHost = "http://ads.quvimarsk.test/";

inline std::string advertAddress(int i) { return std::string(kAdvertHost) + "ad" + std::to_string(i) + ".png"; }

// A colour per advert, so pictures tell adverts apart in snapshots.
inline ui::Color advertColor(int i) {
    static const ui::Color colors[] = {ui::Color::rgb255(220, 80, 60),  ui::Color::rgb255(60, 160, 90),
                                       ui::Color::rgb255(60, 110, 210), ui::Color::rgb255(230, 170, 40),
                                       ui::Color::rgb255(150, 80, 190), ui::Color::rgb255(40, 170, 180)};
    return colors[i % 6];
}

// An advert as the server sends it: its picture list and what the
// dispatcher reads.
inline base::Dictionary advert(int i) {
    base::Dictionary ad;
    ad.set("img", base::Value(base::Array{base::Value(advertAddress(i)), base::Value("http://ads.quvimarsk.test/x.png")}));
    ad.set("link", base::Value("page" + std::to_string(i)));
    ad.set("pushType", base::Value(std::int64_t{i}));
    return ad;
}

inline base::Value adverts(int count) {
    base::Array list;
    for (int i = 0; i < count; ++i) list.push_back(base::Value(advert(i)));
    return base::Value(std::move(list));
}

// The advert whose picture a view was given: its number, -1 for none.
inline int advertShownBy(const ui::View& view) {
    const std::string address = sdk::imageURLOf(view);
    if (address.rfind(std::string(kAdvertHost) + "ad", 0) != 0) return -1;
    return std::stoi(address.substr(std::string(kAdvertHost).size() + 2));
}

class BannersTest : public kit_test::ScreenTest {
protected:
    BannersTest() {
        sdk::ImageCache::sharedImageCache().clearMemory();
        for (int i = 0; i < 6; ++i) {
            sdk::ImageCache::sharedImageCache().storeImageInMemory(ui::Image::filled(32, 16, advertColor(i)),
                                                                   advertAddress(i));
        }
        openAppScreen(QV_RESOURCES_DIR, ui::DeviceProfile::iPhone4Inch());
    }

    void TearDown() override {
        sdk::WebImageManager::sharedManager().cancelAll();
        loop.settle();
        ScreenTest::TearDown();
        sdk::ImageCache::sharedImageCache().clearMemory();
        net::URLStubs::clear();
    }
};

}  // namespace banners_test
