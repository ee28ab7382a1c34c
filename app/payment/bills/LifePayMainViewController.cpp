/*
 * Runs the bill payment home: a table of earlier accounts under a header that holds an advert
 * banner and a grid of payment modules. Adverts are requested when the view loads and home data on
 * each appearance; the two replies may arrive in either order, and each changes only its own part
 * of the header. Changes to the grid's frame end in placeLineAndHeader, which fits the line and
 * the header to it. Taps pass a dictionary to HomePushModel, which opens the next screen.
 */
#include "app/payment/bills/LifePayMainViewController.h"

#include <algorithm>
#include <cstdlib>

#include "app/account/record/InforResource.h"
#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ModalNavigation.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/network/ActionTarget.h"
#include "app/network/QVHTTPDomain.h"
#include "app/network/ReachabilityManager.h"
#include "app/network/RequestParameterModel.h"
#include "app/payment/bills/LifeMainTableViewCell.h"
#include "app/payment/bills/LifePayModuleGrid.h"
#include "app/shell/dispatch/HomePushModel.h"
#include "app/shell/launch/SystemConfiguration.h"
#include "app/storage/HomeAdJumpSingleton.h"
#include "app/util/Utility.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kHeaderWidth = 320;
// These names are the keys of errorActions_ and are also sent with the home request, so both
// places have to use the same constants.
const char* const kRetryAction = "requestInformationData";
const char* const kBackAction = "leftButtonPressed:";

ui::Color separatorGrey() { return ui::Color::rgb255(234, 238, 242); }

// Signed in for the payments: a personal record with a user name.
std::shared_ptr<PersonalInfo> paymentUser() {
    auto user = InforResource::getPersonalInfo();
    // A record without a user name counts as signed out: requests then carry "0" as the uid, and
    // the bills button opens the login.
    return user && user->username ? user : nullptr;
}

// The "uid" of the payment requests: the signed-in user's id, else "0".
std::string paymentUid() {
    auto user = paymentUser();
    return user ? user->userId : std::string("0");
}

bool replyAccepted(const base::Dictionary& reply) { return reply.get("errorCode").stringValue() == "0"; }

// The result points into the reply, so it must not be kept after the reply is gone. It is null if
// the reply, its dictionary or its "data" is missing.
const base::Dictionary* dataOf(const std::optional<base::Value>& reply) {
    const base::Dictionary* envelope = reply ? reply->asDictionary() : nullptr;
    return envelope ? envelope->findDictionary("data") : nullptr;
}

std::shared_ptr<ui::View> separator(const ui::Rect& frame) {
    auto line = ui::View::create(frame);
    line->setName("separator");
    line->setBackgroundColor(separatorGrey());
    return line;
}

}  // namespace

std::shared_ptr<LifePayMainViewController> LifePayMainViewController::create() {
    return std::shared_ptr<LifePayMainViewController>(new LifePayMainViewController());
}

LifePayMainViewController::~LifePayMainViewController() {
    // The banner may still be turning when the screen goes, so it is stopped before its reference
    // is dropped.
    if (adScrollView_) adScrollView_->closeRunTime();
}

// ---- set-up ----

void LifePayMainViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    navBackView_->setBackgroundColor(kit::skyBlue());
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    // The same tag is read back in requestInformationData as the value of the back action.
    leftButton_->setTag(kBackTag);
    leftButton_->setHidden(false);
    rightButton_->setHidden(false);
    rightButton_->setTitle(kBillsTitle, ui::ControlState::Normal);
    rightButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    rightButton_->addTarget(sharedFromThis<LifePayMainViewController>(), &LifePayMainViewController::rightButtonPressed,
                            ui::ControlEvent::TouchUpInside);

    auto self = sharedFromThis<LifePayMainViewController>();
    const ui::Rect content = baseContentView_->bounds();
    lifeTabelView_ = ui::TableView::create(ui::Rect(0, 0, kHeaderWidth, content.size.height));
    lifeTabelView_->setName("lifeTabelView");
    lifeTabelView_->setBackgroundColor(ui::Color::whiteColor());
    lifeTabelView_->setSeparatorColor(ui::Color::clearColor());
    lifeTabelView_->setRowHeight(LifeMainTableViewCell::kRowHeight);
    // The table gets the screen as a weak pointer here and as its delegate, since the screen holds
    // the table and two strong references would keep both alive.
    lifeTabelView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    lifeTabelView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    // Index 0 puts the table beneath whatever the content view already holds.
    baseContentView_->insertSubviewAtIndex(lifeTabelView_, 0);
    // Has to run before bulidLiveAdView, which adds the banner to the headerView_ created here.
    buildHeader();
    // A view loaded again (after a memory warning) has a header of its own:
    // the banner of the unloaded header stops turning and goes, and the
    // adverts already held show in the new header at once, since an advert
    // reply with the same stamp changes nothing.
    if (adScrollView_) {
        adScrollView_->setRunTimeScroller(0);
        adScrollView_.reset();
    }
    if (!lifeAdDic_.empty()) bulidLiveAdView();

    requestProgress_ = sdk::ProgressHUD::initWithView(lifeTabelView_);
    requestProgress_->setName("requestProgress");
    requestProgress_->setLabelText(kLoadingText);
    baseContentView_->addSubview(requestProgress_);
    // Filled here because viewWillAppear, which follows, sends the first home request and passes
    // this table along.
    errorActions_ = std::make_shared<ActionTable>();
    // The screen owns the table of actions, so an action holding the screen strongly would form a
    // cycle and neither would be freed.
    std::weak_ptr<LifePayMainViewController> weak = self;
    errorActions_->addAction(kRetryAction, [weak](const base::Value&) {
        if (auto screen = weak.lock()) screen->requestInformationData();
    });
    errorActions_->addAction(kBackAction, [weak](const base::Value&) {
        if (auto screen = weak.lock()) screen->leftButtonPressed(*screen->leftButton_);
    });
    requestAdverts();
}

void LifePayMainViewController::buildHeader() {
    // Starts as two equal parts, the banner's place above and the grid below, until the replies
    // bring the real sizes.
    headerView_ = ui::View::create(ui::Rect(0, 0, kHeaderWidth, 2 * kBannerHeight));
    headerView_->setName("headerView");
    modulView_ = ui::View::create(ui::Rect(0, kBannerHeight, kHeaderWidth, kBannerHeight));
    modulView_->setName("modulView");
    modulView_->setBackgroundColor(ui::Color::clearColor());
    headerView_->addSubview(modulView_);
    headerLineLabel_ = ui::Label::create(ui::Rect(0, modulView_->frame().maxY(), kHeaderWidth, kLineHeight));
    headerLineLabel_->setName("headerLineLabel");
    headerLineLabel_->setBackgroundColor(separatorGrey());
    headerView_->addSubview(headerLineLabel_);
    lifeTabelView_->setTableHeaderView(headerView_);
}

void LifePayMainViewController::viewWillAppear(bool animated) {
    BaseOfBelvoViewController::viewWillAppear(animated);
    // Asked for on each appearance and not just once, so accounts changed on a screen opened from
    // here are up to date on return.
    requestInformationData();
}

void LifePayMainViewController::leftButtonPressed(ui::Button&) {
    auto navigation = navigationController();
    // Pops only when a screen lies below this one. With [home, this] it pops; as the first screen
    // of its stack, or with no navigation controller, it dismisses.
    const bool pushed = navigation && navigation->viewControllers().size() > 1 &&
                        navigation->viewControllers().front().get() != this;
    kit::leaveByBackTag(*this, static_cast<long>(pushed ? kit::BackTag::Pop : kit::BackTag::Dismiss));
}

// ---- adverts ----

void LifePayMainViewController::requestAdverts() {
    // Without a network nothing is asked for, and adverts already shown stay.
    if (!ReachabilityManager::sharedInstance()->status()) return;
    base::Dictionary parameters{{"mid", kAdvertModuleId}};
    const std::int64_t lastTime = HomeAdJumpSingleton::getInstance().liveAdTime();
    // The stamp of the last advert reply goes along as text; 0 means there is none yet, and the
    // parameter is then left out.
    if (lastTime != 0) parameters.set("lastTime", base::format("%ld", static_cast<long>(lastTime)));
    QVHTTPDomain_New::POST(kAdvertPath, &parameters,
                           base::guard(std::weak_ptr<LifePayMainViewController>(
                                           sharedFromThis<LifePayMainViewController>()),
                                       [](LifePayMainViewController& screen, const auto&, const Reply& reply) {
                                           screen.advertReplied(reply);
                                       }),
                           nullptr);
}

void LifePayMainViewController::advertReplied(const Reply& reply) {
    const base::Dictionary* data = dataOf(reply);
    // A reply without data changes neither the stamp nor the header.
    if (!data || data->empty()) return;
    const std::int64_t lastTime = data->get("lastTime").integerValue();
    auto& kept = HomeAdJumpSingleton::getInstance();
    // An equal stamp means the adverts have not changed since the last reply, so the banner is not
    // rebuilt.
    if (lastTime == kept.liveAdTime()) return;
    // Stored before the list is examined, so a reply without adverts is also remembered and a
    // repeat of it stops at the check above.
    kept.setLiveAdTime(lastTime);
    const base::Dictionary* list = data->findDictionary("dataList");
    if (list && !list->empty()) {
        lifeAdDic_ = *list;
        bulidLiveAdView();
    } else {
        showWithoutAdverts();
    }
}

void LifePayMainViewController::showWithoutAdverts() {
    // The grid moves up into the banner's place and keeps its height, so
    // tiles laid out already stay inside it.
    modulView_->setFrame(ui::Rect(0, 0, kHeaderWidth, modulView_->frame().size.height));
    // The grid has to be moved first, because placeLineAndHeader reads its new lower edge to place
    // the line.
    placeLineAndHeader(modulView_->frame().maxY());
}

void LifePayMainViewController::bulidLiveAdView() {
    const base::Value& adverts = lifeAdDic_.get("pos1");
    // The first call creates and styles the banner. Later calls keep the same view, give it the
    // new adverts and have it set itself up again.
    if (!adScrollView_) {
        adScrollView_ = LifeAdScrollView::create(ui::Rect(0, 0, kHeaderWidth, kBannerHeight));
        adScrollView_->setName("adScrollView");
        headerView_->addSubview(adScrollView_);
        adScrollView_->setImageNameArray(adverts);
        adScrollView_->setPageControlShowStyle(2);
        // Fetched after the show style is set, and checked because the banner may have no page
        // control.
        if (auto& dots = adScrollView_->pageControl()) {
            dots->setPageIndicatorTintColor(ui::Color::grayColor());
            dots->setCurrentPageIndicatorTintColor(kit::skyBlue());
        }
        adScrollView_->setDelegateOne(
            std::weak_ptr<LifeAdView_oneDelegate>(sharedFromThis<LifePayMainViewController>()));
    } else {
        adScrollView_->setImageNameArray(adverts);
        adScrollView_->setScrollConfiguration();
    }
    // One advert stays put: the banner would otherwise turn a ring of one.
    const bool turns = adScrollView_->advertCount() > 1;
    // atoi gives 0 for text that does not begin with a number, and 0 is also what stops the
    // turning. A setting of "5" with three adverts passes 5; with one advert it passes 0.
    const int interval = std::atoi(SystemConfiguration::getInstance().life_AdTime().c_str());
    adScrollView_->setRunTimeScroller(turns ? interval : 0);
}

// ---- home data ----

void LifePayMainViewController::requestInformationData() {
    // Each path back, reply or failure, has to hide this again.
    requestProgress_->show(ui::Animated::Yes);
    auto options = std::make_shared<RequestParameterModel>();
    options->encryptType = 0;
    // The error handling gets the two action names, the value for each and the table that resolves
    // them, so retry comes back to this method and back to leftButtonPressed.
    options->setErrorRefreshSelect(kRetryAction, base::Value(), kBackAction, base::Value(leftButton_->tag()),
                                   errorActions_);
    const base::Dictionary parameters = Utility::signedUserBody(paymentUid());
    std::weak_ptr<LifePayMainViewController> weak = sharedFromThis<LifePayMainViewController>();
    QVHTTPDomain_New::POST(
        kHomePath, &parameters, options,
        base::guard(weak, [](LifePayMainViewController& screen, const auto&, const Reply& reply) {
            screen.homeReplied(reply);
        }),
        base::guard(weak, [](LifePayMainViewController& screen, const auto&, const auto&) {
            screen.requestProgress_->hide(ui::Animated::Yes);
        }));
}

void LifePayMainViewController::homeReplied(const Reply& reply) {
    // Hidden before the checks below, so that a refused or unreadable reply does not leave the
    // progress on screen.
    requestProgress_->hide(ui::Animated::Yes);
    const base::Dictionary* envelope = reply ? reply->asDictionary() : nullptr;
    // A refused reply keeps the modules and accounts of the last accepted one.
    if (!envelope || !replyAccepted(*envelope)) return;
    const base::Dictionary* data = envelope->findDictionary("data");
    const base::Dictionary* list = data ? data->findDictionary("dataList") : nullptr;
    // Kept whole because rightButtonPressed later takes "payment_link" from it. The two pointers
    // below point into this copy, so it has to be assigned before they are looked up.
    inforAllDic_ = list ? *list : base::Dictionary();
    const base::Array* modules = inforAllDic_.findArray("modules");
    const base::Array* accounts = inforAllDic_.findArray("userlog");
    modelAllArray_ = modules ? *modules : base::Array();
    // A copy of its own, so removing a deleted account from it leaves inforAllDic_ as it was.
    userlogArray_ = accounts ? *accounts : base::Array();
    // With no modules the grid is left as it stands, while the accounts are reloaded either way.
    if (!modelAllArray_.empty()) bulidModulView();
    lifeTabelView_->reloadData();
}

void LifePayMainViewController::bulidModulView() {
    // Walks a copy of the list, since removeFromSuperview changes the subviews while the loop
    // runs. Separators are subviews of the grid too, so the old ones go with the tiles.
    for (auto& tile : std::vector<std::shared_ptr<ui::View>>(modulView_->subviews())) tile->removeFromSuperview();
    auto self = std::weak_ptr<SingleHomeModelDelegate>(sharedFromThis<LifePayMainViewController>());
    for (std::size_t i = 0; i < modelAllArray_.size(); ++i) {
        auto tile = SingleHomeModelView::initWithFrame(life_pay::tileFrame(i));
        tile->setDelegate(self);
        // An entry that is no dictionary still gets a tile, which keeps the later modules at the
        // positions their index gives.
        if (const base::Dictionary* module = modelAllArray_[i].asDictionary()) tile->setModelViewDic(*module);
        modulView_->addSubview(tile);
    }
    const ui::Rect grid = modulView_->frame();
    // Only the height changes: the origin may be the one below the banner or the one
    // showWithoutAdverts set. It has to come before addSeparators, which reads the height for its
    // vertical lines.
    modulView_->setFrame(ui::Rect(grid.origin.x, grid.origin.y, grid.size.width,
                                  life_pay::gridHeight(modelAllArray_.size())));
    addSeparators(modelAllArray_.size());
    // The line's height is added so that the line under the grid falls inside the header.
    placeLineAndHeader(modulView_->frame().maxY() + kLineHeight);
}

// Positions are relative to the grid, not the header, so they hold wherever the grid sits. The
// lines are added after the tiles and therefore lie over them.
void LifePayMainViewController::addSeparators(std::size_t modules) {
    const ui::Rect grid = modulView_->frame();
    for (double x : life_pay::verticalSeparators(grid.size.width)) {
        modulView_->addSubview(separator(ui::Rect(x, 0, 1, grid.size.height)));
    }
    for (double y : life_pay::horizontalSeparators(modules)) {
        modulView_->addSubview(separator(ui::Rect(0, y, grid.size.width, 1)));
    }
}

void LifePayMainViewController::placeLineAndHeader(double headerHeight) {
    headerLineLabel_->setFrame(ui::Rect(0, modulView_->frame().maxY(), kHeaderWidth, kLineHeight));
    headerView_->setFrame(ui::Rect(0, 0, kHeaderWidth, headerHeight));
    // Setting the same view again makes the table take up the header's new height and move the
    // rows accordingly.
    lifeTabelView_->setTableHeaderView(headerView_);
}

// ---- taps ----

void LifePayMainViewController::toPushNextPage(const base::Dictionary* record) {
    // Without a record the tap does nothing.
    if (record) HomePushModel::pushNextControllerWithDic(*record, strongSelf());
}

void LifePayMainViewController::toPushNextPage_one(const base::Dictionary& advert) {
    HomePushModel::pushAdControllerWithDic(advert, strongSelf());
}

void LifePayMainViewController::rightButtonPressed(ui::Button&) {
    if (!ReachabilityManager::sharedInstance()->status()) return;
    if (paymentUser()) {
        // The address comes from the last accepted home reply, so the bills page depends on
        // requestInformationData having been answered.
        const base::Dictionary billPage{{"opentype", "1"},
                                        {"openlink", inforAllDic_.get("payment_link").stringValue()}};
        HomePushModel::pushNextControllerWithDic(billPage, strongSelf());
        return;
    }
    auto login = ScreenTable::makeScreen("NewLoginViewController",
                                         base::Dictionary{{"backType", std::int64_t{0}}, {"isComeFromTraffic", true}});
    // The login is presented in a navigation of its own, not pushed onto this screen's stack.
    kit::presentInNavigation(login, strongSelf());
}

// ---- table ----

long LifePayMainViewController::numberOfRowsInSection(ui::TableView&, long) {
    // Rows are looked up in userlogArray_ by index, so each change to it has to be followed by
    // reloadData, as homeReplied and deleteReplied do.
    return static_cast<long>(userlogArray_.size());
}

ui::TableViewCellPtr LifePayMainViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<LifeMainTableViewCell>(
        table.dequeueReusableCellWithIdentifier(LifeMainTableViewCell::kReuseIdentifier));
    // Nothing can be dequeued until a row has scrolled away, so the first rows are created here.
    if (!cell) cell = LifeMainTableViewCell::create();
    const base::Dictionary* record = userlogArray_[static_cast<std::size_t>(ip.row)].asDictionary();
    // A record that is no dictionary still refills the cell, so a reused one does not keep the
    // previous account's texts.
    cell->bulidContentView_Dictionary(record ? *record : base::Dictionary());
    return cell;
}

std::optional<double> LifePayMainViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return LifeMainTableViewCell::kRowHeight;
}

void LifePayMainViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    const base::Dictionary* record = userlogArray_.at(static_cast<std::size_t>(ip.row)).asDictionary();
    const base::Dictionary* module = record ? record->findDictionary("module_data") : nullptr;
    // Opens the account's module; the account's own "tag" and "unum" are not passed on.
    HomePushModel::pushNextControllerWithDic(module ? *module : base::Dictionary(), strongSelf());
}

void LifePayMainViewController::commitEditingStyle(ui::TableView&, ui::CellEditingStyle style,
                                                   const ui::IndexPath& ip) {
    // The sign is checked before the cast, since a row of -1 would turn into a huge index.
    if (style == ui::CellEditingStyle::Delete && ip.row >= 0) deleteHistoryData(static_cast<std::size_t>(ip.row));
}

// ---- delete ----

void LifePayMainViewController::deleteHistoryData(std::size_t row) {
    // The id, not the row: a home reply may replace the list before the
    // server answers, and the row may then hold another account.
    const std::string deletedId = userlogArray_.at(row).get("id").stringValue();
    requestProgress_->show(ui::Animated::Yes);
    base::Dictionary parameters{{"id", deletedId}};
    // Merges the same signed user entries the home request sends into the body that already holds
    // the account's id.
    for (const auto& entry : Utility::signedUserBody(paymentUid())) parameters.set(entry.key, entry.value);
    std::weak_ptr<LifePayMainViewController> weak = sharedFromThis<LifePayMainViewController>();
    // The row stays in the table until the server accepts. Row and id are captured by value, as
    // this method has returned by the time the reply comes.
    QVHTTPDomain_New::POST(
        kDeletePath, &parameters, nullptr,
        base::guard(weak, [row, deletedId](LifePayMainViewController& screen, const auto&, const Reply& reply) {
            screen.deleteReplied(reply, row, deletedId);
        }),
        base::guard(weak, [](LifePayMainViewController& screen, const auto&, const auto&) { screen.deleteFailed(); }));
}

void LifePayMainViewController::deleteReplied(const Reply& reply, std::size_t row, const std::string& deletedId) {
    const base::Dictionary* envelope = reply ? reply->asDictionary() : nullptr;
    // A refusal is treated like a failed request: the toast shows and the list stays unchanged.
    if (!envelope || !replyAccepted(*envelope)) {
        deleteFailed();
        return;
    }
    requestProgress_->hide(ui::Animated::Yes);
    // The record at the row goes; when new home data has moved it, the
    // record with the deleted id goes instead.
    const auto isDeleted = [&](const base::Value& record) { return record.get("id").stringValue() == deletedId; };
    // Say id 7 was deleted at row 1 of [5, 7, 9]: row 1 still matches and goes. If new data made
    // the list [7, 9], row 1 holds 9, so the search finds 7 at row 0. The bounds check comes first
    // because the new list may be shorter.
    auto gone = row < userlogArray_.size() && isDeleted(userlogArray_[row])
                    ? userlogArray_.begin() + static_cast<std::ptrdiff_t>(row)
                    : std::find_if(userlogArray_.begin(), userlogArray_.end(), isDeleted);
    // The new data may already lack the account, in which case nothing is erased.
    if (gone != userlogArray_.end()) userlogArray_.erase(gone);
    lifeTabelView_->reloadData();
}

// Shared by refused replies and failed requests, so it hides the progress itself for both.
void LifePayMainViewController::deleteFailed() {
    requestProgress_->hide(ui::Animated::Yes);
    sdk::Toast::show(view(), kDeleteFailedText);
}
