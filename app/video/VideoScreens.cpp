/*
 * Enters a maker for each video screen in the screen table, so that other code can open a screen
 * by its name without including its class. A maker receives the opener's properties, reads the
 * ones it knows, uses a default where one is missing and returns the screen. The two makers with
 * more to decide are functions of their own, and videoNewsOf turns the forms an item can arrive in
 * into one record. registerVideoScreens has to run before one of these names is opened.
 */
#include "app/video/VideoScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/network/NullSafe.h"
#include "app/video/VideoNews.h"
#include "app/video/ondemand/DianBoMainViewController.h"
#include "app/video/players/MPMoviePlayerNewViewController.h"
#include "app/video/players/NewMoviePlayerController.h"
#include "app/video/players/VekTaCuteMovieViewControllerViewController.h"
#include "app/video/screens/PZLiveMainViewController.h"
#include "app/video/videonews/VideoNewsDetailViewController.h"
#include "app/video/videonews/VideoNewsSearchViewController.h"
#include "app/video/videonews/VideoNewsViewController.h"
#include "platform/media/MoviePlayerController.h"

namespace {

std::shared_ptr<ui::ViewController> makeFullScreenPlayer(const ScreenTable::Properties& properties) {
    const std::string* address = properties.findString("contentURL");
    auto player = address ? MPMoviePlayerNewViewController::initWithContentURL(net::URL::withString(*address))
                          : MPMoviePlayerNewViewController::create();
    // The range is checked before the cast, because a cast to an enum accepts any integer. A style
    // of 3 or -1 is ignored, and the player keeps the style it was made with.
    if (const auto style = properties.findInt("controlStyle"); style && *style >= 0 && *style <= 2) {
        player->moviePlayer()->setControlStyle(static_cast<media::MovieControlStyle>(*style));
    }
    player->setLiveBool(properties.findBool("liveBool").value_or(false));
    return player;
}

// A video news item handed over as its record, or as a dictionary of
// "newsId", "title", "src", "link", "summary" and "VedioDetailImage" (a
// missing value stays missing).
std::shared_ptr<VideoNews> videoNewsOf(const base::Value& value) {
    // The record is handed on as it is, not copied, so the screen and the opener share one object.
    if (auto record = value.asObject<VideoNews>()) return record;
    // A value that is neither record nor dictionary gives null, and the detail maker then shows no
    // item.
    if (!value.isDictionary()) return nullptr;
    auto news = VideoNews::create();
    news->newsId = stringObjectForKey(value, "newsId");
    news->title = stringObjectForKey(value, "title");
    // Looks the key up first, so that a missing or null value stays without a value, whatever
    // stringObjectForKey would make of it.
    auto given = [&value](const char* key) -> std::optional<std::string> {
        const base::Value* found = value.find(key);
        if (!found || found->isNull()) return std::nullopt;
        return stringObjectForKey(value, key);
    };
    news->src = given("src");
    news->link = given("link");
    news->summary = given("summary");
    news->VedioDetailImage = given("VedioDetailImage");
    return news;
}

std::shared_ptr<ui::ViewController> makeVideoNewsDetail(const ScreenTable::Properties& properties) {
    auto screen = VideoNewsDetailViewController::create();
    std::shared_ptr<VideoNews> news;
    // The first key present decides. If "currentVideoNews" is there but cannot be read as an item,
    // "videoNews" is not tried in its place.
    if (const base::Value* current = properties.find("currentVideoNews")) {
        news = videoNewsOf(*current);
        // Only this form also sets the screen's current item, and it does so before the item is
        // shown. The pointer may be null here.
        screen->setCurrentVideoNews(news);
    } else if (const base::Value* record = properties.find("videoNews")) {
        news = videoNewsOf(*record);
    } else {
        // With neither key present, the properties themselves are read as the item's dictionary.
        news = videoNewsOf(base::Value(properties));
    }
    if (news) screen->showDetailWithNews(news);
    return screen;
}

}  // namespace

// No screen is built here; each maker runs when its screen is asked for.
void registerVideoScreens() {
    ScreenTable::registerMaker("PZLiveMainViewController",
                               [](const ScreenTable::Properties&) { return PZLiveMainViewController::create(); });
    ScreenTable::registerMaker("MPMoviePlayerNewViewController", makeFullScreenPlayer);
    ScreenTable::registerMaker("DianBoMainViewController",
                               [](const ScreenTable::Properties&) { return DianBoMainViewController::create(); });
    ScreenTable::registerMaker("NewMoviePlayerController", [](const ScreenTable::Properties& properties) {
        const std::string* url = properties.findString("url");
        // findString answers with a pointer that is null when there is no such text, so it is
        // tested before it is read.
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
    ScreenTable::registerMaker("VideoNewsViewController",
                               [](const ScreenTable::Properties&) { return VideoNewsViewController::create(); });
    ScreenTable::registerMaker("VideoNewsDetailViewController", makeVideoNewsDetail);
    ScreenTable::registerMaker("VideoNewsSearchViewController",
                               [](const ScreenTable::Properties&) { return VideoNewsSearchViewController::create(); });
}
