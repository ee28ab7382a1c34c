#pragma once

// The fixture of the picture grid's and the gallery's tests: the backend
// fixture with the news community's favourites installed, this library's
// screens in the screen table, the application's bundle and bar background,
// and the shared state the gallery touches (the favourites store, the album,
// toasts, the share sheet) reset.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/kit/gallery/VekTaGalleryViewController.h"
#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/backend_screen_fixture.h"
#include "app/news/imagenews/ImageGelleryController.h"
#include "app/news/imagenews/ImageNewsDetailModel.h"
#include "app/news/imagenews/ImageNewsSavedFavoModel.h"
#include "app/news/imagenews/ImageNewsScreens.h"
#include "app/share/QVShareCenter.h"
#include "app/storage/GlobalStatus.h"
#include "backend/NewsCommunity.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/ImageCache.h"
#include "platform/sdk/imagecache/WebImageManager.h"
#include "platform/sdk/share/ShareClient.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"

namespace imagenews_test {

class ImageNewsTest : public kit_test::BackendScreenTest {
protected:
    std::optional<std::string> appBundle() override { return QV_RESOURCES_DIR; }

    void SetUp() override {
        kit_test::BackendScreenTest::SetUp();
        backend::NewsCommunity::install(server);
        registerImageNewsScreens();
    }

    void TearDown() override {
        loop.settle();
        sdk::WebImageManager::sharedManager().cancelAll();
        kit_test::BackendScreenTest::TearDown();
    }

    void resetState() override {
        kit_test::BackendScreenTest::resetState();
        ScreenTable::resetForTesting();
        GlobalStatus::reset();
        ImageNewsSavedFavoModel::clearModel();
        QVShareCenter::resetForTesting();
        sdk::ShareClient::shared().resetForTesting();
        sdk::StandInLog::shared().clear();
        sdk::AppAnalytics::resetForTesting();
        sdk::Toast::clearRecord();
        sdk::ImageCache::sharedImageCache().clearMemory();
        media::PhotoAlbum::resetForTesting();
    }

    // A host screen at the root of the window's stack.
    std::shared_ptr<ui::ViewController> openHost() {
        host = ui::ViewController::create();
        showInNavigation(host);
        return host;
    }

    // The gallery of an item as the screen table opens it, presented over a
    // fresh host, its pictures in.
    std::shared_ptr<VekTaGalleryViewController> openGallery(const base::Dictionary& properties) {
        auto gallery = std::dynamic_pointer_cast<VekTaGalleryViewController>(
            ScreenTable::makeScreen("ImageGelleryController", properties));
        EXPECT_TRUE(gallery);
        if (!gallery) return nullptr;
        openHost();
        host->presentViewController(gallery, ui::Animated::No);
        settleWithPictures();
        waitForCurrentPicture(*gallery);
        return gallery;
    }

    // Waits until the gallery's current picture has come at full size (the
    // gallery's own loads are no background work of the main loop).
    void waitForCurrentPicture(VekTaGalleryViewController& gallery) {
        ASSERT_TRUE(loop.runUntil([&] {
            auto photo = gallery.currentPhoto();
            return photo && photo->hasFullsizeLoaded();
        }));
        settleWithPictures();
    }

    // The item "i01": ten pictures.
    std::shared_ptr<VekTaGalleryViewController> openTenPictures() {
        return openGallery(base::Dictionary{{"newsID", "i01"},
                                            {"title", "城市夜景灯光秀"},
                                            {"link", "http://api.quvimarsk.test/news/imagenews/i01.json"}});
    }

    // The gallery a screen presents.
    static std::shared_ptr<VekTaGalleryViewController> galleryOver(const ui::ViewController& presenter) {
        return std::dynamic_pointer_cast<VekTaGalleryViewController>(presenter.presentedViewController());
    }

    // The controller a gallery from the screen table carries.
    static std::shared_ptr<ImageGelleryController> controllerOf(VekTaGalleryViewController& gallery) {
        const auto* held = gallery.view()->attached<std::shared_ptr<ImageGelleryController>>(
            ImageGelleryController::kAttachedKey);
        return held ? *held : nullptr;
    }

    std::shared_ptr<ui::ViewController> host;
};

}  // namespace imagenews_test
