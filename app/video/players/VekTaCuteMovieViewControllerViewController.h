#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/video/players/VekTaMovieViewController.h"
#include "app/video/players/cuteOverlayController.h"
#include "platform/ui/app/Screen.h"

// The kit's landscape stream player: the movie screen turned a quarter turn
// with the overlay over it, locked until the movie is prepared, then showing
// its tool bar and hiding its bars 10 seconds later. An empty address, or
// one without a scheme, turns the screen and plays nothing. With
// bNeedFullScreen (a pad) it follows the device between orientations.
// Closing asks the delegate once; asked while the screen is still coming
// up, it waits until the screen has appeared.
class VekTaCuteMovieViewControllerViewController : public VekTaMovieViewController,
                                                   public cuteOverlayControllerDelegate {
public:
    static constexpr const char* kInterfaceFile = "VekTaCuteMovieViewControllerViewController";
    static constexpr const char* kTallInterfaceFile = "VekTaCuteMovieNextViewControllerViewController";

    // initWithNibName:bundle: on an iPad the screen is full screen and a given
    // name takes the "_ipad" suffix; a 568-point-high screen takes
    // kTallInterfaceFile whatever was asked.
    static std::shared_ptr<VekTaCuteMovieViewControllerViewController> initWithNibName(std::string nibName);
    // init: initWithNibName with no name (or the name given).
    static std::shared_ptr<VekTaCuteMovieViewControllerViewController> create(std::string nibName = {}) {
        return initWithNibName(std::move(nibName));
    }
    std::string className() const override { return "VekTaCuteMovieViewControllerViewController"; }
    ~VekTaCuteMovieViewControllerViewController() override;

    bool bNeedFullScreen() const { return bNeedFullScreen_; }
    void setBNeedFullScreen(bool need) { bNeedFullScreen_ = need; }
    bool bFullScreen() const { return bFullScreen_; }
    bool hiddenBool() const { return hiddenBool_; }
    // The device orientation last acted on, as its number (0 before any).
    std::int64_t currentOrientation() const { return currentOrientation_; }

    void playStreamingMovieForM3u8(const std::string& address);
    void playStreamingMovieForMp4(const std::string& address);
    void playMovie(const std::string& path);
    std::shared_ptr<cuteOverlayController> overlay() const;

    // The overlay's requests.
    void closeMoviePlay() override;
    void playMovie() override;
    void pauseMovie() override;
    void volumeChange(float volume) override;
    void initSlider(ui::Slider& slider) override;
    void initTimeLabel(ui::Label&) override {}
    void fullScreen() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    ui::StatusBarStyle preferredStatusBarStyle() override { return ui::StatusBarStyle::LightContent; }
    bool prefersStatusBarHidden() override { return hiddenBool_; }
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override;

    static void registerInterfaceFiles();

protected:
    using VekTaMovieViewController::VekTaMovieViewController;
    void mediaIsPreparedToPlayDidChange(const fnd::Notification& notification) override;

private:
    // Turns the screen to landscape; false when the address is not playable.
    bool prepareStream(const std::string& address, const char* overlayInterface);
    void deviceOrientationDidChange(const fnd::Notification& notification);
    void orientationChangedMethod();
    // Stops the movie, brings the status bar back and asks the delegate to
    // close the screen.
    void finishClosing();

    bool bNeedFullScreen_ = false;
    bool bFullScreen_ = false;
    bool hiddenBool_ = false;
    // 返回 was pressed: the screen is on its way out.
    bool closing_ = false;
    // The device's turns are followed (and reported) while this screen lives.
    std::int64_t currentOrientation_ = static_cast<std::int64_t>(ui::DeviceOrientation::Unknown);
};
