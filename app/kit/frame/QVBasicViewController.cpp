/*
 * Builds a screen from a title bar and a content view, and handles the bar's back button. The bar
 * is created first, because the content view takes its top and its remaining height from the bar's
 * actual frame.
 */
#include "app/kit/frame/QVBasicViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "platform/ui/controllers/NavigationController.h"

std::shared_ptr<QVBasicViewController> QVBasicViewController::initWithNibName(std::string nibName) {
    return std::shared_ptr<QVBasicViewController>(new QVBasicViewController(std::move(nibName)));
}

std::shared_ptr<QVBasicViewController> QVBasicViewController::create(std::string nibName) { return initWithNibName(std::move(nibName)); }

void QVBasicViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ui::Color::grey255(248));
    if (respondsToExtendedLayout()) setAutomaticallyAdjustsScrollViewInsets(false);

    // sharedFromThis needs the screen to be held by a shared pointer already, as create()
    // provides. The handler is virtual, so an override in a subclass is what a call through this
    // member pointer reaches.
    titleBarView_ = QVTitleBarView::initWithTitle("QuviMarsk", kit::houseBlue(), "Home_Back_ButImage",
                                                  sharedFromThis<QVBasicViewController>(),
                                                  &QVBasicViewController::backBtnClicked);
    titleBarView_->setTitleColor(ui::Color::whiteColor());
    root->addSubview(titleBarView_);

    // Below system 7 the screen starts under the status bar.
    const double barHeight = titleBarView_->frame().size.height;
    // If the screen is 568 high and the bar 64, the content gets 504. Without the overlap, a bar
    // of 44 leaves 568 - 20 - 44 = 504 as well.
    const double height = kit::statusBarOverlaps() ? kit::screenHeight() : kit::screenHeight() - 20;
    contentView_ = ui::View::create(ui::Rect(0, barHeight, kit::screenWidth(), height - barHeight));
    contentView_->setName("content");
    root->addSubview(contentView_);
}

void QVBasicViewController::backBtnClicked(ui::Button&) {
    if (auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(ui::Animated::Yes);
        return;
    }
    dismissViewControllerAnimated(ui::Animated::Yes);
}
