/*
 * Builds the payment confirmation and carries one purchase at a time from tap to result.
 * viewDidLoad shows the progress view and starts an order-number step on a worker thread, which
 * comes back to the main thread in takeOrderNumber. A tap on the pay button turns orderNum_ and
 * orderTitle_ into an address and opens a connection; the body gathers in mData_, is parsed once
 * loading finishes, and its "tn" goes to the UnionPay plug-in, whose answer arrives in
 * paymentResult. purchase_ names the connection under way, and the end of a request is recorded
 * through endPurchase.
 */
#include "app/payment/recharge/MakeSureRecharge.h"

#include "app/account/signin/AccountReplyValues.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/gallery/WeakConnectionDelegate.h"
#include "app/network/QueryString.h"
#include "app/network/ServerSettings.h"
#include "app/payment/recharge/RechargeLook.h"
#include "app/payment/recharge/RechargeReplies.h"
#include "platform/base/Guard.h"
#include "platform/base/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/URL.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr int kHttpOk = 200;

ui::Color rowGrey() { return ui::Color::rgb255(239, 239, 240); }
ui::Color payBlue() { return ui::Color::rgb255(17, 99, 141); }

// The label comes back already added to its parent, so a caller can drop the result, as the two
// captions in the row do, or go on to name and align it, as the heading does.
std::shared_ptr<ui::Label> addMethodLabel(ui::View& parent, const ui::Rect& frame, const char* text,
                                          const ui::Color& colour, double size) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setTextColor(colour);
    label->setFont(ui::Font::systemFontOfSize(size));
    parent.addSubview(label);
    return label;
}

}  // namespace

// Plain `new` is needed because the constructor is protected and std::make_shared cannot reach it.
// The screen has to be owned by a shared_ptr before weakSelf() is used, since that goes through
// sharedFromThis.
std::shared_ptr<MakeSureRecharge> MakeSureRecharge::initWithNibName(const std::string& nibName) {
    return std::shared_ptr<MakeSureRecharge>(new MakeSureRecharge(nibName));
}

// ---- showing and leaving ----

void MakeSureRecharge::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, ui::Animated::No);
}

// The counterpart of viewWillAppear: the bar belongs to the navigation controller and is shared by
// its screens, so leaving it hidden would carry over to the next one.
void MakeSureRecharge::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, ui::Animated::No);
}

void MakeSureRecharge::popSuperView() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(ui::Animated::Yes);
}

// ---- loading ----

void MakeSureRecharge::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    account_frame::extendUnderStatusBar(*view());
    zhifuType_ = 0;
    view()->setBackgroundColor(ui::Color::whiteColor());

    initNavigation();
    initView();

    // Added after the header and the form so that it lies above them. takeOrderNumber hides it
    // again, whichever order-number step ran.
    progress_ = sdk::ProgressHUD::initWithView(view());
    view()->addSubview(progress_);
    progress_->setLabelText(kit::kLoadingText);
    progress_->show(ui::Animated::Yes);
    // The kind of order is compared here, on the main thread, and the worker gets only the bool,
    // so it never reads payType_. Any value but "violation", an empty one included, takes the SNS
    // step.
    const bool violation = payType_ == kViolationPayType;
    rt::Thread::detach([weak = weakSelf(), violation] {
        if (violation) {
            requestOrderNum(weak);
        } else {
            requestSNSOrderNum(weak);
        }
    });
}

void MakeSureRecharge::initNavigation() {
    auto back = account_frame::buildExtendedTitleBar(*view(), kTitle,
                                                     recharge_look::backArrowHeader(ui::Font::systemFontOfSize(20)));
    back->addTarget(weakSelf().lock(), &MakeSureRecharge::popSuperView, ui::ControlEvent::TouchUpInside);
}

// Frames are fixed and centred for a width of 320: the heading takes 20 + 280 + 20, the row and
// the button 15 + 290 + 15.
void MakeSureRecharge::initView() {
    auto heading = addMethodLabel(*view(), ui::Rect(20, 80, 280, 20), "支付方式", ui::Color::blackColor(), 20);
    heading->setName("methodHeading");
    heading->setTextAlignment(ui::TextAlignment::Center);
    addMethodRow();

    payButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    payButton_->setName("pay");
    payButton_->setFrame(ui::Rect(15, 350, 290, 40));
    payButton_->setBackgroundColor(payBlue());
    payButton_->setTitle("支  付", ui::ControlState::Normal);
    payButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    payButton_->addTarget(weakSelf().lock(), &MakeSureRecharge::rechargeCash, ui::ControlEvent::TouchUpInside);
    view()->addSubview(payButton_);
}

void MakeSureRecharge::addMethodRow() {
    auto row = ui::View::create(ui::Rect(15, 110, 290, 50));
    row->setName("unionPayRow");
    row->setBackgroundColor(rowGrey());
    view()->addSubview(row);
    // The grey row shows as a border of 1.5 points round this white view: 290 - 2 * 1.5 = 287 wide
    // and 50 - 2 * 1.5 = 47 high. A new row size has to be carried over here.
    auto inner = ui::View::create(ui::Rect(1.5, 1.5, 287, 47));
    inner->setBackgroundColor(ui::Color::whiteColor());
    row->addSubview(inner);

    auto icon = ui::ImageView::create(ui::Rect(16, 12, 40, 25));
    icon->setImage(ui::Image::imageNamed("recharge_yinlian_icon.png"));
    inner->addSubview(icon);
    addMethodLabel(*inner, ui::Rect(65, 6, 180, 20), "银联在线支付", ui::Color::blackColor(), 14);
    addMethodLabel(*inner, ui::Rect(65, 26, 180, 20), "支持银行卡支付", ui::Color::grayColor(), 12);

    btnYinlianOk_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    btnYinlianOk_->setName("unionPayTick");
    btnYinlianOk_->setFrame(ui::Rect(255, 15, 20, 20));
    // The one method is always chosen: its tick shows checked although it
    // cannot be tapped.
    const auto checked = ui::Image::imageNamed("UserCenter_chargemonery_checked.png");
    btnYinlianOk_->setImage(checked, ui::ControlState::Selected);
    // The button is selected and disabled at once, and that combination is a state of its own, so
    // it gets the checked picture too.
    btnYinlianOk_->setImage(checked, ui::ControlState::Selected | ui::ControlState::Disabled);
    btnYinlianOk_->setImage(ui::Image::imageNamed("UserCenter_chargemonery_uncheck.png"), ui::ControlState::Normal);
    btnYinlianOk_->setSelected(true);
    btnYinlianOk_->setEnabled(false);
    inner->addSubview(btnYinlianOk_);
}

// ---- the order number ----

void MakeSureRecharge::requestOrderNum(const std::weak_ptr<MakeSureRecharge>& weak) {
    rt::DispatchQueue::main()->async(
        base::guard(weak, [](MakeSureRecharge& self) { self.finishRequestOrderNum(std::nullopt); }));
}

void MakeSureRecharge::requestSNSOrderNum(const std::weak_ptr<MakeSureRecharge>& weak) {
    rt::DispatchQueue::main()->async(
        base::guard(weak, [](MakeSureRecharge& self) { self.finishSNSRequestOrderNum(std::nullopt); }));
}

void MakeSureRecharge::finishRequestOrderNum(const std::optional<base::Dictionary>& reply) { takeOrderNumber(reply); }

void MakeSureRecharge::finishSNSRequestOrderNum(const std::optional<base::Dictionary>& reply) {
    takeOrderNumber(reply);
}

// Both finishing steps end here. The progress view is hidden before the reply is judged, so it
// also goes away when the reply is missing or refused. Each field replaces the opener's value on
// its own: a reply that gives a number but no title changes orderNum_ and keeps orderTitle_.
void MakeSureRecharge::takeOrderNumber(const std::optional<base::Dictionary>& reply) {
    if (progress_) progress_->hide(ui::Animated::Yes);
    if (!recharge_reply::succeeded(reply)) return;
    const base::Dictionary* data = reply->findDictionary("data");
    if (data == nullptr) return;
    if (auto number = account_reply::textOf(data->find("order_sn"))) orderNum_ = *number;
    if (auto title = account_reply::textOf(data->find("order_title"))) orderTitle_ = *title;
}

// ---- paying ----

std::string MakeSureRecharge::purchaseAddress() const {
    // Built from the members at the time of the call, so a tap buys whatever the setters or
    // takeOrderNumber stored last.
    const std::string address = ServerSettings::value(ServerSettings::kContentPlatformHost) + kPurchasePath;
    return QueryString::appendPairs(address, base::Dictionary{{"ordersn", orderNum_}, {"ordertitle", orderTitle_}});
}

void MakeSureRecharge::rechargeCash(ui::Button&) {
    // A purchase still under way is given up: its bytes would go into the
    // same buffer as the new one's, and its answer would start the plug-in
    // a second time.
    if (purchase_) purchase_->cancel();
    net::URLRequest request(net::URL::withString(purchaseAddress()));
    // Assigning drops the cancelled connection, and from here on endPurchase recognises only the
    // new one as under way.
    purchase_ = net::URLConnection::create(std::move(request),
                                           std::make_shared<WeakConnectionDelegate<MakeSureRecharge>>(weakSelf()));
}

void MakeSureRecharge::connectionDidReceiveResponse(net::URLConnection& connection,
                                                    const std::shared_ptr<const net::URLResponse>& response) {
    // Any status but 200 counts as a network error, other success codes such as 204 included. The
    // connection is cancelled so that its body is not gathered and parsed as a purchase reply.
    if (net::statusCodeOf(response.get()) != kHttpOk) {
        showAlert(kNetworkErrorMessage);
        connection.cancel();
        endPurchase(connection);
        return;
    }
    // Clearing at the response, not only after parsing, removes bytes left by a purchase that was
    // cancelled or failed halfway.
    mData_.clear();
}

void MakeSureRecharge::connectionDidReceiveData(net::URLConnection&, const base::Data& data) {
    // The body may come in several pieces; none is parsed before loading has finished.
    mData_.insert(mData_.end(), data.begin(), data.end());
}

void MakeSureRecharge::connectionDidFinishLoading(net::URLConnection& connection) {
    // Done first because the method has several early returns, and isPurchasing() has to be false
    // after each of them.
    endPurchase(connection);
    auto parsed = base::json::parse(mData_);
    mData_.clear();
    // `reply` and `data` point into `parsed`, which therefore has to live until the transaction
    // number has been taken out.
    const base::Dictionary* reply = parsed ? parsed->asDictionary() : nullptr;
    if (reply == nullptr) return;
    // A refused purchase, or one without a transaction number, shows
    // nothing: the button stays for another try.
    if (!recharge_reply::succeeded(*reply)) return;
    const base::Dictionary* data = reply->findDictionary("data");
    auto transaction = account_reply::textOf(data ? data->find("tn") : nullptr);
    if (!transaction) return;
    startUnionPay(net::addingPercentEscapes(*transaction));
}

void MakeSureRecharge::connectionDidFailWithError(net::URLConnection& connection, const fnd::Error&) {
    // Bytes received before the failure stay in mData_ until the next accepted response clears
    // them.
    endPurchase(connection);
    showAlert(kNetworkErrorMessage);
}

void MakeSureRecharge::endPurchase(const net::URLConnection& connection) {
    // Compares identity: if connection A was replaced by B, a late call for A leaves B in place.
    // The reset gives up the screen's own reference, so callers finish with `connection` first, as
    // the response handler does by cancelling before it calls here.
    if (purchase_.get() == &connection) purchase_.reset();
}

void MakeSureRecharge::startUnionPay(const std::string& transactionNumber) {
    // The screen is passed twice, once as a shared pointer and once weakly as the delegate that
    // receives paymentResult.
    sdk::UnionPayClient::shared().startPay(transactionNumber, ServerSettings::value(ServerSettings::kUnionPayMode),
                                           sharedFromThis<MakeSureRecharge>(),
                                           std::weak_ptr<sdk::UnionPayDelegate>(weakSelf()));
}

void MakeSureRecharge::paymentResult(const std::string& result) {
    // Only the exact success text announces a payment; every other result ends in the unpaid
    // message and posts nothing.
    if (result == sdk::kUnionPayResultSuccess) {
        fnd::NotificationCenter::defaultCenter().postNotificationName(kPaidNotification);
        showAlert(kPaidMessage);
        return;
    }
    showAlert(kUnpaidMessage);
}

void MakeSureRecharge::showAlert(const std::string& message) {
    ui::AlertView::create(std::string(kAlertTitle), message, {}, std::string("确定"))->show();
}
