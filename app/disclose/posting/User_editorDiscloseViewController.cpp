/*
 * Fills the shared form with an existing record and sends the edited result as an update request.
 * The data goes from `detailCellModel_` into the form in `buildExtras()` and `initialCategory()`,
 * then from the form into `request_` when the right button is pressed. Both reply handlers act on
 * a request only when its type is the update type. The record has to be set before the view is
 * built; without one the form stays unfilled and sending does nothing.
 */
#include "app/disclose/posting/User_editorDiscloseViewController.h"

#include "app/network/ServerSettings.h"
#include "app/util/Utility.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"

// The constructor is protected, so `std::make_shared` could not reach it; this member can call
// `new` itself.
std::shared_ptr<User_editorDiscloseViewController> User_editorDiscloseViewController::create() {
    return std::shared_ptr<User_editorDiscloseViewController>(new User_editorDiscloseViewController());
}

void User_editorDiscloseViewController::viewWillAppear(bool animated) {
    DiscloseFormViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void User_editorDiscloseViewController::viewWillDisappear(bool animated) {
    DiscloseFormViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// Takes the space left under the photo button, with a gap of 10. With the button's bottom at 200
// in a view 460 high, the panel starts at 210 and is 250 high, ending at the view's lower edge.
ui::Rect User_editorDiscloseViewController::tagPanelFrame() {
    return ui::Rect(0, photoButtonBottom() + 10, kFixedWidth, view()->bounds().size.height - photoButtonBottom() - 10);
}

void User_editorDiscloseViewController::buidNavView() {
    DiscloseFormViewController::buidNavView();
    rightButton_->setImage(ui::Image::imageNamed("Public_SureOK_Image.png"), ui::ControlState::Normal);
    rightButton_->setImage(ui::Image::imageNamed("Public_SureOK_ImageON.png"), ui::ControlState::Highlighted);
    // The pointer names the base class's method, but the call is virtual, so a press runs the
    // override in this class.
    addRightButtonAction(&DiscloseFormViewController::sureSendDislcosePressed);
}

void User_editorDiscloseViewController::buildExtras() {
    // The kept photos are laid out anew, and the keyboard raised once more,
    // on each load of the view.
    imageArray_.clear();
    // Reset before the record check, so a form without a record gets its keyboard in
    // `viewDidAppear()` too.
    keyboardRaised_ = false;
    if (!detailCellModel_) return;
    textView_->setText(detailCellModel_->content);
    // The kept photos, in slots 0 … (photoCount keeps the count within 0…4).
    for (int i = 0; i < detailCellModel_->photoCount(); ++i) {
        const std::string& address = detailCellModel_->photoAddress(i);
        // The slot is the number of photos already held, so the first kept photo after the clear
        // above gets slot 0.
        appendThumbnail(Disclose_CustomImage::initWithFrame(thumbnailFrame(imageArray_.size()), address), address);
    }
    // The HUD comes after the kept photos, so it covers them while it shows.
    view()->bringSubviewToFront(publicProgress_);
}

void User_editorDiscloseViewController::viewDidAppear(bool animated) {
    DiscloseFormViewController::viewDidAppear(animated);
    // Appearing can happen more than once for one loaded view, for example when a screen presented
    // over it closes. The flag limits the automatic keyboard to the first time.
    if (keyboardRaised_) return;
    keyboardRaised_ = true;
    textView_->becomeFirstResponder();
}

// Gives a position in `channelArray_`, not an id: with ids 3, 7, 9 and a `cateid` of "7" the
// result is 1. Comparing as text lets a numeric id match the record's string, and the first match
// wins.
std::optional<std::size_t> User_editorDiscloseViewController::initialCategory() const {
    if (!detailCellModel_) return std::nullopt;
    for (std::size_t i = 0; i < channelArray_.size(); ++i) {
        // The id as "%@" writes it ("(null)" when it has none).
        if (base::Value::description(channelArray_[i].find("id")) == detailCellModel_->cateid) return i;
    }
    return std::nullopt;
}

void User_editorDiscloseViewController::sureSendDislcosePressed() {
    // Both checks come before the HUD is shown, since a press that sends nothing would get no
    // reply to hide it.
    if (!detailCellModel_ || !readyToSend()) return;
    publicProgress_->show(ui::Animated::Yes);
    const std::string& discloseId = detailCellModel_->disclose_id;
    request_->add_PostData(base::Value(textView_->text()), "content");
    request_->add_PostData(base::Value(discloseId), "disclose_id");
    // Nothing chosen and nothing matched: the tip-off keeps its category.
    request_->add_PostData(selectedCategoryId().value_or(base::Value(detailCellModel_->cateid)), "cateid");
    addPhotoParameters();
    request_->add_PostData(base::Value(Utility::settingSign(base::Value(discloseId))), "sign");
    request_->setHttpIP(ServerSettings::value(ServerSettings::kNewHost), kUpdatePath);
    // The type given here is what the two reply handlers compare to tell the update from the
    // form's other requests.
    request_->doPostAsyncConnnect_RequestWithType(kUpdateRequestType);
}

void User_editorDiscloseViewController::formRequestSucceeded(PublicHttpNetworkRequest& request, const base::Value&) {
    if (request.requestType() == kUpdateRequestType) finishSent();
}

// The typed text and the photos are left as they are, so the user can press send again.
void User_editorDiscloseViewController::formRequestFailed(PublicHttpNetworkRequest& request) {
    if (request.requestType() != kUpdateRequestType) return;
    publicProgress_->hide(ui::Animated::Yes);
    sdk::Toast::show(kUpdateFailedToast);
}
