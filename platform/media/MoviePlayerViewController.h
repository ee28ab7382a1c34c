#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/net/URL.h"
#include "platform/ui/controllers/ViewController.h"

namespace media {

class MoviePlayerController;

// The movie player's screen (MPMoviePlayerViewController): a black view
// holding the player's view, whose player uses the full-screen control
// style. The player starts loading when the screen is about to appear and
// plays by itself once prepared. At creation the screen observes its
// player's playback-did-finish notification and then dismisses itself
// (animated); a subclass that handles the end itself removes that
// observation (it is this screen's, by name and player) and adds its own.
//
// A screen that is never shown (its view never loads) only carries its
// player: callers set the content address and call play themselves.
class MoviePlayerViewController : public ui::ViewController {
public:
    static std::shared_ptr<MoviePlayerViewController> create(std::optional<net::URL> contentURL = std::nullopt);
    std::string className() const override { return "MPMoviePlayerViewController"; }

    const std::shared_ptr<MoviePlayerController>& moviePlayer() const { return moviePlayer_; }

    void loadView() override;
    void viewWillAppear(bool animated) override;

protected:
    explicit MoviePlayerViewController(std::optional<net::URL> contentURL);

    // The factory of this class and its subclasses: builds the screen, then
    // observes the player's finish (which needs the screen's shared pointer).
    template <class T>
    static std::shared_ptr<T> adopt(T* raw) {
        std::shared_ptr<T> screen(raw);
        screen->observePlaybackFinished();
        return screen;
    }

    // The end of playback: dismisses the screen when it is presented.
    virtual void moviePlayerPlaybackDidFinish(const fnd::Notification& notification);

private:
    void observePlaybackFinished();

    std::shared_ptr<MoviePlayerController> moviePlayer_;
};

}  // namespace media
