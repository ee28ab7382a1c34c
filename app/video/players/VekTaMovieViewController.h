#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/foundation/NotificationCenter.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/net/URL.h"
#include "platform/ui/controllers/ViewController.h"

namespace ui {
class ActivityIndicatorView;
class Label;
}  // namespace ui

class VekTaMovieViewController;

// The screen that presented a kit movie screen.
class VekTaMovieViewControllerDelegate {
public:
    virtual ~VekTaMovieViewControllerDelegate() = default;
    // The delegate dismisses the player screen.
    virtual void moviePlayerWillClose(VekTaMovieViewController& player) = 0;
    virtual void mediaIsPreparedToPlay(VekTaMovieViewController& player) {}
};

// The kit's movie screen: a movie player without controls of its own,
// scaled to fit, starting by itself once prepared, with an overlay
// controller laid over it, a spinner until the movie is prepared, remote
// control play and pause, and an alert "错误" when playback fails (the
// movie view then goes; the screen stays until the user goes back). A pause
// the user did not ask for is undone. Portrait only.
class VekTaMovieViewController : public ui::ViewController {
public:
    static std::shared_ptr<VekTaMovieViewController> create(std::string nibName = {});
    std::string className() const override { return "VekTaMovieViewController"; }
    ~VekTaMovieViewController() override;

    void setDelegate(std::weak_ptr<VekTaMovieViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<VekTaMovieViewControllerDelegate> delegate() const { return delegate_.lock(); }
    const std::shared_ptr<media::MoviePlayerController>& moviePlayerController() const { return moviePlayerController_; }
    void setMoviePlayerController(std::shared_ptr<media::MoviePlayerController> value) {
        moviePlayerController_ = std::move(value);
    }
    const std::shared_ptr<ui::ViewController>& overlayController() const { return overlayController_; }
    void setOverlayController(std::shared_ptr<ui::ViewController> overlay) { overlayController_ = std::move(overlay); }
    bool isPlaying() const { return isPlaying_; }
    void setIsPlaying(bool playing) { isPlaying_ = playing; }
    const std::shared_ptr<ui::ActivityIndicatorView>& spinner() const { return spinner_; }
    const std::shared_ptr<ui::View>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<ui::Label>& backgroundViewLabel() const { return backgroundViewLabel_; }

    void playMovieFile(const net::URL& url);
    void playMovieStreamForMp4(const net::URL& url);
    void playMovieStreamForM3u8(const net::URL& url);
    void createAndPlayMovieForURL(const net::URL& url, media::MovieSourceType sourceType);
    // Nothing for no error; else the alert.
    void displayError(const fnd::Error* error);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;
    void remoteControlReceived(const ui::Event& event) override;
    bool canBecomeFirstResponder() const override { return true; }
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override {
        return orientation == ui::InterfaceOrientation::Portrait;
    }
    bool shouldAutorotate() override { return true; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override { refreshMoviePlayerView(); }

    // Interface-file outlets; the layout builds them.
    void setSpinner(std::shared_ptr<ui::ActivityIndicatorView> spinner) { spinner_ = std::move(spinner); }
    void setBackgroundView(std::shared_ptr<ui::View> view) { backgroundView_ = std::move(view); }
    void setBackgroundViewLabel(std::shared_ptr<ui::Label> label) { backgroundViewLabel_ = std::move(label); }

protected:
    using ui::ViewController::ViewController;

    void createAndConfigurePlayerWithURL(const net::URL& url, media::MovieSourceType sourceType);
    void applyUserSettingsToMoviePlayer();
    void addOverlayView();
    void removeOverlayView();
    void refreshMoviePlayerView();
    void installMovieNotificationObservers();
    void removeMovieNotificationHandlers();
    void deletePlayerAndNotificationObservers();
    void removeMovieViewFromViewHierarchy();
    // The spinner sized to fit and turning; stopped.
    void showLoadingSpinner();
    void hideLoadingSpinner();
    void listenerToHeadSet();
    void removeHeadSetListener();

    virtual void mediaIsPreparedToPlayDidChange(const fnd::Notification& notification);
    virtual void moviePlayBackDidFinish(const fnd::Notification& notification);
    void moviePlayBackStateDidChange(const fnd::Notification& notification);
    void loadStateDidChange(const fnd::Notification&) {}
    void audioRouteChanged(const fnd::Notification&);

    std::weak_ptr<VekTaMovieViewControllerDelegate> delegate_;
    std::shared_ptr<media::MoviePlayerController> moviePlayerController_;
    std::shared_ptr<ui::ViewController> overlayController_;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
    std::shared_ptr<ui::View> backgroundView_;
    std::shared_ptr<ui::Label> backgroundViewLabel_;
    bool isPlaying_ = false;
};
