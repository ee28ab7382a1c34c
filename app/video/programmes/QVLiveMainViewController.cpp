/*
 * Builds a screen with three tabs, each with its own child view controller, and hands titles and
 * screens to a container that fills the content view. Loading the view creates the tab screens and
 * replaces those of an earlier load. Appearing and disappearing open and close a page view in the
 * analytics, and the back button dismisses the whole presentation.
 */
#include "app/video/programmes/QVLiveMainViewController.h"

#include "app/kit/banners/QVInfoViewContainer.h"
#include "app/video/programmes/QVFavorLiveViewController.h"
#include "app/video/programmes/QVHotLiveViewController.h"
#include "app/video/programmes/QVZBLiveViewController.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"

std::shared_ptr<QVLiveMainViewController> QVLiveMainViewController::create() {
    return std::shared_ptr<QVLiveMainViewController>(new QVLiveMainViewController());
}

void QVLiveMainViewController::viewDidLoad() {
    QVBasicViewController::viewDidLoad();
    titleBarView_->setTitle("直播");
    // Titles and screens are separate lists matched by position, so a tab added or moved here
    // needs the same change in the list below.
    std::vector<QVModelChannel> channels = {{"直播", "1"}, {"热播", "2"}, {"关注", "3"}};
    std::vector<std::shared_ptr<ui::ViewController>> tabs = {QVZBLiveViewController::create(),
                                                            QVHotLiveViewController::create(),
                                                            QVFavorLiveViewController::create()};
    // A view loaded again (after a memory warning) makes its tabs anew: the
    // tab screens of the view that went stop being children, so the screen
    // keeps its three tab screens.
    const auto former = childViewControllers();
    // The list is a copy, so removing children does not upset the loop. It has to run before the
    // new tabs are added, or it would remove them too.
    for (const auto& child : former) {
        child->willMoveToParentViewController(nullptr);
        child->removeFromParentViewController();
    }
    std::vector<QVInfoContent> contents;
    for (const auto& tab : tabs) {
        addChildViewController(tab);
        contents.emplace_back(tab);
    }
    container_ =
        QVInfoViewContainer::initWithTabItems(std::move(channels), std::move(contents), contentView_->bounds());
    container_->setName("live.tabs");
    container_->setScrollEnable(false);
    contentView_->addSubview(container_);
}

void QVLiveMainViewController::viewWillAppear(bool animated) {
    QVBasicViewController::viewWillAppear(animated);
    // Begin and end must be given the same page name to form a pair; both take it from
    // className().
    sdk::AppAnalytics::beginLogPageView(className());
}

void QVLiveMainViewController::viewWillDisappear(bool animated) {
    QVBasicViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void QVLiveMainViewController::backBtnClicked(ui::Button&) {
    auto navigation = navigationController();
    // Inside a navigation controller, the controller itself is dismissed along with its stack;
    // otherwise this screen dismisses itself.
    if (navigation) {
        navigation->dismissViewControllerAnimated(ui::Animated::Yes);
        return;
    }
    dismissViewControllerAnimated(ui::Animated::Yes);
}
