#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/controllers/ViewController.h"

namespace rt {
class Timer;
}
namespace ui {
class Button;
class Control;
class Label;
class NavigationBar;
class Slider;
class Toolbar;
}  // namespace ui

// What the overlay asks of the movie screen under it.
class cuteOverlayControllerDelegate {
public:
    virtual ~cuteOverlayControllerDelegate() = default;
    virtual void closeMoviePlay() = 0;
    virtual void playMovie() = 0;
    virtual void pauseMovie() = 0;
    virtual void volumeChange(float volume) = 0;
    virtual void initSlider(ui::Slider& slider) = 0;
    virtual void initTimeLabel(ui::Label& label) = 0;
    virtual void fullScreen() = 0;
};

// The controls over the kit's movie screen: a navigation bar with the back
// button and a tool bar with play/pause, the volume slider, mute and zoom,
// built from its interface file ("cuteOverlayControllerForStreaming" or
// "…ForFile"; on a 568-point screen always the streaming layout
// "cuteOverlayNextControllerForStreaming"; "_ipad" variants on a pad).
// Locked, it ignores touches; a touch outside its controls hides both bars
// when they show, else shows them and hides them again 10 seconds later
// (a touch on a control changes neither the bars nor that count).
class cuteOverlayController : public ui::ViewController {
public:
    static constexpr const char* kStreamingInterface = "cuteOverlayControllerForStreaming";
    static constexpr const char* kFileInterface = "cuteOverlayControllerForFile";
    static constexpr const char* kTallStreamingInterface = "cuteOverlayNextControllerForStreaming";
    static constexpr double kHideDelay = 10;

    // initWithNibName:bundle:
    static std::shared_ptr<cuteOverlayController> initWithNibName(const std::string& nibName);
    std::string className() const override { return "cuteOverlayController"; }
    ~cuteOverlayController() override;

    std::shared_ptr<cuteOverlayControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<cuteOverlayControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // lockUI: — touches are ignored while locked.
    void lockUI(bool locked) { bLockUI_ = locked; }
    bool isUILocked() const { return bLockUI_; }
    bool bLockUI() const { return bLockUI_; }
    void showToolbar(bool show);
    void showNavibar(bool show);
    // YES hides both bars, NO shows both.
    void hideAllBars(bool hide);
    void hideAllToolbarsAfterDelay(int seconds);
    void handelHideOverlayToolbarsTimer();

    // The interface file's actions.
    void playButtonToggle(ui::Button& sender);
    void goBack(ui::Button& sender);
    void slideValueChanged(ui::Slider& sender);
    void fullScreen(ui::Button& sender);
    void toggleSoundState(ui::Button& sender);

    // Outlets, set by the interface file.
    const std::shared_ptr<ui::Toolbar>& toolBar() const { return toolBar_; }
    void setToolBar(std::shared_ptr<ui::Toolbar> bar) { toolBar_ = std::move(bar); }
    const std::shared_ptr<ui::NavigationBar>& naviBar() const { return naviBar_; }
    void setNaviBar(std::shared_ptr<ui::NavigationBar> bar) { naviBar_ = std::move(bar); }
    const std::shared_ptr<ui::Slider>& slider() const { return slider_; }
    void setSlider(std::shared_ptr<ui::Slider> slider) { slider_ = std::move(slider); }
    const std::shared_ptr<rt::Timer>& timer() const { return timer_; }
    float oldVolumn() const { return oldVolumn_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override;

    // Adds the overlay's interface files, and their "_ipad" variants, to the
    // nib registry.
    static void registerInterfaceFiles();

protected:
    using ui::ViewController::ViewController;

private:
    std::weak_ptr<cuteOverlayControllerDelegate> delegate_;
    std::shared_ptr<ui::Toolbar> toolBar_;
    std::shared_ptr<ui::NavigationBar> naviBar_;
    std::shared_ptr<ui::Slider> slider_;
    std::shared_ptr<rt::Timer> timer_;
    bool bLockUI_ = false;
    float oldVolumn_ = 0;
};
