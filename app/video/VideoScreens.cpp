#include "app/video/VideoScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/video/live/PZLiveDetailViewController.h"
#include "app/video/ondemand/DianBoMainViewController.h"
#include "app/video/players/MPMoviePlayerNewViewController.h"
#include "app/video/players/NewMoviePlayerController.h"
#include "app/video/players/VekTaCuteMovieViewControllerViewController.h"
#include "app/video/screens/PZLiveMainViewController.h"
#include "platform/media/MoviePlayerController.h"

namespace {

std::shared_ptr<ui::ViewController> makeFullScreenPlayer(const ScreenTable::Properties& properties) {
    const std::string* address = properties.findString("contentURL");
    auto player = address ? MPMoviePlayerNewViewController::initWithContentURL(net::URL::withString(*address))
                          : MPMoviePlayerNewViewController::create();
    if (const auto style = properties.findInt("controlStyle"); style && *style >= 0 && *style <= 2) {
        player->moviePlayer()->setControlStyle(static_cast<media::MovieControlStyle>(*style));
    }
    player->setLiveBool(properties.findBool("liveBool").value_or(false));
    return player;
}

}  // namespace

void registerVideoScreens() {
    ScreenTable::registerMaker("PZLiveMainViewController",
                               [](const ScreenTable::Properties&) { return PZLiveMainViewController::create(); });
    ScreenTable::registerMaker("MPMoviePlayerNewViewController", makeFullScreenPlayer);
    ScreenTable::registerMaker("PZLiveDetailViewController", [](const ScreenTable::Properties& properties) {
        auto detail = PZLiveDetailViewController::create();
        detail->setChannelModel(properties["channelModel"].asObject<PZLiveChannelModel>());
        return detail;
    });
    ScreenTable::registerMaker("DianBoMainViewController",
                               [](const ScreenTable::Properties&) { return DianBoMainViewController::create(); });
    ScreenTable::registerMaker("NewMoviePlayerController", [](const ScreenTable::Properties& properties) {
        const std::string* url = properties.findString("url");
        auto screen = NewMoviePlayerController::initWithUrl(url ? *url : std::string());
        screen->playMovie();
        return screen;
    });
    ScreenTable::registerMaker("VekTaCuteMovieViewControllerViewController",
                               [](const ScreenTable::Properties& properties) {
                                   auto screen = VekTaCuteMovieViewControllerViewController::create();
                                   screen->setBNeedFullScreen(properties.findBool("bNeedFullScreen").value_or(false));
                                   return screen;
                               });
}
