/*
 * Runs the payment screen for one coach order, where the account balance can be used alone, or
 * together with one of UnionPay, the bank page or WeChat Pay. Loading builds the blocks and asks
 * for the balance; the reply sets the options, and the pay button then picks a route from the
 * option flags. Network calls made on detached threads hold the screen weakly and bring their
 * replies back to the main queue. The routes end by asking the server for the order's state, which
 * leads either to the confirmation screen or to a "still confirming" message. expired_ and paid_
 * together decide whether pay may be pressed.
 */
#include "app/coach/screens/bus_tickets_newPay_ViewController.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/account/record/InforResource.h"
#include "app/account/client/GetUserCenterData.h"
#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/core/QVHTTPTicketEngine.h"
#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "app/coach/core/bus_tickets_CoreMgr.h"
#include "app/coach/screens/CoachEngineOrder.h"
#include "app/coach/screens/CoachOrderLook.h"
#include "app/coach/screens/bus_tickets_ConfirmOrder_ViewController.h"
#include "app/kit/frame/ProgressPanel.h"
#include "app/kit/gallery/WeakConnectionDelegate.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/nav/ViewControllerCustom.h"
#include "app/network/CheckNetwork.h"
#include "app/network/ServerSettings.h"
#include "app/requests/NewPublicNetWorkClass.h"
#include "app/util/Utility.h"
#include "platform/base/Digest.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/base/Random.h"
#include "platform/base/Text.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Thread.h"
#include "platform/runloop/Timer.h"
#include "platform/sdk/payment/WeChatPayClient.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

using CoachPayScreen = bus_tickets_newPay_ViewController;

// The waits are fixed times, not keyboard callbacks. Asking for the password takes 0.5 s and then
// 0.3 s, so the panel's own field gets the focus about 0.8 s after the pay button was pressed.
constexpr double kKeyboardRiseSeconds = 0.5;
constexpr double kPanelFocusSeconds = 0.3;
constexpr double kKeyboardFallSeconds = 0.5;
constexpr double kPayRowHeight = 50;
// The blocks from the top: the order (0), what is still to pay, the
// options' caption with the countdown, the four option rows and pay under
// them, all within a 4-inch screen below the bar.
constexpr double kMiddleTop = 110;
// The middle block ends at 110 + 50 = 160, so the caption starts 5 points below it. The caption is
// 30 high and ends at 195, which puts the option rows at 200 after another gap of 5.
constexpr double kChooseTop = 165;
constexpr double kOptionsTop = 200;
constexpr const char* kChosenImage = "BusTicket_DiscountSelect.png";
constexpr const char* kNotChosenImage = "BusTicket_DiscountNOsele.png";
constexpr const char* kNoNetworkToast = "暂无网络";
constexpr const char* kNetworkError = "网络错误";
constexpr const char* kBackArrow = "bus_tickets_navbar_leftarrow_blue.png";
// The nonce is the digest of a random number below this.
constexpr std::uint32_t kNonceNumbers = 10000;

// The colour is built on the first call and shared afterwards, so it does not depend on the order
// in which static objects of different source files are initialised.
const ui::Color& payGrey() {
    static const ui::Color grey = ui::Color::grey255(235);
    return grey;
}
const ui::Color& payOrange() {
    static const ui::Color orange = ui::Color::rgb255(255, 132, 0);
    return orange;
}

// A named label in the platform's own font and colour.
std::shared_ptr<ui::Label> payLabel(const std::string& name, const ui::Rect& frame, const std::string& text = {}) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setText(text);
    return label;
}

std::shared_ptr<ui::View> whiteBlock(const std::string& name, const ui::Rect& frame) {
    auto block = ui::View::create(frame);
    block->setName(name);
    block->setBackgroundColor(ui::Color::whiteColor());
    return block;
}

std::shared_ptr<ui::ImageView> dashedRule(double y) {
    auto rule = ui::ImageView::create(ui::Rect(0, y, 320, 1));
    rule->setImage(ui::Image::imageNamed("bus_tickets_submitorder_h1_dashed.png"));
    return rule;
}

// "%@" of a reply value, "" without one.
std::string replyText(const base::Value* value) { return value ? base::format("%@", value) : std::string(); }

// States 1, 2 and 3 count as paid and open the confirmation. State 0 means the payment has not
// shown up yet, and callers treat it separately from the remaining states.
bool isPaidState(int state) { return state == 1 || state == 2 || state == 3; }

}  // namespace

// The screen has to be owned by a shared_ptr from the start, because its methods call
// sharedFromThis for button targets, delegates and the weak pointers given to callbacks.
std::shared_ptr<CoachPayScreen> CoachPayScreen::create() { return std::shared_ptr<CoachPayScreen>(new CoachPayScreen()); }

CoachPayScreen::~bus_tickets_newPay_ViewController() {
    // The observers are held weakly and go with the screen.
    if (timerD_) timerD_->invalidate();
}

std::string CoachPayScreen::navBarBGImageName() { return coach::orderBarImage(wantsFullScreen(), "bus_tickets_navbar_bg_alt.png"); }

// ---- loading ----

void CoachPayScreen::viewDidLoad() {
    // The order of the steps matters. The option flags are cleared before the rows are built,
    // since building them toggles UnionPay on, and the progress panel and labels must exist before
    // the balance request at the end, which shows the panel and whose reply writes to the labels.
    bus_tickets_BaseViewController::viewDidLoad();
    view()->setBackgroundColor(payGrey());
    myScrollView_ = ui::ScrollView::create(view()->frame());
    myScrollView_->setName("myScrollView");
    myScrollView_->setBackgroundColor(payGrey());
    // The content is 120 points taller than the view, so the page can be scrolled even on a screen
    // that already shows the pay button.
    myScrollView_->setContentSize(ui::Size(320, view()->bounds().size.height + 120));
    view()->addSubview(myScrollView_);
    // The house detail back button; with a left item in place the module's
    // own back arrow is not added. Its white picture would vanish on the
    // module's light bar, so it shows the module's blue arrow.
    auto back = ViewControllerCustom::leftBarItemDetailSyleButtonTarget(
        BarTarget(sharedFromThis<CoachPayScreen>(), &CoachPayScreen::backPressed));
    if (auto button = std::dynamic_pointer_cast<ui::Button>(back->customView())) {
        button->setName("backPressed");
        button->setImage(ui::Image::imageNamed(kBackArrow), ui::ControlState::Normal);
        button->setImage(ui::Image::imageNamed(kBackArrow), ui::ControlState::Highlighted);
    }
    navigationItem()->setLeftBarButtonItem(back);

    observeNotifications();
    count_ = kSecondsToPay;
    // A view loaded again starts as the first did: nothing but UnionPay
    // chosen (its step below) on the fresh option buttons.
    isUserMoney_ = isUserUnity_ = isUserJianHang_ = isUserWeiXin_ = false;
    creatNewUpView();
    creatNewMiddleView();
    creatNewDownView();

    payBTN_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    payBTN_->setName("payBTN");
    // Four rows of 50 from 200 end at 400, so with the gap of 15 the button takes the space from
    // 415 to 465.
    payBTN_->setFrame(ui::Rect(5, kOptionsTop + 4 * kPayRowHeight + 15, 310, 50));
    payBTN_->setBackgroundImage(ui::Image::imageNamed("bus_tickets_checkorder_btnconfirm.png"), ui::ControlState::Normal);
    payBTN_->setTitle("确认支付", ui::ControlState::Normal);
    payBTN_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    payBTN_->setTitleColor(ui::Color::grey255(220), ui::ControlState::Disabled);
    payBTN_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(18));
    payBTN_->addTarget(sharedFromThis<CoachPayScreen>(), &CoachPayScreen::payClickBTN, ui::ControlEvent::TouchUpInside);
    myScrollView_->addSubview(payBTN_);

    progress_ = ProgressPanel::initWithDiscloseView(view());
    progress_->setLabelText("正在加载...");
    view()->addSubview(progress_);

    FilmInputPasswardView::registerInterfaceFileIfNeeded();
    inputView_ = FilmInputPasswardView::loadFromInterfaceFile();
    // The panel may fail to load from its interface file, so the pointer can be null here and is
    // tested again wherever the panel's field is used.
    if (inputView_) {
        inputView_->setLineNumMax(4);
        inputView_->setDelegate(std::weak_ptr<FilmInputPasswardViewDelegate>(sharedFromThis<CoachPayScreen>()));
    }
    // This field has no frame and takes no text that is read. It exists to carry the password
    // panel as its keyboard accessory: making it first responder raises the keyboard with the
    // panel on top.
    contentView_ = ui::TextField::create();
    contentView_->setName("contentView");
    contentView_->setInputAccessoryView(inputView_);
    view()->addSubview(contentView_);

    startRequestUserMoney();
}

void CoachPayScreen::backPressed() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void CoachPayScreen::observeNotifications() {
    auto& centre = fnd::NotificationCenter::defaultCenter();
    // The centre and the callbacks get a weak pointer, so being registered does not keep the
    // screen alive after it is popped.
    const std::weak_ptr<CoachPayScreen> weak = sharedFromThis<CoachPayScreen>();
    // A view loaded again observes once, not once per load.
    for (const char* name : {kBankLeftNotification, kWeChatReturnNotification, kPayPasswordOpenedNotification}) {
        centre.removeObserver(std::weak_ptr<void>(weak), name);
    }
    // Leaving the bank page says nothing about whether the user paid there, so the order's state
    // is fetched from the server.
    centre.addObserver(std::weak_ptr<void>(weak), base::guard(weak, [](CoachPayScreen& self, const fnd::Notification&) {
                           self.getJianHangBuyTickets();
                       }),
                       kBankLeftNotification);
    centre.addObserver(std::weak_ptr<void>(weak), base::guard(weak, [](CoachPayScreen& self, const fnd::Notification&) {
                           self.finishWXPay();
                       }),
                       kWeChatReturnNotification);
    // A pay password set up from this screen: the balance reply says so.
    centre.addObserver(std::weak_ptr<void>(weak), base::guard(weak, [](CoachPayScreen& self, const fnd::Notification&) {
                           self.startRequestUserMoney();
                       }),
                       kPayPasswordOpenedNotification);
}

void CoachPayScreen::creatNewUpView() {
    auto up = whiteBlock("upView", ui::Rect(0, 0, 320, 100));
    myScrollView_->addSubview(up);
    // The block holds two rows of 50 points, and the rules lie on the last point of each: 49 and
    // 99.
    up->addSubview(dashedRule(49));
    up->addSubview(dashedRule(99));
    up->addSubview(payLabel("captionStation", ui::Rect(10, 10, 90, 30), "订单描述："));
    stationInform_ = payLabel("stationInform", ui::Rect(100, 10, 210, 30), stationStr_);
    up->addSubview(stationInform_);
    up->addSubview(payLabel("captionPayMoney", ui::Rect(10, 60, 90, 30), "应付金额："));
    payMoney_ = payLabel("payMoney", ui::Rect(100, 60, 210, 30), base::format("%@元", payMoneyStr_));
    payMoney_->setTextColor(payOrange());
    up->addSubview(payMoney_);
    // The amount due is kept as a float parsed in the same way as the balance, so two equal texts
    // give equal numbers and an exactly sufficient balance passes the >= test in payClickBTN.
    // payMoneyStr_ must therefore be set before the view loads.
    oldMoney_ = static_cast<float>(coach::floatValue(payMoneyStr_));
}

void CoachPayScreen::creatNewMiddleView() {
    auto middle = whiteBlock("middleView", ui::Rect(0, kMiddleTop, 320, 50));
    myScrollView_->addSubview(middle);
    middle->addSubview(payLabel("captionExtra", ui::Rect(10, 10, 90, 30), "还需支付"));
    extraMoneyLabel_ = payLabel("extraMoneyLabel", ui::Rect(100, 10, 210, 30), payMoneyStr_);
    middle->addSubview(extraMoneyLabel_);
    myScrollView_->addSubview(payLabel("captionChoose", ui::Rect(10, kChooseTop, 120, 30), "请选择："));
    timeLabel_ = payLabel("timeLabel", ui::Rect(260, kChooseTop, 60, 30), timeFormatted(count_));
    timeLabel_->setTextColor(payOrange());
    timeLabel_->setFont(ui::Font::systemFontOfSize(15));
    myScrollView_->addSubview(timeLabel_);
}

void CoachPayScreen::creatNewDownView() {
    auto down = whiteBlock("downView", ui::Rect(0, kOptionsTop, 320, 4 * kPayRowHeight));
    myScrollView_->addSubview(down);
    addOptionRow(*down, UnionPay, 0, "Film_unionpay.png", "银联手机在线支付");
    addOptionRow(*down, Balance, kPayRowHeight, "", "账户余额支付");
    addOptionRow(*down, BankPage, 2 * kPayRowHeight, "", "建设银行网上支付");
    addOptionRow(*down, WeChatPay, 3 * kPayRowHeight, "", "微信支付");
    // The balance caption runs from x 10 to 160, and the amount begins right after it in the same
    // row. It stays empty until the balance reply arrives.
    userMoneyLabel_ = payLabel("userMoneyLabel", ui::Rect(160, kPayRowHeight + 10, 80, 30));
    down->addSubview(userMoneyLabel_);
    // The balance cannot be chosen until a reply shows that there is some. UnionPay is preselected
    // through the ordinary click handler, which works as a toggle and so needs its flag to be
    // false at this point.
    BTN1_->setEnabled(false);
    btnClick(*BTN2_);
}

void CoachPayScreen::addOptionRow(ui::View& down, Option option, double y, const std::string& image,
                          const std::string& caption) {
    // A row without a logo starts its caption at 10. With one, the logo covers 10 to 50 and the
    // caption moves to 56.
    double textX = 10;
    if (!image.empty()) {
        auto logo = ui::ImageView::create(ui::Rect(10, y + 11, 40, 28));
        logo->setImage(ui::Image::imageNamed(image));
        down.addSubview(logo);
        textX = 56;
    }
    down.addSubview(payLabel(base::format("caption%d", static_cast<int>(option)), ui::Rect(textX, y + 10, 150, 30),
                             caption));
    // The first row lies at the block's top edge and needs no rule; the others are separated from
    // the row above.
    if (y > 0) down.addSubview(dashedRule(y));
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName(base::format("BTN%d", static_cast<int>(option)));
    // btnClick has nothing but this tag to tell which option was pressed.
    button->setTag(option);
    button->setFrame(ui::Rect(320 - 72, y + 14, 50, 22));
    button->setBackgroundImage(ui::Image::imageNamed(kNotChosenImage), ui::ControlState::Normal);
    button->addTarget(sharedFromThis<CoachPayScreen>(), &CoachPayScreen::btnClick, ui::ControlEvent::TouchUpInside);
    down.addSubview(button);
    // Options are numbered from 1, so option - 1 is the index: Balance is stored in BTN1_ and
    // WeChatPay in BTN4_. The same numbering is used in optionButton and chooseOption, and a new
    // option has to be added to the arrays in all three.
    std::shared_ptr<ui::Button>* slots[] = {&BTN1_, &BTN2_, &BTN3_, &BTN4_};
    *slots[option - 1] = button;
}

const std::shared_ptr<ui::Button>& CoachPayScreen::optionButton(Option option) const {
    const std::shared_ptr<ui::Button>* slots[] = {&BTN1_, &BTN2_, &BTN3_, &BTN4_};
    return *slots[option - 1];
}

void CoachPayScreen::viewWillAppear(bool animated) {
    bus_tickets_BaseViewController::viewWillAppear(animated);
    // Back from the pay-password setup, the bank page or WeChat Pay: the
    // user may pay again while there is time left. Back from a paid order's
    // confirmation, pay stays off and no time runs out.
    enablePayAgain();
    startCountdown();
}

// The one rule for turning pay back on. Callers that finish or abandon an attempt use it instead
// of enabling the button directly, so a late reply cannot revive pay on an expired or paid order.
void CoachPayScreen::enablePayAgain() { payBTN_->setEnabled(!expired_ && !paid_); }

void CoachPayScreen::viewDidDisappear(bool animated) {
    bus_tickets_BaseViewController::viewDidDisappear(animated);
    // The count itself is kept, so when the screen appears again the countdown goes on from the
    // value it had.
    stopCountdown();
}

// ---- the countdown ----

void CoachPayScreen::startCountdown() {
    // viewWillAppear can run many times. Without the test for a running timer a second one would
    // be started, and the count would drop by two each second.
    if (timerD_ || expired_ || paid_) return;
    timerD_ = rt::Timer::scheduledTimer(
        1.0, rt::Repeats::Yes, base::guard(std::weak_ptr<CoachPayScreen>(sharedFromThis<CoachPayScreen>()), [](CoachPayScreen& self, auto&&...) {
            self.startDaoJiShi();
        }));
}

void CoachPayScreen::stopCountdown() {
    if (!timerD_) return;
    // The timer is invalidated before the pointer is dropped, so stopping does not depend on who
    // else holds it. The empty pointer is what lets startCountdown start a new one.
    timerD_->invalidate();
    timerD_.reset();
}

void CoachPayScreen::startDaoJiShi() {
    // With count_ at 1, this tick shows 00:00 and goes on to expire the order. The timer is
    // stopped first, so the alert appears once and the count does not go below zero.
    --count_;
    timeLabel_->setText(timeFormatted(count_));
    if (count_ > 0) return;
    stopCountdown();
    expired_ = true;
    payBTN_->setEnabled(false);
    ui::AlertView::create(std::string("消息"), std::string("时间到,订单已过期"), {}, std::string("确定"))->show();
}

std::string CoachPayScreen::timeFormatted(int seconds) {
    // Minutes are taken within the hour and hours are not shown: 605 seconds give 10:05, and 3725
    // seconds give 62 - 60 = 2 minutes and 5 seconds, so 02:05.
    return base::format("%02d:%02d", seconds / 60 - (seconds / 3600) * 60, seconds % 60);
}

// ---- options ----

void CoachPayScreen::btnClick(ui::Button& sender) {
    // The balance is an independent switch, while the other three exclude one another. Pressing
    // WeChat Pay with UnionPay chosen moves the choice; pressing WeChat Pay again clears it,
    // leaving none of the three chosen.
    const int tag = static_cast<int>(sender.tag());
    if (tag == Balance) {
        chooseOption(Balance, !isUserMoney_);
        showExtraMoney();
        return;
    }
    const Option option = static_cast<Option>(tag);
    // The old choice is read before the loop, because chooseOption overwrites the flags this test
    // depends on.
    const bool wasChosen = (option == UnionPay && isUserUnity_) || (option == BankPage && isUserJianHang_) ||
                           (option == WeChatPay && isUserWeiXin_);
    for (Option other : {UnionPay, BankPage, WeChatPay}) chooseOption(other, !wasChosen && other == option);
}

void CoachPayScreen::chooseOption(Option option, bool chosen) {
    // The flag and the button's picture are changed together here, so that what the user sees
    // matches what payClickBTN reads. Code that sets a flag elsewhere has to keep the picture in
    // step.
    bool* flags[] = {&isUserMoney_, &isUserUnity_, &isUserJianHang_, &isUserWeiXin_};
    *flags[option - 1] = chosen;
    optionButton(option)->setBackgroundImage(ui::Image::imageNamed(chosen ? kChosenImage : kNotChosenImage),
                                             ui::ControlState::Normal);
}

void CoachPayScreen::showExtraMoney() {
    // For an order of 50, a balance of 20 leaves 30.00元 to pay and a balance of 80 leaves 0元. With
    // the balance switched off the full 50.00元 is shown.
    if (!isUserMoney_) {
        extraMoneyLabel_->setText(base::format("%.2f元", oldMoney_));
    } else if (oldMoney_ <= balanceMoney_) {
        extraMoneyLabel_->setText(base::format("%d元", 0));
    } else {
        extraMoneyLabel_->setText(base::format("%.2f元", oldMoney_ - balanceMoney_));
    }
}

// ---- the account balance ----

void CoachPayScreen::startRequestUserMoney() {
    // Without a network the method returns before touching the retry button, so a button left by
    // an earlier failure stays and can be pressed again.
    if (!CheckNetwork::isExistenceNetwork()) {
        sdk::Toast::show(kNoNetworkToast);
        return;
    }
    showProgress();
    const std::weak_ptr<CoachPayScreen> weak = sharedFromThis<CoachPayScreen>();
    // The user id is read here, before the thread starts, and handed over by value, so the worker
    // does not touch the account record.
    rt::Thread::detach([weak, uid = InforResource::signedInUserId()] { requestUserMoney(weak, uid); });
}

void CoachPayScreen::requestUserMoney(const std::weak_ptr<CoachPayScreen>& weak, const std::string& uid) {
    // The call blocks until the reply is there, which is why it runs on a detached thread. Views
    // may be changed on the main thread only, so the reply is passed on to the main queue.
    auto reply = GetUserCenterData().getdeposit(uid);
    rt::DispatchQueue::main()->async(
        base::guard(weak, [reply = std::move(reply)](CoachPayScreen& self) { self.finishRequestAccountMoney(reply); }));
}

void CoachPayScreen::finishRequestAccountMoney(const std::optional<base::Dictionary>& reply) {
    // The old retry button goes first. If this reply fails too, requestError adds a new one, so
    // they do not pile up.
    if (auto retry = view()->viewWithTag(kRetryTag)) retry->removeFromSuperview();
    hideProgress();
    // The reply counts as good with either an errorMsg that is present and empty or an errorCode
    // of 0. It must also carry a data dictionary; otherwise the retry button is shown.
    const bool counts = reply && ((reply->findString("errorMsg") && reply->findString("errorMsg")->empty()) ||
                                  replyText(reply->find("errorCode")) == "0");
    const base::Dictionary* data = counts ? reply->findDictionary("data") : nullptr;
    if (!data) {
        requestError();
        return;
    }
    userMoney_ = replyText(data->find("user_money"));
    userMoneyLabel_->setText(userMoney_);
    balanceMoney_ = static_cast<float>(coach::floatValue(userMoney_));
    // A zero balance leaves the option off and disabled. Any other balance is chosen straight
    // away, and the amount still to pay is worked out from it.
    BTN1_->setEnabled(balanceMoney_ != 0);
    chooseOption(Balance, balanceMoney_ != 0);
    showExtraMoney();
    const bool unionPayNeeded = oldMoney_ > balanceMoney_;
    // The click toggles, so it is made only when the choice has to change. For an order of 50 with
    // UnionPay chosen, a balance of 20 leaves it on, while a balance of 50 or more switches it
    // off. If WeChat Pay was chosen meanwhile and the balance falls short, the choice moves back
    // to UnionPay.
    if (unionPayNeeded != isUserUnity_) btnClick(*BTN2_);
    const base::Value* open = data->find("isopen");
    // A reply without isopen counts as not open, and payClickBTN then sends the user to the
    // pay-password setup before the balance can be used.
    isOpenX_ = open && open->intValue() != 0;
}

void CoachPayScreen::requestError() {
    auto retry = ui::Button::buttonWithType(ui::ButtonType::Custom);
    retry->setName("retryButton");
    // The tag is how finishRequestAccountMoney finds the button again; no member points to it.
    retry->setTag(kRetryTag);
    retry->setFrame(ui::Rect(71, (view()->bounds().size.height - 112) / 2, 173, 112));
    retry->setImage(ui::Image::imageNamed("Film_refImage.png"), ui::ControlState::Normal);
    retry->addTarget(sharedFromThis<CoachPayScreen>(), &CoachPayScreen::startRequestUserMoney, ui::ControlEvent::TouchUpInside);
    view()->addSubview(retry);
}

// ---- paying ----

void CoachPayScreen::payClickBTN() {
    if (!bus_tickets_CommonMgr::networkAvailable()) {
        ViewControllerBusTickets::showNetworkNotAvailableAlert();
        return;
    }
    // Pay is switched off before any route starts, so a second tap cannot begin another payment.
    // Branches that end here with a message switch it on again, and the routes that push a screen
    // rely on viewWillAppear to do so when the user comes back.
    payBTN_->setEnabled(false);
    if (balanceMoney_ != 0 && isUserMoney_) {
        // The setup screen announces a new pay password by notification, which fetches the balance
        // again and with it the isopen value tested here.
        if (!isOpenX_) {
            auto setup = ScreenTable::makeScreen(kPayPasswordScreen, base::Dictionary{{"isfilm", true}});
            if (auto navigation = navigationController()) navigation->pushViewController(setup, ui::Animated::Yes);
            return;
        }
        // A balance of 20 for an order of 50 is accepted only with a second way to pay the
        // remaining 30. The password is asked for first, and the second payment follows from the
        // reply in finishRequestPayTicket.
        if (balanceMoney_ >= oldMoney_ || isUserUnity_ || isUserJianHang_ || isUserWeiXin_) {
            askForPayPassword();
            return;
        }
        payBTN_->setEnabled(true);
        showAlertMessage("余额不足,请选择支付方式");
        return;
    }
    if (isUserUnity_) {
        payByUnionPay();
    } else if (isUserWeiXin_) {
        showProgress();
        startWeiXinPay();
    } else if (isUserJianHang_) {
        openBankPage();
    } else {
        payBTN_->setEnabled(true);
        showAlertMessage("请选择支付方式");
    }
}

// ---- the pay password ----

void CoachPayScreen::askForPayPassword() {
    // The steps are chained by delays: this field raises the keyboard with the panel, and the
    // panel's own field can take over the focus once it is on screen.
    contentView_->becomeFirstResponder();
    rt::DispatchQueue::main()->asyncAfter(
        kKeyboardRiseSeconds, base::guard(std::weak_ptr<CoachPayScreen>(sharedFromThis<CoachPayScreen>()), [](CoachPayScreen& self) {
            self.keyboardDidShow();
        }));
}

void CoachPayScreen::keyboardDidShow() {
    rt::DispatchQueue::main()->asyncAfter(
        kPanelFocusSeconds, base::guard(std::weak_ptr<CoachPayScreen>(sharedFromThis<CoachPayScreen>()), [](CoachPayScreen& self) {
            self.inputViewBecomeFrist();
        }));
}

void CoachPayScreen::inputViewBecomeFrist() {
    if (inputView_ && inputView_->contentTextField()) inputView_->contentTextField()->becomeFirstResponder();
    // The overlay is created once per password prompt. It covers the view, so a tap outside the
    // panel reaches touchedInView and ends the prompt.
    if (overlayView_) return;
    overlayView_ = RaskTouchView::initWithFrame(view()->bounds());
    overlayView_->setName("overlayView");
    overlayView_->setDelegate(std::weak_ptr<RaskTouchViewDelegate>(sharedFromThis<CoachPayScreen>()));
    view()->addSubview(overlayView_);
}

void CoachPayScreen::resignFirstWhenTaped() {
    if (inputView_ && inputView_->contentTextField()) inputView_->contentTextField()->resignFirstResponder();
    contentView_->resignFirstResponder();
    rt::DispatchQueue::main()->asyncAfter(
        kKeyboardFallSeconds, base::guard(std::weak_ptr<CoachPayScreen>(sharedFromThis<CoachPayScreen>()), [](CoachPayScreen& self) {
            self.keyboardDidHide();
        }));
}

// From system 7 the fields are asked twice to give the keyboard up.
void CoachPayScreen::giveUpKeyboard() {
    resignFirstWhenTaped();
    // Asking twice also schedules keyboardDidHide twice. The first call removes the overlay and
    // the second finds none and returns.
    if (ui::DeviceProfile::current().systemVersionFloat() >= 7) resignFirstWhenTaped();
}

void CoachPayScreen::keyboardDidHide() {
    if (!overlayView_) return;
    overlayView_->removeFromSuperview();
    overlayView_.reset();
}

void CoachPayScreen::touchedInView(RaskTouchView&) {
    // Tapping beside the panel abandons the payment just as the cancel button does: the keyboard
    // goes and pay is available again.
    giveUpKeyboard();
    enablePayAgain();
}

void CoachPayScreen::filmInputCancleButtonSelect(FilmInputPasswardView&, ui::Button&) {
    giveUpKeyboard();
    cancelSend();
}

// Nothing is sent; the pay button, disabled when the password was asked
// for, comes back so the user can pay another way.
void CoachPayScreen::cancelSend() { enablePayAgain(); }

void CoachPayScreen::filmInputSendButtonSelect(FilmInputPasswardView&, ui::Button&) {
    giveUpKeyboard();
    commentSend();
}

void CoachPayScreen::commentSend() {
    if (!CheckNetwork::isExistenceNetwork()) {
        sdk::Toast::show(kNoNetworkToast);
        enablePayAgain();
        return;
    }
    // The password leaves the field for this one request, which sends only
    // its sign.
    const auto field = inputView_ ? inputView_->contentTextField() : nullptr;
    std::string password = field ? field->text() : std::string();
    if (field) field->setText("");
    showProgress();
    const std::weak_ptr<CoachPayScreen> weak = sharedFromThis<CoachPayScreen>();
    rt::Thread::detach([weak, password = std::move(password), order = orderNum_] {
        requestPayBusTicket(weak, password, order);
    });
}

void CoachPayScreen::requestPayBusTicket(const std::weak_ptr<CoachPayScreen>& weak, const std::string& password,
                                         const std::string& orderNum) {
    // The request carries what settingSign makes of the password. The order number goes out with a
    // 4 in front, so order 123 is sent as 4123; the bank page and the WeChat Pay request use the
    // same form, while the order-state queries pass the number as it is.
    const base::Dictionary body{{"paypassword", Utility::settingSign(base::Value(password))},
                                {"ordernum", "4" + orderNum}};
    auto reply = NewPublicNetWorkClass().getBusTicketsUserMoneyData(body);
    rt::DispatchQueue::main()->async(
        base::guard(weak, [reply = std::move(reply)](CoachPayScreen& self) { self.finishRequestPayTicket(reply); }));
}

void CoachPayScreen::finishRequestPayTicket(const std::optional<base::Value>& reply) {
    hideProgress();
    if (!reply) {
        enablePayAgain();
        return;
    }
    // A refusal, such as the server may give for the password, shows the server's own text and
    // lets the user try again.
    if (replyText(reply->find("status")) != "1") {
        enablePayAgain();
        showAlertMessage(replyText(reply->find("msg")));
        return;
    }
    const base::Value* data = reply->find("data");
    // When is_fulluse is 1 no second payment is started, and the order's state is checked at once.
    if (replyText(data ? data->find("is_fulluse") : nullptr) == "1") {
        getJianHangBuyTickets();
        showAlertMessage(kSubmittedMessage);
    } else if (isUserWeiXin_) {
        showProgress();
        startWeiXinPay();
    } else {
        openBankPage();
    }
}

// ---- the bank page ----

void CoachPayScreen::openBankPage() {
    const std::string address =
        ServerSettings::value(ServerSettings::kBankPageHost) + "/api/ccbpay/index?OrderNum=4" + orderNum_;
    auto page = ScreenTable::makeScreen(kBankPageScreen,
                                        base::Dictionary{{"URL", address}, {"selectBool", true}, {"selectNum", 10}});
    // No result comes back through this call. The notification observed for leaving the bank page
    // starts the check of the order.
    if (auto navigation = navigationController()) navigation->pushViewController(page, ui::Animated::Yes);
}

// ---- UnionPay ----

void CoachPayScreen::payByUnionPay() {
    // The order selected in the shared manager supplies the number and title. Either one falls
    // back to this screen's own value when it is not set, as does the whole order when none is
    // selected.
    const auto order = bus_tickets_CoreMgr::instance()->mySelectedOrderDetail().value_or(
        bus_tickets_order_center_orderdetail());
    const std::weak_ptr<CoachPayScreen> weak = sharedFromThis<CoachPayScreen>();
    QVHTTPTicketEngine::getInstance()->getPayTN(
        order.orderNumber.value_or(orderNum_), order.orderTitle.value_or(stationStr_),
        base::guard(weak, [](CoachPayScreen& self, const auto&, const auto& reply) { self.unionPayNumberArrived(reply); }),
        base::guard(weak, [](CoachPayScreen& self, const auto&, const auto&) { self.enablePayAgain(); }));
}

void CoachPayScreen::unionPayNumberArrived(const std::optional<base::Value>& reply) {
    // Pay comes back before the reply is examined, so it is available on both ways out, whether
    // the number is missing or the UnionPay client is opened.
    enablePayAgain();
    const base::Value* data = reply ? reply->find("data") : nullptr;
    // The number is handed to the client as the text it is; a null or a
    // value of another kind is no number.
    const std::string* tn = data ? data->findString("tn") : nullptr;
    if (!tn) {
        showAlertMessage("获取银联流水号失败");
        return;
    }
    sdk::UnionPayClient::shared().startPay(*tn, "00", sharedFromThis<CoachPayScreen>(),
                                           std::weak_ptr<sdk::UnionPayDelegate>(sharedFromThis<CoachPayScreen>()));
}

void CoachPayScreen::paymentResult(const std::string& result) {
    if (result != sdk::kUnionPayResultSuccess) {
        showAlertMessage("未完成支付!");
        return;
    }
    // The plug-in's word is not proof: the order's own state decides.
    showProgress();
    const std::weak_ptr<CoachPayScreen> weak = sharedFromThis<CoachPayScreen>();
    QVHTTPTicketEngine::getInstance()->getBusTicketOrderDetail(
        orderNum_, base::guard(weak, [](CoachPayScreen& self, const auto&, const auto& reply) { self.unionPayDetailArrived(reply); }),
        // No answer about the order: the panel goes, the message below stays.
        base::guard(weak, [](CoachPayScreen& self, const auto&, const auto&) { self.hideProgress(); }));
    showAlertMessage(kSubmittedMessage);
}

void CoachPayScreen::unionPayDetailArrived(const std::optional<base::Value>& reply) {
    const base::Value* data = reply ? reply->find("data") : nullptr;
    // A reply without an order record (or with one of another shape) reads
    // as an order of state 0.
    auto order = coach::orderFromEngineRecord(
        data && data->isDictionary() ? *data : base::Value(base::Dictionary()), "routename");
    // Unlike finishRequestBuyTickets, this check does not ask a second time: state 0 ends the wait
    // with a message, and the user may look again or pay again.
    if (isPaidState(order.status)) {
        openConfirmation(std::move(order));
        return;
    }
    if (order.status == 0) {
        // Pay was enabled again when the transaction number came.
        hideProgress();
        showAlertMessage(kConfirmingMessage);
        return;
    }
    giveUpWaiting();
}

// ---- a transaction number by connection ----

std::shared_ptr<net::URLConnectionDelegate> CoachPayScreen::transactionNumberDelegate() {
    return std::make_shared<WeakConnectionDelegate<CoachPayScreen>>(sharedFromThis<CoachPayScreen>());
}

void CoachPayScreen::connectionDidReceiveResponse(net::URLConnection& connection,
                                                  const std::shared_ptr<const net::URLResponse>& response) {
    // Only a 200 answer has a body worth collecting. Any other is reported and cancelled, so its
    // body is not mistaken for a transaction number.
    if (net::statusCodeOf(response.get()) != 200) {
        showAlertMessage(kNetworkError);
        connection.cancel();
        return;
    }
    // The body may arrive in several pieces that are appended one after another, so the buffer has
    // to be emptied when a new response begins. Otherwise the rest of an earlier body would end up
    // in front of the number.
    mData_.clear();
}

void CoachPayScreen::connectionDidReceiveData(net::URLConnection&, const base::Data& data) {
    mData_.insert(mData_.end(), data.begin(), data.end());
}

void CoachPayScreen::connectionDidFinishLoading(net::URLConnection&) {
    // The body read as UTF-8: bytes that are no UTF-8 text give no number.
    const auto tn = Utility::toUTF8String(base::bytesOf(mData_));
    if (!tn || tn->empty()) return;
    sdk::UnionPayClient::shared().startPay(*tn, "00", sharedFromThis<CoachPayScreen>(),
                                           std::weak_ptr<sdk::UnionPayDelegate>(sharedFromThis<CoachPayScreen>()));
}

void CoachPayScreen::connectionDidFailWithError(net::URLConnection&, const fnd::Error&) {
    showAlertMessage(kNetworkError);
}

// ---- WeChat Pay ----

void CoachPayScreen::startWeiXinPay() {
    const std::weak_ptr<CoachPayScreen> weak = sharedFromThis<CoachPayScreen>();
    // The order text is built before the thread starts, so the worker needs nothing from the
    // screen while it waits for the prepay reply.
    rt::Thread::detach([weak, orderText = "4" + orderNum_] {
        auto reply = NewPublicNetWorkClass().getWeiXinprepayID(orderText);
        rt::DispatchQueue::main()->async(
            base::guard(weak, [reply = std::move(reply)](CoachPayScreen& self) { self.finishRequestPayWeiXin(reply); }));
    });
}

void CoachPayScreen::finishRequestPayWeiXin(const std::optional<base::Value>& reply) {
    hideProgress();
    if (!reply) return;
    if (replyText(reply->find("status")) != "1") {
        showAlertMessage(replyText(reply->find("msg")));
        return;
    }
    const base::Value* data = reply->find("data");
    sdk::PayReq request;
    // The time is taken once and used both as the request's number and as text in the sign.
    // Generating it twice could straddle a second and give a sign that does not fit the request.
    const std::string timeStamp = genTimeStamp();
    request.partnerId = ServerSettings::value(ServerSettings::kWechatPayPartnerId);
    request.prepayId = replyText(data ? data->find("prepayid") : nullptr);
    request.package = "Sign=WXPay";
    request.nonceStr = genNonceStr();
    request.timeStamp = static_cast<std::uint32_t>(std::stoul(timeStamp));
    // The sign covers the values placed in the request, so it is computed after they are filled
    // in. A change to one of these fields has to be made in both places. The appid and appkey
    // enter the signed text without being set on the request here.
    request.sign = genSign({{"appid", ServerSettings::value(ServerSettings::kWechatPayAppId)},
                            {"appkey", ServerSettings::value(ServerSettings::kWechatPayAppKey)},
                            {"noncestr", request.nonceStr},
                            {"package", request.package},
                            {"partnerid", request.partnerId},
                            {"prepayid", request.prepayId},
                            {"timestamp", timeStamp}});
    sdk::WeChatPayClient::shared().sendReq(request);
}

std::string CoachPayScreen::genSign(const std::map<std::string, std::string>& values) {
    // The vector holds pointers into values, which avoids copying the entries and is valid because
    // the map outlives it. They are sorted again because the map's plain string order can differ
    // from numericCompare when keys contain digits.
    std::vector<const std::pair<const std::string, std::string>*> sorted;
    for (const auto& entry : values) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(),
              [](const auto* a, const auto* b) { return base::text::numericCompare(a->first, b->first) < 0; });
    std::string text;
    for (const auto* entry : sorted) {
        // The separator goes between entries but not in front of the first, so a=1 and b=2 become
        // a=1&b=2. An extra separator would change the digest.
        if (!text.empty()) text += "&";
        text += entry->first + "=" + entry->second;
    }
    return base::digest::sha1Hex(text);
}

std::string CoachPayScreen::genNonceStr() {
    return Utility::creat32Md5(std::to_string(base::Random::uniform(kNonceNumbers)));
}

// Formatting without decimals rounds to whole seconds: 1700000000.4 becomes 1700000000. The text
// therefore holds digits alone, as std::stoul needs for the request's number.
std::string CoachPayScreen::genTimeStamp() { return base::format("%.0f", rt::now().timeIntervalSince1970()); }

// ---- the order's state ----

void CoachPayScreen::getJianHangBuyTickets() {
    // The panel is shown here and not in getBuyTickets, because the second query made by
    // getOrderState runs while it is still up.
    showProgress();
    getBuyTickets();
}

// WeChat Pay handed back: the order's state is asked as after the bank page.
void CoachPayScreen::finishWXPay() { getJianHangBuyTickets(); }

void CoachPayScreen::getBuyTickets() {
    const std::weak_ptr<CoachPayScreen> weak = sharedFromThis<CoachPayScreen>();
    rt::Thread::detach([weak, order = orderNum_] {
        auto reply = GetUserCenterData().getBuyTickets(order);
        rt::DispatchQueue::main()->async(
            base::guard(weak, [reply = std::move(reply)](CoachPayScreen& self) { self.finishRequestBuyTickets(reply); }));
    });
}

void CoachPayScreen::finishRequestBuyTickets(const std::optional<base::Dictionary>& reply) {
    const std::string* message = reply ? reply->findString("msg") : nullptr;
    // An answer is accepted only with status 1 and a msg that is present and empty. A reply
    // lacking msg is refused, and a refusal ends the wait without a second query.
    const bool accepted = reply && replyText(reply->find("status")) == "1" && message && message->empty();
    const base::Value* dataValue = accepted ? reply->find("data") : nullptr;
    // An accepted reply without "data" reads as an order of state 0; a "data"
    // of another shape is no answer.
    if (!accepted || (dataValue && !dataValue->isDictionary())) {
        giveUpWaiting();
        return;
    }
    auto order = bus_tickets_order_center_orderdetail::initWithDictionary(
        dataValue ? *dataValue->asDictionary() : base::Dictionary());
    if (isPaidState(order.status)) {
        openConfirmation(std::move(order));
        return;
    }
    // A first state 0 may just mean that the payment has not reached the server yet, so the order
    // is asked about once more after kRecheckSeconds. By then requestInt_ is 1, and another state
    // 0 falls through to giveUpWaiting. The progress panel stays up in between.
    if (order.status == 0 && requestInt_ == 0) {
        rt::DispatchQueue::main()->asyncAfter(
            kRecheckSeconds,
            base::guard(std::weak_ptr<CoachPayScreen>(sharedFromThis<CoachPayScreen>()), [](CoachPayScreen& self) { self.getOrderState(); }));
        return;
    }
    giveUpWaiting();
}

void CoachPayScreen::getOrderState() {
    requestInt_ = 1;
    getBuyTickets();
}

void CoachPayScreen::openConfirmation(bus_tickets_order_center_orderdetail order) {
    hideProgress();
    // The counter goes back to 0 whenever a check ends, here and in giveUpWaiting, so that the
    // next check again gets its second query.
    requestInt_ = 0;
    // paid_ is set before the confirmation appears. When this screen shows again, viewWillAppear
    // finds it set and neither enables pay nor restarts the countdown.
    paid_ = true;
    payBTN_->setEnabled(false);
    stopCountdown();
    auto manager = bus_tickets_CoreMgr::instance();
    // The paid order is put into the shared manager before the confirmation is created, so it is
    // already there for whatever reads the selected order. It is moved, so the local copy must not
    // be used after this line.
    manager->setMySelectedOrderDetail(std::move(order));
    manager->setDealingMyOrderDetail(true);
    auto confirmation = bus_tickets_ConfirmOrder_ViewController::create();
    confirmation->setHidesBottomBarWhenPushed(false);
    confirmation->setShareBool(true);
    confirmation->setBarTag(1);
    presentViewController(ui::NavigationController::create(confirmation), ui::Animated::Yes);
}

void CoachPayScreen::giveUpWaiting() {
    // Ends a check that brought no proof of payment. The order may still turn out to be paid, so
    // the message speaks of confirming and not of failure, and pay returns unless the time is up.
    requestInt_ = 0;
    hideProgress();
    enablePayAgain();
    showAlertMessage(kConfirmingMessage);
}

// ---- small pieces ----

void CoachPayScreen::showProgress() {
    // The retry button and the password overlay are added to the view after the panel, so it is
    // brought to the front each time or it could appear beneath them.
    view()->bringSubviewToFront(progress_);
    progress_->show(ui::Animated::Yes);
}

void CoachPayScreen::hideProgress() { progress_->hide(ui::Animated::Yes); }

void CoachPayScreen::showAlertMessage(const std::string& message) {
    ui::AlertView::create(std::string(ViewControllerBusTickets::kAlertTitle), message, {},
                          std::string(ViewControllerBusTickets::kAlertButton))
        ->show();
}
