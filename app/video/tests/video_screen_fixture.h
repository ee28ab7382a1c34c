#pragma once

// The fixture of the live channel detail's and the on-demand screens' tests:
// the backend screen fixture with the comment services and the advert host
// installed, the video screens registered over the application's bundle,
// and the shared embedded player, share centre and tracking settings reset.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/tests/backend_screen_fixture.h"
#include "app/share/QVShareCenter.h"
#include "app/storage/Resource.h"
#include "app/video/players/JHPlayerView.h"
#include "app/video/tests/video_fixture.h"
#include "app/video/tracking/PlayTracking.h"
#include "backend/NewsCommunity.h"
#include "backend/VideoAdverts.h"

namespace video_test {

class VideoScreenTest : public kit_test::BackendScreenTest {
protected:
    void SetUp() override {
        Resource::freeResource();  // the database of this test's application root
        BackendScreenTest::SetUp();
        backend::NewsCommunity::install(server);
        backend::VideoAdverts::install(server);
        ScreenTable::resetForTesting();
        registerVideoScreens();
    }
    void TearDown() override {
        JHPlayerView::resetForTesting();
        QVShareCenter::resetForTesting();
        BackendScreenTest::TearDown();
        Resource::freeResource();
        ScreenTable::resetForTesting();
        PlayTrackSettings::resetToDefaults();
    }
    std::optional<std::string> appBundle() override { return QV_RESOURCES_DIR; }

    // Replies and pictures in, and the presentation animations finished.
    void settleAndAnimate() {
        settleWithPictures();
        loop.advance(1);
        settleWithPictures();
    }

    // What the screen (or the stack it is in) presents.
    std::shared_ptr<ui::ViewController> presented(const ui::ViewController& screen) const {
        auto shown = screen.presentedViewController();
        if (!shown && navigation) shown = navigation->presentedViewController();
        return shown;
    }
};

}  // namespace video_test
