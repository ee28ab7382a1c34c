/*
 * Lays a back bar and a playback bar over the movie and turns taps on them into calls on a weakly
 * held delegate. initWithNibName registers the layouts and picks one by device; the layout hands
 * its bars and slider to the owner and wires the buttons, and viewDidLoad lets the delegate set up
 * the slider. The delegate therefore has to be set before the view loads. Paused and muted are
 * recorded only as the selected state of their buttons, while oldVolumn_ keeps the level to return
 * to after muting. One timer, restarted whenever a touch shows the bars, hides them again.
 */
#include "app/video/players/cuteOverlayController.h"

#include "app/video/players/PlayerSupport.h"
#include "platform/base/Guard.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"

namespace {

constexpr double kBarHeight = 44;

using player_support::isTallScreen;

// Sets the title for the normal state only; a button that toggles gets its second title from the
// caller, as play and mute do.
std::shared_ptr<ui::Button> barButton(const ui::Rect& frame, const std::string& title, const std::string& name) {
    auto button = ui::Button::create(frame);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    button->setName(name);
    return button;
}

// The overlay's layout, across the landscape screen: the navigation bar with
// "返回" at the top; the tool bar at the bottom with play/pause, the volume
// slider, mute and zoom.
std::vector<std::shared_ptr<ui::View>> buildOverlay(cuteOverlayController* owner) {
    const ui::Size size = player_support::landscapeScreenSize();
    auto root = ui::View::create(ui::Rect(0, 0, size.width, size.height));
    root->setBackgroundColor(ui::Color::clearColor());
    auto navi = ui::NavigationBar::create(ui::Rect(0, 0, size.width, kBarHeight));
    navi->setName("overlay.naviBar");
    navi->setBarStyle(ui::BarStyle::BlackTranslucent);
    navi->setBackgroundColor(ui::Color::colorWithWhite(0, 0.6));
    auto back = barButton(ui::Rect(6, 0, 60, kBarHeight), "返回", "overlay.back");
    navi->addSubview(back);
    root->addSubview(navi);

    auto tool = ui::Toolbar::create(ui::Rect(0, size.height - kBarHeight, size.width, kBarHeight));
    tool->setName("overlay.toolBar");
    tool->setBarStyle(ui::BarStyle::BlackTranslucent);
    tool->setBackgroundColor(ui::Color::colorWithWhite(0, 0.6));
    auto play = barButton(ui::Rect(6, 0, 60, kBarHeight), "暂停", "overlay.play");
    play->setTitle("播放", ui::ControlState::Selected);
    tool->addSubview(play);
    // The width leaves fixed room for the two buttons on the right: on a screen 480 wide the
    // slider runs from 76 to 334, mute from 344 to 404 and zoom from 410 to 470.
    auto volume = ui::Slider::create(ui::Rect(76, 7, size.width - 222, 30));
    volume->setName("overlay.volume");
    tool->addSubview(volume);
    auto mute = barButton(ui::Rect(size.width - 136, 0, 60, kBarHeight), "静音", "overlay.mute");
    mute->setTitle("取消静音", ui::ControlState::Selected);
    tool->addSubview(mute);
    auto zoom = barButton(ui::Rect(size.width - 70, 0, 60, kBarHeight), "全屏", "overlay.zoom");
    tool->addSubview(zoom);
    root->addSubview(tool);

    // Without an owner the views are still built, but no outlet is set and no button acts.
    if (owner) {
        // The owner must already be held by a shared_ptr at this point, so the layout cannot be
        // built from its constructor.
        auto self = owner->sharedFromThis<cuteOverlayController>();
        owner->setNaviBar(navi);
        owner->setToolBar(tool);
        owner->setSlider(volume);
        back->addTarget(self, &cuteOverlayController::goBack, ui::ControlEvent::TouchUpInside);
        play->addTarget(self, &cuteOverlayController::playButtonToggle, ui::ControlEvent::TouchUpInside);
        volume->addTarget(self, &cuteOverlayController::slideValueChanged, ui::ControlEvent::ValueChanged);
        mute->addTarget(self, &cuteOverlayController::toggleSoundState, ui::ControlEvent::TouchUpInside);
        zoom->addTarget(self, &cuteOverlayController::fullScreen, ui::ControlEvent::TouchUpInside);
    }
    return {root};
}

}  // namespace

void cuteOverlayController::registerInterfaceFiles() {
    // A pad asks for the "_ipad" variant of the name it is given: the same
    // layout, laid across its own screen.
    for (const std::string name : {kStreamingInterface, kFileInterface, kTallStreamingInterface}) {
        for (const std::string& variant : {name, name + "_ipad"}) {
            // Registration runs on every initWithNibName, so names already present are skipped;
            // three names in two variants make six entries.
            if (!ui::NibRegistry::contains(variant)) {
                ui::NibRegistry::add<cuteOverlayController>(variant, buildOverlay);
            }
        }
    }
}

std::shared_ptr<cuteOverlayController> cuteOverlayController::initWithNibName(const std::string& nibName) {
    registerInterfaceFiles();
    std::string name = nibName;
    // The suffix goes on first and the tall-screen test then replaces the whole name, so a tall
    // screen ends with the plain streaming name whatever was asked for.
    if (ui::DeviceProfile::current().idiom == ui::UserInterfaceIdiom::Pad) name += "_ipad";
    // The taller phone has one layout, the streaming one.
    if (isTallScreen()) name = kTallStreamingInterface;
    return std::shared_ptr<cuteOverlayController>(new cuteOverlayController(name));
}

cuteOverlayController::~cuteOverlayController() {
    // The timer repeats, so it is stopped here rather than left scheduled until its next firing
    // finds the overlay gone.
    if (timer_) timer_->invalidate();
}

void cuteOverlayController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    if (!slider_) return;
    if (auto delegate = delegate_.lock()) delegate->initSlider(*slider_);
    // Read after initSlider so that it takes the value the delegate gave the slider; read earlier,
    // unmuting could return to a stale level.
    oldVolumn_ = float(slider_->value());
}

void cuteOverlayController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Opens the page view that viewDidDisappear ends under the same name; the two strings have to
    // stay alike.
    sdk::AppAnalytics::beginLogPageView("cuteOverlayController");
}

void cuteOverlayController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView("cuteOverlayController");
}

void cuteOverlayController::showToolbar(bool show) {
    // A call made before the layout has set the bar changes nothing and is not remembered.
    if (toolBar_) toolBar_->setHidden(!show);
}

void cuteOverlayController::showNavibar(bool show) {
    if (naviBar_) naviBar_->setHidden(!show);
}

void cuteOverlayController::hideAllBars(bool hide) {
    showToolbar(!hide);
    showNavibar(!hide);
}

void cuteOverlayController::touchesBegan(const ui::TouchSet&, const ui::Event*) {
    if (bLockUI_) return;
    // The navigation bar stands for both: if only the tool bar was hidden, the touch still counts
    // as hiding. The timer is left running here, and its next firing merely hides hidden bars.
    if (naviBar_ && !naviBar_->isHidden()) {
        hideAllBars(true);
        return;
    }
    hideAllBars(false);
    hideAllToolbarsAfterDelay(int(kHideDelay));
}

void cuteOverlayController::hideAllToolbarsAfterDelay(int seconds) {
    // Dropping the old timer restarts the count: bars shown at 0 seconds, hidden at 4 and shown
    // again at 6 go at 16, not at 10.
    if (timer_ && timer_->isValid()) timer_->invalidate();
    // Held weakly: an overlay that has gone stops its timer.
    timer_ = rt::Timer::timer(seconds, rt::Repeats::Yes,
                              base::guard(weak_from_this(), [](ui::Responder& self, rt::Timer&) {
                                  // The cast down from Responder holds because the weak pointer
                                  // was taken from this very overlay.
                                  static_cast<cuteOverlayController&>(self).handelHideOverlayToolbarsTimer();
                              }));
    rt::RunLoop::main().addTimer(timer_, rt::kDefaultMode);
}

// Does not look at bLockUI_, so bars showing when the overlay is locked still go when the timer
// fires.
void cuteOverlayController::handelHideOverlayToolbarsTimer() { hideAllBars(true); }

void cuteOverlayController::playButtonToggle(ui::Button& sender) {
    if (auto delegate = delegate_.lock()) {
        // Selected means paused, with the title "播放". The button starts unselected, so the first
        // tap pauses; the state is read before the flip below, which happens even with no
        // delegate.
        if (sender.isSelected()) {
            delegate->playMovie();
        } else {
            delegate->pauseMovie();
        }
    }
    sender.setSelected(!sender.isSelected());
}

void cuteOverlayController::goBack(ui::Button&) {
    if (auto delegate = delegate_.lock()) delegate->closeMoviePlay();
}

void cuteOverlayController::slideValueChanged(ui::Slider& sender) {
    // Stored before the delegate is told, and kept even without one, as the level that unmuting
    // goes back to.
    oldVolumn_ = float(sender.value());
    if (auto delegate = delegate_.lock()) delegate->volumeChange(oldVolumn_);
}

// Leaves oldVolumn_ unwritten, which is what makes the way back possible: from a chosen 0.6 the
// first tap sets the slider to 0 and the second sets it to 0.6 again.
void cuteOverlayController::toggleSoundState(ui::Button& sender) {
    if (slider_) {
        // Muted: back to the volume last chosen; else down to nothing.
        slider_->setValue(sender.isSelected() ? oldVolumn_ : 0.0, ui::Animated::Yes);
        if (auto delegate = delegate_.lock()) delegate->volumeChange(float(slider_->value()));
    }
    sender.setSelected(!sender.isSelected());
}

void cuteOverlayController::fullScreen(ui::Button& sender) {
    sender.setSelected(!sender.isSelected());
    // The call carries no state, so the delegate has to know for itself which way to zoom.
    if (auto delegate = delegate_.lock()) delegate->fullScreen();
}

bool cuteOverlayController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) {
    // Only the tall screen is held to landscape; the others accept every orientation.
    if (!isTallScreen()) return true;
    return orientation == ui::InterfaceOrientation::LandscapeLeft ||
           orientation == ui::InterfaceOrientation::LandscapeRight;
}
