#include "app/traffic/reports/TrafficMyTopicController.h"

#include "app/account/record/InforResource.h"
#include "app/traffic/client/RankingPostData.h"
#include "platform/base/Format.h"
#include "platform/ui/image/Image.h"

std::shared_ptr<TrafficMyTopicController> TrafficMyTopicController::create() {
    return std::shared_ptr<TrafficMyTopicController>(new TrafficMyTopicController());
}

void TrafficMyTopicController::styleTitleBar() {
    navBackView_->setBackgroundColor(ui::Color::rgb255(88, 120, 201));
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    leftButton_->setImage(ui::Image::imageNamed("btn_back_white"), ui::ControlState::Normal);
    leftButton_->setImage(ui::Image::imageNamed("btn_back_white"), ui::ControlState::Highlighted);
}

TrafficReportListScreen::PageRequest TrafficMyTopicController::pageRequest(int page) const {
    // The user is read at every page, so a page after a pull carries the
    // same id and sign as the first.
    return [uid = InforResource::signedInUserId(), page = base::format("%d", page)] {
        return RankingPostData().get_traffic_by_userId(uid, page);
    };
}
