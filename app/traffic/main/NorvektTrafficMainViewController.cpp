/*
 * Runs the traffic screen, where a map and a list show the nearby reports while a second array,
 * the broadcast, is read aloud one report after another. Requests block on worker threads and hand
 * their replies to a finish method on the main thread, which replaces the reply dictionary and its
 * array together. The player's callbacks drive the reading: they move currentPlayNum_, and
 * startPlayTrafficVoice then skips ids that were read before. The selected state of voiceButton_
 * is the broadcast's switch, which the stop and complete callbacks check before going on. The
 * views and the location service must exist before the first request, because the coordinates and
 * the finish methods use them.
 */
#include "app/traffic/main/NorvektTrafficMainViewController.h"

#include <algorithm>

#include "app/account/record/InforResource.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/LoadingNextViewController.h"
#include "app/network/ServerSettings.h"
#include "app/storage/QVDataSingleton.h"
#include "app/traffic/client/RankingPostData.h"
#include "app/traffic/list/TrafficByLocationParameter.h"
#include "app/traffic/models/TrafficServerReply.h"
#include "app/traffic/reports/TrafficListDetailViewController.h"
#include "app/traffic/search/NorvektSearchVC.h"
#include "app/traffic/send/TrafficDiscloseViewController.h"
#include "app/traffic/voice/TrafficPublicVoicePlayer.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/URL.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/location/LocationManager.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Layer.h"

namespace {

using Player = TrafficPublicVoicePlayer;

constexpr double kMainTabBarHeight = 49;
constexpr double kVoiceBarWidth = 298;
constexpr double kVoiceBarHeight = 48;
constexpr double kVoiceBarAboveBottom = 100;
constexpr const char* kBroadcastType = "1";
constexpr const char* kNearbyType = "2";

using Reply = std::optional<base::Value>;

// Runs the blocking request on a thread of its own and hands its reply to
// the screen's method on the main thread, unless the screen has gone.
template <class Request>
void requestOnWorker(const std::shared_ptr<NorvektTrafficMainViewController>& screen, Request request,
                     void (NorvektTrafficMainViewController::*finish)(const Reply&)) {
    // The worker holds only a weak reference, so a slow request does not keep a closed screen
    // alive.
    std::weak_ptr<NorvektTrafficMainViewController> weak = screen;
    rt::Thread::detach([weak, request = std::move(request), finish] {
        // This runs off the main thread, so the request must own copies of what it needs and leave
        // the screen's members alone; both callers capture their coordinates by value.
        Reply reply = request();
        rt::DispatchQueue::main()->async(
            base::guard(weak, [reply = std::move(reply), finish](NorvektTrafficMainViewController& self) {
                (self.*finish)(reply);
            }));
    });
}

// The reply's newest id ("max_id", a number as its decimal text) becomes
// the paging id; a reply without one (missing, null) leaves none, so the
// next refresh sends no "last_id".
void takeNewestId(const base::Dictionary& data) {
    auto& paging = TrafficByLocationParameter::getInstance();
    const base::Value* id = data.find("max_id");
    // A max_id that is an array or a dictionary clears the paging id just as a missing one does.
    if (id && (id->asString() || id->isNumber())) {
        paging.setLastId(id->description());
    } else {
        paging.clearLastId();
    }
}

// A member that is a text and not empty.
std::optional<std::string> nonEmptyText(const base::Dictionary& data, std::string_view key) {
    const std::string* text = data.findString(key);
    if (!text || text->empty()) return std::nullopt;
    return *text;
}

base::Dictionary replyData(const base::Value& reply) {
    // The value stays in a local because the dictionary pointer refers into it. Data of another
    // kind gives an empty dictionary, so later lookups simply find nothing.
    const base::Value data = trafficReplyData(reply);
    const base::Dictionary* dictionary = data.asDictionary();
    return dictionary ? *dictionary : base::Dictionary();
}

// The reply's "data" when the server took the request; a refusal shows its
// toast, no reply stays silent.
std::optional<base::Dictionary> acceptedData(const Reply& reply) {
    // No value and an empty dictionary mean different things to the finish methods: on no value
    // they return and keep the reports they have, while an accepted reply without data replaces
    // them with none.
    if (!reply) return std::nullopt;
    if (!trafficReplySucceeded(*reply)) {
        sdk::Toast::show(NorvektTrafficMainViewController::kRefusedToast);
        return std::nullopt;
    }
    return replyData(*reply);
}

std::vector<TrafficReport> replyList(const base::Dictionary& data) {
    const base::Value* list = data.find("list");
    return list ? TrafficReport::listFrom(*list) : std::vector<TrafficReport>();
}

}  // namespace

std::shared_ptr<NorvektTrafficMainViewController> NorvektTrafficMainViewController::create() {
    // The screen must be owned by a shared_ptr from the start, since viewDidLoad and the request
    // methods call sharedFromThis.
    return std::shared_ptr<NorvektTrafficMainViewController>(new NorvektTrafficMainViewController());
}

// The location service goes with the screen (the device holds its clients
// weakly); it is not stopped here, where the process may be ending.
// ---- loading ----

void NorvektTrafficMainViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    auto self = sharedFromThis<NorvektTrafficMainViewController>();
    // One registration for the screen: a view loaded again (after a memory
    // warning) replaces the one its first load made.
    auto& centre = fnd::NotificationCenter::defaultCenter();
    centre.removeObserver(weak_from_this(), kDismissMoreNotification);
    centre.addObserver(std::weak_ptr<void>(self),
                       base::guard(std::weak_ptr<NorvektTrafficMainViewController>(self),
                                   [](NorvektTrafficMainViewController& screen, const fnd::Notification&) {
                                       screen.dissmisNotificaition();
                                   }),
                       kDismissMoreNotification);
    // Lets the spoken advert of the broadcast reply play once for each load of the view.
    firstRunBool_ = true;
    buildTitleBar();
    // Each load of the view starts with empty lists and replies: a view
    // loaded again (after a memory warning) reads out only what its own
    // requests bring.
    trafficArray_.clear();
    trafficArray_D_.clear();
    resultDic_ = base::Dictionary();
    resultDic_D_ = base::Dictionary();
    // The ids must be in memory before the first reply comes, as getVoiceDic skips by them and the
    // list receives them with its rows.
    alreadyArrayC_.load();

    const ui::Size content = baseContentView_->bounds().size;
    // Both faces share one frame: a content view 600 high gives faces of 551, leaving 49 free at
    // the bottom.
    const ui::Rect faceFrame(0, 0, content.width, content.height - kMainTabBarHeight);
    trafficMapView_ = TrafficVoiceMapView::initWithFrame(faceFrame, std::weak_ptr<TrafficVoiceMapViewDelegate>(self));
    trafficList_ = TrafficVoiceListView::initWithFrame(faceFrame, std::weak_ptr<TrafficVoiceListViewDelegate>(self));
    // The list goes in last and so lies on top; the startShowViewModel call at the end of this
    // method swaps the two and leaves the map in front.
    baseContentView_->addSubview(trafficMapView_);
    baseContentView_->addSubview(trafficList_);
    buildVoiceBar();

    const std::string defaultLatitude = base::format(
        "%.6f", base::Value(ServerSettings::value(ServerSettings::kCityDefaultLatitude)).doubleValue());
    const std::string defaultLongitude = base::format(
        "%.6f", base::Value(ServerSettings::value(ServerSettings::kCityDefaultLongitude)).doubleValue());
    auto& positions = PublicLocationInformation::getInstance();
    positions.setCurrentLat(defaultLatitude);
    positions.setCurrentLng(defaultLongitude);
    // The nearby requests use this pair, so it needs a value before the device has its first fix.
    fiveLat_ = defaultLatitude;
    fiveLng_ = defaultLongitude;
    locService_ = sdk::UserLocationService::create();
    // The delegate is set before the service starts so that an early update still reaches the
    // screen.
    locService_->setDelegate(std::weak_ptr<sdk::UserLocationServiceDelegate>(self));
    locService_->startUserLocationService();

    if (locationUsable()) {
        trafficMapView_->startRunDistance();
        // The progress view exists only once location was usable at a load, which is why
        // showProgress and hideProgress test it for null.
        publicProgress_ = sdk::ProgressHUD::create(baseContentView_->frame());
        publicProgress_->setName("publicProgress");
        view()->addSubview(publicProgress_);
        showProgress();
        // The reply is queued to the main thread, so it cannot arrive before this method has
        // finished building the screen.
        getTrafficByLocationData();
    } else {
        showNoLocationAlert();
    }
    startShowViewModel(true);
}

void NorvektTrafficMainViewController::buildTitleBar() {
    const double width = kit::screenWidth();
    // Leaves 50 points on either side for the buttons: a screen 375 wide gives a search field of
    // 275.
    searchBg_->setFrame(ui::Rect(50, ios7Hight_ + 5, width - 100, 34));
    searchBg_->setBackgroundImage(ui::Image::imageNamed("norvekt_search_Nav.png"), ui::ControlState::Normal);
    searchBg_->setHidden(false);
    auto self = sharedFromThis<NorvektTrafficMainViewController>();
    searchBg_->addTarget(self, &NorvektTrafficMainViewController::pushToSearch, ui::ControlEvent::TouchUpInside);
    navBackView_->setBackgroundColor(kit::houseBlue());
    leftButton_->setTag(static_cast<long>(kit::BackTag::Dismiss));
    leftButton_->setHidden(false);
    rightButton_->setImage(ui::Image::imageNamed("Traffic_selectedMap_Image.png"), ui::ControlState::Normal);
    rightButton_->setImage(ui::Image::imageNamed("Traffic_selectedList_Image.png"), ui::ControlState::Selected);
    // Selected goes with the map in front, the state in which viewDidLoad leaves the faces; each
    // press flips both.
    rightButton_->setSelected(true);
    rightButton_->setHidden(false);
    rightButton_->addTarget(self, &NorvektTrafficMainViewController::rightButtonPressed,
                            ui::ControlEvent::TouchUpInside);
}

void NorvektTrafficMainViewController::buildVoiceBar() {
    const ui::Rect content = baseContentView_->frame();
    // Centred on the screen: with a width of 375 the bar starts at (375 - 298) / 2 = 38.5. Its top
    // lies 100 above the lower edge of the content view.
    typeBgImage_ = ui::ImageView::create(ui::Rect((kit::screenWidth() - kVoiceBarWidth) / 2,
                                                  content.maxY() - kVoiceBarAboveBottom, kVoiceBarWidth,
                                                  kVoiceBarHeight));
    typeBgImage_->setName("voiceBar");
    typeBgImage_->setImage(ui::Image::imageNamed(kBroadcastOffImage));
    // The buttons are subviews of this image view and get touches only while its own interaction
    // is on.
    typeBgImage_->setUserInteractionEnabled(true);
    auto self = sharedFromThis<NorvektTrafficMainViewController>();
    // The bar's picture draws both controls; the buttons are bare touch areas over its halves, 149
    // wide each.
    voiceButton_ = ui::Button::create(ui::Rect(0, 0, kVoiceBarWidth / 2, kVoiceBarHeight));
    voiceButton_->setName("voiceButton");
    voiceButton_->addTarget(self, &NorvektTrafficMainViewController::voiceButtonPressed,
                            ui::ControlEvent::TouchUpInside);
    discloseButton_ = ui::Button::create(ui::Rect(kVoiceBarWidth / 2, 0, kVoiceBarWidth / 2, kVoiceBarHeight));
    discloseButton_->setName("discloseButton");
    discloseButton_->addTarget(self, &NorvektTrafficMainViewController::discloseButtonPressed,
                               ui::ControlEvent::TouchUpInside);
    typeBgImage_->addSubview(voiceButton_);
    typeBgImage_->addSubview(discloseButton_);
    // The bar belongs to view() and not to baseContentView_, so it stays still while the faces
    // turn.
    view()->addSubview(typeBgImage_);
}

void NorvektTrafficMainViewController::viewWillAppear(bool animated) {
    BaseOfBelvoViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
    // The labels are started again only after a nearby reply was taken, since that reply decides
    // whether there is a banner.
    if (nearbyReceived_) {
        trafficMapView_->startRunLabel();
        trafficList_->startRunAdLabel();
    }
}

void NorvektTrafficMainViewController::viewWillDisappear(bool animated) {
    BaseOfBelvoViewController::viewWillDisappear(animated);
    stopVoice();
    sdk::AppAnalytics::endLogPageView(className());
}

// ---- location ----

bool NorvektTrafficMainViewController::locationDenied() {
    // This is not the opposite of locationUsable: with location services switched off both are
    // false. The first request is then not made, yet the voice and report buttons still work
    // without the alert.
    return sdk::LocationManager::locationServicesEnabled() &&
           sdk::LocationManager::authorizationStatus() == sdk::AuthorizationStatus::Denied;
}

bool NorvektTrafficMainViewController::locationUsable() {
    return sdk::LocationManager::locationServicesEnabled() &&
           sdk::LocationManager::authorizationStatus() != sdk::AuthorizationStatus::Denied;
}

void NorvektTrafficMainViewController::showNoLocationAlert() {
    ui::AlertView::create("提示", std::string(kNoLocationMessage), {}, "确定")->show();
}

// Gives the device's fix, or the city's default position when there is none. Both branches write
// six decimals, so 52.5 becomes "52.500000" either way.
std::pair<std::string, std::string> NorvektTrafficMainViewController::requestCoordinates() const {
    if (auto fix = locService_->userLocation()->location()) {
        return {base::format("%f", fix->coordinate().latitude), base::format("%f", fix->coordinate().longitude)};
    }
    return {base::format("%.6f",
                         base::Value(ServerSettings::value(ServerSettings::kCityDefaultLatitude)).doubleValue()),
            base::format("%.6f",
                         base::Value(ServerSettings::value(ServerSettings::kCityDefaultLongitude)).doubleValue())};
}

void NorvektTrafficMainViewController::showProgress() {
    if (publicProgress_) publicProgress_->show(ui::Animated::Yes);
}

void NorvektTrafficMainViewController::hideProgress() {
    if (publicProgress_) publicProgress_->hide(ui::Animated::Yes);
}

// ---- requests ----

void NorvektTrafficMainViewController::getTrafficByLocationData() {
    // The first request sends "0" whatever paging id the shared parameter object still holds from
    // earlier.
    requestBroadcast(std::string("0"), &NorvektTrafficMainViewController::finishTrafficByLocationData);
}

void NorvektTrafficMainViewController::requestBroadcast(std::optional<std::string> lastId,
                                                        void (NorvektTrafficMainViewController::*finish)(const Reply&)) {
    // The position is read here, on the main thread, and the same pair is recorded as the request
    // position before the worker starts.
    auto [latitude, longitude] = requestCoordinates();
    auto& positions = PublicLocationInformation::getInstance();
    positions.setRequestLat(latitude);
    positions.setRequestLng(longitude);
    requestOnWorker(
        sharedFromThis<NorvektTrafficMainViewController>(),
        [latitude, longitude, lastId = std::move(lastId)] {
            return RankingPostData().get_traffic_by_location(latitude, longitude, lastId, kBroadcastType);
        },
        finish);
}

void NorvektTrafficMainViewController::takeBroadcast(base::Dictionary data) {
    // The index goes back to 0 together with the new array, so it never points into a list it was
    // not counted for.
    currentPlayNum_ = 0;
    resultDic_ = std::move(data);
    trafficArray_ = replyList(resultDic_);
}

void NorvektTrafficMainViewController::finishTrafficByLocationData(const Reply& reply) {
    // Sent before the broadcast reply is even looked at, so a refused or missing broadcast still
    // fills the map and the list. Its finish method is also what hides the progress view shown by
    // viewDidLoad.
    refreshTrafficByLocationAndDistance();
    auto data = acceptedData(reply);
    if (!data) return;
    takeBroadcast(std::move(*data));
    if (trafficArray_.empty()) {
        // With no reports the next refresh sends "0" again and starts from the beginning.
        TrafficByLocationParameter::getInstance().setLastId("0");
    } else {
        takeNewestId(resultDic_);
    }
    // The list shows the broadcast reports only for the moment: the nearby reply, which cannot run
    // before this method returns, replaces them.
    trafficList_->setListArrayData(trafficArray_, alreadyArrayC_.ids());
    refreshStatusBool_ = false;
    startPlay();
}

void NorvektTrafficMainViewController::refreshTrafficByLocationData() {
    auto& paging = TrafficByLocationParameter::getInstance();
    // The paging id moves on only after the unread bar was tapped.
    if (!trafficArray_.empty() && paging.refreshBool()) {
        // resultDic_ is still the previous reply here, so its max_id becomes the last_id of the
        // request below. Clearing the flag afterwards makes one tap move the id once; without a
        // tap the same last_id is sent again.
        takeNewestId(resultDic_);
        paging.setRefreshBool(false);
    }
    std::optional<std::string> lastId;
    if (paging.hasLastId()) lastId = paging.lastId();
    requestBroadcast(std::move(lastId), &NorvektTrafficMainViewController::finishRefreshTrafficByLocationData);
}

void NorvektTrafficMainViewController::finishRefreshTrafficByLocationData(const Reply& reply) {
    auto data = acceptedData(reply);
    // A failed refresh leaves the old array and index in place, and a running broadcast carries on
    // with them.
    if (!data) return;
    takeBroadcast(std::move(*data));
    const base::Value* unread = resultDic_.find("un_read_count");
    trafficList_->setReportViewInfor(unread ? unread->intValue() : 0);
    // Only a broadcast that is switched on starts reading the new reports at once; otherwise they
    // wait for the button.
    if (voiceButton_->isSelected()) {
        Player::getInstance()->setMainBool(true);
        startPlayTrafficVoice();
    }
    // Tells the next complete callback to search again from index 0. With new reports 0, 1 and 2
    // and report 0 just read, it sets the index to 0 and getVoiceDic moves it on to 1.
    refreshStatusBool_ = true;
}

void NorvektTrafficMainViewController::refreshTrafficByLocationAndDistance() {
    // Without a fix the last pair stays in use, be it the city's default or the position the map
    // last asked for.
    if (auto fix = locService_->userLocation()->location()) {
        fiveLat_ = base::format("%f", fix->coordinate().latitude);
        fiveLng_ = base::format("%f", fix->coordinate().longitude);
    }
    requestNearby(fiveLat_, fiveLng_);
}

// Keeps to the stored pair and ignores the device's fix, because refreshMapDataWSLat has just put
// the map's position there.
void NorvektTrafficMainViewController::refreshTrafficPointByLocationAndDistance() { requestNearby(fiveLat_, fiveLng_); }

void NorvektTrafficMainViewController::requestNearby(std::string latitude, std::string longitude) {
    requestOnWorker(
        sharedFromThis<NorvektTrafficMainViewController>(),
        [latitude = std::move(latitude), longitude = std::move(longitude)] {
            // The nearby reports are not paged: each request sends "0", and its reply replaces the
            // whole array.
            return RankingPostData().get_traffic_by_location(latitude, longitude, std::string("0"), kNearbyType);
        },
        &NorvektTrafficMainViewController::finishRefreshTrafficByLocationAndDistanceData);
}

void NorvektTrafficMainViewController::finishRefreshTrafficByLocationAndDistanceData(const Reply& reply) {
    // Comes before the reply is checked, so the progress view also goes away after a refusal or no
    // reply.
    hideProgress();
    auto data = acceptedData(reply);
    if (!data) return;
    nearbyReceived_ = true;
    resultDic_D_ = std::move(*data);
    trafficArray_D_ = replyList(resultDic_D_);
    trafficMapView_->MapAddAnnations(trafficArray_D_);
    if (auto banner = nonEmptyText(resultDic_D_, "check_chat_msg")) {
        trafficMapView_->bulidAdViewWsContent(*banner);
        trafficList_->bulidListAdViewWsContent(*banner);
    } else {
        trafficMapView_->removeAdViewWsContent();
        trafficList_->removeListAdViewWsContent();
    }
    trafficList_->doneLoadingTableViewData();
    trafficList_->setListArrayData(trafficArray_D_, alreadyArrayC_.ids());
}

// ---- the broadcast walk ----

bool NorvektTrafficMainViewController::playNumInside() const {
    // The index is -1 while the advert plays, so the sign is tested before the cast to an unsigned
    // type.
    return currentPlayNum_ >= 0 && static_cast<std::size_t>(currentPlayNum_) < trafficArray_.size();
}

void NorvektTrafficMainViewController::getVoiceDic() {
    // With reports 7, 8 and 9, of which 7 and 8 were read, the index goes from 0 to 2. When all
    // were read it ends at 3, the array's size, which playNumInside rejects.
    while (playNumInside() && alreadyArrayC_.contains(trafficArray_[static_cast<std::size_t>(currentPlayNum_)].id)) {
        ++currentPlayNum_;
    }
}

void NorvektTrafficMainViewController::startPlayTrafficVoice() {
    auto player = Player::getInstance();
    // The player is shared, so this screen binds its callbacks again at each start rather than
    // rely on an earlier binding.
    player->bindingStopMethods(&NorvektTrafficMainViewController::TrafficMainView_StopMethods,
                               &NorvektTrafficMainViewController::TrafficMainView_CompleteMethods,
                               &NorvektTrafficMainViewController::TrafficMainView_StartMethods,
                               &NorvektTrafficMainViewController::TrafficMainView_CancelMethods);
    player->setMainBool(false);
    auto self = sharedFromThis<NorvektTrafficMainViewController>();

    const std::optional<std::string> advert = nonEmptyText(resultDic_, "audio_ad");
    if (advert && base::text::utf16Length(*advert) >= 2 && firstRunBool_) {
        firstRunBool_ = false;
        // Makes up for the step the callback takes when the advert ends: 0 becomes -1 here and 0
        // again there, so the first report is not skipped.
        --currentPlayNum_;
        player->startPlayVoiceWS(*advert, Player::ContentType::Speech, Player::Caller::Broadcast, self);
        return;
    }
    getVoiceDic();
    // Nothing unread is left. The button stays selected, so a later refresh that brings new
    // reports starts reading by itself.
    if (!playNumInside()) return;

    const TrafficReport& report = trafficArray_[static_cast<std::size_t>(currentPlayNum_)];
    // Recorded before the sound starts, so a report that is stopped halfway counts as read and is
    // not read again after a restart.
    alreadyArrayC_.add(report.id);
    // A broadcast report need not be among the rows of the list; without a cell it is still read
    // aloud.
    if (auto cell = playingCell()) {
        cell->startPlayVoice();
        cell->setisReaderImage(true);
    }
    // A report with a recording hands the player the recording's address; one without hands over
    // its text to be spoken.
    const bool recording = report.hasRecording();
    player->startPlayVoiceWS(recording ? report.audio : report.content,
                             recording ? Player::ContentType::Address : Player::ContentType::Speech,
                             Player::Caller::Broadcast, self);
}

// Starts the broadcast through the button's own handler, which brings the location check and the
// bar's picture along. That handler is a toggle, so the button must be unselected here; when it is
// selected, the call stops the voice instead.
void NorvektTrafficMainViewController::startPlay() {
    Player::getInstance()->setCurrentStatus(Player::Status::Stopped);
    voiceButtonPressed(*voiceButton_);
}

std::shared_ptr<VoiceListCustomCell> NorvektTrafficMainViewController::playingCell() const {
    if (!playNumInside()) return nullptr;
    // The list shows the nearby reports: the row is the one of the same
    // report, wherever it stands there.
    const std::string& id = trafficArray_[static_cast<std::size_t>(currentPlayNum_)].id;
    const auto& rows = trafficList_->listArray();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].id == id) return trafficList_->cellWithIndex(static_cast<long>(row));
    }
    return nullptr;
}

// Finds the row by currentPlayNum_, so it must run before the index moves or the array is
// replaced.
void NorvektTrafficMainViewController::leavePlayingState() {
    if (auto cell = playingCell()) cell->stopPlayVoice();
}

void NorvektTrafficMainViewController::goOnOrEnd() {
    // Callers have already moved the index. After the last of three reports it is 3, which is
    // outside, and the toast appears.
    if (playNumInside() && voiceButton_->isSelected()) {
        startPlayTrafficVoice();
    } else {
        sdk::Toast::show(kEndOfBroadcastToast);
    }
}

void NorvektTrafficMainViewController::TrafficMainView_StartMethods() {
    // TrafficMainView_CancelMethods sets this back to true.
    trafficMapView_->SetCurrentMovingMapView(false);
}

void NorvektTrafficMainViewController::TrafficMainView_CancelMethods() {
    // The index stays where it is. A cancelled report is already among the read ids, so the next
    // start goes on to the one after it.
    trafficMapView_->SetCurrentMovingMapView(true);
    setBroadcastImage(false);
    voiceButton_->setSelected(false);
}

void NorvektTrafficMainViewController::TrafficMainView_StopMethods() {
    // Once the broadcast is switched off, a late callback must not move the index or start another
    // report.
    if (!voiceButton_->isSelected()) return;
    // The row is reset first, while the index still names the report that was stopped.
    leavePlayingState();
    ++currentPlayNum_;
    goOnOrEnd();
}

void NorvektTrafficMainViewController::TrafficMainView_CompleteMethods() {
    if (!voiceButton_->isSelected()) return;
    // The finished report's id was added when it started, so the list learns of it here.
    trafficList_->setIsReaderList(alreadyArrayC_.ids());
    // A refresh has replaced the array since the last complete callback, so the search begins at
    // its front; otherwise the walk takes one step on.
    if (refreshStatusBool_) {
        refreshStatusBool_ = false;
        currentPlayNum_ = 0;
    } else {
        ++currentPlayNum_;
    }
    goOnOrEnd();
}

// ---- controls ----

void NorvektTrafficMainViewController::setBroadcastImage(bool on) {
    typeBgImage_->setImage(ui::Image::imageNamed(on ? kBroadcastOnImage : kBroadcastOffImage));
}

void NorvektTrafficMainViewController::stopVoice() {
    // Touches only the player and the row; the button's state and the bar's picture are left to
    // the caller, as voiceButtonPressed shows.
    Player::getInstance()->stopOldPlayVoice();
    leavePlayingState();
}

void NorvektTrafficMainViewController::voiceButtonPressed(ui::Button&) {
    if (locationDenied()) {
        showNoLocationAlert();
        return;
    }
    if (voiceButton_->isSelected()) {
        stopVoice();
        setBroadcastImage(false);
        voiceButton_->setSelected(false);
        return;
    }
    // Set before the start because the stop and complete callbacks do nothing while the button is
    // unselected.
    voiceButton_->setSelected(true);
    startPlayTrafficVoice();
    setBroadcastImage(true);
}

void NorvektTrafficMainViewController::discloseButtonPressed(ui::Button&) {
    if (locationDenied()) {
        showNoLocationAlert();
        return;
    }
    // Stopped before the sign-in check, so the voice is silent under the sign-in screen as well as
    // under the report panel.
    stopVoice();
    if (InforResource::signedInUserId().empty()) {
        account::presentSignIn(sharedFromThis<NorvektTrafficMainViewController>());
        return;
    }
    // The report panel lies over a picture of this screen.
    auto report = TrafficDiscloseViewController::create();
    // Taken before the panel is presented, so the picture shows this screen without it.
    report->setBackImage(TrafficSendViewController::pictureOf(*view()));
    presentViewController(report, ui::Animated::Yes);
}

void NorvektTrafficMainViewController::rightButtonPressed(ui::Button& sender) {
    // Passes the state from before the flip. The first press passes true, turns from the left and
    // brings up the list; the second passes false, turns from the right and brings back the map.
    startShowViewModel(sender.isSelected());
    sender.setSelected(!sender.isSelected());
}

// The flag picks only the direction of the turn. The faces are exchanged whatever its value, so
// which one comes to the front depends on their present order.
void NorvektTrafficMainViewController::startShowViewModel(bool mapToFront) {
    auto turn = ui::LayerAnimation::transition("cube", mapToFront ? ui::transition::kFromLeft
                                                                  : ui::transition::kFromRight,
                                               kModeTurnSeconds);
    // Added before the exchange, so that the change of order is what the transition shows.
    baseContentView_->layer().addAnimation(std::move(turn), "animation");
    const auto& faces = baseContentView_->subviews();
    const auto mapAt = std::find(faces.begin(), faces.end(), trafficMapView_);
    const auto listAt = std::find(faces.begin(), faces.end(), trafficList_);
    // With a face missing from the content view there is nothing to exchange, and end() would give
    // an index out of range.
    if (mapAt == faces.end() || listAt == faces.end()) return;
    baseContentView_->exchangeSubviewAtIndex(static_cast<std::size_t>(mapAt - faces.begin()),
                                             static_cast<std::size_t>(listAt - faces.begin()));
}

bool NorvektTrafficMainViewController::mapInFront() const {
    const auto& faces = baseContentView_->subviews();
    const auto mapAt = std::find(faces.begin(), faces.end(), trafficMapView_);
    const auto listAt = std::find(faces.begin(), faces.end(), trafficList_);
    // Later subviews lie in front: with the list at 0 and the map at 1 this is true.
    return mapAt > listAt;
}

void NorvektTrafficMainViewController::pushToSearch() {
    stopVoice();
    pushScreen(NorvektSearchVC::create());
}

void NorvektTrafficMainViewController::pushTrafficDetailView(const TrafficReport& report) {
    stopVoice();
    auto detail = TrafficListDetailViewController::create();
    // The detail screen receives only the id, not the report itself.
    detail->setTrafficID(report.id);
    pushScreen(detail);
}

void NorvektTrafficMainViewController::pushAdDetailView() { openBanner(); }

void NorvektTrafficMainViewController::pushListAdDetailView() { openBanner(); }

void NorvektTrafficMainViewController::openBanner() {
    const base::Value* open = resultDic_.find("check_chat_open");
    if (open && open->intValue() == 1) return;
    const auto address = nonEmptyText(resultDic_, "check_chat_url");
    // Without a web address in the broadcast reply a tap on the banner does nothing.
    if (!address) return;
    auto page = LoadingNextViewController::create();
    page->setDiffer("1");
    page->setUrlRequest(net::URLRequest::requestWithURL(net::URL::withString(*address)));
    pushScreen(page);
}

void NorvektTrafficMainViewController::pushScreen(const std::shared_ptr<ui::ViewController>& screen) {
    // Outside a navigation controller the push is silently dropped.
    if (auto navigation = navigationController()) navigation->pushViewController(screen, ui::Animated::Yes);
}

void NorvektTrafficMainViewController::refreshMapDataWSLat(const std::string& latitude, const std::string& longitude) {
    // The positions are compared as text, so "52.5" and "52.500000" count as different and cause a
    // request; an identical pair costs none.
    if (latitude == fiveLat_ && longitude == fiveLng_) return;
    fiveLat_ = latitude;
    fiveLng_ = longitude;
    showProgress();
    refreshTrafficPointByLocationAndDistance();
}

// The position passed in is not used: the refresh takes its own from requestCoordinates.
void NorvektTrafficMainViewController::runTimeReloadDataWSLat(const std::string&, const std::string&) {
    if (locationDenied()) return;
    refreshTrafficByLocationData();
}

void NorvektTrafficMainViewController::reloadTrafficListData() {
    // Hidden again by the finish method of the nearby request, whatever its outcome.
    showProgress();
    refreshTrafficByLocationAndDistance();
}

// ---- stopping ----

void NorvektTrafficMainViewController::stopBroadcastAndTimers() {
    // Goes further than stopVoice, as it also ends the run that viewDidLoad started on the map
    // with startRunDistance.
    auto player = Player::getInstance();
    player->setVoiceDelete();
    trafficMapView_->stopRunDistance();
    player->stopOldPlayVoice();
    leavePlayingState();
}

void NorvektTrafficMainViewController::dissmisNotificaition() {
    stopBroadcastAndTimers();
}

void NorvektTrafficMainViewController::leftButtonPressed(ui::Button& sender) {
    // Comes before the base class handles the press, so the sound and the map's run have ended by
    // the time the screen may go.
    stopBroadcastAndTimers();
    BaseOfBelvoViewController::leftButtonPressed(sender);
}
