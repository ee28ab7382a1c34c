#include "app/tickettabs/bus_tickets_TabBarViewController.h"

#include <map>

#include "app/tickettabs/bus_tickets_TabScreen.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/NavigationController.h"

namespace {

constexpr double kSeparatorHeight = 0.5;
constexpr const char* kSignInScreen = "NewLoginViewController";

// The one guard of tab changes, shared by every container.
int& tabChangesRunning() {
    static int running = 0;
    return running;
}
void enterTabChange() { ++tabChangesRunning(); }
void leaveTabChange() {
    if (tabChangesRunning() > 0) --tabChangesRunning();
}

// The container that shows each controller, held weakly both ways.
using ContainerLinks = std::map<std::weak_ptr<const ui::ViewController>,
                                std::weak_ptr<bus_tickets_TabBarViewController>,
                                std::owner_less<std::weak_ptr<const ui::ViewController>>>;
ContainerLinks& containerLinks() {
    static ContainerLinks links;
    return links;
}

// The controller, or the top screen of the navigation controller it is.
std::shared_ptr<ui::ViewController> screenOf(const std::shared_ptr<ui::ViewController>& controller) {
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
        return navigation->topViewController();
    }
    return controller;
}

// Through nested navigation controllers to the innermost top screen.
std::shared_ptr<ui::ViewController> innermostScreenOf(std::shared_ptr<ui::ViewController> controller) {
    while (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
        auto top = navigation->topViewController();
        if (!top) break;
        controller = top;
    }
    return controller;
}

// The screen's answers to the container, if it gives them.
bus_tickets_TabScreen* tabScreenOf(const std::shared_ptr<ui::ViewController>& screen) {
    return dynamic_cast<bus_tickets_TabScreen*>(screen.get());
}

// A screen that lays out under the tab bar.
bool laysOutUnderTabBar(const std::shared_ptr<ui::ViewController>& screen) {
    auto* tabScreen = tabScreenOf(screen);
    return tabScreen && tabScreen->laysOutUnderTabBar();
}

}  // namespace

std::shared_ptr<bus_tickets_TabBarViewController> bus_tickets_TabBarViewController::create() {
    return std::shared_ptr<bus_tickets_TabBarViewController>(new bus_tickets_TabBarViewController());
}

// ---- the container of each controller ----

std::shared_ptr<bus_tickets_TabBarViewController>
bus_tickets_TabBarViewController::bus_tickets_tabBarViewController(const ui::ViewController& controller) {
    const auto found = containerLinks().find(controller.sharedFromThis<ui::ViewController>());
    return found == containerLinks().end() ? nullptr : found->second.lock();
}

void bus_tickets_TabBarViewController::setBus_tickets_tabBarViewController(
    const ui::ViewController& controller, const std::shared_ptr<bus_tickets_TabBarViewController>& container) {
    auto& links = containerLinks();
    std::erase_if(links, [](const auto& link) { return link.first.expired() || link.second.expired(); });
    links[controller.sharedFromThis<ui::ViewController>()] = container;
}

bool bus_tickets_TabBarViewController::isChangingTabs() { return tabChangesRunning() > 0; }

// ---- tabs ----

void bus_tickets_TabBarViewController::setViewControllers(std::vector<std::shared_ptr<ui::ViewController>> controllers) {
    if (controllers == viewControllers_) return;
    viewControllers_ = std::move(controllers);
    // An emptied list empties the bar too.
    loadTabs();
}

void bus_tickets_TabBarViewController::loadTabs() {
    if (!tabBar_) return;
    std::vector<ui::TabBarItemPtr> items;
    for (const auto& controller : viewControllers_) {
        auto screen = innermostScreenOf(controller);
        auto* tabScreen = tabScreenOf(screen);
        if (auto held = tabScreen ? tabScreen->heldTabItem() : nullptr) {
            items.push_back(std::move(held));
        } else {
            items.push_back(screen->tabBarItem());
        }
    }
    tabBar_->setTabs(std::move(items));
    if (const auto index = selectedIndex()) tabBar_->setSelectedTab(*index, false);
}

std::optional<std::size_t> bus_tickets_TabBarViewController::indexOf(const ui::ViewController* controller) const {
    for (std::size_t i = 0; i < viewControllers_.size(); ++i) {
        if (viewControllers_[i].get() == controller) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> bus_tickets_TabBarViewController::selectedIndex() const {
    auto selected = selected_.lock();
    return selected ? indexOf(selected.get()) : std::nullopt;
}

void bus_tickets_TabBarViewController::setSelectedIndex(std::size_t index) {
    if (index >= viewControllers_.size()) return;
    if (tabBar_) {
        // Exactly as a tap on the bar: its delegate takes the choice.
        if (auto delegate = tabBar_->delegate()) delegate->tabBarDidSelectItemAtIndex(*tabBar_, index);
    } else {
        setSelectedViewController(viewControllers_[index]);
    }
}

void bus_tickets_TabBarViewController::tabBarDidSelectItemAtIndex(bus_tickets_TabBar&, std::size_t index) {
    if (index >= viewControllers_.size()) return;
    auto controller = viewControllers_[index];
    setSelectedViewController(controller);
    if (delegate_.expired()) return;
    std::weak_ptr<bus_tickets_TabBarViewController> weak = sharedFromThis<bus_tickets_TabBarViewController>();
    rt::DispatchQueue::main()->asyncAfter(kSelectionNoticeDelay, [weak, controller, index] {
        auto self = weak.lock();
        auto delegate = self ? self->delegate_.lock() : nullptr;
        if (delegate) {
            delegate->bus_tickets_TabBarViewControllerDidSelectedViewControllerAtIndex(*self, controller, index);
        }
    });
}

void bus_tickets_TabBarViewController::setSelectedViewController(const std::shared_ptr<ui::ViewController>& controller) {
    if (!controller || isChangingTabs()) return;
    if (dynamic_cast<bus_tickets_TabBarModalOnlyTrait*>(screenOf(controller).get())) {
        // Shown over the container; a presented controller cannot also be
        // one of its children, so the tab shown stays as it is.
        presentViewController(controller, ui::Animated::Yes);
        return;
    }
    auto previous = selected_.lock();
    if (previous == controller) return;
    selected_ = controller;
    setBus_tickets_tabBarViewController(*controller, sharedFromThis<bus_tickets_TabBarViewController>());
    if (isViewLoaded()) {
        if (previous) {
            slideBetween(previous, controller);
        } else {
            showFirst(controller);
        }
    }
    if (tabBar_) {
        if (const auto index = selectedIndex()) tabBar_->setSelectedTab(*index, previous != nullptr);
    }
}

ui::Rect bus_tickets_TabBarViewController::childFrameFor(const std::shared_ptr<ui::ViewController>& controller) {
    const ui::Rect bounds = view()->bounds();
    if (laysOutUnderTabBar(screenOf(controller))) return bounds;
    const double barTop = tabBar_ ? tabBar_->frame().origin.y : bounds.size.height;
    return ui::Rect(0, 0, bounds.size.width, barTop);
}

void bus_tickets_TabBarViewController::showFirst(const std::shared_ptr<ui::ViewController>& next) {
    enterTabChange();
    if (next->parentViewController().get() != this) addChildViewController(next);
    auto nextView = next->view();
    nextView->setFrame(childFrameFor(next));
    nextView->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    // Behind the bar; a view already here only moves back.
    if (nextView->superview() != view()) view()->addSubview(nextView);
    view()->sendSubviewToBack(nextView);
    next->didMoveToParentViewController(this);
    leaveTabChange();
}

void bus_tickets_TabBarViewController::slideBetween(const std::shared_ptr<ui::ViewController>& previous,
                                                    const std::shared_ptr<ui::ViewController>& next) {
    // The transition moves the previous tab's view away from the
    // container's view; when that view is not there (the container's view
    // was loaded again), the new tab simply goes on as a first one would.
    if (previous->parentViewController().get() != this || !previous->isViewLoaded() ||
        previous->viewIfLoaded()->superview() != view()) {
        if (previous->parentViewController().get() == this) {
            previous->willMoveToParentViewController(nullptr);
            if (auto oldView = previous->viewIfLoaded(); oldView && oldView->superview() == view()) {
                oldView->removeFromSuperview();
            }
            previous->removeFromParentViewController();
        }
        showFirst(next);
        return;
    }
    enterTabChange();
    const auto from = indexOf(previous.get());
    const auto to = indexOf(next.get());
    // How many tabs the screens travel (negative: the new one comes from the right).
    const double steps = from && to ? static_cast<double>(*from) - static_cast<double>(*to) : 0;
    previous->willMoveToParentViewController(nullptr);
    addChildViewController(next);

    auto oldView = previous->view();
    auto newView = next->view();
    const ui::Rect oldFrame = oldView->frame();
    const ui::Rect target = childFrameFor(next);
    ui::Rect start = target;
    start.origin.x = (transitionStyle_ & kSlideHorizontally) ? -(oldFrame.maxX() * steps) : 0;
    start.origin.y = (transitionStyle_ & kSlideVertically) ? -(oldFrame.maxY() * steps) : 0;
    newView->setFrame(start);
    newView->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    const bool fades = (transitionStyle_ & kCrossFade) != 0;
    if (fades) newView->setAlpha(0);
    ui::Rect oldEnd = oldFrame;
    if (transitionStyle_ & kSlideHorizontally) oldEnd.origin.x = oldFrame.maxX() * steps;
    if (transitionStyle_ & kSlideVertically) oldEnd.origin.y = oldFrame.maxY() * steps;

    // The platform's transition between the two children: it brackets their
    // appearance, runs the block as its animation and takes the old view out
    // at the end.
    std::weak_ptr<bus_tickets_TabBarViewController> weak = sharedFromThis<bus_tickets_TabBarViewController>();
    transitionFromViewController(
        previous, next, kTransitionDuration, 0,
        [weak, newView, oldView, target, oldEnd, fades] {
            // Behind every other subview, so the bar stays on top.
            if (auto self = weak.lock()) self->view()->insertSubviewAtIndex(newView, 0);
            newView->setFrame(target);
            oldView->setFrame(oldEnd);
            if (fades) {
                newView->setAlpha(1);
                oldView->setAlpha(0);
            }
        },
        [weak, previous, next](bool) {
            previous->removeFromParentViewController();
            if (auto self = weak.lock()) next->didMoveToParentViewController(self.get());
            leaveTabChange();
        });
}

void bus_tickets_TabBarViewController::displayContentController(const std::shared_ptr<ui::ViewController>& controller) {
    if (!controller) return;
    addChildViewController(controller);
    const ui::Rect bounds = view()->bounds();
    auto content = controller->view();
    content->setFrame(ui::Rect(0, 0, bounds.size.width, tabBar_ ? tabBar_->frame().origin.y : bounds.size.height));
    content->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    view()->addSubview(content);
    controller->didMoveToParentViewController(this);
}

// ---- the bar and the screens' frames ----

void bus_tickets_TabBarViewController::setTabBarHidden(bool hidden, bool animated) {
    if (hidden == isTabBarHidden_) return;
    isTabBarHidden_ = hidden;
    // Reading the view loads it, and with it the bar.
    const ui::Rect bounds = view()->bounds();
    const double height = hidden ? bounds.size.height : bounds.size.height - tabBar_->frame().size.height;
    if (auto selected = selected_.lock()) {
        // A navigation controller then lays its top screen out under its
        // own bar within the new height.
        selected->view()->setFrame(ui::Rect(0, 0, bounds.size.width, height));
    }
    ui::Rect barFrame = tabBar_->frame();
    barFrame.origin.y = height;
    auto bar = tabBar_;
    ui::View::animateWithDuration(animated ? kBarSlideDuration : 0, [bar, barFrame] { bar->setFrame(barFrame); });
}

void bus_tickets_TabBarViewController::updateChildViewControllerFrame(
    const std::shared_ptr<ui::ViewController>& controller) {
    if (!controller) return;
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller);
    auto screen = navigation ? navigation->topViewController() : controller;
    if (!navigation) navigation = screen->navigationController();
    if (auto* tabScreen = tabScreenOf(screen); tabScreen && tabScreen->learnsItsContainer()) {
        setBus_tickets_tabBarViewController(*screen, sharedFromThis<bus_tickets_TabBarViewController>());
    }
    if (!isViewLoaded()) return;
    const ui::Rect frame = childFrameFor(screen);
    // A screen in a navigation controller is laid out under its bar by
    // that controller; the navigation controller takes the frame.
    if (navigation) {
        navigation->view()->setFrame(frame);
    } else if (screen) {
        screen->view()->setFrame(frame);
    }
}

// ---- life cycle ----

void bus_tickets_TabBarViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    if (tabBar_) return;
    const ui::Rect bounds = view()->bounds();
    tabBar_ = bus_tickets_TabBar::initWithFrame(
        ui::Rect(0, bounds.size.height - kBuiltBarHeight, bounds.size.width, kBuiltBarHeight));
    tabBar_->setDelegate(std::static_pointer_cast<bus_tickets_TabBarDelegate>(
        sharedFromThis<bus_tickets_TabBarViewController>()));
    tabBar_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleTopMargin);
    isTabBarHidden_ = false;
    loadTabs();
    view()->addSubview(tabBar_);
    auto separator = ui::View::create(ui::Rect(0, 0, ui::Screen::mainScreen().bounds().size.width, kSeparatorHeight));
    separator->setName("bus_tickets_tabbar_separator");
    separator->setBackgroundColor(ui::Color::grey255(204));
    tabBar_->addSubview(separator);
}

// The bar goes with the view it sits on, so a view loaded again (after a
// memory warning) builds its own bar.
void bus_tickets_TabBarViewController::viewDidUnload() {
    ui::ViewController::viewDidUnload();
    tabBar_.reset();
}

void bus_tickets_TabBarViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    setNeedsStatusBarAppearanceUpdate();
}

bool bus_tickets_TabBarViewController::keepsTabOnReturn() const {
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(selected_.lock());
    if (!navigation) return false;
    auto visible = navigation->visibleViewController();
    if (!visible) return false;
    if (visible->className() == kSignInScreen) return true;
    auto* tabScreen = tabScreenOf(visible);
    return tabScreen && tabScreen->isOrderFlowScreen();
}

void bus_tickets_TabBarViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    const auto index = selectedIndex();
    if (!index || !tabBar_) return;
    if (keepsTabOnReturn()) {
        // The tab stays as it is; a view loaded again only gets its screen back.
        auto selected = selected_.lock();
        if (selected && (!selected->isViewLoaded() || selected->viewIfLoaded()->superview() != view())) {
            showFirst(selected);
        }
        return;
    }
    // Chosen again as by a tap: the tab's screen goes back behind the bar
    // and, shortly after, its stack returns to the first screen.
    selected_.reset();
    tabBarDidSelectItemAtIndex(*tabBar_, *index);
}

// ---- rotation: the tab shown decides (the platform passes the rotation
// itself on to the children) ----

bool bus_tickets_TabBarViewController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) {
    auto selected = selected_.lock();
    return selected ? selected->shouldAutorotateToInterfaceOrientation(orientation)
                    : ui::ViewController::shouldAutorotateToInterfaceOrientation(orientation);
}

void bus_tickets_TabBarViewController::willAnimateFirstHalfOfRotationToInterfaceOrientation(
    ui::InterfaceOrientation orientation, double duration) {
    if (auto selected = selected_.lock()) selected->willAnimateFirstHalfOfRotationToInterfaceOrientation(orientation, duration);
}

void bus_tickets_TabBarViewController::willAnimateSecondHalfOfRotationFromInterfaceOrientation(
    ui::InterfaceOrientation from, double duration) {
    if (auto selected = selected_.lock()) selected->willAnimateSecondHalfOfRotationFromInterfaceOrientation(from, duration);
}
