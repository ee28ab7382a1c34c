/*
 * Keeps a row of child controllers and shows the selected one's view in a content view above the
 * tab bar. A choice made in code and a tap that picks another tab both end in show(), which sends
 * the appearance callbacks, moves the selection and swaps the views; setViewControllers clears the
 * selection and takes the same path. Before the view is loaded a choice is just recorded, and
 * loadView then puts the selected view in. The rotation answers come from one policy shared by the
 * process.
 */
#include "platform/ui/controllers/TabBarController.h"

#include <algorithm>

#include "platform/base/Guard.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/NavigationController.h"

namespace ui {

std::shared_ptr<TabBarController> TabBarController::create() {
    return std::shared_ptr<TabBarController>(new TabBarController());
}

std::shared_ptr<TabBar> TabBarController::tabBar() {
    if (!bar_) {
        bar_ = TabBar::create();
        // The controller owns the bar and the bar holds this handler, so a strong pointer here
        // would be a cycle that keeps both alive.
        std::weak_ptr<TabBarController> weak = sharedFromThis<TabBarController>();
        bar_->setTapHandler(
            base::guard(weak, [](TabBarController& tabs, std::size_t index) { tabs.userSelectedIndex(index); }));
    }
    return bar_;
}

void TabBarController::loadView() {
    auto view = View::create(Screen::mainScreen().bounds());
    view->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    container_ = View::create(view->bounds());
    container_->setName("tab.content");
    view->addSubview(container_);
    view->addSubview(tabBar());
    setView(view);
    // setView has run by now, so a selected controller whose loading asks for this controller's
    // view gets it instead of starting a second load.
    if (auto selected = selectedViewController()) container_->addSubview(selected->view());
    layoutContent();
}

// One hiding screen anywhere above the root is enough: with root, A (hides) and B on the stack,
// the bar stays hidden while B is on top. The size test also keeps begin() + 1 off an empty stack.
bool TabBarController::selectedStackHidesBottomBar() const {
    auto navigation = std::dynamic_pointer_cast<NavigationController>(selectedViewController());
    if (!navigation || navigation->viewControllers().size() < 2) return false;
    const auto& stack = navigation->viewControllers();
    // The root is not pushed: only the screens above it count.
    return std::any_of(stack.begin() + 1, stack.end(),
                       [](const ViewControllerPtr& c) { return c->hidesBottomBarWhenPushed(); });
}

void TabBarController::layoutContent() {
    if (!isViewLoaded()) return;
    // Writes to the bar just when the answer changes, so a layout with the same answer leaves a
    // bar the application hid itself as it is.
    if (const bool hide = selectedStackHidesBottomBar(); hide != barHiddenForPushedScreen_) {
        barHiddenForPushedScreen_ = hide;
        bar_->setHidden(hide);
    }
    const Rect b = viewIfLoaded()->bounds();
    bar_->setFrame({0, b.size.height - kTabBarHeight, b.size.width, kTabBarHeight});
    // In a view 568 tall the content gets 568 - 49 = 519 while the bar shows, and 568 while it is
    // hidden, whoever hid it.
    const double contentHeight = bar_->isHidden() ? b.size.height : b.size.height - kTabBarHeight;
    container_->setFrame({0, 0, b.size.width, contentHeight});
    if (auto selected = selectedViewController(); selected && selected->isViewLoaded()) {
        selected->viewIfLoaded()->setFrame(container_->bounds());
    }
}

void TabBarController::setViewControllers(std::vector<ViewControllerPtr> controllers, Animated animated) {
    std::erase_if(controllers, [](const ViewControllerPtr& c) { return !c; });
    auto old = selectedViewController();
    const bool visible = appearanceState() != AppearanceState::Disappeared;
    // The state must be Disappearing before the view leaves the window; from Appeared, the window
    // hook would take the removal for a move of its own and send the callbacks itself.
    if (old && visible) old->beginAppearanceTransition(false, Animated::No);
    if (old && old->isViewLoaded() && old->viewIfLoaded()->superview() == container_) {
        old->viewIfLoaded()->removeFromSuperview();
    }
    if (old && visible) old->endAppearanceTransition();
    for (auto& c : tabs_) {
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) {
            c->willMoveToParentViewController(nullptr);
            c->removeFromParentViewController();
        }
    }
    for (auto& c : controllers) {
        if (c->parentViewController().get() != this) {
            c->willMoveToParentViewController(this);
            attachChild(c);
            c->didMoveToParentViewController(this);
        }
    }
    tabs_ = std::move(controllers);
    std::vector<TabBarItemPtr> items;
    for (auto& c : tabs_) items.push_back(c->tabBarItem());
    tabBar()->setItems(items, animated);
    // An index equal to the size means no selection, so show(0) finds no controller to leave; the
    // old one has already had its callbacks.
    selected_ = tabs_.size();
    if (!tabs_.empty()) show(0);
}

ViewControllerPtr TabBarController::selectedViewController() const {
    return selected_ < tabs_.size() ? tabs_[selected_] : nullptr;
}

void TabBarController::setSelectedViewController(const ViewControllerPtr& controller) {
    auto it = std::find(tabs_.begin(), tabs_.end(), controller);
    if (it != tabs_.end()) setSelectedIndex(static_cast<std::size_t>(it - tabs_.begin()));
}

void TabBarController::setSelectedIndex(std::size_t index) {
    if (index >= tabs_.size() || index == selected_) return;
    show(index);
}

// Needs a valid index other than the current one, and an existing bar; the bar is there because
// setViewControllers, which fills tabs_, creates it.
void TabBarController::show(std::size_t index) {
    auto keep = shared_from_this();
    auto from = selectedViewController();
    auto to = tabs_[index];
    const bool visible = appearanceState() != AppearanceState::Disappeared;
    if (visible) {
        if (from) from->beginAppearanceTransition(false, Animated::No);
        to->beginAppearanceTransition(true, Animated::No);
    }
    // Set before layoutContent, which sizes the selected view, and before the did callbacks, so
    // that they read the new selection.
    selected_ = index;
    bar_->setSelectedItem(to->tabBarItem());
    if (isViewLoaded()) {
        if (from && from->isViewLoaded() && from->viewIfLoaded()->superview() == container_) {
            from->viewIfLoaded()->removeFromSuperview();
        }
        container_->addSubview(to->view());
        layoutContent();
    }
    if (visible) {
        if (from) from->endAppearanceTransition();
        to->endAppearanceTransition();
    }
}

void TabBarController::userSelectedIndex(std::size_t index) {
    if (index >= tabs_.size()) return;
    auto keep = shared_from_this();
    auto target = tabs_[index];
    if (auto d = delegate(); d && !d->shouldSelectViewController(*this, *target)) return;
    if (index == selected_) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(target)) {
            nav->popToRootViewControllerAnimated(Animated::Yes);
        }
    } else {
        show(index);
    }
    if (auto d = delegate()) d->didSelectViewController(*this, *target);
}

// Limits appearance and rotation forwarding to the selected controller while its view is really in
// the content view; before loadView container_ is null and the list is empty.
std::vector<std::shared_ptr<ViewController>> TabBarController::childrenForAppearanceForwarding() {
    auto selected = selectedViewController();
    if (selected && selected->isViewLoaded() && container_ && selected->viewIfLoaded()->superview() == container_) {
        return {selected};
    }
    return {};
}

// --- rotation -----------------------------------------------------------------

namespace {

TabBarController::RotationPolicy& tabBarControllerRotationPolicy() {
    static TabBarController::RotationPolicy policy;
    return policy;
}

}  // namespace

void TabBarController::setRotationPolicy(RotationPolicy policy) { tabBarControllerRotationPolicy() = std::move(policy); }

bool TabBarController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) {
    const auto& answer = tabBarControllerRotationPolicy().shouldAutorotate;
    return answer ? answer(*this, o) : ViewController::shouldAutorotateToInterfaceOrientation(o);
}

unsigned TabBarController::supportedInterfaceOrientations() {
    if (!tabBarControllerRotationPolicy().shouldAutorotate) return ViewController::supportedInterfaceOrientations();
    // Asks through the virtual method, so a subclass's own answer shapes the mask too.
    return orientationMaskAccepted([this](InterfaceOrientation o) { return shouldAutorotateToInterfaceOrientation(o); });
}

void TabBarController::willRotateToInterfaceOrientation(InterfaceOrientation o, double duration) {
    const auto& hook = tabBarControllerRotationPolicy().willRotate;
    if (hook) hook(*this, o, duration);
}

}  // namespace ui
