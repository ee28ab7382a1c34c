/*
 * Shows the day's flights for two cities, with a bar at the bottom to sort them by time or fare.
 * viewDidLoad passes the query set by the pushing screen to a QVPlaneSearchV, starts its request
 * and then builds the bar. Each sort button calls the matching filter on that list, updates both
 * arrows and flips its own direction flag. A tapped flight comes back through the list's block and
 * opens the detail screen.
 */
#include "app/tickets/flight/QVPlaneSearchViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/tickets/flight/QVPlaneDetailViewController.h"
#include "app/tickets/flight/TicketLook.h"
#include "app/util/Util.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"

namespace {

constexpr double kArrowSize = 16;

}  // namespace

std::shared_ptr<QVPlaneSearchViewController> QVPlaneSearchViewController::create() {
    return std::shared_ptr<QVPlaneSearchViewController>(new QVPlaneSearchViewController());
}

std::shared_ptr<const ui::Image> QVPlaneSearchViewController::imageWithColor(const ui::Color& color, const ui::Size& size) {
    // A plain colour image brought to the wanted size, because the button's highlighted background
    // is set as an image and not as a colour.
    return Util::scaleImage(Util::createImageWithColor(color), size);
}

void QVPlaneSearchViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    // A missing model gives an empty name instead of a crash. Cities "北京" and "上海" make the title
    // "北京--上海".
    const std::string start = startModel_ ? startModel_->city : std::string();
    const std::string end = endModel_ ? endModel_->city : std::string();
    tickets::paintThemeBar(*this, base::format("%@--%@", start, end));
    const ui::Size size = view()->bounds().size;
    const double barBottom = ios7Hight_ + kit::kBarHeight;
    view()->addSubview(tickets::makeDayStrip(barBottom, size.width, timerStr_));

    const double listTop = barBottom + tickets::kDayStripHeight;
    // The list fills what remains between the day strip and the sort bar; subtracting both listTop
    // and kSortBarHeight makes its lower edge meet the bar's top.
    searchListV_ = QVPlaneSearchV::initWithFrame(ui::Rect(0, listTop, size.width, size.height - listTop - kSortBarHeight));
    searchListV_->setName("searchListV");
    searchListV_->setBackgroundColor(ui::Color::whiteColor());
    // These four values and the block are set before getPlaneSRequest(), which reads the query as
    // soon as it is called.
    searchListV_->setStartModel(startModel_);
    searchListV_->setEndModel(endModel_);
    searchListV_->setTimeStr(timerStr_);
    searchListV_->setSelectStr(selectStr_);
    // The screen owns the list and the list owns this block, so a strong capture would keep both
    // alive for good.
    searchListV_->setPlaneDetail(base::guard(
        std::weak_ptr<QVPlaneSearchViewController>(sharedFromThis<QVPlaneSearchViewController>()),
        [](QVPlaneSearchViewController& self, const std::shared_ptr<QVPlaneInfoModel>& flight) {
            self.openDetail(flight);
        }));
    view()->addSubview(searchListV_);
    // Called once per view load; the sort buttons only reorder what this request brought.
    searchListV_->getPlaneSRequest();
    createSortBar(size.width, size.height);
}

void QVPlaneSearchViewController::createSortBar(double width, double height) {
    auto bar = ui::View::create(ui::Rect(0, height - kSortBarHeight, width, kSortBarHeight));
    bar->setName("sortBar");
    bar->setBackgroundColor(ui::Color::grey255(235));
    view()->addSubview(bar);
    const double half = width / 2;
    timeButton_ = makeSortButton("timeButton", "时间", ui::Rect(0, 0, half, kSortBarHeight),
                                 &QVPlaneSearchViewController::timeFliter);
    priceButton_ = makeSortButton("priceButton", "价格", ui::Rect(half, 0, half, kSortBarHeight),
                                  &QVPlaneSearchViewController::priceFilter);
    bar->addSubview(timeButton_);
    bar->addSubview(priceButton_);
    // Each arrow stands left of its title.
    const double arrowTop = (kSortBarHeight - kArrowSize) / 2;
    // The icons are children of the bar, not of the buttons, so the price arrow adds half to its
    // x. On a width of 320, half is 160 and the arrows stand at 48 and 208, each 32 points left of
    // its button's centre.
    timeIconV_ = KTGeneralControl::createImageView(ui::Rect(half / 2 - 32, arrowTop, kArrowSize, kArrowSize), "");
    priceIconV_ = KTGeneralControl::createImageView(ui::Rect(half + half / 2 - 32, arrowTop, kArrowSize, kArrowSize), "");
    timeIconV_->setName("timeIconV");
    priceIconV_->setName("priceIconV");
    bar->addSubview(timeIconV_);
    bar->addSubview(priceIconV_);
    // Must follow the creation of both icons, since showArrows writes to each without a test. This
    // pair is also the one shown after a descending time sort or an ascending price sort.
    showArrows(kArrowUp, kArrowDown);
}

std::shared_ptr<ui::Button> QVPlaneSearchViewController::makeSortButton(const std::string& name,
                                                                        const std::string& title,
                                                                        const ui::Rect& frame,
                                                                        void (QVPlaneSearchViewController::*action)()) {
    auto button = KTGeneralControl::createButton(frame, 15, ui::Color::grey255(102), std::nullopt, std::nullopt, title);
    button->setName(name);
    button->setBackgroundImage(imageWithColor(ui::Color::grey255(220), frame.size),
                               ui::ControlState::Highlighted);
    // One member-function pointer per button lets both share this code. The button is held by the
    // screen, so its action refers back weakly.
    button->addAction(name,
                      base::guard(std::weak_ptr<QVPlaneSearchViewController>(
                                      sharedFromThis<QVPlaneSearchViewController>()),
                                  [action](QVPlaneSearchViewController& self, ui::Control&, const ui::Event*) {
                                      (self.*action)();
                                  }),
                      ui::ControlEvent::TouchUpInside);
    return button;
}

void QVPlaneSearchViewController::showArrows(const char* time, const char* price) {
    // Both names are stored and both pictures set together, so the recorded arrows and the visible
    // ones stay in step.
    timeArrow_ = time;
    priceArrow_ = price;
    timeIconV_->setImage(ui::Image::imageNamed(timeArrow_));
    priceIconV_->setImage(ui::Image::imageNamed(priceArrow_));
}

void QVPlaneSearchViewController::timeFliter() {
    // timeB_ holds the direction for this tap: true sorts ascending. The time arrow then points
    // down and the price arrow up, and a descending sort swaps them.
    searchListV_->timeFilter(timeB_);
    if (timeB_) {
        showArrows(kArrowDown, kArrowUp);
    } else {
        showArrows(kArrowUp, kArrowDown);
    }
    // Flipped after use, so repeated taps alternate. The flag is separate from priceB_: a price
    // sort in between does not reset it, and the next time tap still takes the opposite direction
    // to the last one.
    timeB_ = !timeB_;
}

void QVPlaneSearchViewController::priceFilter() {
    searchListV_->priceFilter(priceB_);
    // Mirrors timeFliter with the arguments exchanged: an ascending fare sort turns the price
    // arrow down and the time arrow up.
    if (priceB_) {
        showArrows(kArrowUp, kArrowDown);
    } else {
        showArrows(kArrowDown, kArrowUp);
    }
    priceB_ = !priceB_;
}

void QVPlaneSearchViewController::openDetail(const std::shared_ptr<QVPlaneInfoModel>& flight) {
    auto detail = QVPlaneDetailViewController::create();
    // The detail screen gets the tapped flight together with the cities and displayed day of this
    // query, all set before the push.
    detail->setModel(flight);
    detail->setStartModel(startModel_);
    detail->setEndModel(endModel_);
    detail->setTimerStr(timerStr_);
    // Outside a navigation controller the tap has no visible result, and the new screen is
    // released on return.
    if (auto navigation = navigationController()) navigation->pushViewController(detail, ui::Animated::Yes);
}
