/*
 * Builds the bank payment page on the in-app browser. The factories store the URL before any view
 * exists, viewDidLoad creates the web view and starts loading that URL, and the appearance
 * callbacks show or hide the navigation controller's toolbar. The URL and differTag_ therefore
 * have to be set before the view loads, and selectBool before the page appears. There are two ways
 * out: backPressed posts a notification and pops, while popSuperView pops as selectNum_ says and
 * posts nothing.
 */
#include "app/payment/bank/CCBWebViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ViewControllerCustom.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kToolbarHeight = 44;
constexpr double kOwnBarWidth = 320;

ui::Animated animatedIf(bool animated) { return animated ? ui::Animated::Yes : ui::Animated::No; }

}  // namespace

std::shared_ptr<CCBWebViewController> CCBWebViewController::initWithAddress(std::string_view address) {
    return initWithURL(net::URL::withString(address));
}

std::shared_ptr<CCBWebViewController> CCBWebViewController::initWithURL(std::optional<net::URL> url) {
    std::shared_ptr<CCBWebViewController> page(new CCBWebViewController());
    page->setURL(std::move(url));
    page->setAvailableActions(3);
    return page;
}

// ---- view ----

void CCBWebViewController::loadView() {
    // A plain view: the web view goes into it in viewDidLoad, above the
    // toolbar's room.
    ui::ViewController::loadView();
}

void CCBWebViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Worked out once, while the view loads, so a later setDifferTag does not resize the web view.
    // A view 460 high gives a web view of 416, or of 460 when differTag_ is 1.
    const double height = view()->bounds().size.height - (differTag_ == 1 ? 0 : kToolbarHeight);
    auto webView = web::WebView::create(ui::Rect(0, 0, kOwnBarWidth, height));
    webView->setName("mainWebView");
    // Passed as a weak pointer, so being the web view's delegate does not keep the page alive.
    webView->setDelegate(std::weak_ptr<web::WebViewDelegate>(sharedFromThis<CCBWebViewController>()));
    webView->setScalesPageToFit(true);
    setMainWebView(webView);
    webView->loadRequest(net::URLRequest(URL()));
    view()->addSubview(webView);

    if (auto navigation = navigationController()) navigation->toolbar()->setTintColor(ui::Color::grayColor());
    navigationItem()->setLeftBarButtonItem(ViewControllerCustom::leftBarItemDetailSyleButtonTarget(
        BarTarget(sharedFromThis<CCBWebViewController>(), &CCBWebViewController::backPressed)));
    updateToolbarItems();
}

bool CCBWebViewController::togglesToolbar() const {
    return ui::DeviceProfile::current().idiom != ui::UserInterfaceIdiom::Pad;
}

void CCBWebViewController::viewWillAppear(bool animated) {
    // The browser's page-view report is not the bank page's: the platform's
    // appearance only.
    ui::ViewController::viewWillAppear(animated);
    auto navigation = navigationController();
    // The flag is inverted, since the call takes "hidden" while selectBool means "show".
    if (navigation && togglesToolbar()) navigation->setToolbarHidden(!selectBool(), animatedIf(animated));
}

void CCBWebViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    auto navigation = navigationController();
    // Hidden whatever selectBool says, so the next screen does not inherit this page's toolbar.
    if (navigation && togglesToolbar()) navigation->setToolbarHidden(true, animatedIf(animated));
}

// ---- leaving ----

void CCBWebViewController::backPressed() {
    // Holds the page until the method returns, because the pop may drop the navigation stack's
    // reference to it.
    auto keep = sharedFromThis<CCBWebViewController>();
    fnd::NotificationCenter::defaultCenter().postNotification({kLeftNotification, {}, {}});
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void CCBWebViewController::initNavigation() {
    const bool overlaps = kit::statusBarOverlaps();
    // Both layouts end at 44 points: -20 + 64 with the overlap, 0 + 44 without. The extra 20
    // points on top carry the bar's colour up behind the status bar.
    ownBar_ = ui::View::create(ui::Rect(0, overlaps ? -20 : 0, kOwnBarWidth, overlaps ? 64 : 44));
    ownBar_->setName("ownBar");
    ownBar_->setBackgroundColor(kit::skyBlue());
    // Moves the title and the button down past those extra 20 points, so that they fill the lower
    // 44 of the bar.
    const double row = overlaps ? 20 : 0;

    auto title = ui::Label::create(ui::Rect(0, row, kOwnBarWidth, 44));
    title->setName("ownBarTitle");
    title->setText(kOwnBarTitle);
    title->setTextColor(ui::Color::whiteColor());
    title->setFont(ui::Font::systemFontOfSize(20));
    title->setTextAlignment(ui::TextAlignment::Center);
    ownBar_->addSubview(title);

    auto back = ui::Button::create(ui::Rect(0, row, 50, 44));
    back->setName("ownBarBack");
    back->setImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    back->setImage(ui::Image::imageNamed("Public-BackBtnON.png"), ui::ControlState::Highlighted);
    back->addTarget(sharedFromThis<CCBWebViewController>(), &CCBWebViewController::popSuperView,
                    ui::ControlEvent::TouchUpInside);
    ownBar_->addSubview(back);

    // The bar covers the navigation bar when there is one; a page shown without a navigation
    // controller carries it in its own view.
    if (auto navigation = navigationController()) {
        navigation->navigationBar()->addSubview(ownBar_);
    } else {
        view()->addSubview(ownBar_);
    }
}

void CCBWebViewController::popSuperView() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto keep = sharedFromThis<CCBWebViewController>();
    if (selectNum_ == kBackToPayer) {
        const auto& stack = navigation->viewControllers();
        // Two screens below the page return to the one under the payer;
        // with fewer, leaving the page is all that can be done.
        if (stack.size() >= 3) {
            // With the stack [root, list, payer, page] the size is 4 and index 1 is list, so two
            // screens remain. The size check above also keeps the unsigned subtraction from
            // wrapping.
            navigation->popToViewController(stack[stack.size() - 3], ui::Animated::Yes);
        } else {
            navigation->popViewControllerAnimated(ui::Animated::Yes);
        }
    } else if (selectNum_ == kBackOneScreen) {
        navigation->popViewControllerAnimated(ui::Animated::Yes);
    }
}
