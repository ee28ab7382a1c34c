/*
 * Gives the ticket module's screens their shared behaviour: navigation look, tab bar, scroll area,
 * keyboard notices, a rolling-wheel spinner and alerts. The functions take the screen as an
 * argument and ask it for its wishes through bus_tickets_BaseViewControllerHooks, found by a cast;
 * a screen without these hooks gets plain defaults or is left alone. No state is kept here:
 * whether the spinner runs is stored by the screen itself. Keyboard observers are added and
 * removed by a matching pair of calls.
 */
#include "app/coach/base/ViewControllerBusTickets.h"

#include <numbers>

#include "app/coach/base/bus_tickets_AlertView.h"
#include "app/coach/base/bus_tickets_BaseViewController.h"
#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "app/tickettabs/bus_tickets_TabBar.h"
#include "app/tickettabs/bus_tickets_TabBarViewController.h"
#include "app/tickettabs/bus_tickets_ThemeMgr.h"
#include "app/util/Utility.h"
#include "platform/base/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kScreenWidth = 320;
constexpr double kDefaultContentHeight = 460;
constexpr double kModuleTabBarHeight = 49;
constexpr double kStatusBarHeight = 20;
constexpr double kBarBorderAlpha = 0.9;

bool onSystem7OrLater() { return ui::DeviceProfile::current().systemVersionFloat() >= 7; }

// A screen without hooks counts as not full screen.
bool answersFullScreen(bus_tickets_BaseViewControllerHooks* hooks) { return hooks && hooks->wantsFullScreen(); }

// The module's root screens are recognised by their title image alone. A screen with no title
// image, or with another one, is not a root.
bool isModuleRoot(const std::optional<std::string>& titleImage) {
    return titleImage && (*titleImage == ViewControllerBusTickets::kDashboardTitleImage ||
                          *titleImage == ViewControllerBusTickets::kOrderManagerTitleImage ||
                          *titleImage == ViewControllerBusTickets::kKnowledgeTitleImage);
}

}  // namespace

// Null when the screen does not implement the hooks, so callers test the result before they use
// it.
bus_tickets_BaseViewControllerHooks* ViewControllerBusTickets::hooksOf(ui::ViewController& screen) {
    return dynamic_cast<bus_tickets_BaseViewControllerHooks*>(&screen);
}

// ---- navigation look ----

void ViewControllerBusTickets::customizeView(ui::ViewController& screen) { applyLook(screen, Back::PopsOrCloses); }

// For a screen that must close as a whole: its back button dismisses even where the title image
// would have let it pop.
void ViewControllerBusTickets::customizeViewDismiss(ui::ViewController& screen) {
    applyLook(screen, Back::AlwaysCloses);
}

void ViewControllerBusTickets::applyLook(ui::ViewController& screen, Back back) {
    auto* hooks = hooksOf(screen);
    applyTitle(screen, hooks);
    auto navigation = screen.navigationController();
    if (navigation && hooks) {
        navigation->navigationBar()->setBackgroundImage(ui::Image::imageNamed(hooks->navBarBGImageName()),
                                                        ui::BarMetrics::Default);
    }
    // Done for a screen without hooks too; the custom button below is added only when there are
    // hooks to name its image.
    screen.navigationItem()->setHidesBackButton(true);
    if (hooks) addBackButton(screen, *hooks, back);
    applyTabBar(screen, hooks);
}

// A text title wins over an image. With neither, the title view is an image view without an image.
void ViewControllerBusTickets::applyTitle(ui::ViewController& screen, bus_tickets_BaseViewControllerHooks* hooks) {
    const auto text = hooks ? hooks->titleNav() : std::nullopt;
    if (text) {
        screen.navigationItem()->setTitleView(Utility::navTitleView(*text));
        return;
    }
    const auto imageName = hooks ? hooks->titleImageViewName() : std::nullopt;
    auto image = imageName ? ui::Image::imageNamed(*imageName) : nullptr;
    screen.navigationItem()->setTitleView(ui::ImageView::createWithImage(image));
}

void ViewControllerBusTickets::addBackButton(ui::ViewController& screen, bus_tickets_BaseViewControllerHooks& hooks,
                                             Back back) {
    const auto imageName = hooks.backImageName();
    // A left item already in place is kept, so applying the look again neither replaces the button
    // nor adds a second. Without an image name there is no button.
    if (screen.navigationItem()->leftBarButtonItem() || !imageName) return;
    auto button = ui::Button::create();
    button->setName("bus_tickets_back");
    button->setImage(ui::Image::imageNamed(*imageName), ui::ControlState::Normal);
    if (onSystem7OrLater()) {
        button->setFrame(ui::Rect(0, 10, 12, 21));
    } else {
        // The frame is 22 wide, but the left inset of 10 leaves 12 for the image, the same width
        // as on system 7.
        button->setFrame(ui::Rect(10, 10, 22, 21));
        button->setImageEdgeInsets(ui::EdgeInsets(0, 10, 0, 0));
    }
    // A root has nothing below it to pop to, so its button closes the module's screens instead.
    const bool closes = back == Back::AlwaysCloses || isModuleRoot(hooks.titleImageViewName());
    // The screen holds the button through its navigation item, so a strong reference in the action
    // would keep both alive for good.
    std::weak_ptr<ui::ViewController> weak = screen.sharedFromThis<ui::ViewController>();
    button->addAction(closes ? "firstBackButtonClicked" : "onBackButtonClicked",
                      base::guard(weak,
                                  [closes](ui::ViewController& self, ui::Control&, const ui::Event*) {
                                      // Closing skips the screen's own back handler; only the
                                      // popping button offers it the choice.
                                      if (closes) return firstBackButtonClicked(self);
                                      // The screen may answer its back button in its own way.
                                      if (auto* own = hooksOf(self)) return own->onBackButtonClicked();
                                      onBackButtonClicked(self);
                                  }),
                      ui::ControlEvent::TouchUpInside);
    screen.navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::createWithCustomView(button));
}

void ViewControllerBusTickets::applyTabBar(ui::ViewController& screen, bus_tickets_BaseViewControllerHooks* hooks) {
    auto container = bus_tickets_ThemeMgr::instance()->rootTabVC();
    if (container) {
        // The tab bar is shown only on request: a screen without hooks hides it. The child's frame
        // is brought up to date after the bar has been switched.
        const bool showsBar = hooks && hooks->showTabBar();
        container->setTabBarHidden(!showsBar, false);
        container->updateChildViewControllerFrame(screen.sharedFromThis<ui::ViewController>());
    }

    // The bar's translucency follows the screen with or without a container.
    auto navigation = screen.navigationController();
    const bool fullScreen = answersFullScreen(hooks);
    if (navigation) navigation->navigationBar()->setTranslucent(fullScreen);
    if (!container) return;
    // Full screen implies a see-through border; a screen can also ask for that alone, without its
    // navigation bar becoming translucent.
    const bool seeThrough = fullScreen || (hooks && hooks->wantsTabBarTransparent());
    if (auto bar = container->tabBar()) {
        bar->setBorderBackgroundColor(seeThrough ? ui::Color::whiteColor().colorWithAlphaComponent(kBarBorderAlpha)
                                                 : ui::Color::whiteColor());
    }
}

// Does nothing for a screen outside a navigation controller.
void ViewControllerBusTickets::onBackButtonClicked(ui::ViewController& screen) {
    if (auto navigation = screen.navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void ViewControllerBusTickets::firstBackButtonClicked(ui::ViewController& screen) {
    screen.dismissViewControllerAnimated(ui::Animated::Yes);
}

// Despite the name, a screen that wants full screen gets all its edges extended; the others get
// none. Systems without extended layout are left untouched.
void ViewControllerBusTickets::disableFullScreen(ui::ViewController& screen) {
    if (!ui::ViewController::respondsToExtendedLayout()) return;
    screen.setEdgesForExtendedLayout(answersFullScreen(hooksOf(screen)) ? ui::RectEdge::All : ui::RectEdge::None);
}

// ---- scroll container ----

void ViewControllerBusTickets::autoAdjustScrollView(ui::ViewController& screen) {
    auto* hooks = hooksOf(screen);
    if (!hooks) return;
    auto scroll = hooks->mainScrollContainer();
    if (!scroll) return;
    const long content = hooks->scrollContentHeight();
    // A content height of zero or less means the screen gave none, and 460 is used.
    scroll->setContentSize(ui::Size(kScreenWidth, content > 0 ? static_cast<double>(content) : kDefaultContentHeight));

    const bool fullScreen = hooks->wantsFullScreen();
    // Full screen gains 44 points on either device. For example, a tall device with the tab bar
    // and no full screen gets 504 - 49 = 455, and one with full screen on system 7 gets 548 + 20 =
    // 568. In full screen the tab bar takes nothing off.
    double height = bus_tickets_CommonMgr::isTallDevice() ? (fullScreen ? 548 : 504) : (fullScreen ? 460 : 416);
    if (hooks->showTabBar() && !fullScreen) {
        height -= kModuleTabBarHeight;
    } else if (fullScreen && onSystem7OrLater()) {
        height += kStatusBarHeight;
    }
    // Taken off last, whatever the branch above did; zero and negative values are ignored.
    if (hooks->extraBottomHeight() > 0) height -= static_cast<double>(hooks->extraBottomHeight());
    scroll->setFrame(ui::Rect(0, 0, kScreenWidth, height));
    scroll->flashScrollIndicators();
}

// ---- keyboard ----

void ViewControllerBusTickets::registerKeyboardEvents(const std::shared_ptr<ui::ViewController>& screen) {
    // The check for hooks here is what lets the observers below use hooksOf() without testing it
    // again: it is the same object, if it is still alive.
    if (!screen || !hooksOf(*screen)) return;
    auto& centre = fnd::NotificationCenter::defaultCenter();
    std::weak_ptr<ui::ViewController> weak = screen;
    // Shared by two notifications, so keyboardWillShow() runs after the keyboard has appeared and
    // again when its frame is about to change. The weak pointer keeps the observer from prolonging
    // the screen's life.
    auto show = [weak](const fnd::Notification& notification) {
        if (auto strong = weak.lock()) hooksOf(*strong)->keyboardWillShow(notification);
    };
    centre.addObserver(weak, show, ui::kKeyboardDidShowNotification);
    centre.addObserver(
        weak,
        [weak](const fnd::Notification& notification) {
            if (auto strong = weak.lock()) hooksOf(*strong)->keyboardWillHide(notification);
        },
        ui::kKeyboardWillHideNotification);
    if (ui::DeviceProfile::current().systemVersionFloat() >= 5) {
        centre.addObserver(weak, show, ui::kKeyboardWillChangeFrameNotification);
    }
}

void ViewControllerBusTickets::unregisterKeyboardEvents(const std::shared_ptr<ui::ViewController>& screen) {
    auto& centre = fnd::NotificationCenter::defaultCenter();
    const std::weak_ptr<void> weak = screen;
    // Names the same three notifications as the registration, without asking for the system
    // version. A notification added there has to be added here too.
    for (const char* name : {ui::kKeyboardDidShowNotification, ui::kKeyboardWillHideNotification,
                             ui::kKeyboardWillChangeFrameNotification}) {
        centre.removeObserver(weak, name);
    }
}

std::optional<ui::Rect> ViewControllerBusTickets::currentKeyboardFrameByNotification(
    const fnd::Notification& notification) {
    // Takes the frame at the end of the keyboard's movement, not the one it starts from.
    return ui::rectFromUserInfo(notification.userInfo, ui::kKeyboardFrameEndUserInfoKey);
}

// Goes down the view tree and makes each text field give up the keyboard. The root itself is not
// examined, and neither text fields' own subviews nor other kinds of text input are touched.
void ViewControllerBusTickets::resignAllTextInputFromRootView(const std::shared_ptr<ui::View>& root) {
    if (!root) return;
    for (const auto& subview : root->subviews()) {
        if (auto field = std::dynamic_pointer_cast<ui::TextField>(subview)) {
            field->resignFirstResponder();
        } else if (!subview->subviews().empty()) {
            resignAllTextInputFromRootView(subview);
        }
    }
}

// ---- rolling-wheel spinner ----

void ViewControllerBusTickets::startSpin(ui::ViewController& screen, const std::shared_ptr<ui::View>& wheel,
                                         const std::shared_ptr<ui::View>& shadow) {
    auto* hooks = hooksOf(screen);
    // A second start while the wheel is turning is refused, since it would run two chains of steps
    // on the same views.
    if (!hooks || !wheel || !shadow || !hooks->spinnerEnabled() || hooks->animating()) return;
    wheel->setHidden(false);
    shadow->setHidden(false);
    // Set before the first step, because each step's completion reads the flag to decide whether
    // to go on.
    hooks->setAnimating(true);
    ui::Rect frame = wheel->frame();
    frame.origin.x = 80;
    wheel->setFrame(frame);
    const ui::Rect wheelFrame = wheel->frame();
    const ui::Point centre = wheel->center();
    // Puts the shadow's top edge on the wheel's bottom edge. A wheel 40 high centred at y 100 and
    // a shadow 10 high give 100 + 20 + 5 = 125.
    shadow->setCenter(
        ui::Point(centre.x, centre.y + wheelFrame.size.height / 2 + shadow->frame().size.height / 2));
    spinView(screen, wheel, shadow, ui::animation_option::kCurveEaseIn);
}

void ViewControllerBusTickets::stopSpin(ui::ViewController& screen, const std::shared_ptr<ui::View>& wheel,
                                        const std::shared_ptr<ui::View>& shadow) {
    auto* hooks = hooksOf(screen);
    if (!hooks || !hooks->spinnerEnabled()) return;
    // Only the flag is cleared; the step under way is not cut short. Its completion sees the flag,
    // runs one last slowing step on the now hidden views and ends the chain.
    hooks->setAnimating(false);
    if (wheel) wheel->setHidden(true);
    if (shadow) shadow->setHidden(true);
}

// Runs one step and starts the next from its completion. The curves go from ease-in through any
// number of linear steps to a single ease-out.
void ViewControllerBusTickets::spinView(ui::ViewController& screen, const std::shared_ptr<ui::View>& wheel,
                                        const std::shared_ptr<ui::View>& shadow, ui::AnimationOptions curve) {
    std::weak_ptr<ui::ViewController> weakScreen = screen.sharedFromThis<ui::ViewController>();
    std::weak_ptr<ui::View> weakWheel = wheel;
    std::weak_ptr<ui::View> weakShadow = shadow;
    ui::View::animateWithDuration(
        kSpinStepDuration, 0, curve,
        [wheel, shadow] {
            // A quarter turn each time, so four steps make a full turn. The change adds to the
            // current transform and the wheel continues from where it stands.
            wheel->setTransform(wheel->transform().rotated(std::numbers::pi / 2));
            moveSpinView(*wheel, *shadow);
        },
        [weakScreen, weakWheel, weakShadow, curve](bool finished) {
            auto screen = weakScreen.lock();
            auto wheel = weakWheel.lock();
            auto shadow = weakShadow.lock();
            // An interrupted step or a view that has gone ends the chain here.
            if (!finished || !screen || !wheel || !shadow) return;
            auto* hooks = hooksOf(*screen);
            if (hooks->animating()) {
                spinView(*screen, wheel, shadow, ui::animation_option::kCurveLinear);
            } else if (curve != ui::animation_option::kCurveEaseOut) {
                spinView(*screen, wheel, shadow, ui::animation_option::kCurveEaseOut);
            }
        });
}

// Moves both views 15 points to the right, or 160 back once the wheel's centre has reached 240.
// From a centre of 100 it goes 115, 130 and so on to 250, then to 90.
void ViewControllerBusTickets::moveSpinView(ui::View& wheel, ui::View& shadow) {
    const ui::Rect frame = wheel.frame();
    const double centreX = frame.origin.x + frame.size.width / 2;
    // Worked out once, before the wheel moves, so that the shadow makes the same move and stays
    // beneath it.
    const double dx = centreX >= 240 ? -160 : 15;
    for (ui::View* view : {&wheel, &shadow}) {
        const ui::Point centre = view->center();
        view->setCenter(ui::Point(centre.x + dx, centre.y));
    }
}

// ---- alerts ----

void ViewControllerBusTickets::showNetworkNotAvailableAlert() { showAlert(kNetworkNotAvailable); }

void ViewControllerBusTickets::showAlert(const std::string& text, std::function<void()> completion) {
    auto alert = bus_tickets_AlertView::initWithTitle(kAlertTitle, text, std::nullopt, kAlertButton, false);
    // Set before the alert is shown, so that the button has its action from the start. Without a
    // left title this is the alert's only button.
    alert->setRightBlock(std::move(completion));
    // The window keeps the alert until its button closes it.
    alert->show();
}

std::shared_ptr<ui::TableViewCell> ViewControllerBusTickets::getCellFromInnerView(
    const std::shared_ptr<ui::View>& view) {
    // Starts with the view itself, so a cell is its own answer, and the nearest cell wins. A null
    // view, or one outside a cell, gives null.
    for (auto current = view; current; current = current->superview()) {
        if (auto cell = std::dynamic_pointer_cast<ui::TableViewCell>(current)) return cell;
    }
    return nullptr;
}
