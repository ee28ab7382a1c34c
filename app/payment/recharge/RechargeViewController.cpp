/*
 * Runs the recharge form: it shows the balance, takes an amount, asks the user centre for an order
 * and pushes MakeSureRecharge to have it paid. Server calls follow one path: the values are read
 * on the main thread, a detached thread makes the call, and a weakly guarded closure hands the
 * reply to a finish method on the main thread. rechargeIsSelect_ blocks a second order while one
 * is requested or the empty-amount panel is up; checkingBalance_ decides what shownBalance gives.
 * A payment notification starts a new balance query.
 */
#include "app/payment/recharge/RechargeViewController.h"

#include "app/account/record/InforResource.h"
#include "app/account/record/PersonalInfo.h"
#include "app/account/signin/AccountReplyValues.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/network/CheckNetwork.h"
#include "app/payment/recharge/DrawRechargeLineView.h"
#include "app/payment/recharge/MakeSureRecharge.h"
#include "app/payment/recharge/RechargeDetailViewController.h"
#include "app/payment/recharge/RechargeLook.h"
#include "app/payment/recharge/RechargeReplies.h"
#include "platform/base/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kMoveSeconds = 0.3;
constexpr double kChoiceSetScaleSeconds = 0.001;
constexpr double kChoiceZoomSeconds = 0.5;
constexpr double kChoiceShrinkSeconds = 0.3;
constexpr double kChoiceSmallScale = 0.2;
constexpr double kRowWidth = 280;
constexpr double kRowHeight = 43;

ui::Color pageGrey() { return ui::Color::rgb255(239, 239, 240); }
ui::Color valueGrey() { return ui::Color::grey255(203); }
ui::Color buttonBlue() { return ui::Color::rgb255(17, 99, 141); }

std::string signedInUserId() {
    auto user = InforResource::getPersonalInfo();
    return user ? user->userId : std::string();
}

}  // namespace

std::shared_ptr<RechargeViewController> RechargeViewController::init() {
    return std::shared_ptr<RechargeViewController>(new RechargeViewController());
}

std::string RechargeViewController::maskedNumber(const std::string& number) {
    // A number too short to hold the characters the mask keeps is shown
    // as it is.
    const std::string masked = account_frame::maskedMobileNumber(number);
    return masked.empty() ? number : masked;
}

// ---- loading ----

void RechargeViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    account_frame::extendUnderStatusBar(*view());
    const double width = kit::screenWidth();
    const double height = view()->bounds().size.height;

    mainScrollView_ = ui::ScrollView::create(ui::Rect(0, kit::statusBarOverlaps() ? 30 : 50, width, height - 50));
    mainScrollView_->setName("mainScrollView");
    mainScrollView_->setContentSize(ui::Size(width, height - 43));
    // The content is 7 points taller than the frame (height - 43 against height - 50), yet the
    // form stands still: scrolling is turned on only when a custom amount is to be typed.
    mainScrollView_->setScrollEnabled(false);
    mainScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(weakSelf()));
    view()->addSubview(mainScrollView_);

    // Built before the network test, so the back button is there in both cases.
    initNavigation();

    // Without a network the loading stops here: initView does not run and no observer is
    // registered. On a first load the labels, the amount field and the button then stay null,
    // which is why methods such as viewWillAppear test them before use.
    if (!CheckNetwork::isExistenceNetwork()) {
        account_frame::showNoNetworkImage(*view(), 320);
        return;
    }
    // Masked before initView, which copies phoneNumber_ into the account label.
    phoneNumber_ = maskedNumber(marstPhoneNum_);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    view()->setBackgroundColor(pageGrey());
    initView();
    // A view loaded again after a memory warning registers once.
    auto& centre = fnd::NotificationCenter::defaultCenter();
    // The removal has to come first; after the add it would take the new registration away.
    centre.removeObserver(weakSelf(), kPaidNotification);
    centre.addObserver(weakSelf().lock(), &RechargeViewController::paySucessChangeMonery, kPaidNotification);
}

void RechargeViewController::initNavigation() {
    account_frame::addStatusBarStrip(*view());
    auto back = account_frame::buildExtendedTitleBar(
        *view(), kTitle, recharge_look::backArrowHeader(ui::Font::fontWithName("Arial", 20)));
    back->addTarget(weakSelf().lock(), &RechargeViewController::popSuperView, ui::ControlEvent::TouchUpInside);
}

// Everything here sits in mainScrollView_, so it moves as one when the amount is edited. From the
// top: balance area 0 to 130, account row 151 to 194, amount row 209 to 252, button 289 to 332.
// The positions are fixed, so a taller row means moving the ones below by hand.
void RechargeViewController::initView() {
    const double width = kit::screenWidth();
    addBalanceArea(width);

    auto account = addRow(151, "User_AccountHeader_Image.png", "账户名称");
    photoNum_ = ui::Label::create(ui::Rect(115, 3, 162, 37));
    photoNum_->setName("photoNum");
    photoNum_->setText(phoneNumber_);
    photoNum_->setTextColor(valueGrey());
    photoNum_->setFont(ui::Font::systemFontOfSize(18));
    account->addSubview(photoNum_);

    auto amount = addRow(209, "User_ChargeHeader_Image.png", "充值金额");
    rechargeNum_ = ui::TextField::create(ui::Rect(115, 3, 162, 37));
    rechargeNum_->setName("rechargeNum");
    rechargeNum_->setText(kDefaultAmount);
    rechargeNum_->setTextColor(valueGrey());
    rechargeNum_->setFont(ui::Font::systemFontOfSize(20));
    rechargeNum_->setReturnKeyType(ui::ReturnKeyType::Done);
    rechargeNum_->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
    rechargeNum_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    // This link brings the start of editing and the Return key to the two text field methods
    // below, which move the scroll view up and back.
    rechargeNum_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(weakSelf()));
    amount->addSubview(rechargeNum_);

    rechargeButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    rechargeButton_->setName("recharge");
    rechargeButton_->setFrame(ui::Rect(20, 289, kRowWidth, kRowHeight));
    rechargeButton_->setBackgroundColor(buttonBlue());
    rechargeButton_->setTitle("立即充值", ui::ControlState::Normal);
    rechargeButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    rechargeButton_->addTarget(weakSelf().lock(), &RechargeViewController::rechargeAction,
                               ui::ControlEvent::TouchUpInside);
    mainScrollView_->addSubview(rechargeButton_);

    // Called last, as the guide has to lie above the finished form.
    addGuideIfFirstVisit();
}

void RechargeViewController::addBalanceArea(double width) {
    linView_ = DrawRechargeLineView::initWithFrame(ui::Rect(0, 0, width, 130));
    linView_->setName("linView");
    linView_->setBackgroundColor(kit::skyBlue());
    mainScrollView_->addSubview(linView_);

    remainMoney_ = ui::Label::create(ui::Rect(100, 90, 120, 30));
    remainMoney_->setName("remainMoney");
    remainMoney_->setText(shownBalance());
    remainMoney_->setTextAlignment(ui::TextAlignment::Center);
    remainMoney_->setTextColor(ui::Color::whiteColor());
    remainMoney_->setFont(ui::Font::systemFontOfSize(26));
    linView_->addSubview(remainMoney_);

    // A clear button over the whole balance area opens the history. It is added after linView_
    // with the same frame, so it lies on top and receives the tap.
    auto up = ui::Button::buttonWithType(ui::ButtonType::Custom);
    up->setName("history");
    up->setFrame(linView_->frame());
    up->setBackgroundColor(ui::Color::clearColor());
    up->addTarget(weakSelf().lock(), &RechargeViewController::upButtonPressed, ui::ControlEvent::TouchUpInside);
    mainScrollView_->addSubview(up);
}

// Returns the row so that the caller can put its own view on the white field. The field spans x
// 110 to 277; callers start 5 points further in, at 115, with a width of 162, which ends at 277 as
// well.
std::shared_ptr<ui::View> RechargeViewController::addRow(double top, const char* icon, const char* caption) {
    auto row = ui::View::create(ui::Rect(20, top, kRowWidth, kRowHeight));
    row->setName(caption);
    row->setBackgroundColor(kit::skyBlue());
    mainScrollView_->addSubview(row);

    auto image = ui::ImageView::create(ui::Rect(10, 11, 20, 20));
    image->setImage(ui::Image::imageNamed(icon));
    row->addSubview(image);

    auto label = ui::Label::create(ui::Rect(35, 0, 75, kRowHeight));
    label->setText(caption);
    label->setTextColor(ui::Color::whiteColor());
    label->setFont(ui::Font::systemFontOfSize(16));
    row->addSubview(label);

    auto field = ui::View::create(ui::Rect(110, 3, 167, 37));
    field->setBackgroundColor(ui::Color::whiteColor());
    row->addSubview(field);
    return row;
}

void RechargeViewController::addGuideIfFirstVisit() {
    // The key is written in viewDidDisappear, not when the guide is tapped away, so the guide
    // comes back until the screen has disappeared once.
    if (fnd::UserDefaults::standardUserDefaults()->objectForKey(kGuideKey)) return;
    const ui::Rect bounds = view()->bounds();
    // Starts at the bounds' own origin rather than at 0: with an origin of -20 the guide also
    // covers the strip under the status bar.
    yindaoImage_ = ui::ImageView::create(ui::Rect(0, bounds.origin.y, bounds.size.width, bounds.size.height));
    yindaoImage_->setName("guide");
    yindaoImage_->setImage(ui::Image::imageNamed("UserCenter_recharge_guideImage.png"));
    yindaoImage_->setUserInteractionEnabled(true);
    yindaoImage_->addGestureRecognizer(
        ui::TapGestureRecognizer::create(weakSelf().lock(), &RechargeViewController::removeTheGuideImageView));
    view()->addSubview(yindaoImage_);
}

void RechargeViewController::removeTheGuideImageView() {
    if (yindaoImage_) yindaoImage_->removeFromSuperview();
    yindaoImage_.reset();
}

// ---- appearing ----

void RechargeViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    if (remainMoney_) remainMoney_->setText(shownBalance());
    if (rechargeNum_) rechargeNum_->resignFirstResponder();
}

void RechargeViewController::viewDidDisappear(bool animated) {
    kit::BaseScreen::viewDidDisappear(animated);
    // Only the presence of the key is tested, so the stored "0" has no meaning as a number.
    // Pushing another screen over this one writes it too.
    fnd::UserDefaults::standardUserDefaults()->setObject(base::Value("0"), kGuideKey);
}

// The one place that chooses the balance text. While a query runs, the last known balance is held
// back but not lost, so it can return if the query brings nothing.
std::string RechargeViewController::shownBalance() const {
    return checkingBalance_ ? std::string(kCheckingBalanceText) : remainMoneyStr_;
}

// ---- the recharge order ----

void RechargeViewController::rechargeAction(ui::Button&) {
    // The flag goes up before the amount is tested, so further taps are ignored in both cases. It
    // comes down in finishReChargeData after a request and in backToMainUI after the empty-amount
    // message.
    if (rechargeIsSelect_) return;
    rechargeIsSelect_ = true;
    if (rechargeNum_->text().empty()) {
        requestError(kEmptyAmountMessage);
        return;
    }
    getReChargeData();
}

void RechargeViewController::getReChargeData() {
    // The field is read here, on the main thread; the thread gets the text.
    const std::string amount = rechargeNum_ ? rechargeNum_->text() : std::string();
    // The user id is read in the capture list, so still on the main thread. The amount travels
    // with the request, which keeps the order paired with the sum it was made for even if the
    // field is edited meanwhile.
    rt::Thread::detach([weak = weakSelf(), uid = signedInUserId(), amount] {
        auto reply = GetUserCenterData().getReChargeData(uid, amount);
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply), amount](RechargeViewController& self) {
                self.finishReChargeData(reply, amount);
            }));
    });
}

void RechargeViewController::finishReChargeData(const GetUserCenterData::Reply& reply, const std::string& amount) {
    // Whatever the answer, the request is over: the next tap may send again.
    rechargeIsSelect_ = false;
    if (recharge_reply::succeeded(reply)) {
        const base::Dictionary* order = reply->findDictionary("data");
        // Copies the order, since `order` points into the reply, which does not outlive this
        // call's caller. A success without "data" still opens the confirmation, with an empty
        // order.
        pendingOrder_ = PendingOrder{amount, order ? *order : base::Dictionary()};
        openPaymentConfirmation(*pendingOrder_);
        return;
    }
    // The server's message comes first, the general one steps in when there is no reply or no
    // message. A reply with code "0" and the message "limit" is no success either, and shows
    // "limit".
    std::string message = reply ? account_reply::textOf(reply->find("errorMsg")).value_or("") : std::string();
    requestError(message.empty() ? std::string(kRequestFailedMessage) : message);
}

// The order is paid on the confirmation screen; the balance shown comes
// back from the server once a payment is announced.
void RechargeViewController::openPaymentConfirmation(const PendingOrder& order) {
    auto navigation = navigationController();
    if (!navigation) return;
    auto confirmation = MakeSureRecharge::initWithNibName("");
    // Set before the push, because the confirmation's viewDidLoad already reads the pay type to
    // pick its order-number step.
    confirmation->setPayType(kRechargePayType);
    confirmation->setOrderNum(account_reply::textOf(order.order.find("order_sn")).value_or(""));
    confirmation->setOrderTitle(account_reply::textOf(order.order.find("order_title")).value_or(""));
    navigation->pushViewController(confirmation, ui::Animated::Yes);
}

// Serves the empty amount as well as refused orders. After an empty amount, closing the panel
// through backToMainUI is also what makes the recharge button work again.
void RechargeViewController::requestError(const std::string& message) {
    errorPanel_.show(*view(), ui::Rect(50, 180, 220, 150), kResultTitle, message,
                     std::weak_ptr<showErrorDelegate>(weakSelf()));
}

void RechargeViewController::backToMainUI() {
    // Without a panel nothing is changed, so such a call cannot lower rechargeIsSelect_ while an
    // order is being requested.
    if (!errorPanel_.view()) return;
    rechargeIsSelect_ = false;
    errorPanel_.fadeOut();
}

// ---- a paid recharge ----

void RechargeViewController::paySucessChangeMonery(const fnd::Notification&) {
    // The payment client's word is no proof of payment: the balance shown
    // is the one the server gives.
    checkingBalance_ = true;
    // Follows the raised flag, so the label changes to the checking text until finishBalanceQuery
    // runs.
    if (remainMoney_) remainMoney_->setText(shownBalance());
    rt::Thread::detach([weak = weakSelf(), uid = signedInUserId()] {
        auto reply = GetUserCenterData().getdeposit(uid);
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply)](RechargeViewController& self) { self.finishBalanceQuery(reply); }));
    });
}

void RechargeViewController::finishBalanceQuery(const GetUserCenterData::Reply& reply) {
    // Lowered whatever the reply, or shownBalance() below would go on giving the checking text.
    // With "20" known, a reply of "120" makes the label "120"; a refused reply brings "20" back.
    checkingBalance_ = false;
    const base::Dictionary* data = recharge_reply::succeeded(reply) ? reply->findDictionary("data") : nullptr;
    if (auto balance = account_reply::textOf(data ? data->find("user_money") : nullptr)) {
        remainMoneyStr_ = *balance;
    }
    if (remainMoney_) remainMoney_->setText(shownBalance());
}

// ---- the amount ----

void RechargeViewController::moveScrollViewForEditing(bool scrolls) {
    const double width = kit::screenWidth();
    const double height = view()->bounds().size.height;
    // The animation holds the scroll view itself, not the screen.
    auto scrollView = mainScrollView_;
    ui::View::animateWithDuration(kMoveSeconds, [scrollView, width, height] {
        scrollView->setFrame(ui::Rect(0, kEditingTop, width, height - 44));
    });
    // False leaves scrolling as it is instead of turning it off, so the plain call from
    // textFieldDidBeginEditing cannot undo what a custom amount has switched on. Only
    // restScrollView turns it off.
    if (scrolls) mainScrollView_->setScrollEnabled(true);
}

// Takes back what moveScrollViewForEditing did: the frame returns to its resting place, the
// keyboard goes and scrolling is off again. The amount field has to exist.
void RechargeViewController::restScrollView() {
    const double width = kit::screenWidth();
    const double height = view()->bounds().size.height;
    const ui::Rect rest = kit::statusBarOverlaps() ? ui::Rect(0, 30, width, height - 50)
                                                   : ui::Rect(0, 44, width, height - 44);
    auto scrollView = mainScrollView_;
    ui::View::animateWithDuration(kMoveSeconds, [scrollView, rest] { scrollView->setFrame(rest); });
    rechargeNum_->resignFirstResponder();
    mainScrollView_->setScrollEnabled(false);
}

void RechargeViewController::textFieldDidBeginEditing(ui::TextField&) { moveScrollViewForEditing(false); }

bool RechargeViewController::textFieldShouldReturn(ui::TextField&) {
    restScrollView();
    return true;
}

void RechargeViewController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    // The test is needed because restScrollView uses the field without one. Since scrolling is on
    // only for a custom amount, a flick of the form ends that editing.
    if (rechargeNum_) restScrollView();
}

void RechargeViewController::showChooseMoneryView() {
    if (rechargeNum_) rechargeNum_->resignFirstResponder();
    const ui::Rect bounds = view()->bounds();
    // The dimmed layer goes in before the panel, so the panel lies above it and only a tap beside
    // the panel reaches hideMiddleView.
    middleView_ = ui::View::create(ui::Rect(0, 0, bounds.size.width, bounds.size.height));
    middleView_->setName("middleView");
    middleView_->setBackgroundColor(ui::Color::colorWithWhite(0.4, 0.8));
    middleView_->setUserInteractionEnabled(true);
    middleView_->addGestureRecognizer(
        ui::TapGestureRecognizer::create(weakSelf().lock(), &RechargeViewController::hideMiddleView));
    view()->addSubview(middleView_);

    chooseMoneryView_ = CustomChooseMoneryView::initWithFrame(ui::Rect(60, 140, 200, 125));
    chooseMoneryView_->setDelegate(std::weak_ptr<selectMoneryDownDelegate>(weakSelf()));
    view()->addSubview(chooseMoneryView_);
    // The panel zooms in from a fifth of its size.
    auto panel = chooseMoneryView_;
    // Two animations in a row: the first, of 0.001 seconds, only sets the small scale, and its
    // completion starts the visible zoom back to full size in 0.5 seconds.
    ui::View::animateWithDuration(
        kChoiceSetScaleSeconds,
        [panel] { panel->setTransform(ui::AffineTransform::makeScale(kChoiceSmallScale, kChoiceSmallScale)); },
        [panel](bool) {
            ui::View::animateWithDuration(kChoiceZoomSeconds,
                                          [panel] { panel->setTransform(ui::AffineTransform::identity()); });
        });
}

void RechargeViewController::selectMoneryDown(const std::string& choice) {
    if (choice == CustomChooseMoneryView::kFifty) {
        rechargeNum_->setText("50");
    } else if (choice == CustomChooseMoneryView::kHundred) {
        rechargeNum_->setText("100");
    } else if (choice == CustomChooseMoneryView::kCustom) {
        // Emptied so that typing starts from nothing; the keyboard is raised and the form moved up
        // with scrolling on, unlike for a fixed amount.
        rechargeNum_->setText("");
        rechargeNum_->becomeFirstResponder();
        moveScrollViewForEditing(true);
    }
    // Also reached for a choice that matches none of the three: the amount then stays and the
    // panel still closes.
    closeChoice(kChoiceZoomSeconds);
}

void RechargeViewController::hideMiddleView() { closeChoice(kChoiceShrinkSeconds); }

void RechargeViewController::closeChoice(double seconds) {
    // Both members are emptied before the animation starts, so a second call while the panel
    // shrinks finds none and returns. The closures keep the two views alive until the completion
    // removes them.
    auto panel = std::exchange(chooseMoneryView_, nullptr);
    auto dimmed = std::exchange(middleView_, nullptr);
    if (!panel) return;
    ui::View::animateWithDuration(
        seconds, [panel] { panel->setTransform(ui::AffineTransform::makeScale(kChoiceSmallScale, kChoiceSmallScale)); },
        [panel, dimmed](bool) {
            panel->removeFromSuperview();
            if (dimmed) dimmed->removeFromSuperview();
        });
}

// ---- leaving ----

void RechargeViewController::upButtonPressed() {
    // Each tap pushes a new history screen, which requests its records afresh.
    if (auto nav = navigationController()) nav->pushViewController(RechargeDetailViewController::init(), ui::Animated::Yes);
}

void RechargeViewController::popSuperView() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(ui::Animated::Yes);
}
