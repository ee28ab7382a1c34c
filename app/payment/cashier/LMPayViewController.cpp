/*
 * Takes one order token through to a single result. Loading the screen decodes the token and asks
 * for the sources, and the reply fills the list and ticks its first row. Confirm then requests the
 * purchase, whose reply starts a payment client or the web page, and their answers come back as
 * one of three endings. All endings meet in end, where ended_ lets only the first one through. The
 * confirm button depends on purchasing_, selectedPaySource_ and orderPaySn_ together.
 */
#include "app/payment/cashier/LMPayViewController.h"

#include <algorithm>
#include <cctype>

#include "app/kit/frame/QVAlertView.h"
#include "app/kit/frame/QVHTTPResponseProgress.h"
#include "app/network/NullSafe.h"
#include "app/network/ServerSettings.h"
#include "app/payment/cashier/LMPayHTTPRequest.h"
#include "app/payment/cashier/LMPaySourceTableViewCell.h"
#include "app/payment/cashier/LMPayTitleBar.h"
#include "app/payment/cashier/LMPayUtil.h"
#include "app/util/AuthBase64.h"
#include "app/util/AuthcodeKeys.h"
#include "platform/base/Digest.h"
#include "platform/base/Guard.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/sdk/payment/AlipayClient.h"
#include "platform/ui/controllers/NavigationController.h"

namespace {

// The object an authcode text under the cashier key holds; nothing when it
// does not decode or is no JSON object.
std::optional<base::Value> decodeCashierObject(const std::string& text) {
    const auto decoded = AuthBase64::authCodeDecoded(text, AuthcodeKeys::cashierTokenKey());
    if (!decoded) return std::nullopt;
    auto object = base::json::parse(*decoded);
    // Callers dereference asDictionary() on the result without a check, which this test makes
    // possible.
    if (!object || !object->asDictionary()) return std::nullopt;
    return object;
}

// The token's "pay_sn" as it stands (a text or a number); none when it is
// missing or null.
std::optional<base::Value> paySnOf(const base::Value& object) {
    const auto* paySn = object.asDictionary() ? object.asDictionary()->find("pay_sn") : nullptr;
    if (!paySn || paySn->isNull()) return std::nullopt;
    return *paySn;
}

// Lets purchaseArrived treat "sdk", "Sdk" and "SDK" alike. Taking unsigned char keeps std::toupper
// defined for bytes above 127.
std::string uppercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Looks two levels down, as in reply, "data", "banks". The result is null when a level is missing
// or is no dictionary; otherwise it points into the value, which must outlive it.
const base::Value* findPath(const base::Value& value, std::string_view first, std::string_view second) {
    const auto* outer = value.asDictionary();
    const auto* inner = outer ? outer->find(first) : nullptr;
    const auto* fields = inner ? inner->asDictionary() : nullptr;
    return fields ? fields->find(second) : nullptr;
}

}  // namespace

std::shared_ptr<LMPayViewController> LMPayViewController::create() {
    return std::shared_ptr<LMPayViewController>(new LMPayViewController());
}

void LMPayViewController::viewDidLoad() {
    QVBasicViewController::viewDidLoad();
    lmpay::styleTitleBar(*titleBarView_, kTitle);
    // The order counts: readOrder writes to confirmView_, so the panel must exist by then, and the
    // list must exist before a reply reloads it.
    buildList();
    buildConfirmView();
    readOrder();
    requestPaySources();
    observeNotifications();
}

void LMPayViewController::buildList() {
    const ui::Size size = contentView_->bounds().size;
    // The confirm panel is added to the whole view, not to contentView_, so the list is shortened
    // by the panel's height to keep its last rows clear of it.
    tableView_ = ui::TableView::create(ui::Rect(0, 0, size.width, size.height - LMPayConfirmView::kHeight));
    tableView_->setName("tableView");
    tableView_->setBounces(false);
    tableView_->setSeparatorStyle(ui::SeparatorStyle::None);
    tableView_->setDataSource(sharedFromThis<LMPayViewController>());
    tableView_->setDelegate(sharedFromThis<LMPayViewController>());
    contentView_->addSubview(tableView_);
}

void LMPayViewController::buildConfirmView() {
    const ui::Size size = view()->bounds().size;
    confirmView_ = LMPayConfirmView::loadFromNib();
    confirmView_->setFrame(ui::Rect(0, size.height - LMPayConfirmView::kHeight, size.width, LMPayConfirmView::kHeight));
    // A flexible top margin keeps the panel at the bottom edge when the view's height changes.
    confirmView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleTopMargin);
    confirmView_->setDelegate(sharedFromThis<LMPayViewController>());
    view()->addSubview(confirmView_);
    // No source is ticked yet, so this turns the button off from the start.
    updateConfirmButton();
}

void LMPayViewController::readOrder() {
    const auto object = pay_sn_ ? decodeCashierObject(*pay_sn_) : std::nullopt;
    // A missing or undecodable token gives an order made from an empty dictionary, so the screen
    // still appears, with confirm off.
    order_ = LMPayOrder::createWithDictionary(dictionaryOrEmpty(object ? *object : base::Value::null()));
    // The button needs no update here, since it also waits for a ticked source and changePaySource
    // updates it then.
    orderPaySn_ = object ? paySnOf(*object) : std::nullopt;
    confirmView_->setOrder(order_);
}

void LMPayViewController::requestPaySources() {
    // The callback holds the cashier weakly, so a request still running does not keep a closed
    // screen alive.
    const std::weak_ptr<LMPayViewController> weak = sharedFromThis<LMPayViewController>();
    LMPayHTTPRequest::getPaySourceList(
        pay_sn_,
        base::guard(weak, [](LMPayViewController& self, const auto&, const auto& reply) {
            self.paySourcesArrived(reply.value_or(base::Value()));
        }),
        [](const auto&, const auto&) {});
}

void LMPayViewController::observeNotifications() {
    auto& center = fnd::NotificationCenter::defaultCenter();
    const auto self = sharedFromThis<LMPayViewController>();
    // These names let code that holds no reference to the cashier end it by posting a
    // notification.
    for (const char* name : {kNotificationSuccess, kNotificationFailure, kNotificationCancel}) {
        center.addObserver(self, &LMPayViewController::notified, name);
    }
}

void LMPayViewController::notified(const fnd::Notification& note) {
    if (note.name == kNotificationSuccess) {
        lmpayResultSuccess();
    } else if (note.name == kNotificationFailure) {
        lmpayResultFailure();
    } else if (note.name == kNotificationCancel) {
        lmpayResultCancel();
    }
}

// ---- the pay sources ----

void LMPayViewController::paySourcesArrived(const base::Value& reply) {
    // A cashier that has ended (its dismissal under way) lists nothing more.
    if (ended_) return;
    if (!QVHTTPResponseProgress::verifyResponseObjectWithErrorMessage(reply)) {
        showListError(stringObjectForKey(reply, "errorMsg"));
        return;
    }
    // Emptied first, so a further reply would replace the rows instead of adding to them.
    paySourceArray_.clear();
    if (const auto* banks = findPath(reply, "data", "banks"); banks && banks->asArray()) {
        for (const auto& entry : *banks->asArray()) {
            auto source = LMPaySourceModel::initWithDictionary(entry);
            // Unusable sources are dropped here and not in the table methods, so a row number is
            // also the index into paySourceArray_.
            if (source && checkSupportSDKLMPayType(*source)) paySourceArray_.push_back(std::move(source));
        }
    }
    if (paySourceArray_.empty()) {
        showListError(kNoSourceMessage);
        return;
    }
    // Ticks the first source, so a filled list has a choice from the start. The call also reloads
    // the table, which brings the new rows on screen.
    changePaySource(paySourceArray_.front());
}

bool LMPayViewController::checkSupportSDKLMPayType(const LMPaySourceModel& source) {
    // Only the "sdk" type is tied to an ID: a source of another open type passes whatever its ID
    // is.
    return source.open_type != LMPaySourceModel::kSdkOpenType || source.ID == LMPaySourceModel::kAlipayID;
}

void LMPayViewController::showListError(const std::string& message) {
    const std::weak_ptr<LMPayViewController> weak = sharedFromThis<LMPayViewController>();
    // Closing the alert ends the cashier as a failure, so the person is not left on a list with
    // nothing to choose.
    QVAlertView::showWithTitle(kListErrorTitle, message,
                               base::guard(weak, [](LMPayViewController& self, long) { self.lmpayResultFailure(); }),
                               std::nullopt, "确定");
}

void LMPayViewController::changePaySource(const std::shared_ptr<LMPaySourceModel>& source) {
    selectedPaySource_ = source;
    confirmView_->setPaySource(source);
    // A full reload makes cellForRowAtIndexPath set the tick of each visible row again, which
    // clears the old tick as well as drawing the new one.
    tableView_->reloadData();
    updateConfirmButton();
}

void LMPayViewController::updateConfirmButton() {
    // orderPaySn_ is an optional, so this tests that the token had a "pay_sn", not what its value
    // is.
    const bool enabled = !purchasing_ && selectedPaySource_ && orderPaySn_;
    const auto& button = confirmView_->confirmBtn();
    button->setEnabled(enabled);
    // An orange button that cannot be tapped would look as if it could.
    button->setAlpha(enabled ? 1.0 : 0.5);
}

long LMPayViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(paySourceArray_.size());
}

ui::TableViewCellPtr LMPayViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<LMPaySourceTableViewCell>(
        table.dequeueReusableCellWithIdentifier(LMPaySourceTableViewCell::kReuseIdentifier));
    if (!cell) cell = LMPaySourceTableViewCell::loadFromNib();
    // The index needs no check as long as the table is reloaded after each change to
    // paySourceArray_, because the row count is that array's size.
    const auto& source = paySourceArray_[static_cast<std::size_t>(ip.row)];
    cell->setPaySource(source);
    // Set on every pass, because a reused cell still carries the tick of the row it showed before.
    // Sources are matched by ID, not by pointer.
    cell->setSelectedState(selectedPaySource_ && selectedPaySource_->ID == source->ID);
    return cell;
}

std::optional<double> LMPayViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return LMPaySourceTableViewCell::kHeight;
}

void LMPayViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // A disabled confirm button (a purchase running, or nothing to buy) leaves the choice as it is.
    if (!confirmView_->confirmBtn()->isEnabled() || ip.row < 0 ||
        ip.row >= static_cast<long>(paySourceArray_.size())) {
        return;
    }
    const auto& source = paySourceArray_[static_cast<std::size_t>(ip.row)];
    // A tap on the ticked row changes nothing, so the reload is skipped.
    if (selectedPaySource_ && selectedPaySource_->ID == source->ID) return;
    changePaySource(source);
}

// ---- the purchase ----

void LMPayViewController::confirmBtnClicked(ui::Button&) {
    // Repeats the conditions of updateConfirmButton, so a call that does not come from an enabled
    // button cannot start a second purchase.
    if (purchasing_ || !selectedPaySource_ || !orderPaySn_) return;
    getPurchaseInfo();
}

void LMPayViewController::getPurchaseInfo() {
    // The token is read afresh; its "pay_sn" goes back as it stands there.
    const auto object = pay_sn_ ? decodeCashierObject(*pay_sn_) : std::nullopt;
    const auto paySn = object ? paySnOf(*object) : std::nullopt;
    if (!paySn || !selectedPaySource_) return;
    // Set before the request goes out, so confirm and row taps are off until the answer. Both the
    // reply and the failure callback clear it through purchaseEnded.
    purchasing_ = true;
    updateConfirmButton();
    const std::weak_ptr<LMPayViewController> weak = sharedFromThis<LMPayViewController>();
    LMPayHTTPRequest::getPurchaseInfo(
        *paySn, selectedPaySource_->ID,
        base::guard(weak,
                    [](LMPayViewController& self, const auto&, const auto& reply) {
                        // Runs first, so the button works again even when the reply is refused or
                        // starts no payment.
                        self.purchaseEnded();
                        self.purchaseArrived(reply.value_or(base::Value()));
                    }),
        base::guard(weak, [](LMPayViewController& self, const auto&, const auto&) { self.purchaseEnded(); }));
}

void LMPayViewController::purchaseEnded() {
    purchasing_ = false;
    updateConfirmButton();
}

void LMPayViewController::purchaseArrived(const base::Value& reply) {
    // The person has left (or a result has come) while the purchase ran: no
    // payment is started for an order whose caller has heard its result.
    if (ended_) return;
    if (!QVHTTPResponseProgress::verifyResponseObjectWithErrorMessage(reply, QVHTTPResponseProgress::Show::Yes)) return;
    // The payment details lie at "data" inside "data", as a text in the same coding as the order
    // token.
    const auto* data = findPath(reply, "data", "data");
    const auto* text = data ? data->asString() : nullptr;
    const auto object = text ? decodeCashierObject(*text) : std::nullopt;
    if (!object) return;
    const auto& fields = *object->asDictionary();
    const std::string openType = uppercase(stringObjectForKey(fields, "open_type"));
    const base::Value created = fields.get("created_data");
    if (openType == "SDK") {
        // The client is chosen by the reply's "pay_source", not by the ticked row: 2 opens Alipay,
        // 4 opens UnionPay, and another number starts nothing.
        const auto source = LMPayOrder::fenOf(fields.get("pay_source"));
        if (source == kAlipaySource) {
            payWithAlipay(created.asString() ? *created.asString() : std::string());
        } else if (source == kUnionPaySource) {
            payWithUnionPay(created);
        }
    } else if (openType == "WEB") {
        lmpay_WebPay(created.asString() ? *created.asString() : std::string());
    }
}

void LMPayViewController::payWithAlipay(const std::string& orderText) {
    const std::weak_ptr<LMPayViewController> weak = sharedFromThis<LMPayViewController>();
    // The scheme passed here is read under the same name as the one LMPayURLHandler looks for in
    // returning addresses, so the two must stay in step.
    sdk::AlipayClient::defaultService().payOrder(
        orderText, LMPayUtil::readURLSchemePlist("AliPay").value_or(std::string()),
        base::guard(weak, [](LMPayViewController& self, const base::Dictionary& result) { self.alipayResult(result); }));
}

void LMPayViewController::alipayResult(const base::Dictionary& result) {
    // end would ignore a second ending anyway, but without this line a late result could still
    // bring up the alert below.
    if (ended_) return;
    if (stringObjectForKey(result, "resultStatus") == sdk::kAlipayResultSuccess) {
        lmpayResultSuccess();
        return;
    }
    // Any status but success leaves the cashier open, so the person can confirm again or tick
    // another source.
    QVAlertView::showWithTitle("提示", kAlipayUnfinished, nullptr, std::nullopt, "确定");
}

void LMPayViewController::payWithUnionPay(const base::Value& transaction) {
    const auto* number = transaction.asString();
    // The UnionPay client is started with a text, so "created_data" of another type ends the
    // cashier as a failure.
    if (!number) {
        lmpayResultFailure();
        return;
    }
    const bool started = sdk::UnionPayClient::shared().startPay(
        *number, ServerSettings::value(ServerSettings::kUnionPayMode), sharedFromThis<LMPayViewController>(),
        sharedFromThis<LMPayViewController>());
    if (!started) lmpayResultFailure();
}

void LMPayViewController::paymentResult(const std::string& result) {
    if (result == sdk::kUnionPayResultCancel) {
        lmpayResultCancel();
    } else if (result == sdk::kUnionPayResultSuccess) {
        lmpayResultSuccess();
    } else {
        // A result that is neither cancel nor success counts as a failure, unknown texts included.
        lmpayResultFailure();
    }
}

void LMPayViewController::lmpay_WebPay(const std::string& address) {
    auto page = LMPayWebViewController::init();
    page->setUrlString(address);
    page->setDelegate(sharedFromThis<LMPayViewController>());
    if (auto navigation = navigationController()) navigation->pushViewController(page, ui::Animated::Yes);
}

void LMPayViewController::lmpayWebResult(long payResult) {
    // Keeps the question of askWhetherPaid from appearing over a cashier that is already going
    // away.
    if (ended_) return;
    switch (payResult) {
    case LMPayWebViewController::kResultPaid:
        lmpayResultSuccess();
        break;
    case LMPayWebViewController::kResultNotPaid:
        lmpayResultFailure();
        break;
    case LMPayWebViewController::kResultNotSeen:
        // The page gave no clear result, so the person's own answer decides.
        askWhetherPaid();
        break;
    // Other numbers are ignored and the cashier stays open.
    default:
        break;
    }
}

void LMPayViewController::askWhetherPaid() {
    const std::weak_ptr<LMPayViewController> weak = sharedFromThis<LMPayViewController>();
    QVAlertView::showWithTitle("提示", kAskPaidMessage, base::guard(weak, [](LMPayViewController& self, long index) {
                                   // Index 1 is the "paid" answer, the second of the two titles
                                   // passed. Every other index is taken as not paid.
                                   if (index == 1) {
                                       self.lmpayResultSuccess();
                                   } else {
                                       self.lmpayResultFailure();
                                   }
                               }),
                               kAnswerNotPaid, kAnswerPaid);
}

// ---- the paths no source leads to ----

std::string LMPayViewController::getWechatPaySign(const base::Dictionary& parameters) {
    std::vector<std::string> keys = parameters.keys();
    // Runs of digits compare as numbers, so "k2" comes before "k10", where plain text order would
    // put "k10" first. The order matters because the digest changes with it.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::string& a, const std::string& b) { return base::text::numericCompare(a, b) < 0; });
    std::string text;
    for (const auto& key : keys) {
        // The separator goes in before each pair but the first: b = 2 and a = 1 give "a=1&b=2".
        if (!text.empty()) text += '&';
        text += key + "=" + parameters.get(key).description();
    }
    return sha1(text);
}

std::string LMPayViewController::sha1(const std::string& text) { return base::digest::sha1Hex(text); }

void LMPayViewController::payResultInfo(const std::string& code) {
    // The codes are compared as texts, so "1" does not count as "01".
    if (code == "01") {
        lmpayResultSuccess();
    } else if (code == "02") {
        lmpayResultFailure();
    } else if (code == "03") {
        lmpayResultCancel();
    }
}

// ---- the endings ----

void LMPayViewController::backBtnClicked(ui::Button&) { lmpayResultCancel(); }

void LMPayViewController::lmpayResultSuccess() { end(Ending::Success); }
void LMPayViewController::lmpayResultFailure() { end(Ending::Failure); }
void LMPayViewController::lmpayResultCancel() { end(Ending::Cancel); }

void LMPayViewController::end(Ending ending) {
    if (ended_) return;
    // Set before the dismissal starts, so a result that arrives during the animation stops at the
    // check above and the delegate hears one result only.
    ended_ = true;
    // The closure holds a strong reference on purpose: the cashier owns the delegate's reference,
    // and both must last until the dismissal has finished.
    auto self = sharedFromThis<LMPayViewController>();
    dismissViewControllerAnimated(ui::Animated::Yes, [self, ending] {
        if (auto delegate = std::dynamic_pointer_cast<LMPayDelegate>(self->delegate())) {
            // The enum's values are the numbers the delegate receives, so renumbering Ending would
            // change what callers hear.
            delegate->lmpayResult(static_cast<long>(ending));
        }
    });
}
