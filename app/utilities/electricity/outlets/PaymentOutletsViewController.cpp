/*
 * Runs a payment-outlet screen from header to phone call. A load begins on the main thread, where
 * the old results are cleared and the request's inputs are copied; the screen's queue sends the
 * request, and loadEnded then shows either an outlet view or a message label. Both kinds of view
 * are found again by tag when the next load clears them. A new range stores its code and starts
 * the same load, while a row's phone button looks its record up in the newest results.
 */
#include "app/utilities/electricity/outlets/PaymentOutletsViewController.h"

#include <cctype>
#include <utility>

#include "app/kit/frame/FrameMetrics.h"
#include "app/network/ReachabilityManager.h"
#include "app/utilities/electricity/grid/DetailHeader.h"
#include "app/utilities/electricity/notices/GlobalStyle.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/popover/Popover.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Layer.h"

namespace {

constexpr double kOutletHeaderWidth = 320;
// With the label's left edge at 20, this width leaves 20 free on each side of a 320-wide screen.
constexpr double kMessageLabelWidth = 280;
constexpr double kMessageLabelHeight = 80;

ui::Color headerBlue() { return ui::Color::rgb255(77, 188, 230); }

}  // namespace

// The outcome is set to NoOutlets first because a fresh OutletLoad starts as Failed. An empty
// array, an empty object, a plain text and a missing value all keep NoOutlets; an object with at
// least one entry, such as {"code": 1}, gives Failed. The outlets list is filled only for a
// non-empty array.
OutletLoad OutletLoad::fromData(const base::Value* data) {
    OutletLoad load;
    load.outcome = Outcome::NoOutlets;
    if (data == nullptr) return load;
    if (data->isArray()) {
        if (!data->asArray()->empty()) {
            load.outcome = Outcome::Outlets;
            load.outlets.assign(data->asArray()->begin(), data->asArray()->end());
        }
        return load;
    }
    if (data->isDictionary() && !data->asDictionary()->empty()) load.outcome = Outcome::Failed;
    return load;
}

const std::vector<std::string>& PaymentOutletsViewController::rangeTitles() {
    static const std::vector<std::string> titles{"附近500米", "附近1000米", "附近2000米"};
    return titles;
}

// The code is the row's position counted from one: "附近1000米" is at index 1 and gives "2". The text
// must match a row exactly, and an unknown title gives an empty code. viewDidLoad reverses this
// mapping, so the order of rangeTitles fixes both directions.
std::string PaymentOutletsViewController::rangeCode(const std::string& title) {
    const auto& titles = rangeTitles();
    for (std::size_t index = 0; index < titles.size(); ++index) {
        if (titles[index] == title) return std::to_string(index + 1);
    }
    return {};
}

std::string PaymentOutletsViewController::telephoneAddress(const std::string& number) {
    return "tel://" + base::text::percentEncode(number, [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
           });
}

std::shared_ptr<ui::Label> PaymentOutletsViewController::makeMessageLabel(double viewHeight, const std::string& message) {
    // A view 480 high puts the label's top at (480 - 80) / 2 = 200.
    auto label = ui::Label::create({20, (viewHeight - kMessageLabelHeight) / 2, kMessageLabelWidth, kMessageLabelHeight});
    // removeMessageLabel finds the label by this tag alone, as no member points to it.
    label->setTag(kMessageLabelTag);
    label->setName("messageLabel");
    label->setBackgroundColor(ui::Color::grey255(200));
    label->layer().setCornerRadius(10);
    label->setClipsToBounds(true);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(GlobalStyle::titleTextColor());
    label->setFont(ui::Font::boldSystemFontOfSize(20));
    label->setMinimumFontSize(10);
    label->setNumberOfLines(0);
    label->setText(message);
    return label;
}

std::shared_ptr<ui::Button> PaymentOutletsViewController::makeRefreshButton(double top) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName("refreBtn");
    // 270 + 50 ends the button at the right edge of the 320-wide header.
    button->setFrame({270, top, 50, kit::kBarHeight});
    button->setTitle("刷新", ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::fontWithName("Arial", 15));
    button->setTitleColor(headerBlue(), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::rgb255(239, 239, 239).colorWithAlphaComponent(0.94), ui::ControlState::Highlighted);
    for (auto state : {ui::ControlState::Normal, ui::ControlState::Highlighted}) {
        button->setBackgroundImage(ui::Image::imageNamed("Public_navRight_Image.png"), state);
    }
    return button;
}

void PaymentOutletsViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto self = sharedFromThis<PaymentOutletsViewController>();
    // This comes first because the steps below use the picture, title and buttons it creates.
    initNavigationView();
    // Under a status bar the header picture reaches up behind it and the
    // screen's content starts below it.
    if (headerUnderStatusBar()) electricity::layOutUnderStatusBar(*view(), headBg_.get());
    view()->setBackgroundColor(ui::Color::rgb255(238, 238, 238));

    operationQueue_ = rt::OperationQueue::create();
    // With one operation at a time, loads queued together run and report one after another.
    operationQueue_->setMaxConcurrentOperationCount(1);
    datas01_.clear();
    refreBtn_->setEnabled(false);
    refreBtn_->setHidden(refreshHiddenAtFirst());
    progress_ = sdk::ProgressHUD::initWithView(view());
    progress_->setLabelText(kLoadingText);
    view()->addSubview(progress_);

    distance_ = initialRangeCode();
    const auto& titles = rangeTitles();
    // The first range code must be a number from 1 to the count of titles, as neither the
    // conversion nor the index is checked here. Code "3" gives index 2, "附近2000米".
    setTitleForRange(titles[static_cast<std::size_t>(std::stoi(distance_) - 1)]);

    controller_ = showAreaTablevieController::create(ui::TableViewStyle::Plain);
    controller_->setTitle(kChooserTitle);
    controller_->setCellDelegate(std::weak_ptr<CellSelectIndexDelegate>(self));
    std::vector<base::Value> rows;
    for (const auto& title : titles) rows.emplace_back(title);
    controller_->setPopUpBoxDatasource(std::move(rows));
    controller_->setTag(showAreaTablevieController::kTextRowsTag);
    // The range chooser stays closed until the first load ends; both the result path and
    // requestError enable it.
    hidenBtn_->setEnabled(false);

    // The helper must exist before the first load, which may call it again when locatesOnEveryLoad
    // is true. That load does not wait for a new fix; the position it takes is the one available
    // when it is queued.
    locak_ = QvbvLocalMagnder::init();
    locak_->setDelegate(std::weak_ptr<LocalHelpDelegate>(self));
    locak_->startLocationServices();

    beginLoadingFlickrData();
}

// These pointers stay null until the view loads again. The check in loadEnded keeps a late result
// from reaching them in between.
void PaymentOutletsViewController::viewDidUnload() {
    ui::ViewController::viewDidUnload();
    headBg_.reset();
    showTitleLable_.reset();
    hidenBtn_.reset();
    backButton_.reset();
    refreBtn_.reset();
}

// The order of adding is the stacking order: the picture goes in first so that the title and
// buttons lie above it.
void PaymentOutletsViewController::initNavigationView() {
    const double top = headerTop();
    auto self = sharedFromThis<PaymentOutletsViewController>();

    headBg_ = electricity::detailHeaderImage({0, 0, kOutletHeaderWidth, top + kit::kBarHeight});
    view()->addSubview(headBg_);

    showTitleLable_ = ui::Label::create({50, top, 220, kit::kBarHeight});
    showTitleLable_->setName("showTitleLable");
    showTitleLable_->setFont(ui::Font::fontWithName("Arial", 20));
    showTitleLable_->setTextAlignment(ui::TextAlignment::Center);
    showTitleLable_->setTextColor(headerBlue());
    showTitleLable_->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(showTitleLable_);

    // An untitled button laid over the title label makes the title tappable: it spans x 70 to 250,
    // inside the label's 50 to 270, and leaves the back and refresh buttons' sides free.
    hidenBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    hidenBtn_->setName("hidenBtn");
    hidenBtn_->setFrame({70, top, 180, kit::kBarHeight});
    hidenBtn_->addTarget(self, &PaymentOutletsViewController::selctDisBtn, ui::ControlEvent::TouchUpInside);
    view()->addSubview(hidenBtn_);

    backButton_ = electricity::detailBackButton(top);
    backButton_->addTarget(self, &PaymentOutletsViewController::backClick, ui::ControlEvent::TouchUpInside);
    view()->addSubview(backButton_);

    refreBtn_ = makeRefreshButton(top);
    refreBtn_->addTarget(self, &PaymentOutletsViewController::refBtn, ui::ControlEvent::TouchUpInside);
    view()->addSubview(refreBtn_);
}

double PaymentOutletsViewController::headerTop() const {
    return headerUnderStatusBar() ? 0 : kit::statusBarOffset();
}

void PaymentOutletsViewController::setTitleForRange(const std::string& title) {
    showTitleLable_->setText("");
    showTitleLable_->setText(base::format("%@ ▼", title));
}

OutletPosition PaymentOutletsViewController::currentPosition() const {
    const auto stored = fnd::UserDefaults::standardUserDefaults()->dictionaryForKey(QvbvLocalMagnder::kStoreKey);
    // The default stands in only when the whole stored entry is absent; it does not fill in a
    // single missing coordinate.
    if (!stored) return defaultPosition();
    return {base::Value::description(stored->find(QvbvLocalMagnder::kLatitudeKey)),
            base::Value::description(stored->find(QvbvLocalMagnder::kLongitudeKey))};
}

// --- loading -------------------------------------------------------------------

void PaymentOutletsViewController::beginLoadingFlickrData() {
    removeMessageLabel();
    // Every outlet view of earlier loads (loads queued together each left one).
    while (auto outlets = view()->viewWithTag(kOutletViewTag)) outlets->removeFromSuperview();
    // Shown before the network check because requestError, the offline way out, hides it again.
    progress_->show(ui::Animated::Yes);
    if (!ReachabilityManager::sharedInstance()->status()) {
        requestError(kNoNetworkMessage);
        return;
    }
    if (auto right = navigationItem()->rightBarButtonItem()) right->setEnabled(false);
    if (locatesOnEveryLoad()) locak_->startLocationServices();
    // The load takes the range and the position in force now.
    std::weak_ptr<PaymentOutletsViewController> weak = sharedFromThis<PaymentOutletsViewController>();
    // The captures are evaluated here on the main thread, so a range chosen later cannot change a
    // load already waiting. The weak pointer keeps a queued load from holding the screen alive,
    // and the worker reads no member of the screen.
    operationQueue_->addOperationWithBlock([weak, fetch = outletFetcher(), position = positionForLoad(),
                                            rangeCode = distance_] {
        OutletLoad load = synchronousLoadFlickrData(fetch, position, rangeCode);
        rt::DispatchQueue::main()->async(base::guard(weak, [load = std::move(load)](PaymentOutletsViewController& screen) {
            screen.loadEnded(load);
        }));
    });
}

// Being static, it can use only the values passed in, which keeps screen state off the worker
// thread.
OutletLoad PaymentOutletsViewController::synchronousLoadFlickrData(const OutletFetcher& fetch,
                                                                   const OutletPosition& position,
                                                                   const std::string& rangeCode) {
    return fetch(position, rangeCode);
}

void PaymentOutletsViewController::loadEnded(OutletLoad load) {
    // A load that ends while the view is unloaded shows nothing: loading the
    // view again starts a load of its own.
    if (!isViewLoaded()) return;
    switch (load.outcome) {
        case OutletLoad::Outcome::Outlets: didFinishLoadingFlickrDataWithResults(std::move(load.outlets)); return;
        case OutletLoad::Outcome::NoOutlets: requestError(kNoOutletsMessage); return;
        case OutletLoad::Outcome::Failed: requestError(kRequestFailedMessage); return;
    }
}

void PaymentOutletsViewController::didFinishLoadingFlickrDataWithResults(std::vector<base::Value> outlets) {
    // The row indexes sent back by the outlet view are looked up in this list, so it must be the
    // same one given to setDatas below.
    datas01_ = std::move(outlets);
    removeMessageLabel();
    hidenBtn_->setEnabled(true);
    refreBtn_->setEnabled(false);
    refreBtn_->setHidden(true);
    progress_->hide(ui::Animated::Yes);
    const double top = headerTop() + kit::kBarHeight;
    // The height runs from below the header to the bounds' bottom edge. maxY is used instead of
    // the height because the bounds need not start at 0: with top 44 and a bottom edge at 460, the
    // view is 416 high.
    firstView_ = FirstShowView::initWithFrame({0, top, kOutletHeaderWidth, view()->bounds().maxY() - top});
    firstView_->setDelegate(std::weak_ptr<BtnSelectIndexDelegate>(sharedFromThis<PaymentOutletsViewController>()));
    firstView_->setTag(kOutletViewTag);
    firstView_->setDatas(datas01_);
    view()->addSubview(firstView_);
}

void PaymentOutletsViewController::requestError(const std::string& message) {
    progress_->hide(ui::Animated::Yes);
    // One message at a time: loads queued together each end here.
    removeMessageLabel();
    const double height = view()->bounds().size.height;
    auto label = makeMessageLabel(height, message);
    view()->addSubview(label);

    // Decided by the message's text, so callers must pass kNoOutletsMessage itself. An empty range
    // offers the title button and no refresh, while the other messages bring the refresh button
    // back.
    const bool chooseAnotherRange = message == kNoOutletsMessage;
    refreBtn_->setEnabled(!chooseAnotherRange);
    refreBtn_->setHidden(chooseAnotherRange);
    hidenBtn_->setEnabled(true);
}

void PaymentOutletsViewController::removeMessageLabel() {
    // Removing a single label is enough, because requestError clears the old one before it adds
    // another.
    if (auto label = view()->viewWithTag(kMessageLabelTag)) label->removeFromSuperview();
}

// --- the range chooser ------------------------------------------------------------

void PaymentOutletsViewController::selctDisBtn(ui::Button& sender) {
    popover(std::static_pointer_cast<ui::View>(sender.sharedFromThis<ui::Button>()));
}

void PaymentOutletsViewController::popover(const std::shared_ptr<ui::View>& anchor) {
    // Each opening builds a new popover around the one shared chooser list, and PF_ then refers to
    // the newest, which is the one dismiss closes.
    PF_ = sdk::PopoverController::create(controller_);
    PF_->setTint(sdk::PopoverTint::LightGray);
    PF_->setContentSize({200, 288});
    PF_->setArrowDirection(sdk::kPopoverArrowAny);
    PF_->presentPopoverFromView(anchor);
}

void PaymentOutletsViewController::dismiss() {
    if (PF_) PF_->dismissPopoverAnimated(ui::Animated::Yes);
}

void PaymentOutletsViewController::presentedNewPopoverController(sdk::PopoverController&, sdk::PopoverController& visible) {
    visible.dismissPopoverAnimated(ui::Animated::Yes);
}

void PaymentOutletsViewController::cellSelectedIndex(long index) {
    const auto& titles = rangeTitles();
    if (index < 0 || static_cast<std::size_t>(index) >= titles.size()) {
        dismiss();
        return;
    }
    const std::string& title = titles[static_cast<std::size_t>(index)];
    // The title is set even when the code turns out unchanged, because setDistance can change the
    // code without touching the title.
    setTitleForRange(title);
    dismiss();
    const std::string code = rangeCode(title);
    if (code == distance_) return;
    // Stored before the load starts, since the load copies distance_ when it is queued. With "3"
    // in force, choosing row 1 stores "2" and loads; choosing row 2 only closes the popover.
    distance_ = code;
    beginLoadingFlickrData();
}

// --- calling an outlet ------------------------------------------------------------

void PaymentOutletsViewController::firstSelectedBtnIndex(long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= datas01_.size()) return;
    const base::Value& record = datas01_[static_cast<std::size_t>(index)];
    // The alert's title carries the number: clickedButtonAtIndex reads it back from there, so the
    // call goes to the number shown even if newer results have replaced the list.
    callAlert_ = ui::AlertView::create(callTitle(record, "phone"), std::nullopt,
                                       std::weak_ptr<ui::AlertViewDelegate>(sharedFromThis<PaymentOutletsViewController>()),
                                       "取消", {kCallButton});
    callAlert_->show();
}

// A record that is not an object, a missing key and a null value all give an empty title. Other
// values go through their description, so a number stored as a numeric value also becomes text.
std::string PaymentOutletsViewController::callTitle(const base::Value& record, std::string_view key) {
    const base::Value* phone = record.isDictionary() ? record.asDictionary()->find(key) : nullptr;
    if (phone == nullptr || phone->isNull()) return {};
    return base::Value::description(phone);
}

void PaymentOutletsViewController::clickedButtonAtIndex(ui::AlertView& alert, long index) {
    if (&alert == callAlert_.get()) callAlert_.reset();
    // An answer other than the call button's ends here without opening an address.
    if (index != kCallButtonIndex) return;
    ui::Application::shared().openURL(telephoneAddress(alert.title()));
}
