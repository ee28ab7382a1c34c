/*
 * Stacks the day strip and the train list under the bar, hands the query to the list and starts it
 * as soon as the screen loads.
 */
#include "app/tickets/train/QVTrainSearchViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/tickets/flight/TicketLook.h"

std::shared_ptr<QVTrainSearchViewController> QVTrainSearchViewController::create() {
    return std::shared_ptr<QVTrainSearchViewController>(new QVTrainSearchViewController());
}

void QVTrainSearchViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    tickets::paintThemeBar(*this, kTitle);
    const ui::Size size = view()->bounds().size;
    const double barBottom = ios7Hight_ + kit::kBarHeight;
    view()->addSubview(tickets::makeDayStrip(barBottom, size.width, timeStr_));
    // The list takes the height left below the strip, so a taller strip shrinks it.
    const double listTop = barBottom + tickets::kDayStripHeight;
    searchListV_ = QVTrainSearchResultV::initWithFrame(ui::Rect(0, listTop, size.width, size.height - listTop));
    searchListV_->setName("searchListV");
    searchListV_->setStartCity(startCity_);
    searchListV_->setEndCity(endCity_);
    searchListV_->setTimeStr(timeStr_);
    searchListV_->setSelectStr(selectStr_);
    view()->addSubview(searchListV_);
    // Comes last because the request reads the four values set above.
    searchListV_->getTrainSRequest();
}
