/*
 * Takes a ticket number and opens the detail screen for it. Loading builds the search bar and the
 * button below it, and a tap on the button reads the bar's text, which is then either refused with
 * a toast when empty or handed to a new detail screen. No request is made here; the detail screen
 * sends it when it loads.
 */
#include "app/tickets/flight/QVPlaneNumberSearchViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/tickets/flight/QVPlaneNumberDetailViewController.h"
#include "app/tickets/flight/TicketLook.h"
#include "platform/base/Guard.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"

namespace {

constexpr double kLookupBarHeight = 45;
constexpr double kLookupButtonHeight = 44;

}  // namespace

std::shared_ptr<QVPlaneNumberSearchViewController> QVPlaneNumberSearchViewController::create() {
    return std::shared_ptr<QVPlaneNumberSearchViewController>(new QVPlaneNumberSearchViewController());
}

void QVPlaneNumberSearchViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    tickets::paintThemeBar(*this, kTitle);
    const double width = view()->bounds().size.width;
    // Everything is placed from the bottom of the navigation bar. With top at 64 and a width of
    // 320, the search bar spans 64 to 109 and the button starts at 119, 290 wide.
    const double top = ios7Hight_ + kit::kBarHeight;
    searchV_ = QVSearchBarV::initWithFrame(ui::Rect(0, top, width, kLookupBarHeight));
    searchV_->setName("searchV");
    searchV_->searchT()->setPlaceholder(kPlaceholder);
    view()->addSubview(searchV_);

    searchButton_ = tickets::themeButton(
        "searchButton", ui::Rect(15, top + kLookupBarHeight + 10, width - 30, kLookupButtonHeight), "查询");
    // The button belongs to this screen, so its action holds the screen weakly; a strong pointer
    // would keep both alive.
    searchButton_->addAction("searchPlaneNumber",
                             base::guard(std::weak_ptr<QVPlaneNumberSearchViewController>(
                                             sharedFromThis<QVPlaneNumberSearchViewController>()),
                                         [](QVPlaneNumberSearchViewController& self, ui::Control&, const ui::Event*) {
                                             self.searchPlaneNumber();
                                         }),
                             ui::ControlEvent::TouchUpInside);
    view()->addSubview(searchButton_);
}

void QVPlaneNumberSearchViewController::searchPlaneNumber() {
    const std::string number = searchV_->searchT()->text();
    if (number.empty()) {
        sdk::Toast::show(kNoNumber);
        return;
    }
    auto detail = QVPlaneNumberDetailViewController::create();
    // The number is set before the push, because the detail screen uses it for its title and
    // request as soon as it loads.
    detail->setTicketNumStr(number);
    if (auto navigation = navigationController()) navigation->pushViewController(detail, ui::Animated::Yes);
}
