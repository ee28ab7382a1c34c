/*
 * Shows three consecutive days of sailings as pages side by side, driven by a day switcher. The
 * date and the two ports must be set before the view loads, because the tab texts and the pages
 * are built from them then. A tab choice goes through changeDay, which scrolls to the page, renews
 * its date and sends its request. A sailing picked on a page comes back through the page's result
 * callback and opens the cabin screen.
 */
#include "app/tickets/ship/QVShipSearchViewController.h"

#include "app/tickets/ship/QVShipSpaceDetailViewController.h"
#include "app/tickets/ship/ShipLook.h"
#include "app/util/Utility.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/ui/app/Screen.h"

std::shared_ptr<QVShipSearchViewController> QVShipSearchViewController::create() {
    return std::shared_ptr<QVShipSearchViewController>(new QVShipSearchViewController());
}

std::optional<std::string> QVShipSearchViewController::titleNav() {
    return base::format("%@-%@", startCityStr_, endCityStr_);
}

void QVShipSearchViewController::viewDidLoad() {
    ShipScreen::viewDidLoad();
    const double width = view()->bounds().size.width;
    createChangeControl(width);
    createMainV(width);
}

// Counts days forward from currentDate_ in steps of 86400 seconds: index 0 is the date itself,
// index 2 adds 172800 seconds. The tabs and the requests share this arithmetic and differ only in
// the format.
std::string QVShipSearchViewController::dayText(long index, const char* format) const {
    return Utility::formateDate(currentDate_ + kDaySeconds * static_cast<double>(index), format);
}

void QVShipSearchViewController::createChangeControl(double width) {
    segmentedCtr_ = sdk::StripeSegmentedControl::create({kFirstTab, dayText(1, kTabFormat), dayText(2, kTabFormat)},
                                                        ui::Rect(0, 0, width, kSwitcherHeight));
    segmentedCtr_->setName("segmentedCtr");
    segmentedCtr_->setBackgroundColor(ui::Color::whiteColor());
    segmentedCtr_->setSelectionIndicatorColor(ship::kShipBlue);
    // The first segment is selected before the callback is installed, so this cannot lead into
    // changeDay while the scroll view and the pages are still null.
    segmentedCtr_->setSelectedSegmentIndex(0);
    // The screen owns the control and the control keeps the callback, so a strong capture would
    // form a cycle and keep the screen alive.
    const std::weak_ptr<QVShipSearchViewController> weak = sharedFromThis<QVShipSearchViewController>();
    segmentedCtr_->setIndexChangeBlock(
        base::guard(weak, [](QVShipSearchViewController& self, long index) { self.changeDay(index); }));
    segmentedCtr_->addSubview(ship::hairline("switcherLine", ui::Rect(0, kSwitcherHeight - 0.5, width, 0.5)));
    view()->addSubview(segmentedCtr_);
}

void QVShipSearchViewController::createMainV(double width) {
    // The pages take what is left under the switcher: a screen height of 667 gives 667 - 64 - 40 =
    // 563.
    const double height = ui::Screen::mainScreen().bounds().size.height - 64 - kSwitcherHeight;
    pagesScroll_ = ui::ScrollView::create(ui::Rect(0, kSwitcherHeight, width, height));
    pagesScroll_->setName("pagesScroll");
    pagesScroll_->setPagingEnabled(true);
    pagesScroll_->setContentSize(ui::Size(width * 3, height));
    pagesScroll_->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(pagesScroll_);

    const ui::Rect frames[] = {ui::Rect(0, 0, width, height), ui::Rect(width, 0, width, height),
                               ui::Rect(width * 2, 0, width, height)};
    // The order of the concrete types matters: requestPage casts each slot to the type placed
    // here.
    pages_ = {QVTodyTicketV::initWithFrame(frames[0]), QVSecondTicketV::initWithFrame(frames[1]),
              QVThirdTicketV::initWithFrame(frames[2])};
    const std::weak_ptr<QVShipSearchViewController> weak = sharedFromThis<QVShipSearchViewController>();
    for (long index = 0; index < 3; ++index) {
        auto& page = pages_[static_cast<std::size_t>(index)];
        page->setName(base::format("dayPage%@", index));
        page->setStartCityStr(startCityStr_);
        page->setEndCityStr(endCityStr_);
        page->setDateStr(dayText(index, kSentDayFormat));
        page->setResult(base::guard(weak, [](QVShipSearchViewController& self,
                                             const std::shared_ptr<QVShipInfoModel>& sailing) { self.openCabins(sailing); }));
        pagesScroll_->addSubview(page);
    }
    // Only the chosen day asks at once; the others wait for their tab.
    requestPage(0);
}

// Ignores an index outside the three pages. With a width of 320, index 2 scrolls to x = 640. The
// date is set before the request, so the page holds its day when it asks.
void QVShipSearchViewController::changeDay(long index) {
    if (index < 0 || index >= static_cast<long>(pages_.size())) return;
    const double width = pagesScroll_->bounds().size.width;
    pagesScroll_->setContentOffset(ui::Point(width * static_cast<double>(index), 0), ui::Animated::Yes);
    auto& page = pages_[static_cast<std::size_t>(index)];
    page->setDateStr(dayText(index, kSentDayFormat));
    requestPage(index);
}

// The base pointer is cast without a check because each day type has a request method of its own
// name. A change to the order of pages_ must be repeated here.
void QVShipSearchViewController::requestPage(long index) {
    switch (index) {
        case 0:
            std::static_pointer_cast<QVTodyTicketV>(pages_[0])->todayTicketRequest();
            break;
        case 1:
            std::static_pointer_cast<QVSecondTicketV>(pages_[1])->secondTicketRequest();
            break;
        case 2:
            std::static_pointer_cast<QVThirdTicketV>(pages_[2])->thirdTicketRequest();
            break;
        default:
            break;
    }
}

void QVShipSearchViewController::openCabins(const std::shared_ptr<QVShipInfoModel>& sailing) {
    // The cabin screen builds its header and sends its request from these values as its view
    // loads, so they are set before the push.
    auto cabins = QVShipSpaceDetailViewController::create();
    cabins->setStartCityStr(startCityStr_);
    cabins->setEndCityStr(endCityStr_);
    cabins->setModel(sailing);
    pushScreen(cabins);
}
