/*
 * Takes a water account number, has the person confirm its address and reports the number to the
 * delegate before closing. viewWillAppear loads the remembered accounts into listArray_ and asks
 * the server when there are none. loginBtnSelect reports a remembered number at once; another goes
 * through an address lookup, addressReplied and the overlay of showAlterView, whose answer arrives
 * in sureButtonPressed or cancelButtonPressed. flyView_ is set just while that overlay is up. The
 * number itself is kept in the text field until it is confirmed.
 */
#include "app/utilities/water/ShuiWuLogViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/network/ServerSettings.h"
#include "app/requests/NewPublicNetWorkClass.h"
#include "app/storage/stores/ShuiWuAccountCache.h"
#include "app/util/Utility.h"
#include "app/utilities/UtilitiesUser.h"
#include "app/utilities/WeatherModels.h"
#include "app/utilities/water/ShuiWuBudingViewController.h"
#include "app/utilities/water/ShuiWuGetDataClass.h"
#include "app/utilities/water/UserBudingAlterView.h"
#include "app/utilities/water/WaterLook.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/textinput/TextInput.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

// The confirmation grows in from a tenth of its size at the centre, swells
// a little past its size and settles.
constexpr double kAlterStartScale = 0.1;
constexpr double kAlterMoveSeconds = 0.13;
constexpr double kAlterSwellScale = 1.2;
constexpr double kAlterSwellSeconds = 0.2;

}  // namespace

std::shared_ptr<ShuiWuLogViewController> ShuiWuLogViewController::create() {
    return std::shared_ptr<ShuiWuLogViewController>(new ShuiWuLogViewController());
}

void ShuiWuLogViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    iosVerFloat_ = kit::statusBarOffset();
    view()->setBackgroundColor(water_look::background());
    auto self = sharedFromThis<ShuiWuLogViewController>();
    auto back = water_look::addDetailBar(*view(), iosVerFloat_, std::nullopt);
    back->addTarget(self, &ShuiWuLogViewController::backButtonPressed, ui::ControlEvent::TouchUpInside);
    myBudingButton_ = water_look::addBarTextButton(*view(), iosVerFloat_, "我的绑定");
    myBudingButton_->addTarget(self, &ShuiWuLogViewController::myBudingButtonPressed, ui::ControlEvent::TouchUpInside);
    // Offsets count from the lower edge of the bar: the panel runs from 15 to 63, the reminders
    // start at 75 with their last note at 75 + 78 = 153, and the button spans 215 to 259.
    const double top = iosVerFloat_ + kit::kBarHeight;
    buildInputPanel(top + 15);
    buildReminders(top + 75);

    sureButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    sureButton_->setName("waterQuery");
    sureButton_->setFrame({15, top + 215, kit::screenWidth() - 30, 44});
    sureButton_->setTitle("查   询", ui::ControlState::Normal);
    sureButton_->setBackgroundImage(ui::Image::imageNamed("voited_close_btnOn.png"), ui::ControlState::Normal);
    sureButton_->setBackgroundImage(ui::Image::imageNamed("voited_close_btn.png"), ui::ControlState::Highlighted);
    sureButton_->addTarget(self, &ShuiWuLogViewController::loginBtnSelect, ui::ControlEvent::TouchUpInside);
    view()->addSubview(sureButton_);
    // The field takes the keyboard once it is in a window: at the first
    // appearance after each load of the view.
    keyboardOpened_ = false;
}

void ShuiWuLogViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Coming back from the bound accounts screen is an appearance too; the flag keeps the keyboard
    // from opening again then.
    if (keyboardOpened_) return;
    keyboardOpened_ = true;
    userNumber_->becomeFirstResponder();
}

void ShuiWuLogViewController::buildInputPanel(double top) {
    // Centres the 290-point panel: 15 on a 320-point screen. The field ends at left + 280, 10
    // points inside the panel, and 9 + 30 + 9 fills its height of 48.
    const double left = (kit::screenWidth() - 290) / 2;
    view()->addSubview(water_look::picture(left, top, 290, 48, "ShuiWu_Text_BackImage.png"));
    view()->addSubview(water_look::label(left + 10, top, 60, 48, "总户号:", ui::Font::systemFontOfSize(15)));
    userNumber_ = ui::TextField::create({left + 70, top + 9, 210, 30});
    userNumber_->setName("waterAccount");
    userNumber_->setPlaceholder("请按照缴费卡上的户号输入");
    userNumber_->setBorderStyle(ui::TextBorderStyle::None);
    userNumber_->setFont(ui::Font::systemFontOfSize(13));
    userNumber_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    userNumber_->setReturnKeyType(ui::ReturnKeyType::Done);
    // Keeps the Done key disabled while the field is empty.
    userNumber_->setEnablesReturnKeyAutomatically(true);
    // The number has to stay as typed, since isRemembered compares it exactly; hence no capitals
    // or corrections are put in.
    userNumber_->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
    userNumber_->setAutocorrectionType(ui::TextAutocorrectionType::No);
    userNumber_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(sharedFromThis<ShuiWuLogViewController>()));
    view()->addSubview(userNumber_);
}

void ShuiWuLogViewController::buildReminders(double top) {
    const double width = kit::screenWidth() - 30;
    view()->addSubview(water_look::greyNote(15, top, width, "友情提醒:"));
    view()->addSubview(water_look::greyNote(
        15, top + 34, width, "1.查询范围：" + ServerSettings::value(ServerSettings::kWaterQueryArea)));
    view()->addSubview(
        water_look::greyNote(15, top + 78, width, "2.总户号输入说明：缴费卡上总户号中空格后一位数字为校验位,不需要输入。"));
}

void ShuiWuLogViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Read again at each appearance, because accounts may have been stored while another screen
    // was in front.
    readRemembered();
    const std::string key = UtilitiesUser::key();
    // The fetch is there to fill an empty list; one remembered account is enough to skip it.
    if (listArray_.empty() && UtilitiesUser::isSignedIn(key)) fetchBoundAccounts(key);
}

void ShuiWuLogViewController::readRemembered() {
    // When the store gives nothing the list becomes an empty array, which viewWillAppear takes as
    // a reason to fetch.
    listArray_ = ShuiWuAccountCache().queryuserHistoryMessage(UtilitiesUser::key()).value_or(base::Array{});
}

void ShuiWuLogViewController::fetchBoundAccounts(const std::string& userId) {
    // The reply is stored even when the screen has closed meanwhile: the
    // accounts belong to the user, not to the screen.
    std::weak_ptr<ShuiWuLogViewController> weak = sharedFromThis<ShuiWuLogViewController>();
    // The worker holds the screen weakly and the user id by value, so a slow reply does not keep a
    // closed screen alive.
    rt::Thread::detach([weak, userId] {
        auto reply = NewPublicNetWorkClass().getShuiWuBudingData(Utility::signedUserBody(userId));
        // Back to the main thread, where listArray_ is read and replaced without a lock.
        rt::DispatchQueue::main()->async(
            [weak, userId, reply = std::move(reply)] { boundAccountsReplied(weak, userId, reply); });
    });
}

// Stores the accounts under the user id the request was made for, not the current one, since the
// user may have changed before the reply came. If the screen still exists, it then rereads its
// list for the current user.
void ShuiWuLogViewController::boundAccountsReplied(const std::weak_ptr<ShuiWuLogViewController>& screen,
                                                   const std::string& userId,
                                                   const std::optional<base::Value>& reply) {
    // The reply test of the user-record server: code "0" and no message.
    if (!isAcceptedWeatherReply(reply)) return;
    ShuiWuAccountCache store;
    if (const base::Array* accounts = reply->findArray("data")) {
        for (const base::Value& item : *accounts) {
            // A row to store is the account followed by the user id, the same order as in
            // sureButtonPressed.
            store.insertUserHistoryArray(base::Array{item.get("account"), base::Value(userId)});
        }
    }
    if (auto self = screen.lock()) self->readRemembered();
}

// Compares whole strings, so "0012" and "12" are different accounts. A row with no text under
// "UserAccount" is passed over.
bool ShuiWuLogViewController::isRemembered(const std::string& account) const {
    for (const base::Value& row : listArray_) {
        if (const std::string* stored = row.findString("UserAccount"); stored && *stored == account) return true;
    }
    return false;
}

void ShuiWuLogViewController::loginBtnSelect(ui::Button&) {
    ui::endEditing(*view(), ui::Force::Yes);
    const std::string account = userNumber_->text();
    if (account.empty()) {
        ui::AlertView::create("消息", kEmptyMessage, {}, "确定")->show();
        return;
    }
    // A remembered number skips the lookup and the confirmation: report hands it over and closes
    // the screen.
    if (isRemembered(account)) {
        report(account);
        return;
    }
    // The number travels with the request by value; addressReplied compares it with the field,
    // which can still be edited meanwhile.
    water_look::request(std::weak_ptr<ShuiWuLogViewController>(sharedFromThis<ShuiWuLogViewController>()),
                        [account] { return ShuiWuGetDataClass().getAddressData(account); },
                        [account](ShuiWuLogViewController& self, const std::optional<base::Value>& reply) {
                            self.addressReplied(account, reply);
                        });
}

// The tests come before userAddress_ is written, so a dropped reply leaves the address of a
// confirmation already showing as it was.
void ShuiWuLogViewController::addressReplied(const std::string& account, const std::optional<base::Value>& reply) {
    // One confirmation at a time: a lookup that ends while one shows (two
    // quick taps) is dropped rather than stacking a second overlay.
    if (flyView_) return;
    // The confirmation binds the field's text: an address looked up for a
    // number the person has since changed is not theirs to confirm. A tap
    // on the query button looks the new number up.
    if (userNumber_->text() != account) return;
    if (!isAcceptedWaterReply(reply)) return;
    // A missing or null address (or a "data" that is no object) reads as
    // none: the confirmation then shows no address rather than "<null>".
    const base::Value* data = reply->find("data");
    userAddress_ = data ? water_look::rowText(*data, "address") : std::string();
    showAlterView();
}

void ShuiWuLogViewController::showAlterView() {
    // Covers the whole view, field and query button included. Being set, it also tells
    // addressReplied that a confirmation is up.
    flyView_ = ui::View::create(view()->bounds());
    flyView_->setName("waterOverlay");
    flyView_->setBackgroundColor(ui::Color::rgb255(102, 102, 102, 0.5));
    view()->addSubview(flyView_);

    reportView_ = UserBudingAlterView::initWithFrame({0, 0, UserBudingAlterView::kWidth, UserBudingAlterView::kHeight},
                                              userAddress_);
    reportView_->setDataDelegate(std::weak_ptr<UserBudingAlterDelegate>(sharedFromThis<ShuiWuLogViewController>()));
    // Scaled down before it is added, so the panel first appears at a tenth of its size. It is
    // framed at the origin, and the first animation moves it to the middle.
    reportView_->setTransform(ui::AffineTransform::makeScale(kAlterStartScale, kAlterStartScale));
    flyView_->addSubview(reportView_);

    std::weak_ptr<UserBudingAlterView> alter = reportView_;
    const ui::Point centre{view()->bounds().size.width / 2, view()->bounds().size.height / 2};
    // Three animations, each started when the one before ends: move, swell, settle. The panel is
    // held weakly, so once it is gone the remaining steps find nothing to change.
    ui::View::animateWithDuration(
        kAlterMoveSeconds, [alter, centre] { if (auto v = alter.lock()) v->setCenter(centre); },
        [alter](bool) {
            ui::View::animateWithDuration(
                kAlterSwellSeconds,
                [alter] {
                    if (auto v = alter.lock()) v->setTransform(ui::AffineTransform::makeScale(kAlterSwellScale, kAlterSwellScale));
                },
                [alter](bool) {
                    ui::View::animateWithDuration(kAlterSwellSeconds, [alter] {
                        if (auto v = alter.lock()) v->setTransform(ui::AffineTransform::identity());
                    });
                });
        });
}

// Resetting flyView_ matters as much as taking the views down: while it is set, addressReplied
// drops the lookups that end.
void ShuiWuLogViewController::removeAlterView() {
    if (reportView_) reportView_->removeFromSuperview();
    if (flyView_) flyView_->removeFromSuperview();
    reportView_.reset();
    flyView_.reset();
}

void ShuiWuLogViewController::cancelButtonPressed() { removeAlterView(); }

// Reads the number from the field, which addressReplied matched with the looked-up one before the
// overlay rose. A number not yet remembered is sent to the server for a signed-in user and stored
// on the device either way.
void ShuiWuLogViewController::sureButtonPressed() {
    removeAlterView();
    const std::string account = userNumber_->text();
    // Tested again because the reply to fetchBoundAccounts may have brought this number in since
    // the query was tapped.
    if (!isRemembered(account)) {
        const std::string key = UtilitiesUser::key();
        if (UtilitiesUser::isSignedIn(key)) {
            // The upload is not waited for: the closure has its own copies of both values, and the
            // screen closes without the server's answer.
            rt::Thread::detach([account, key] {
                // "account" first, then the user's "uid" and "sign".
                base::Dictionary body{{"account", account}};
                for (const auto& entry : Utility::signedUserBody(key)) body.set(entry.key, entry.value);
                NewPublicNetWorkClass().sendShuiWuBudingData(body);
            });
        }
        // Stored without regard to how the upload ends, so that a later query for this number by
        // the same user can skip the lookup.
        ShuiWuAccountCache().insertUserHistoryArray(base::Array{account, key});
    }
    report(account);
}

// The delegate gets the number before the dismissal starts; if the delegate is gone, the screen
// still closes.
void ShuiWuLogViewController::report(const std::string& account) {
    if (auto delegate = delegate_.lock()) delegate->ToUpdateData(account);
    dismissViewControllerAnimated(ui::Animated::Yes);
}

// Fills the field and no more: the number still has to go through loginBtnSelect.
void ShuiWuLogViewController::ChangetextField(const std::string& account) { userNumber_->setText(account); }

bool ShuiWuLogViewController::textFieldShouldReturn(ui::TextField& field) {
    // Done closes the keyboard without starting a query.
    field.resignFirstResponder();
    return true;
}

void ShuiWuLogViewController::myBudingButtonPressed(ui::Button&) {
    auto list = ShuiWuBudingViewController::create();
    // Passed weakly, so the presented list does not keep this screen alive.
    list->setDelegate(std::weak_ptr<ToShuiWuBudingDelegate>(sharedFromThis<ShuiWuLogViewController>()));
    presentViewController(list, ui::Animated::Yes);
}

// Leaves without calling ToUpdateData, so the delegate is given no number.
void ShuiWuLogViewController::backButtonPressed(ui::Button&) { dismissViewControllerAnimated(ui::Animated::Yes); }
