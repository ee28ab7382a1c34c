/*
 * Builds a map view with its locate button, marks and banner, and turns map, timer and button
 * events into calls on a weakly held delegate. The position texts in PublicLocationInformation are
 * the shared state: writePosition fills them, and the tick, the locate button and the centring
 * read them back. SetCurrentMovingMapView switches between held and free, and the map's scroll
 * flag then decides whether a region change asks for reports. MapAddAnnations stores the reports
 * in the order of their marks, because the callout buttons find their report by index. Mark
 * playback goes through the shared voice player, whose later callbacks reset the pressed button.
 */
#include "app/traffic/main/TrafficVoiceMapView.h"

#include "app/location/QvbvLocalMagnder.h"
#include "app/storage/QVDataSingleton.h"
#include "app/traffic/voice/TrafficPublicVoicePlayer.h"
#include "app/transit/map/QVBaiduMapView.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Timer.h"
#include "platform/sdk/marquee/MarqueeLabel.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"

namespace {

constexpr double kLocationButtonSide = 48;
constexpr double kLocationButtonLeft = 11;
// Measured from the view's bottom edge to the button's top. In a view 500 high the button runs
// from 400 to 448, which leaves 52 below it.
constexpr double kLocationButtonFromBottom = 100;
// The timed re-centring of a held map shows half the span that showLocationForMapAgain uses.
constexpr double kRecentreSpan = 0.01;
constexpr double kLocateSpan = 0.02;
// The ground under the map's tiles, seen where none are drawn.
const ui::Color kMapGround = ui::Color::rgb255(242, 239, 233);

// Map and banner take the screen's width, while the map's height comes from the view's own bounds.
double mapScreenWidth() { return ui::Screen::mainScreen().bounds().size.width; }

// A position text counts once its whole degrees are 2 or more: below
// that the service has no fix yet (it gives 0).
bool usablePosition(const std::string& latitude, const std::string& longitude) {
    // Both texts must pass. "31.230400" and "121.473700" give 31 and 121 and count; the "0.000000"
    // that writePosition stores without a fix gives 0 and is refused.
    return base::Value(latitude).intValue() >= 2 && base::Value(longitude).intValue() >= 2;
}

// The picture of the callout's play button depends on the system version, with 7.0 itself on the
// newer side.
const char* leftCalloutImage() {
    return ui::DeviceProfile::current().systemVersionFloat() >= 7.0 ? "Traffic_mapVoice_GImage.png"
                                                                     : "Traffic_mapVoice_Image.png";
}

// Turns one report into the model of its mark, with both callout buttons switched on. The model
// carries no link back to the report, so its place in the array is what ties the two together.
std::shared_ptr<QVBaiduMapModel> markModel(const TrafficReport& report) {
    auto model = std::make_shared<QVBaiduMapModel>();
    // An empty report gets a single space, so the title is never an empty text.
    model->title = report.content.empty() ? std::string(" ") : report.content;
    model->lag = static_cast<float>(base::Value(report.baiduLat).doubleValue());
    model->lng = static_cast<float>(base::Value(report.baiduLng).doubleValue());
    // The topic number goes straight into the picture's name: a cate of "3" gives
    // "Traffic_MapMark_Image3.png".
    model->imageName = base::format(TrafficVoiceMapView::kMarkImageFormat, base::Value(report.cate).intValue());
    model->canShowRightBTN = true;
    model->canShowLeftBTN = true;
    model->leftBTNName = std::string(leftCalloutImage());
    return model;
}

}  // namespace

std::shared_ptr<TrafficVoiceMapView> TrafficVoiceMapView::initWithFrame(
    const ui::Rect& frame, std::weak_ptr<TrafficVoiceMapViewDelegate> delegate) {
    return adopt(new TrafficVoiceMapView(frame, std::move(delegate)));
}

// Only stores the delegate. The subviews, service and recogniser need a shared pointer to this
// view, which does not exist yet during construction, so didCreate builds them.
TrafficVoiceMapView::TrafficVoiceMapView(const ui::Rect& frame, std::weak_ptr<TrafficVoiceMapViewDelegate> delegate)
    : ui::View(frame), delegate_(std::move(delegate)) {}

TrafficVoiceMapView::~TrafficVoiceMapView() {
    // The null checks here cover a view destroyed before didCreate had built its parts.
    if (keepTimer_) keepTimer_->invalidate();
    stopLocationTimer();
    // The service goes with the view (the device holds its clients weakly).
    if (locService_) locService_->setDelegate({});
    if (mapView_) mapView_->clearMapDelegate();
}

// Builds the map first and the locate button after it, so the button lies above the map. The view
// starts held, with neither timer running and the pan recogniser not yet attached.
void TrafficVoiceMapView::didCreate() {
    ui::View::didCreate();
    auto self = sharedFromThis<TrafficVoiceMapView>();
    const double height = bounds().size.height;
    setBackgroundColor(kMapGround);

    mapView_ = QVBaiduMapView::initWithMyFrame(ui::Rect(0, 0, mapScreenWidth(), height));
    mapView_->setName("trafficMap");
    mapView_->setMapDelegate();
    mapView_->setDelegate(std::weak_ptr<ToRegionMapDelegate>(self));
    // Held until the broadcast is first cancelled.
    mapView_->setMapEnable(false);

    locService_ = sdk::UserLocationService::create();
    locService_->setDelegate(std::weak_ptr<sdk::UserLocationServiceDelegate>(self));
    locService_->startUserLocationService();

    addSubview(mapView_);
    auto locate = ui::Button::create(
        ui::Rect(kLocationButtonLeft, height - kLocationButtonFromBottom, kLocationButtonSide, kLocationButtonSide));
    locate->setName("locationButton");
    locate->setImage(ui::Image::imageNamed("Traffic_location_Image.png"), ui::ControlState::Normal);
    locate->setImage(ui::Image::imageNamed("Traffic_location_ImageON.png"), ui::ControlState::Highlighted);
    locate->addTarget(self, &TrafficVoiceMapView::locationButPressed, ui::ControlEvent::TouchUpInside);
    addSubview(locate);

    // Makes the first MapAddAnnations centre on the user.
    mapMoveBool_ = true;
    // Only created here; SetCurrentMovingMapView attaches it while the map is held and takes it
    // off when the map is freed.
    panGes_ = ui::PanGestureRecognizer::create(self, &TrafficVoiceMapView::panned);
    // "取消" is the cancel button and "确定" the one clickedButtonAtIndex expects at index 1. The same
    // alert is shown again for later pans.
    alterReport_ = ui::AlertView::create("提示", std::string(kPanAlertMessage),
                                         std::weak_ptr<ui::AlertViewDelegate>(self), "取消", {"确定"});
    alterReport_->setTag(kPanAlertTag);
}

// ---- position ----

bool TrafficVoiceMapView::writeCurrentPosition() const {
    // Uses this view's own service, whereas mapViewDidFinishLoadingMap takes the map's user
    // location. Both end in writePosition.
    return writePosition(locService_->userLocation()->location());
}

void TrafficVoiceMapView::mapViewDidFinishLoadingMap(sdk::MapView& map) {
    writePosition(map.userLocation() ? map.userLocation()->location() : nullptr);
}

bool TrafficVoiceMapView::writePosition(const std::shared_ptr<sdk::Location>& fix) {
    const sdk::LocationCoordinate2D at = fix ? fix->coordinate() : sdk::LocationCoordinate2D{};
    // Without a fix the texts become "0.000000", replacing any earlier position, so readers must
    // pass them through usablePosition before relying on them.
    auto& positions = PublicLocationInformation::getInstance();
    positions.setCurrentLat(base::format("%.6f", at.latitude));
    positions.setCurrentLng(base::format("%.6f", at.longitude));
    return fix != nullptr;
}

void TrafficVoiceMapView::didUpdateUserLocation(const std::shared_ptr<sdk::UserLocation>& userLocation) {
    mapView_->updateMyLocation(userLocation);
}

void TrafficVoiceMapView::didUpdateUserHeading(const std::shared_ptr<sdk::UserLocation>& userLocation) {
    mapView_->updateMyLocation(userLocation);
}

// Tries the live fix first and then the stored position; with neither, the map stays where it is.
// The texts are written first because the choice is made from them.
void TrafficVoiceMapView::showLocationForMapAgain() {
    writeCurrentPosition();
    auto& positions = PublicLocationInformation::getInstance();
    if (usablePosition(positions.currentLat().value_or(""), positions.currentLng().value_or(""))) {
        // The texts decide whether the position counts, but the centre comes from the fix itself,
        // which is not rounded to six decimals.
        if (auto fix = locService_->userLocation()->location()) {
            mapView_->setRegion({fix->coordinate(), {kLocateSpan, kLocateSpan}}, ui::Animated::Yes);
        }
        return;
    }
    // No fix yet: the last position the device was located at, if any.
    auto last = fnd::UserDefaults::standardUserDefaults()->dictionaryForKey(QvbvLocalMagnder::kStoreKey);
    if (!last) return;
    // A member it lacks reads as 0, as any text that is not a number.
    const auto degrees = [&](std::string_view key) {
        const base::Value* value = last->find(key);
        return static_cast<float>(value ? value->doubleValue() : 0.0);
    };
    const sdk::LocationCoordinate2D centre{degrees("Lat"), degrees("Lng")};
    mapView_->setRegion({centre, {kLocateSpan, kLocateSpan}}, ui::Animated::Yes);
}

void TrafficVoiceMapView::locationButPressed(ui::Button&) {
    showLocationForMapAgain();
    writeCurrentPosition();
    auto& positions = PublicLocationInformation::getInstance();
    const std::string latitude = positions.currentLat().value_or("");
    const std::string longitude = positions.currentLng().value_or("");
    // The map may already have moved to the stored position, but no reports are requested without
    // a usable live one.
    if (!usablePosition(latitude, longitude)) return;
    // Set before the owner is asked, so that the marks arriving in answer centre the map on the
    // user once more.
    mapMoveBool_ = true;
    if (auto owner = delegate_.lock()) owner->refreshMapDataWSLat(latitude, longitude);
}

// Sends the owner the map's new centre, not the user's position. The user's texts are still
// refreshed first, even when the map is held.
void TrafficVoiceMapView::ToRegionMapChangeAnimatedwMethod(sdk::LocationCoordinate2D center) {
    writeCurrentPosition();
    // A held map stops here, so the timed re-centring during the broadcast neither requests
    // reports nor stops the voice.
    if (!mapView_->mapView()->isScrollEnabled()) return;
    const std::string latitude = base::format("%f", center.latitude);
    const std::string longitude = base::format("%f", center.longitude);
    if (!usablePosition(latitude, longitude)) return;
    // Comes after both checks, so a held map or an unusable centre leaves the current voice
    // playing.
    TrafficPublicVoicePlayer::getInstance()->stopOldPlayVoice();
    if (auto owner = delegate_.lock()) owner->refreshMapDataWSLat(latitude, longitude);
}

// ---- the 30-second tick ----

void TrafficVoiceMapView::startRunDistance() {
    runBool_ = true;
    if (keepTimer_) keepTimer_->invalidate();
    std::weak_ptr<TrafficVoiceMapView> weak = sharedFromThis<TrafficVoiceMapView>();
    keepTimer_ = rt::Timer::scheduledTimer(kTickSeconds, rt::Repeats::Yes,
                                           base::guard(weak, [](TrafficVoiceMapView& map, rt::Timer&) { map.tick(); }));
}

// Passes on the texts as last written and does not read the position anew. A tick that finds
// runBool_ cleared ends the timer instead of calling the owner.
void TrafficVoiceMapView::tick() {
    if (!runBool_) {
        stopRunDistance();
        return;
    }
    auto& positions = PublicLocationInformation::getInstance();
    if (auto owner = delegate_.lock()) {
        owner->runTimeReloadDataWSLat(positions.currentLat().value_or(""), positions.currentLng().value_or(""));
    }
}

void TrafficVoiceMapView::stopRunDistance() {
    runBool_ = false;
    if (keepTimer_) keepTimer_->invalidate();
    keepTimer_.reset();
}

bool TrafficVoiceMapView::isTicking() const { return keepTimer_ && keepTimer_->isValid(); }

// ---- held or free ----

bool TrafficVoiceMapView::isHeld() const { return !mapView_->mapView()->isScrollEnabled(); }

void TrafficVoiceMapView::stopLocationTimer() {
    if (locationTimer_) locationTimer_->invalidate();
    locationTimer_.reset();
}

// The old re-centring timer goes in both directions, so repeated calls leave at most one. Freeing
// the map also detaches the pan recogniser, and with it the question about leaving the broadcast.
void TrafficVoiceMapView::SetCurrentMovingMapView(bool moving) {
    mapView_->setMapEnable(moving);
    stopLocationTimer();
    if (moving) {
        removeGestureRecognizer(panGes_);
        return;
    }
    std::weak_ptr<TrafficVoiceMapView> weak = sharedFromThis<TrafficVoiceMapView>();
    locationTimer_ = rt::Timer::scheduledTimer(kRecentreSeconds, rt::Repeats::Yes,
                                               base::guard(weak, [](TrafficVoiceMapView& map, rt::Timer&) {
                                                   // Without a fix this round is skipped and the timer
                                                   // keeps running. The check also guards the next
                                                   // lines, which use the location without testing it
                                                   // for null.
                                                   if (!map.writeCurrentPosition()) return;
                                                   const auto fix = map.locService_->userLocation()->location();
                                                   map.mapView_->setRegion(
                                                       {fix->coordinate(), {kRecentreSpan, kRecentreSpan}},
                                                       ui::Animated::Yes);
                                               }));
    // Attached once however often the broadcast restarts.
    removeGestureRecognizer(panGes_);
    addGestureRecognizer(panGes_);
}

// A single drag can report many times, so an alert already on screen is left alone.
void TrafficVoiceMapView::panned() {
    if (alterReport_->isVisible()) return;
    alterReport_->show();
}

void TrafficVoiceMapView::clickedButtonAtIndex(ui::AlertView& alert, long index) {
    // Confirming only stops the voice. The map stays held until SetCurrentMovingMapView(true) is
    // called.
    if (alert.tag() == kPanAlertTag && index == 1) TrafficPublicVoicePlayer::getInstance()->stopOldPlayVoice();
}

// ---- marks ----

void TrafficVoiceMapView::MapAddAnnations(std::vector<TrafficReport> reports) {
    mapPointArray_ = std::move(reports);
    mapView_->removeAllAnnotation();
    writeCurrentPosition();
    std::vector<std::shared_ptr<QVBaiduMapModel>> models;
    models.reserve(mapPointArray_.size());
    // Models keep the order of mapPointArray_, since a callout button's tag is used as an index
    // into it. Sorting or filtering just one of the two would open or play the wrong report.
    for (const auto& report : mapPointArray_) models.push_back(markModel(report));
    mapView_->setTrafficModelArray(std::move(models));
    // Centres once per request and then clears the flag, so marks fetched after the user has
    // dragged the map do not pull it back.
    if (mapMoveBool_) {
        showLocationForMapAgain();
        mapMoveBool_ = false;
    }
}

void TrafficVoiceMapView::rightCalloutAccessoryBTNClick(ui::Button& sender) {
    const auto index = static_cast<std::size_t>(sender.tag());
    // A copy, so the owner still has a valid report if the handling replaces mapPointArray_.
    const TrafficReport report = mapPointArray_[index];
    if (auto owner = delegate_.lock()) owner->pushTrafficDetailView(report);
}

// Plays or stops the mark's report, depending on whether its button is selected. The button
// becomes selectVoiceBt_ before the player is called, because the stop, complete and cancel
// callbacks look it up there.
void TrafficVoiceMapView::leftCalloutAccessoryBTNClick(ui::Button& sender) {
    const auto index = static_cast<std::size_t>(sender.tag());
    auto previous = selectVoiceBt_.lock();
    selectVoiceBt_ = sender.sharedFromThis<ui::Button>();
    auto player = TrafficPublicVoicePlayer::getInstance();
    if (sender.isSelected()) {
        player->stopPlayVoice();
    } else {
        // Another mark's report still playing hears its cancel from this
        // binding on a later turn: that cancel releases the other mark's
        // button, not the one starting now.
        if (player->currentStatus() == TrafficPublicVoicePlayer::Status::Playing && !player->mainBool() &&
            player->currentClass().get() == this) {
            // With mark A playing and B pressed, A is kept here. The pending cancel then deselects
            // A and clears the flag, and a later cancel applies to B. If the same button was
            // pressed last, nothing is kept and that cancel just uses up the flag.
            interruptedVoiceBt_ = previous.get() == &sender ? nullptr : previous;
            cancelOfInterrupted_ = true;
        }
        player->bindingStopMethods(&TrafficVoiceMapView::TrafficMap_StopMethods,
                                   &TrafficVoiceMapView::TrafficMap_CompleteMethods,
                                   &TrafficVoiceMapView::TrafficMap_StartMethods,
                                   &TrafficVoiceMapView::TrafficMap_CancelMethods);
        const TrafficReport& report = mapPointArray_[index];
        const bool recording = report.hasRecording();
        // A report with a recording is played from its audio address; otherwise its content is
        // spoken.
        player->startPlayVoiceWS(recording ? report.audio : report.content,
                                 recording ? TrafficPublicVoicePlayer::ContentType::Address
                                         : TrafficPublicVoicePlayer::ContentType::Speech,
                                 TrafficPublicVoicePlayer::Caller::MapMark, sharedFromThis<TrafficVoiceMapView>());
    }
    sender.setSelected(!sender.isSelected());
}

void TrafficVoiceMapView::TrafficMap_StopMethods() {
    // Flips the state instead of clearing it, so it counts on the button being selected when the
    // callback arrives. The weak pointer skips a button that has gone with its mark.
    if (auto button = selectVoiceBt_.lock()) button->setSelected(!button->isSelected());
}

void TrafficVoiceMapView::TrafficMap_CompleteMethods() {
    if (auto button = selectVoiceBt_.lock()) button->setSelected(!button->isSelected());
}

// Nothing to do, as the button was already selected on the press; it only fills the start place in
// the binding.
void TrafficVoiceMapView::TrafficMap_StartMethods() {}

void TrafficVoiceMapView::TrafficMap_CancelMethods() {
    if (cancelOfInterrupted_) {
        cancelOfInterrupted_ = false;
        if (auto button = interruptedVoiceBt_.lock()) button->setSelected(false);
        interruptedVoiceBt_.reset();
        return;
    }
    // Sets the state outright, so a cancel for a button that is already off changes nothing.
    if (auto button = selectVoiceBt_.lock()) button->setSelected(false);
}

// ---- banner ----

void TrafficVoiceMapView::bulidAdViewWsContent(const std::string& text) {
    removeAdViewWsContent();
    const ui::Rect barBounds(0, 0, mapScreenWidth(), kBannerHeight);
    adView_ = ui::View::create(barBounds);
    adView_->setName("mapBanner");
    adView_->setBackgroundColor(ui::Color::blackColor().colorWithAlphaComponent(0.7));

    rateLabelOne_ = sdk::MarqueeLabel::create(barBounds, kBannerRate, kBannerFadeLength);
    rateLabelOne_->setName("mapBannerText");
    rateLabelOne_->setNumberOfLines(1);
    rateLabelOne_->setOpaque(false);
    rateLabelOne_->setTextAlignment(ui::TextAlignment::Left);
    rateLabelOne_->setTextColor(ui::Color::whiteColor());
    rateLabelOne_->setBackgroundColor(ui::Color::clearColor());
    rateLabelOne_->setFont(ui::Font::fontWithName("Helvetica-Bold", 17));
    rateLabelOne_->setText(text);
    adView_->addSubview(rateLabelOne_);

    auto tapArea = ui::Button::create(barBounds);
    tapArea->setName("mapBannerButton");
    tapArea->addTarget(sharedFromThis<TrafficVoiceMapView>(), &TrafficVoiceMapView::bannerPressed,
                       ui::ControlEvent::TouchUpInside);
    // Added after the label, so the button lies over the text and takes taps across the whole bar.
    adView_->addSubview(tapArea);
    addSubview(adView_);
}

void TrafficVoiceMapView::bannerPressed(ui::Button&) {
    if (auto owner = delegate_.lock()) owner->pushAdDetailView();
}

void TrafficVoiceMapView::removeAdViewWsContent() {
    if (!adView_) return;
    adView_->removeFromSuperview();
    adView_.reset();
    // Dropped together with the bar, which makes startRunLabel do nothing until a new banner is
    // built.
    rateLabelOne_.reset();
}

void TrafficVoiceMapView::startRunLabel() {
    if (adView_ && rateLabelOne_) rateLabelOne_->restartLabel();
}
