#pragma once

// The fixture of the live channel detail's and the on-demand screens' tests:
// the backend screen fixture with the comment services and the advert host
// installed, the video screens registered, the pictures those screens name,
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

inline const std::vector<kit_test::Artwork>& screenArtwork() {
    static const std::vector<kit_test::Artwork> all = {
        {"Public-BackBtn", 44, 44, ui::Color::rgb255(120, 150, 220)},
        {"Public-BackBtnOn", 44, 44, ui::Color::rgb255(100, 130, 200)},
        {"Public-NarBar-Image", 320, 64, ui::Color::rgb255(88, 120, 201)},
        {"defaultList", 63, 35, ui::Color::rgb255(210, 210, 210)},
        {"DianBo_CellBack", 64, 66, ui::Color::rgb255(235, 238, 245)},
        {"DianBo_CellBTN", 37, 37, ui::Color::rgb255(92, 190, 233)},
        {"TableBar_Background_Image", 320, 49, ui::Color::rgb255(240, 240, 240)},
        {"Public_commentMark_Image", 246, 32, ui::Color::rgb255(255, 255, 255)},
        {"infoNews_fx", 27, 26, ui::Color::rgb255(92, 190, 233)},
        {"Live_Comment_BackImage", 55, 24, ui::Color::rgb255(255, 255, 255)},
        {"Live_Comment_BackImageON", 55, 24, ui::Color::rgb255(230, 230, 230)},
        {"Live_commentNull_Image", 50, 44, ui::Color::rgb255(92, 190, 233)},
        {"Live_commentNull_ImageON", 50, 44, ui::Color::rgb255(60, 150, 200)},
        {"jhvideoplayer_play_mini", 24, 24, ui::Color::rgb255(250, 250, 250)},
        {"jhvideoplayer_pause_mini", 24, 24, ui::Color::rgb255(250, 200, 200)},
        {"jhvideoplayer_progress_indicate", 14, 14, ui::Color::rgb255(250, 250, 250)},
        {"Public_InputBackGround_Image", 320, 49, ui::Color::rgb255(240, 240, 240)},
        {"live_playing", 74, 15, ui::Color::rgb255(92, 190, 233)},
        {"Live_AudioStop_Image", 26, 26, ui::Color::rgb255(92, 190, 233)},
        {"Live_VideoMark_Image_2", 26, 26, ui::Color::rgb255(230, 70, 60)},
    };
    return all;
}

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
    void writeArtwork(const std::string& folder) override {
        video_test::writeArtwork(folder);
        kit_test::writeArtwork(folder, screenArtwork());
    }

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
