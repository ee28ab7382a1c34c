/*
 * Sets up screens that use the platform's navigation bar, and table cells with a white background.
 * The screens get their size from BaseScreen::loadView, and viewDidLoad then adds the colour and
 * the bar settings.
 */
#include "app/kit/frame/KTBaseViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "platform/ui/controllers/NavigationController.h"

std::shared_ptr<KTBaseViewController> KTBaseViewController::initWithNibName(std::string nibName) {
    return std::shared_ptr<KTBaseViewController>(new KTBaseViewController(std::move(nibName)));
}

std::shared_ptr<KTBaseViewController> KTBaseViewController::create(std::string nibName) {
    return initWithNibName(std::move(nibName));
}

void KTBaseViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Unlike adoptFullScreenLayout, this leaves the scroll-view inset adjustment alone.
    if (kit::statusBarOverlaps()) setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(ui::Color::grey255(235));
    // No other back button is installed here, so a subclass has to add an item that calls
    // backMethod.
    navigationItem()->setHidesBackButton(true);
}

void KTBaseViewController::backMethod() {
    // Does nothing outside a navigation controller; a screen presented modally on its own needs an
    // override that dismisses it.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

std::shared_ptr<KTBaseTableViewCell> KTBaseTableViewCell::initWithStyle(ui::TableViewCellStyle style,
                                                                        std::string reuseIdentifier) {
    return adopt(new KTBaseTableViewCell(style, std::move(reuseIdentifier)));
}

std::shared_ptr<KTBaseTableViewCell> KTBaseTableViewCell::create(ui::TableViewCellStyle style,
                                                                 std::string reuseIdentifier) {
    return initWithStyle(style, std::move(reuseIdentifier));
}

void KTBaseTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    // The cell and its content view have separate backgrounds, so each is set.
    setBackgroundColor(ui::Color::whiteColor());
    contentView()->setBackgroundColor(ui::Color::whiteColor());
}
