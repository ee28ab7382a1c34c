/*
 * Shows the reports of one street and lets the user add the street to the favourites or take it
 * out. Paging, rows and playback come from the base screen; this class supplies the street's
 * request and the bar. The opener sets the id, name and favourites before the view loads, because
 * the bar is styled and page 1 requested at that time. A press on the favourite button goes to a
 * worker thread, and the button changes only once favouriteReplied has seen a success.
 */
#include "app/traffic/reports/TrafficRoutListViewController.h"

#include "app/account/record/InforResource.h"
#include "app/account/signin/NewLoginViewController.h"
#include "app/traffic/client/RankingPostData.h"
#include "app/traffic/models/TrafficServerReply.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"

namespace traffic_street_list {

// The same blue as the line the base screen draws along the bar's bottom.
const ui::Color kStreetBlue = ui::Color::rgb255(87, 189, 235);
const ui::Color kLightBar = ui::Color::rgb255(248, 248, 248);

}  // namespace traffic_street_list

std::shared_ptr<TrafficRoutListViewController> TrafficRoutListViewController::create() {
    // The constructor is protected, which std::make_shared could not reach, so the object is made
    // with new inside the class.
    return std::shared_ptr<TrafficRoutListViewController>(new TrafficRoutListViewController());
}

bool TrafficRoutListViewController::isFavourite() const {
    for (const base::Value& street : collectArray_) {
        // The id is compared in its text form because streetId_ is a string. An empty favourites
        // list gives false.
        if (street.get("id").description() == streetId_) return true;
    }
    return false;
}

void TrafficRoutListViewController::styleTitleBar() {
    using namespace traffic_street_list;
    navBackView_->setBackgroundColor(kLightBar);
    titleLabel_->setText(streetName_);
    titleLabel_->setTextColor(kStreetBlue);
    leftButton_->setImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    leftButton_->setImage(ui::Image::imageNamed("Public_navDetailBack_ImageON.png"), ui::ControlState::Highlighted);

    rightButton_->setHidden(false);
    rightButton_->setName("favourite");
    rightButton_->setImage(ui::Image::imageNamed("Traffic_RoutCollect_Image.png"), ui::ControlState::Normal);
    rightButton_->setImage(ui::Image::imageNamed("Traffic_RoutCollect_ImageON.png"), ui::ControlState::Selected);
    // Read once, as the bar is styled; from then on favouriteReplied keeps the button's state.
    rightButton_->setSelected(isFavourite());
    rightButton_->addTarget(sharedFromThis<TrafficRoutListViewController>(),
                            &TrafficRoutListViewController::collectionRoutClick, ui::ControlEvent::TouchUpInside);
}

TrafficReportListScreen::PageRequest TrafficRoutListViewController::pageRequest(int page) const {
    // The id and the page text are copied into the closure, since it runs on a worker thread and
    // must not read this object's members there.
    return [streetId = streetId_, page = base::format("%d", page)] {
        return RankingPostData().get_traffic_by_street(streetId, page);
    };
}

// The button's present state picks the action: unselected asks to add, selected asks to cancel.
// Without a user nothing is sent, and after signing in the button has to be pressed again.
void TrafficRoutListViewController::collectionRoutClick(ui::Button& sender) {
    const std::string uid = InforResource::signedInUserId();
    if (uid.empty()) {
        auto navigation = navigationController();
        if (!navigation) return;
        // Pushed here, the sign-in screen pops itself when done.
        auto login = NewLoginViewController::init();
        login->leaveOwnNavigationController();
        login->setBackType(NewLoginViewController::kBackPop);
        login->setIsComeFromTraffic(true);
        navigation->pushViewController(login, ui::Animated::Yes);
        return;
    }
    weatherProgress_->show(ui::Animated::Yes);
    // The direction is fixed at the press and travels with the request, so the reply is applied to
    // what was asked and not to the button's state at that later time.
    const bool adding = !sender.isSelected();
    std::weak_ptr<TrafficRoutListViewController> weak = sharedFromThis<TrafficRoutListViewController>();
    // The client is created on the worker itself, and the ids are copies, so the thread shares
    // nothing with the screen but a weak pointer.
    rt::Thread::detach([weak, adding, streetId = streetId_, uid] {
        RankingPostData client;
        auto reply = adding ? client.add_favorite_street(streetId, uid) : client.cancel_favorite_street(streetId, uid);
        rt::DispatchQueue::main()->async(
            base::guard(weak, [adding, reply = std::move(reply)](TrafficRoutListViewController& self) {
                self.favouriteReplied(adding, reply);
            }));
    });
}

void TrafficRoutListViewController::favouriteReplied(bool wasAdding, const std::optional<base::Value>& reply) {
    weatherProgress_->hide(ui::Animated::Yes);
    // A missing reply ends the wait without a toast and leaves the button as it was; a refused one
    // does the same with a toast.
    if (!reply) return;
    if (!trafficReplySucceeded(*reply)) {
        sdk::Toast::show(kRequestFailedToast);
        return;
    }
    // Success sets the state that was asked for instead of flipping the present one. collectArray_
    // is not changed here and stays the list the opener gave.
    rightButton_->setSelected(wasAdding);
    sdk::Toast::show(wasAdding ? kAddedToast : kCancelledToast);
}
