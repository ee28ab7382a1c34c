#include "app/kit/nav/VekTaTabBarController.h"

#include "app/account/record/InforResource.h"
#include "app/storage/GlobalStatus.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/nib/NibRegistry.h"

std::shared_ptr<VekTaTabBarController> VekTaTabBarController::initWithNibName(const std::string& nibName) {
    return std::shared_ptr<VekTaTabBarController>(new VekTaTabBarController(nibName));
}

// The notification centre holds its observers weakly, so the observation
// ends with the controller.
VekTaTabBarController::~VekTaTabBarController() { setDelegate({}); }

void hideFirstTabBarIn(ui::View& view) {
    for (const auto& subview : view.subviews()) {
        if (std::dynamic_pointer_cast<ui::TabBar>(subview)) {
            subview->setHidden(true);
            return;
        }
    }
}

void VekTaTabBarController::hideDefaultTabBarView() { hideFirstTabBarIn(*view()); }

void VekTaTabBarController::viewDidLoad() {
    ui::TabBarController::viewDidLoad();
    hideDefaultTabBarView();
    if (!customTabBarView_ && !customTabBarViewNibName_.empty()) {
        // The file's first object is the bar; a file that starts with
        // anything else gives no bar.
        const auto objects = ui::NibRegistry::loadNibNamed(customTabBarViewNibName_, this);
        if (!objects.empty()) customTabBarView_ = std::dynamic_pointer_cast<VekTaTabBarView>(objects.front());
        if (customTabBarView_) customTabBarView_->setViewController(sharedFromThis<VekTaTabBarController>());
    }
    if (!customTabBarView_) return;

    auto root = view();
    ui::Rect frame = customTabBarView_->frame();
    frame.origin.y = root->bounds().size.height - frame.size.height;
    customTabBarView_->setFrame(frame);
    root->addSubview(customTabBarView_);
    // Only this controller's own bar switches its tabs: another controller's
    // bar posting the same notification must not. A view loaded again (after
    // a memory warning) observes once, as the first load did.
    auto& centre = fnd::NotificationCenter::defaultCenter();
    centre.removeObserver(weak_from_this(), VekTaTabBarView::kSelectNotification);
    centre.addObserver(sharedFromThis<VekTaTabBarController>(), &VekTaTabBarController::handleSelectCustomBarItem,
                       VekTaTabBarView::kSelectNotification, customTabBarView_);
}

void VekTaTabBarController::handleSelectCustomBarItem(const fnd::Notification& notification) {
    auto bar = notification.objectAs<VekTaTabBarView>();
    if (!bar || bar != customTabBarView_) return;
    setSelectedIndex(static_cast<std::size_t>(bar->selectedBarItemIndex()));
}

void VekTaTabBarController::viewWillAppear(bool animated) {
    ui::TabBarController::viewWillAppear(animated);
    if (!GlobalStatus::stayInGridChannel() || !nextIndex_ || !customTabBarView_) return;
    auto accounts = fnd::arrayWithContentsOfFile(InforResource::dataFilePath(kElectricityUsersFile));
    if (accounts && !accounts->empty()) customTabBarView_->tabBarSelect(*nextIndex_);
}
