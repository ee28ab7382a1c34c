/*
 * Loads the payment outlets for a position and shows them in a FirstShowView below the header. A
 * load clears the previous result, picks the coordinates and posts them; the reply ends in
 * outletsArrived, and a failure in requestError, which puts a message label in place of the
 * outlets. The label and the outlet view are found again by their tags, so the next load can
 * remove them. datas01_ keeps the records in the order the view was given, which lets a tapped
 * row's index lead to the telephone number offered in the call alert.
 */
#include "app/utilities/electricity/outlets/LifePayMapViewController.h"

#include <utility>

#include "app/kit/frame/FrameMetrics.h"
#include "app/network/QVHTTPDomain.h"
#include "app/network/ReachabilityManager.h"
#include "app/network/ServerSettings.h"
#include "app/utilities/electricity/grid/DetailHeader.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kLifePayHeaderWidth = 320;

// The outlets of a reply: the array at "data"."dataList", or none.
std::vector<base::Value> lifePayOutlets(const base::Value& reply) {
    // Each level may be missing or of another type; the null is then carried down to the last
    // test, so a reply of {"data": {}} gives an empty list. The records are copied out, and the
    // result does not depend on the reply staying alive.
    const base::Dictionary* fields = reply.asDictionary();
    const base::Value* data = fields ? fields->find("data") : nullptr;
    const base::Dictionary* dataFields = data ? data->asDictionary() : nullptr;
    const base::Value* list = dataFields ? dataFields->find("dataList") : nullptr;
    const base::Array* outlets = list ? list->asArray() : nullptr;
    if (outlets == nullptr) return {};
    return {outlets->begin(), outlets->end()};
}

// Whether a reply's envelope is the plain success: "errorCode" 0 and an
// empty "errorMsg", both read as texts.
bool isPlainSuccess(const base::Value& reply) {
    const base::Dictionary* fields = reply.asDictionary();
    if (fields == nullptr) return false;
    // Comparing texts lets an "errorCode" sent as the number 0 and one sent as the string "0" both
    // pass.
    return base::Value::description(fields->find("errorCode")) == "0" &&
           base::Value::description(fields->find("errorMsg")).empty();
}

}  // namespace

// The controller has to be owned by a shared_ptr, since its button targets, alerts and request
// callbacks are all made with sharedFromThis.
std::shared_ptr<LifePayMapViewController> LifePayMapViewController::create() {
    return std::shared_ptr<LifePayMapViewController>(new LifePayMapViewController());
}

void LifePayMapViewController::viewDidLoad() {
    // The base class goes first: refreBtn_, used a few lines on, is created in initNavigationView,
    // which must have run by the time this call returns.
    BaseOfBelvoViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::rgb255(238, 238, 238));
    datas01_.clear();
    refreBtn_->setEnabled(false);
    // The panel must exist before beginLoadingFlickrData, which shows it without a null test.
    progress_ = sdk::ProgressHUD::initWithView(view());
    progress_->setName("progress");
    progress_->setLabelText(PaymentOutletsViewController::kLoadingText);
    view()->addSubview(progress_);

    locak_ = QvbvLocalMagnder::init();
    locak_->startLocationServices();

    beginLoadingFlickrData();
}

// The header is top + kBarHeight tall, and outletsArrived starts the outlet view at the same sum,
// so the two meet without a gap. The refresh button starts hidden; requestError is what brings it
// out.
void LifePayMapViewController::initNavigationView() {
    iosVerFloat_ = static_cast<float>(ios7Hight_);
    const double top = iosVerFloat_;
    auto self = sharedFromThis<LifePayMapViewController>();

    headBg_ = electricity::detailHeaderImage({0, 0, kLifePayHeaderWidth, top + kit::kBarHeight});
    view()->addSubview(headBg_);

    backButton_ = electricity::detailBackButton(top);
    backButton_->addTarget(self, &LifePayMapViewController::popSuperView, ui::ControlEvent::TouchUpInside);
    view()->addSubview(backButton_);

    refreBtn_ = PaymentOutletsViewController::makeRefreshButton(top);
    refreBtn_->addTarget(self, &LifePayMapViewController::refBtn, ui::ControlEvent::TouchUpInside);
    refreBtn_->setHidden(true);
    view()->addSubview(refreBtn_);
}

LifePayMapViewController::~LifePayMapViewController() {
    // Pairs with startLocationServices in viewDidLoad. The test covers a controller released
    // before its view was loaded.
    if (locak_) locak_->stopLocationServices();
}

void LifePayMapViewController::popSuperView() { dismissViewControllerAnimated(ui::Animated::Yes); }

// Latitude and longitude come from one source, never mixed: the stored position if there is one,
// else the pair in the server settings. It takes what is stored at this moment and does not wait
// for the location service that viewDidLoad has just started.
void LifePayMapViewController::takePosition() {
    lat_ = "0";
    lng_ = "0";
    if (const auto stored = fnd::UserDefaults::standardUserDefaults()->dictionaryForKey(QvbvLocalMagnder::kStoreKey)) {
        lat_ = base::Value::description(stored->find(QvbvLocalMagnder::kLatitudeKey));
        lng_ = base::Value::description(stored->find(QvbvLocalMagnder::kLongitudeKey));
        return;
    }
    lat_ = ServerSettings::value(ServerSettings::kWaterOutletLatitude);
    lng_ = ServerSettings::value(ServerSettings::kWaterOutletLongitude);
}

// Clears the label and the outlet view of the last load first, so repeated loads do not stack
// them. The progress panel comes up before the network test because requestError hides it again on
// that path as well.
void LifePayMapViewController::beginLoadingFlickrData() {
    removeMessageLabel();
    if (auto outlets = view()->viewWithTag(PaymentOutletsViewController::kOutletViewTag)) outlets->removeFromSuperview();
    progress_->show(ui::Animated::Yes);
    // Without a network no request is made; the message appears at once and the refresh button
    // offers another try.
    if (!ReachabilityManager::sharedInstance()->status()) {
        requestError(PaymentOutletsViewController::kNoNetworkMessage);
        return;
    }
    if (auto right = navigationItem()->rightBarButtonItem()) right->setEnabled(false);
    takePosition();
    const base::Dictionary parameters{{"lat", base::Value(lat_)}, {"lon", base::Value(lng_)}};
    // The callbacks hold the controller weakly, so a request still running does not keep a
    // dismissed screen alive.
    const std::weak_ptr<LifePayMapViewController> weak = sharedFromThis<LifePayMapViewController>();
    QVHTTPServerRequest_Url::POST(
        requestUrl_, &parameters, nullptr,
        base::guard(weak,
                    [](LifePayMapViewController& self, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        // A reply without an object is passed on as a null value, which
                        // isPlainSuccess rejects, so it ends the load without a message.
                        self.outletsArrived(reply.value_or(base::Value()));
                    }),
        base::guard(weak, [](LifePayMapViewController& self, const QVHTTPRequestOperation::Pointer&, const fnd::Error&) {
            self.requestError(PaymentOutletsViewController::kRequestFailedMessage);
        }));
}

void LifePayMapViewController::outletsArrived(const base::Value& reply) {
    // Hidden before any test, so none of the early returns below leaves the panel on screen.
    progress_->hide(ui::Animated::Yes);
    // Only the plain success is shown; any other envelope the engine lets
    // through (a success message such as "获取成功") ends the load quietly.
    if (!isPlainSuccess(reply)) return;
    datas01_ = lifePayOutlets(reply);
    removeMessageLabel();
    // A successful reply with no outlets is treated as a message, not as an empty map.
    if (datas01_.empty()) {
        requestError(PaymentOutletsViewController::kNoOutletsMessage);
        return;
    }
    refreBtn_->setEnabled(false);
    refreBtn_->setHidden(true);
    const double top = iosVerFloat_ + kit::kBarHeight;
    firstView_ = FirstShowView::initWithFrame({0, top, kLifePayHeaderWidth, view()->bounds().size.height - top});
    firstView_->setDelegate(std::weak_ptr<BtnSelectIndexDelegate>(sharedFromThis<LifePayMapViewController>()));
    firstView_->setTag(PaymentOutletsViewController::kOutletViewTag);
    // The type must be set before setDatas, which reads it while placing the pins.
    firstView_->setNetWorkType(netDotType_);
    // setDatas takes its list by value, so the view holds its own copy. Both copies have the same
    // order, and the row reported by firstSelectedBtnIndex fits datas01_ as long as the two are
    // replaced together.
    firstView_->setDatas(datas01_);
    view()->addSubview(firstView_);
}

// The common end for no network, a failed request and an empty list.
void LifePayMapViewController::requestError(const std::string& message) {
    progress_->hide(ui::Animated::Yes);
    // Every load removes the label first, and the progress panel keeps the
    // header's refresh from starting a second load while one runs.
    view()->addSubview(PaymentOutletsViewController::makeMessageLabel(view()->bounds().size.height, message));
    // The message text itself tells the cases apart, so callers must pass the kNoOutletsMessage
    // constant and not a similar wording. For an empty list the refresh button is disabled and
    // hidden; for the two failures it is enabled and shown.
    const bool noOutlets = message == PaymentOutletsViewController::kNoOutletsMessage;
    refreBtn_->setEnabled(!noOutlets);
    refreBtn_->setHidden(noOutlets);
}

void LifePayMapViewController::removeMessageLabel() {
    if (auto label = view()->viewWithTag(PaymentOutletsViewController::kMessageLabelTag)) label->removeFromSuperview();
}

// Called by the outlet view with the row of the tapped phone button; an index outside datas01_ is
// ignored.
void LifePayMapViewController::firstSelectedBtnIndex(long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= datas01_.size()) return;
    const base::Value& record = datas01_[static_cast<std::size_t>(index)];
    // The alert's title is the only place the number is kept: clickedButtonAtIndex builds the
    // telephone address from it, so callTitle and telephoneAddress must agree on its form.
    callAlert_ = ui::AlertView::create(PaymentOutletsViewController::callTitle(record, "P_PointTel"), std::nullopt,
                                       std::weak_ptr<ui::AlertViewDelegate>(sharedFromThis<LifePayMapViewController>()),
                                       "取消", {PaymentOutletsViewController::kCallButton});
    callAlert_->show();
}

void LifePayMapViewController::clickedButtonAtIndex(ui::AlertView& alert, long index) {
    // Only the call alert is handled here. The route alert of the outlet view names that view as
    // its delegate and never arrives at this method.
    if (&alert != callAlert_.get()) return;
    callAlert_.reset();
    // Any button but the call button, such as "取消", ends here without dialling.
    if (index != PaymentOutletsViewController::kCallButtonIndex) return;
    ui::Application::shared().openURL(PaymentOutletsViewController::telephoneAddress(alert.title()));
}
