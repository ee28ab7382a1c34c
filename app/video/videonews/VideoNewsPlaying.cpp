/*
 * Opens the stream player over a given screen and starts it: the player is configured, presented,
 * given the address and then told to play.
 */
#include "app/video/videonews/VideoNewsPlaying.h"

#include "app/video/players/VekTaCuteMovieViewControllerViewController.h"

namespace videonews {

std::shared_ptr<VekTaCuteMovieViewControllerViewController> playFullScreen(
    const std::shared_ptr<ui::ViewController>& presenter, const std::string& address,
    std::weak_ptr<VekTaMovieViewControllerDelegate> delegate) {
    auto player = VekTaCuteMovieViewControllerViewController::create();
    player->setBNeedFullScreen(true);
    player->setDelegate(std::move(delegate));
    presenter->presentViewController(player, ui::Animated::Yes);
    player->playStreamingMovieForM3u8(address);
    // Asked for only after the address is given; without a movie controller no play call is made.
    if (const auto& movie = player->moviePlayerController()) movie->play();
    return player;
}

}  // namespace videonews
