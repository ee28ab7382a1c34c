// The home page: its bar, requests, caches, table and taps. The header's
// layout is in QVHomePageHeader.cpp.
#include "app/shell/home/QVHomePageViewController.h"

#include "app/account/record/InforResource.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/QV_KT_ErrorView.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/network/CommonRequestParameters.h"
#include "app/network/QVHTTPDomain.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/network/ReachabilityManager.h"
#include "app/network/RequestParameterModel.h"
#include "app/network/ServerSettings.h"
#include "app/shell/dispatch/HomePushModel.h"
#include "app/shell/home/HomeAdCells.h"
#include "app/shell/home/HomeModuleSave.h"
#include "app/storage/HomeAdJumpSingleton.h"
#include "app/utilities/HomePageAdditionalRequest.h"
#include "app/util/Util.h"
#include "app/util/Utility.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Perform.h"
#include "platform/runloop/Timer.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/analytics/EventAnalytics.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace {

// The action's name is handed out by showNetworkErrorView() and compared again in
// respondsToAction() and performAction(), so all three must use this constant.
constexpr const char* kRefreshAction = "refreshHomeData";

// A reply's "data" object, when it is a dictionary with keys.
const base::Dictionary* replyData(const base::Value* reply) {
    // Each level may be missing or of another type, and all such replies end as null. The two
    // reply handlers then stop and leave lists, stamps and cache files as they were.
    const base::Dictionary* envelope = reply ? reply->asDictionary() : nullptr;
    const base::Dictionary* data = envelope ? envelope->findDictionary("data") : nullptr;
    return data && !data->empty() ? data : nullptr;
}

// "lastTime" read as a 32-bit integer, from text or number.
std::int64_t lastTimeOf(const base::Dictionary& data) {
    const base::Value* stamp = data.find("lastTime");
    // A missing stamp reads as 0, the same value for which the requests send no "lastTime".
    return stamp ? static_cast<std::int64_t>(stamp->intValue()) : 0;
}

std::string cachePath(const char* fileName) { return Util::documentFilePath(fileName).value_or(std::string()); }

// An existing cache file replaces the lists in memory with its "storageDic"
// (nothing when it holds no dictionary); without the file they stay.
void replaceFromCache(const std::string& path, base::Dictionary& lists) {
    if (!fnd::FileManager::defaultManager().fileExistsAtPath(path)) return;
    // The lists are emptied before the file is read, so an unreadable file gives empty lists,
    // which the callers test for, and not older content that looks as if it came from the cache.
    lists.clear();
    auto file = fnd::dictionaryWithContentsOfFile(path);
    if (!file) return;
    if (const base::Dictionary* stored = file->findDictionary("storageDic")) lists = *stored;
}

std::shared_ptr<PersonalInfo> signedInUser() {
    auto user = InforResource::getPersonalInfo();
    // This asks for a usable id, which decides the page that userButtonPressed() opens; the red
    // dot and the avatar ask just for an id that is not empty.
    return user && user->hasUsableUserId() ? user : nullptr;
}

bool networkReachable() { return ReachabilityManager::sharedInstance()->status(); }

}  // namespace

std::shared_ptr<QVHomePageViewController> QVHomePageViewController::create() {
    // The page needs a shared_ptr owner before weakSelf() or strongSelf() is called, since both
    // rest on shared_from_this().
    return std::shared_ptr<QVHomePageViewController>(new QVHomePageViewController());
}

QVHomePageViewController::~QVHomePageViewController() {
    // The parts are tested because a page destroyed before its view loaded, or before a header was
    // built, has none of them. shared_from_this() no longer works here, so nothing called from the
    // destructor may use weakSelf() or strongSelf().
    if (timer_) timer_->invalidate();
    if (adScrollView_) adScrollView_->closeRunTime();
    if (refreshHeaderView_) refreshHeaderView_->setDelegate({});
}

std::weak_ptr<QVHomePageViewController> QVHomePageViewController::weakSelf() {
    // For callbacks that may run after the page has gone: base::guard takes this pointer, so a
    // waiting request or a button does not keep the page alive.
    return std::static_pointer_cast<QVHomePageViewController>(shared_from_this());
}

std::shared_ptr<QVHomePageViewController> QVHomePageViewController::strongSelf() {
    // For calls that need the page right now. Kept in a callback that the page itself owns, it
    // would form a cycle and the page would never be destroyed.
    return std::static_pointer_cast<QVHomePageViewController>(shared_from_this());
}

// ---- loading ----

void QVHomePageViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Background refreshes: the weather cities' table and the delivery areas.
    const auto& additional = HomePageAdditionalRequest::getInstance();
    additional->sendWeatherAllCityStorage();
    additional->reloadAllShouHuoCityData();
    HomeAdJumpSingleton::getInstance().setCurrentJumpType(HomeAdJumpSingleton::kHomeDefaultJumpType);

    auto root = view();
    // Both lists start empty, so the test after the cache reads below sees nothing but what the
    // files held.
    inforDic_.clear();
    modelAllDic_.clear();
    homeTableView_ = ui::TableView::create(ui::Rect(0, 0, kit::screenWidth(), root->frame().size.height));
    homeTableView_->setName("homeTable");
    homeTableView_->setDataSource(sharedFromThis<QVHomePageViewController>());
    homeTableView_->setDelegate(sharedFromThis<QVHomePageViewController>());
    homeTableView_->setSeparatorColor(ui::Color::clearColor());
    homeTableView_->setBackgroundColor(ui::Color::whiteColor());
    root->addSubview(homeTableView_);

    // The bar is added after the table and so lies over it; the other way round the table would
    // cover the logo and the user button.
    buildBar();

    const double tableHeight = homeTableView_->frame().size.height;
    // The refresh view is as high as the table and sits directly above its content, for a height
    // of 480 from -480 to 0, so it comes into sight when the content is pulled down.
    refreshHeaderView_ = GlimRefreshTableHeaderView::create(
        ui::Rect(0, -tableHeight, root->frame().size.width, tableHeight), glim_position::kHeader);
    refreshHeaderView_->setDelegate(sharedFromThis<QVHomePageViewController>());
    homeTableView_->addSubview(refreshHeaderView_);

    // The height of 144 is provisional: bulidHeaderView() sets the real one from the blocks and
    // only then gives this view to the table.
    tableHeaderView_ = ui::View::create(ui::Rect(0, 0, kit::screenWidth(), 144));
    tableHeaderView_->setName("tableHeader");
    tableHeaderView_->setBackgroundColor(ui::Color::whiteColor());

    // A null argument makes both methods read their cache file into memory instead of writing it.
    writeFileHomeModelData(nullptr);
    writeFileHomeInformationData(nullptr);
    // Both caches must hold something for the page to be drawn at once. With just one filled, the
    // page waits for the requests that viewWillAppear() starts.
    if (!modelAllDic_.empty() && !inforDic_.empty()) {
        // The header comes first, as it places the grid area below the banner or the bar;
        // bulidModulView() then fills that area with tiles.
        bulidHeaderView();
        bulidModulView();
        homeTableView_->reloadData();
    } else if (!networkReachable()) {
        showNetworkErrorView();
    }
}

void QVHomePageViewController::buildBar() {
    // topWithoutBanner() and updateUserButton() use this offset later, so the bar has to be built
    // before any header.
    currentFloat_ = static_cast<float>(kit::statusBarOffset());
    const double y0 = currentFloat_;
    const double w = kit::screenWidth();
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());

    navView_ = ui::View::create(ui::Rect(0, 0, w, y0 + 44));
    navView_->setName("navView");
    navView_->setBackgroundColor(ui::Color::clearColor());
    root->addSubview(navView_);

    navBackImage_ = ui::ImageView::create(navView_->bounds());
    navBackImage_->setName("navBackImage");
    navBackImage_->setImage(ui::Image::imageNamed("Public_FirstPage_NavImage.png"));
    // Hidden at first, so the bar is clear; scrollViewDidScroll() shows and hides this picture.
    navBackImage_->setHidden(true);
    navView_->addSubview(navBackImage_);

    auto logo = ui::ImageView::create(ui::Rect(0, y0, 143, 44));
    logo->setName("logo");
    logo->setImage(ui::Image::imageNamed("QVBV_logo_Image.png"));
    navView_->addSubview(logo);

    userButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    userButton_->setName("userButton");
    // The 54 is the button's width of 44 and a margin of 10: on a screen 320 wide it spans 266 to
    // 310.
    userButton_->setFrame(ui::Rect(w - 54, y0, 44, 44));
    userButton_->setImage(ui::Image::imageNamed(kUserIcon), ui::ControlState::Normal);
    userButton_->addAction(
        "userButtonPressed",
        base::guard(weakSelf(), [](QVHomePageViewController& self, ui::Control&, const ui::Event*) {
            self.userButtonPressed();
        }),
        ui::ControlEvent::TouchUpInside);
    navView_->addSubview(userButton_);

    redDopView_ = ui::View::create(ui::Rect(303, y0 + 7, 8, 8));
    redDopView_->setName("redDot");
    redDopView_->setBackgroundColor(ui::Color::redColor());
    // A radius of 4 on a view of 8 by 8 makes the dot round.
    redDopView_->layer().setCornerRadius(4);
    redDopView_->setHidden(true);
    navView_->addSubview(redDopView_);
}

void QVHomePageViewController::showNetworkErrorView() {
    RequestParameterModel model;
    // The error view gets the action's name and this page as its target. The call comes back
    // through performAction(), which starts both requests again.
    model.setErrorRefreshSelect(std::string(kRefreshAction), base::Value(), std::nullopt, base::Value(),
                                std::static_pointer_cast<ActionTarget>(strongSelf()));
    errorView_ = QV_displayView::displayErrorViewWhModel(model, QV_KT_ErrorView::kNoNetwork);
}

bool QVHomePageViewController::respondsToAction(std::string_view action) const { return action == kRefreshAction; }

void QVHomePageViewController::performAction(std::string_view action, const base::Value&) {
    if (action == kRefreshAction) refreshHomeData();
}

// ---- appearance ----

void QVHomePageViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
    // This comes before the network test, so a banner filled earlier moves again offline too. On
    // the first appearance it does nothing, because requestInforSuccuss_ is set later, by
    // requestInformationData().
    resumeBannerMoves();
    updateRedDot();
    // Without a network the page keeps its present lists and avatar, and the login check waits for
    // a later appearance.
    if (!networkReachable()) return;
    // A new header can change the height of the content, so the position is noted before the
    // requests and advertReplyArrived() goes back to it.
    lastPoint_ = homeTableView_->contentOffset();
    requestInformationData();
    requestHomeModelData();
    // The check is repeated on each appearance with a network until one reply confirms the login
    // and sets lognBool_.
    if (!lognBool_) checkLogin();
    updateUserButton();
}

void QVHomePageViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
    // The banner's timer stops while the page is covered; resumeBannerMoves() starts it again from
    // viewWillAppear().
    if (adScrollView_) adScrollView_->closeRunTime();
}

void QVHomePageViewController::updateRedDot() {
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    auto user = InforResource::getPersonalInfo();
    const bool signedIn = user && !user->userId.empty();
    // The dot needs both the first-run flag and a user who is not signed in.
    if (defaults->boolForKey(kFirstRunKey) && !signedIn) {
        redDopView_->setHidden(false);
        return;
    }
    redDopView_->setHidden(true);
    // The flag is cleared as well as the dot hidden, so signing out later does not bring the dot
    // back.
    defaults->setBool(false, kFirstRunKey);
}

void QVHomePageViewController::updateUserButton() {
    const double w = kit::screenWidth();
    // The full size is set again first, because an avatar shown earlier has left the button at 30
    // by 30 and 3 lower.
    userButton_->setFrame(ui::Rect(w - 54, currentFloat_, 44, 44));
    auto user = InforResource::getPersonalInfo();
    // No user, an empty id and a missing picture all become "", which leads to the default icon
    // below.
    const std::string avatar = user && !user->userId.empty() ? user->headerImage.value_or("") : "";
    // An address with this ending stands for a user without an avatar, so it is not loaded and the
    // default icon is used.
    const bool defaultAvatar = avatar.size() >= std::string_view(kNoAvatarSuffix).size() &&
                               avatar.ends_with(kNoAvatarSuffix);
    if (!avatar.empty() && !defaultAvatar) {
        userButton_->layer().setMasksToBounds(true);
        // Half of the 30-point side, so the avatar is cut to a circle; without the mask set above,
        // the picture would keep its corners.
        userButton_->layer().setCornerRadius(15);
        userButton_->setFrame(ui::Rect(w - 54, currentFloat_ + 3, 30, 30));
        sdk::setImageWithURL(userButton_, avatar, ui::ControlState::Normal, ui::Image::imageNamed(kUserIcon));
        return;
    }
    userButton_->layer().setMasksToBounds(false);
    userButton_->layer().setCornerRadius(0);
    // An avatar still loading from an earlier appearance would otherwise arrive later and replace
    // the default icon set next.
    sdk::cancelCurrentImageLoad(*userButton_);
    userButton_->setImage(ui::Image::imageNamed(kUserIcon), ui::ControlState::Normal);
}

// ---- requests ----

void QVHomePageViewController::refreshHomeData() {
    // Reached from the error view through performAction(). It neither tests the network nor moves
    // the table, unlike a pull to refresh.
    requestInformationData();
    requestHomeModelData();
}

void QVHomePageViewController::requestHomeModelData() {
    // Once a module reply has been accepted, later calls rebuild the grid from the cache file and
    // send nothing. This path does not end a pull to refresh; the advert request started beside it
    // does. An empty cache falls through to the network.
    if (requestSuccuss_) {
        writeFileHomeModelData(nullptr);
        if (!modelAllDic_.empty()) {
            bulidModulView();
            return;
        }
    }
    // An arrangement the server has not taken yet goes first; while it
    // still fails, the page keeps the arrangement of its cache.
    if (HomeModuleSave::pending()) {
        // The module list is asked for only after the save has succeeded, so the server answers
        // with the new arrangement already in hand. A failed save takes the same way as a failed
        // module request, which also ends a pull to refresh.
        HomeModuleSave::sendPending(base::guard(weakSelf(), [](QVHomePageViewController& self, bool saved) {
            if (saved) {
                self.postModuleRequest();
                return;
            }
            self.moduleRequestFailed();
        }));
        return;
    }
    postModuleRequest();
}

void QVHomePageViewController::postModuleRequest() {
    auto user = InforResource::getPersonalInfo();
    // The uid, device id and signature are formed as in HomeModuleSave::send(), so the list is
    // requested for the same identity under which the arrangement is saved.
    const std::string uid = user && user->hasUsableUserId() ? user->userId : std::string("0");
    const std::string deviceid = Utility::macaddress();
    base::Dictionary parameters{{"uid", uid},
                                {"deviceid", deviceid},
                                {"sign", Utility::settingSign(uid == "0" ? deviceid : uid)}};
    // A stamp of 0 means there is none to name, and "lastTime" is left out; otherwise the stamp of
    // the last list taken goes along as decimal text.
    if (modelTime_ != 0) parameters.set("lastTime", base::format("%ld", static_cast<long>(modelTime_)));
    postToNewHost(kModulePath, parameters, &QVHomePageViewController::moduleReplyArrived,
                  &QVHomePageViewController::moduleRequestFailed);
}

// Posts through the new host's wrapper; the reply or the failure reaches
// the page only while it is there.
void QVHomePageViewController::postToNewHost(const char* path, const base::Dictionary& parameters,
                                             void (QVHomePageViewController::*replied)(const base::Value*),
                                             void (QVHomePageViewController::*failed)()) {
    // The handlers get a pointer into the reply, or null for a reply without a body. It is valid
    // only during the call, so they copy what they keep.
    QVHTTPDomain_New::POST(
        path, &parameters,
        base::guard(weakSelf(),
                    [replied](QVHomePageViewController& self, const QVHTTPRequestOperation::Pointer&,
                              const QVHTTPRequestOperation::ResponseObject& reply) {
                        (self.*replied)(reply ? &*reply : nullptr);
                    }),
        base::guard(weakSelf(), [failed](QVHomePageViewController& self, const QVHTTPRequestOperation::Pointer&,
                                         const fnd::Error&) { (self.*failed)(); }));
}

void QVHomePageViewController::moduleReplyArrived(const base::Value* reply) {
    // The pull ends before the reply is examined, so a reply without usable data closes the
    // refresh view too.
    endPullToRefresh();
    const base::Dictionary* data = replyData(reply);
    if (!data) return;
    // Set before the stamps are compared: a reply that brings nothing new also allows the next
    // request to be answered from the cache.
    requestSuccuss_ = true;
    const std::int64_t stamp = lastTimeOf(*data);
    // An equal stamp means the same list, so neither the cache file nor the grid is touched.
    if (stamp == modelTime_) return;
    // The user's arrangement stands over a server's list of the same modules.
    base::Dictionary arranged = *data;
    if (const base::Dictionary* lists = data->findDictionary("dataList")) {
        // The reply is read-only, so the new order goes into the copy. Lists that name other
        // modules than the saved arrangement come back unchanged.
        arranged.set("dataList", base::Value(HomeModuleSave::arranged(*lists)));
    }
    // The cache gets the arranged lists and not the server's, as requestHomeModelData() and
    // moduleRequestFailed() later draw the grid from this file.
    writeFileHomeModelData(&arranged);
    modelTime_ = stamp;
    modelAllDic_.clear();
    // Without a "dataList" dictionary the lists stay empty, and bulidModulView() then shows just
    // the tile for more.
    if (const base::Dictionary* lists = arranged.findDictionary("dataList")) modelAllDic_ = *lists;
    bulidModulView();
}

void QVHomePageViewController::moduleRequestFailed() {
    endPullToRefresh();
    writeFileHomeModelData(nullptr);
    // With nothing in the cache the tiles already on the screen are left alone.
    if (!modelAllDic_.empty()) bulidModulView();
}

void QVHomePageViewController::requestInformationData() {
    // Set when the request starts and not when it succeeds. A header built from the cache in
    // viewDidLoad() therefore has a still banner, while one built after this, even from the cache
    // after a failure, gets its rotation time.
    requestInforSuccuss_ = true;
    base::Dictionary parameters{{"mid", "1"}};
    if (informaitionTime_ != 0) parameters.set("lastTime", base::format("%ld", static_cast<long>(informaitionTime_)));
    postToNewHost(kAdvertPath, parameters, &QVHomePageViewController::advertReplyArrived,
                  &QVHomePageViewController::advertRequestFailed);
}

void QVHomePageViewController::rebuildHeaderFrom(const base::Dictionary& dataList) {
    // bulidHeaderView() creates the banner view, so this pointer tells whether a header has been
    // built before.
    if (adScrollView_) {
        // inforDic_ must still hold the previous blocks here, because bulidHeaderAgain() compares
        // the old banner list with the new one before it replaces them.
        bulidHeaderAgain(dataList);
        return;
    }
    // The first build reads its blocks from inforDic_, so they are copied in beforehand. Keys that
    // dataList does not name keep the values they had from the cache.
    for (const auto& [key, value] : dataList) inforDic_.set(key, value);
    bulidHeaderView();
}

void QVHomePageViewController::advertReplyArrived(const base::Value* reply) {
    endPullToRefresh();
    const base::Dictionary* data = replyData(reply);
    if (!data) return;
    const std::int64_t stamp = lastTimeOf(*data);
    // As with the modules, an equal stamp leaves the header, the rows and the cache as they are.
    if (stamp == informaitionTime_) return;
    // A "dataList" that is no dictionary holds no blocks.
    const base::Dictionary* lists = data->findDictionary("dataList");
    rebuildHeaderFrom(lists ? *lists : base::Dictionary());
    // The news rows come from "pos6" in inforDic_, which the rebuild has just changed.
    homeTableView_->reloadData();
    // The old position is restored only if a full table height of content lies below it. With a
    // table 480 high and content of 1000, an offset of 500 is restored, since 500 remain; one of
    // 600 leaves 400 and is not.
    if (homeTableView_->contentSize().height - lastPoint_.y >= homeTableView_->frame().size.height) {
        homeTableView_->setContentOffset(lastPoint_);
    }
    writeFileHomeInformationData(data);
    // Stored once the page shows the new blocks, so the next request names the stamp of what is on
    // the screen.
    informaitionTime_ = stamp;
}

void QVHomePageViewController::advertRequestFailed() {
    endPullToRefresh();
    writeFileHomeInformationData(nullptr);
    // With no cached blocks either, the header stays as it is.
    if (inforDic_.empty()) return;
    // A copy is needed because rebuildHeaderFrom() changes inforDic_: passing inforDic_ itself
    // would have the first build loop over the dictionary it is writing to.
    const base::Dictionary cached = inforDic_;
    rebuildHeaderFrom(cached);
    homeTableView_->reloadData();
}

void QVHomePageViewController::checkLogin() {
    auto user = InforResource::getPersonalInfo();
    // Only a stored user with a name and the type "0" is checked; for others lognBool_ is not
    // touched.
    if (!user || !user->username || user->userType != "0") return;
    // The stored password digest goes in a JSON body, never in an address.
    base::Dictionary credentials{{"account", *user->username}, {"password", user->password.value_or("")}};
    const base::Dictionary parameters = CommonRequestParameters::addedWhenAbsent(&credentials);
    // No failure handler is given: a failed check changes nothing, and the next appearance of the
    // page sends it again.
    QVHTTPRequestEngine::getInstance()->POST(
        ServerSettings::value(ServerSettings::kOldHost) + kSignInPath, &parameters,
        base::guard(weakSelf(),
                    [](QVHomePageViewController& self, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        const base::Dictionary* envelope = reply ? reply->asDictionary() : nullptr;
                        if (!envelope) return;
                        const base::Value* code = envelope->find("errorCode");
                        const base::Value* message = envelope->find("errorMsg");
                        // Success takes a code of "0" in text form and an "errorMsg" that is
                        // present and empty. A reply without "errorMsg" does not count as a login.
                        if (code && code->description() == "0" && message && message->description().empty()) {
                            self.lognBool_ = true;
                        }
                    }),
        nullptr);
}

// ---- caches ----

void QVHomePageViewController::writeFileHomeModelData(const base::Dictionary* data) {
    const std::string path = cachePath(kModuleCacheFile);
    // The argument chooses the direction: data is written to the file, null reads the file into
    // modelAllDic_.
    if (data) {
        const base::Value* lists = data->find("dataList");
        // A missing "dataList" is stored as an empty dictionary, so a later read gives empty lists
        // and not the modules of an older file.
        base::Dictionary file{{"storageDic", lists ? *lists : base::Value(base::Dictionary())}};
        // Written atomically, so a write that is broken off leaves the previous file whole.
        fnd::writePropertyListToFile(base::Value(std::move(file)), path, fnd::Atomically::Yes);
        return;
    }
    replaceFromCache(path, modelAllDic_);
}

void QVHomePageViewController::writeFileHomeInformationData(const base::Dictionary* data) {
    const std::string path = cachePath(kAdvertCacheFile);
    // The same two directions as for the modules, here with inforDic_ as the target of a read.
    if (data) {
        const base::Value* lists = data->find("dataList");
        base::Dictionary file{{"storageTime", base::format("%ld", static_cast<long>(lastTimeOf(*data)))},
                              {"storageDic", lists ? *lists : base::Value(base::Dictionary())}};
        fnd::writePropertyListToFile(base::Value(std::move(file)), path, fnd::Atomically::Yes);
        return;
    }
    replaceFromCache(path, inforDic_);
}

// ---- pull to refresh ----

void QVHomePageViewController::reloadTableViewDataSource() {
    if (!networkReachable()) {
        // Offline no request will come back to end the pull, so the refresh view is closed after
        // half a second.
        rt::performAfterDelay(strongSelf(), "doneLoadingTableViewData",
                              [](QVHomePageViewController& self) { self.doneLoadingTableViewData(); }, 0.5);
        return;
    }
    // Set before the requests, because endPullToRefresh() does nothing while this is false and the
    // refresh view would stay open.
    reloading_ = true;
    homeTableView_->setContentOffset(ui::Point(0, 0));
    // The remembered position moves to the top with the table; otherwise advertReplyArrived()
    // would scroll back to where the page stood when it appeared.
    lastPoint_ = ui::Point(0, 0);
    requestInformationData();
    requestHomeModelData();
}

void QVHomePageViewController::endPullToRefresh() {
    // Replies and failures of both requests come here. The first one closes the refresh view, and
    // the second finds reloading_ false.
    if (reloading_) doneLoadingTableViewData();
}

void QVHomePageViewController::doneLoadingTableViewData() {
    reloading_ = false;
    refreshHeaderView_->glimRefreshScrollViewDataSourceDidFinishedLoading(*homeTableView_);
}

void QVHomePageViewController::glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshTableHeaderView&) {
    reloadTableViewDataSource();
}

base::Date QVHomePageViewController::glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshTableHeaderView&) {
    return rt::now();
}

// ---- table ----

long QVHomePageViewController::numberOfRowsInSection(ui::TableView&, long) {
    const base::Array* news = inforDic_.findArray("pos6");
    if (!news) return 0;
    const long count = static_cast<long>(news->size());
    // One row is added after the news for the way to more of them: 3 items give 4 rows. An empty
    // list gives none, so that row never stands alone.
    return count == 0 ? 0 : count + 1;
}

ui::TableViewCellPtr QVHomePageViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const base::Array* news = inforDic_.findArray("pos6");
    const long count = news ? static_cast<long>(news->size()) : 0;
    // Rows below the count are news and the row at the count is the last one; the height and
    // selection methods must draw the same line.
    if (ip.row < count) {
        // A plain cell for each row: it carries no reuse identifier.
        auto cell = HomeSixTableViewCell::create();
        cell->setSelectionStyle(ui::CellSelectionStyle::Gray);
        cell->setAccessoryType(ui::CellAccessoryType::None);
        // An element that is no record fills the row with empty texts.
        const base::Dictionary* record = (*news)[static_cast<std::size_t>(ip.row)].asDictionary();
        cell->bulidContentView_Dictionary(record ? *record : base::Dictionary());
        return cell;
    }
    auto cell = HomeLoadingMoreCell::create();
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    cell->bulidContentView_Dictionary(SingleHomeModelView::kMoreTitle);
    return cell;
}

std::optional<double> QVHomePageViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const base::Array* news = inforDic_.findArray("pos6");
    const long count = news ? static_cast<long>(news->size()) : 0;
    if (ip.row >= count) return HomeLoadingMoreCell::kHeight;
    const base::Dictionary* record = (*news)[static_cast<std::size_t>(ip.row)].asDictionary();
    // A broken element is measured as an empty record, just as the cell is filled, so height and
    // content agree.
    return HomeSixTableViewCell::heightForRecord(record ? *record : base::Dictionary());
}

void QVHomePageViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    const base::Array* news = inforDic_.findArray("pos6");
    const long count = news ? static_cast<long>(news->size()) : 0;
    if (ip.row >= count) {
        // The extra last row has no record and opens the news section inside a navigation
        // controller.
        presentFromTable("QVInfor_MainTabBarController", {}, true);
        return;
    }
    const base::Dictionary* record = (*news)[static_cast<std::size_t>(ip.row)].asDictionary();
    // A broken element reaches the dispatcher as an empty record, so the row stays tappable
    // without a null being read.
    HomePushModel::pushAdControllerWithDic(record ? *record : base::Dictionary(), strongSelf());
    sdk::EventAnalytics::event("新闻资讯", "首页", "列表");
}

// The bar is see-through over the banner until the content moves up.
void QVHomePageViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // The refresh view needs each movement to follow the pull, so it is told before the bar is
    // dealt with.
    refreshHeaderView_->glimRefreshScrollViewDidScroll(scrollView);
    newContentOffsetY_ = scrollView.contentOffset().y;
    // Handles the coasting after a drag, with the offsets at its start, at its end and now. A
    // start of 0, an end of 100 and 120 now show the picture; 300, 200 and 180 hide it. Coasting
    // against the direction of the drag changes nothing.
    if (newContentOffsetY_ > oldContentOffsetY_ && oldContentOffsetY_ > contentOffsetY_) {
        navBackImage_->setHidden(false);
    } else if (newContentOffsetY_ < oldContentOffsetY_ && oldContentOffsetY_ < contentOffsetY_) {
        navBackImage_->setHidden(true);
    }
    if (scrollView.isDragging()) {
        // While the finger is down, the distance from the start of the drag counts, and up to 5
        // points are ignored. From a start at 100, an offset of 106 shows the picture, 94 hides
        // it, and 95 to 105 leave it alone.
        if (newContentOffsetY_ - contentOffsetY_ > 5) {
            navBackImage_->setHidden(false);
        } else if (contentOffsetY_ - newContentOffsetY_ > 5) {
            navBackImage_->setHidden(true);
        }
    }
}

void QVHomePageViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    // The reference point for both tests in scrollViewDidScroll(), renewed with each drag.
    contentOffsetY_ = scrollView.contentOffset().y;
}

void QVHomePageViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    // Marks where the finger let go, so that scrollViewDidScroll() can tell which way the content
    // coasts on.
    oldContentOffsetY_ = scrollView.contentOffset().y;
    // The refresh view learns of the release here; when it triggers a refresh, the call comes back
    // to reloadTableViewDataSource().
    refreshHeaderView_->glimRefreshScrollViewDidEndDragging(scrollView);
}

// ---- taps ----

void QVHomePageViewController::presentFromTable(std::string_view className, const base::Dictionary& properties,
                                                bool inNavigation) {
    auto screen = ScreenTable::makeScreen(className, properties);
    // True hands the screen to the dispatcher to be shown in a navigation controller of its own;
    // false presents it directly on this page.
    if (inNavigation) {
        HomePushModel::presentInNavigation(screen, strongSelf());
        return;
    }
    presentViewController(screen, ui::Animated::Yes);
}

void QVHomePageViewController::toPushNextPage(const base::Dictionary* record) {
    // A tile with a record goes to the dispatcher; a call without one opens the page of all
    // modules.
    if (record) {
        HomePushModel::pushNextControllerWithDic(*record, strongSelf());
        return;
    }
    sdk::EventAnalytics::event("更多功能", "首页", "");
    // The page gets the lists in memory, which already stand in the user's arrangement, so it
    // begins with the same order as the grid.
    presentFromTable("HomeAllModelViewController", base::Dictionary{{"allModeDic", modelAllDic_}}, false);
}

void QVHomePageViewController::toPushNextPage_one(const base::Dictionary& record) {
    // Of the advert blocks' record taps this is the one logged here; the four below go straight to
    // the dispatcher.
    sdk::EventAnalytics::event("新闻资讯", "首页", "大图推荐");
    HomePushModel::pushAdControllerWithDic(record, strongSelf());
}

void QVHomePageViewController::toPushNextPage_two(const base::Dictionary& record) {
    HomePushModel::pushAdControllerWithDic(record, strongSelf());
}

void QVHomePageViewController::toPushNextPage_three(const base::Dictionary& record) {
    HomePushModel::pushAdControllerWithDic(record, strongSelf());
}

void QVHomePageViewController::toPushNextPage_four(const base::Dictionary& record) {
    HomePushModel::pushAdControllerWithDic(record, strongSelf());
}

void QVHomePageViewController::toPushNextPage_five(const base::Dictionary& record) {
    HomePushModel::pushAdControllerWithDic(record, strongSelf());
}

void QVHomePageViewController::toPushMoreNewsView_five() { HomePushModel::pushNewsControllerWithSuper(strongSelf()); }

void QVHomePageViewController::userButtonPressed() {
    redDopView_->setHidden(true);
    // The flag is cleared even if the user then leaves the login page without signing in, so
    // updateRedDot() does not show the dot again on return.
    fnd::UserDefaults::standardUserDefaults()->setBool(false, kFirstRunKey);
    // Without a usable user id the button leads to the login page, otherwise to the user centre.
    if (!signedInUser()) {
        presentFromTable("NewLoginViewController", base::Dictionary{{"backType", std::int64_t{0}}}, true);
        return;
    }
    presentFromTable("UserCenterViewController", {}, true);
}
