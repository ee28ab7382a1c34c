#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/ViewController.h"

namespace media {
class MoviePlayerController;
}
namespace ui {
class ActivityIndicatorView;
}

// A screen that plays one address full screen with the movie player's own
// controls (its Done control ends playback) and closes itself when playback
// finishes, for any reason. The caller makes it with the address, sends it
// playMovie and presents it.
class NewMoviePlayerController : public ui::ViewController {
public:
    static constexpr const char* kDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";

    static std::shared_ptr<NewMoviePlayerController> initWithUrl(std::string url);
    std::string className() const override { return "NewMoviePlayerController"; }
    ~NewMoviePlayerController() override;

    void playMovie();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override;

    const std::string& url() const { return url_; }
    const std::shared_ptr<media::MoviePlayerController>& moviePlayer() const { return moviePlayer_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& waitingIndicator() const { return waitingIndicator_; }
    // The device orientation last acted on, as its number (0 before any).
    std::int64_t currentOrientation() const { return currentOrientation_; }

protected:
    explicit NewMoviePlayerController(std::string url) : url_(std::move(url)) {}

private:
    void moviePreloadDidFinish(const fnd::Notification& notification);
    void moviePlayBackDidFinish(const fnd::Notification& notification);
    void deviceOrientationDidChange(const fnd::Notification& notification);
    void orientationChangedMethod();
    void resetFrame(ui::InterfaceOrientation orientation);

    std::string url_;
    std::shared_ptr<media::MoviePlayerController> moviePlayer_;
    std::shared_ptr<ui::ActivityIndicatorView> waitingIndicator_;
    std::int64_t currentOrientation_ = static_cast<std::int64_t>(ui::DeviceOrientation::Unknown);
    // Playback ended while the screen was still being presented, when a
    // dismissal is refused: it goes as soon as it has appeared.
    bool dismissOnAppear_ = false;
};
