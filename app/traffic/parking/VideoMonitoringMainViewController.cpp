/*
 * Runs a map screen on which each new point leads to a search for car parks and each good reply
 * replaces the marks. viewDidLoad builds the views, services and queue; every appearance then
 * registers the delegates and searches from a chosen or stored place. Those searches and the map's
 * own moves meet in showDestination, which checks the point and queues the request, and
 * finishRequestData turns the answer into marks. Tapping a mark's button copies its record into
 * toMapData_, which both navigation choices read afterwards. The delegates are taken back when the
 * screen disappears.
 */
#include "app/traffic/parking/VideoMonitoringMainViewController.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "app/kit/frame/BackByTag.h"
#include "app/network/ReachabilityManager.h"
#include "app/network/ServerSettings.h"
#include "app/traffic/client/RankingPostData.h"
#include "app/traffic/parking/AddressSearchViewController.h"
#include "app/traffic/parking/QVBVHelpViewController.h"
#include "app/traffic/parking/parkLocalMagnder.h"
#include "app/transit/map/POI.h"
#include "app/transit/map/PublicBusSearchRecord.h"
#include "app/transit/map/QVBaiduMapModel.h"
#include "app/transit/map/QVBaiduMapView.h"
#include "platform/base/Format.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/sdk/map/MapNavigation.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Layer.h"

namespace {

const ui::Color kParkingSky = ui::Color::rgb255(87, 189, 235);
const ui::Color kChooserLine = ui::Color::rgb255(203, 203, 203);
constexpr double kBarHeight = 44;
constexpr double kMapWidth = 320;
constexpr double kSearchBarHeight = 40;
constexpr ui::Size kPinSize{28, 39};
// The pin's needle stands on the map's middle.
constexpr ui::Point kPinOffset{5, -15};
constexpr double kChooserWidth = 310;
// Holds the sheet's two boxes: the choices from 0 to 120, a gap of 5, the cancel box from 125 to
// 165, and 5 left over.
constexpr double kChooserHeight = 170;
constexpr double kShownChooserWidth = 320;
// How far above the bottom the chooser stops: the status bar lies over
// the view from system 7.
constexpr double kChooserRiseFrom7 = 215;
// With a sheet 170 high, a rise of 195 leaves 25 points free beneath it, and the 215 used from
// system 7 leaves 45.
constexpr double kChooserRiseBefore7 = 195;
constexpr double kSearchRippleSeconds = 0.7;

bool fromSystem7() { return ui::DeviceProfile::current().systemVersionFloat() >= 7; }

// A record's field as text: a number in its decimal form, nothing as "".
std::string parkText(const base::Value& record, std::string_view key) {
    // Keeping a missing field apart from a zero matters to finishRequestData: an empty OverPlus
    // means no live count, while "0" means no free places.
    const base::Value& value = record.get(key);
    if (value.isNull()) return {};
    if (const std::string* text = value.asString()) return *text;
    return value.description();
}

// strtod gives 0 for an empty or non-numeric setting. If all four area bounds came out as 0, no
// point could pass insideServiceArea, since a latitude cannot be both above and below 0.
double settingNumber(std::string_view key) { return std::strtod(ServerSettings::value(key).c_str(), nullptr); }

std::shared_ptr<ui::Label> chooserLabel(const ui::Rect& frame, const std::string& text, double size,
                                        const ui::Color& colour) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(colour);
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

std::shared_ptr<ui::View> roundedWhiteBox(const ui::Rect& frame) {
    auto box = ui::View::create(frame);
    box->setBackgroundColor(ui::Color::colorWithWhite(1, 0.92));
    box->layer().setCornerRadius(8);
    return box;
}

std::shared_ptr<ui::View> chooserLine(double y) {
    auto line = ui::View::create({5, y, kChooserWidth, 1});
    line->setBackgroundColor(kChooserLine);
    return line;
}

}  // namespace

std::shared_ptr<VideoMonitoringMainViewController> VideoMonitoringMainViewController::create() {
    return std::shared_ptr<VideoMonitoringMainViewController>(new VideoMonitoringMainViewController());
}

VideoMonitoringMainViewController::~VideoMonitoringMainViewController() {
    // Each member is tested because viewDidLoad creates them, and a screen can be destroyed
    // without its view ever having loaded.
    if (locService_) locService_->setDelegate({});
    if (parkLocat_) parkLocat_->setDelegatePark({});
    if (mapView_) mapView_->clearMapDelegate();
}

// --- building -------------------------------------------------------------

void VideoMonitoringMainViewController::viewDidLoad() {
    // The base class has to go first: the title label, bar background and left button are used
    // right after it without a null check.
    BaseOfBelvoViewController::viewDidLoad();
    auto self = sharedFromThis<VideoMonitoringMainViewController>();
    titleLabel_->setText(kTitle);
    navBackView_->setBackgroundColor(kParkingSky);
    leftButton_->setTag(static_cast<long>(kit::BackTag::Dismiss));
    leftButton_->setHidden(false);

    // The map fills the view below the bar. If ios7Hight_ is 20, it starts at 64, and in a view
    // 568 high it is 504 high.
    const double top = kBarHeight + ios7Hight_;
    const ui::Rect mapFrame{0, top, kMapWidth, view()->bounds().size.height - top};
    mapView_ = QVBaiduMapView::initWithMyFrame(mapFrame);
    mapView_->setName("mapView");
    view()->addSubview(mapView_);
    locService_ = sdk::UserLocationService::create();
    locService_->startUserLocationService();
    parkLocat_ = parkLocalMagnder::init();
    parkLocat_->startParkLocationServices();
    operationQueue_ = rt::OperationQueue::create();
    // One operation at a time makes the queue serial, so requests run in the order the points were
    // searched and a later point's reply is not overtaken by an earlier one.
    operationQueue_->setMaxConcurrentOperationCount(1);

    // The centring runs later and looks up the position at that moment; if none has arrived by
    // then, centreOnOwnPosition leaves the map where it is.
    centre_pin::afterCentreDelay(self, [](VideoMonitoringMainViewController& screen) { screen.centreOnOwnPosition(); });

    locateButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    locateButton_->setName("locateButton");
    // The frame is in the map's coordinates because the button is a subview of the map. Its top is
    // 100 above the map's lower edge and it is 49 high, so 51 points stay free below.
    locateButton_->setFrame({250, mapFrame.size.height - 100, 58, 49});
    locateButton_->setBackgroundImage(ui::Image::imageNamed("btn-position.png"), ui::ControlState::Normal);
    locateButton_->addTarget(self, &VideoMonitoringMainViewController::locateButtonClick,
                             ui::ControlEvent::TouchUpInside);
    mapView_->addSubview(locateButton_);

    imageLocation_ = centre_pin::addFixedPin(*view(), *mapView_, "Pin.png", kPinSize, kPinOffset);
    // The pin stays hidden until finishRequestData accepts a first reply.
    imageLocation_->setHidden(true);

    buildSearchBar(mapFrame);
    initMapChaView();
}

void VideoMonitoringMainViewController::buildSearchBar(const ui::Rect& mapFrame) {
    auto self = sharedFromThis<VideoMonitoringMainViewController>();
    littleView_ = ui::View::create({mapFrame.origin.x, mapFrame.origin.y, mapFrame.size.width, kSearchBarHeight});
    littleView_->setName("littleView");
    auto hint = ui::Label::create({0, 0, mapFrame.size.width, kSearchBarHeight});
    hint->setBackgroundColor(ui::Color::colorWithWhite(0, 0.7));
    hint->setTextColor(ui::Color::whiteColor());
    hint->setFont(ui::Font::systemFontOfSize(16));
    hint->setTextAlignment(ui::TextAlignment::Center);
    hint->setText(kSearchHint);
    littleView_->addSubview(hint);
    auto mark = ui::ImageView::create({30, 13, 13, 13});
    mark->setImage(ui::Image::imageNamed("Norvekt_parkongSearchLog.png"));
    littleView_->addSubview(mark);
    // A clear button as large as the bar lies over the hint and the magnifier mark, so a tap on
    // either starts the address search.
    auto search = ui::Button::create({0, 0, mapFrame.size.width, kSearchBarHeight});
    search->setBackgroundColor(ui::Color::clearColor());
    search->setTag(kSearchTag);
    search->addTarget(self, &VideoMonitoringMainViewController::getAntherViewClick, ui::ControlEvent::TouchUpInside);
    littleView_->addSubview(search);
    auto arrow = ui::ImageView::create({280, 15, 6, 11});
    arrow->setImage(ui::Image::imageNamed("Norvekt_parkongSearchLogPU.png"));
    littleView_->addSubview(arrow);
    view()->addSubview(littleView_);
}

void VideoMonitoringMainViewController::initMapChaView() {
    auto self = sharedFromThis<VideoMonitoringMainViewController>();
    // The sheet is built once and starts with its top on the view's lower edge, out of sight.
    // Showing and hiding only move its frame, so its buttons and targets last as long as the
    // screen.
    changeMapView_ = ui::View::create({5, view()->bounds().size.height, kChooserWidth, kChooserHeight});
    changeMapView_->setName("changeMapView");
    changeMapView_->setBackgroundColor(ui::Color::clearColor());
    const ui::Color grey = ui::Color::grayColor();
    changeMapView_->addSubview(roundedWhiteBox({5, 0, kChooserWidth, 120}));
    changeMapView_->addSubview(chooserLabel({0, 10, kChooserWidth, 20}, "请选择导航地图", 14, grey));
    changeMapView_->addSubview(chooserLine(39));
    changeMapView_->addSubview(chooserLabel({50, 50, 210, 20}, "百度地图", 16, ui::Color::blackColor()));
    changeMapView_->addSubview(chooserLine(79));
    // The second choice keeps the plain label's look.
    auto systemMaps = ui::Label::create({50, 90, 210, 20});
    systemMaps->setText("系统自带地图");
    changeMapView_->addSubview(systemMaps);
    changeMapView_->addSubview(roundedWhiteBox({5, 125, kChooserWidth, 40}));
    changeMapView_->addSubview(chooserLabel({5, 135, kChooserWidth, 20}, "取   消", 16, grey));
    // The rows are plain labels; these clear buttons, added last, take the taps. Their frames
    // follow the lines at 39 and 79, so a row that is moved needs its button moved with it.
    const std::pair<long, ui::Rect> buttons[] = {{kOutsideAppTag, {0, 40, kChooserWidth, 39}},
                                                 {kSystemMapsTag, {0, 80, kChooserWidth, 40}},
                                                 {kCancelTag, {0, 125, kChooserWidth, 40}}};
    for (const auto& [tag, frame] : buttons) {
        auto button = ui::Button::create(frame);
        button->setBackgroundColor(ui::Color::clearColor());
        button->setTag(tag);
        button->addTarget(self, &VideoMonitoringMainViewController::getAntherViewClick,
                          ui::ControlEvent::TouchUpInside);
        changeMapView_->addSubview(button);
    }
    view()->addSubview(changeMapView_);
}

// --- appearing and leaving --------------------------------------------------

void VideoMonitoringMainViewController::viewWillAppear(bool animated) {
    BaseOfBelvoViewController::viewWillAppear(animated);
    // Coming back from the address search also passes through here, which is how a newly chosen
    // destination gets searched.
    setAddressContent();
}

void VideoMonitoringMainViewController::setAddressContent() {
    auto self = sharedFromThis<VideoMonitoringMainViewController>();
    // Registered at every appearance, because viewDidDisappear takes all of them back. The
    // services and the map are used unchecked, so viewDidLoad must have run. The references are
    // weak, so the services do not keep the screen alive.
    locService_->setDelegate(std::weak_ptr<sdk::UserLocationServiceDelegate>(self));
    mapView_->setDelegate(std::weak_ptr<ToRegionMapDelegate>(self));
    mapView_->setMapDelegate();
    parkLocat_->setDelegatePark(std::weak_ptr<ParkLocalHelpDelegate>(self));

    // The destination slot is shared with the transfer form: a place chosen
    // there is searched here too, and the finder leaves it as it is.
    const std::shared_ptr<POI> destination = PublicBusSearchRecord::getInstance().endSearchA;
    // x is used as the latitude and y as the longitude. Both must exceed 1, so a place left at 0,0
    // counts as no destination and the stored position is used instead.
    if (destination && destination->x > 1 && destination->y > 1) {
        // Only the centring depends on a known own position; the search around the destination
        // runs either way.
        const auto user = locService_->userLocation();
        if (user && user->location()) centre_pin::centreMap(*mapView_, {destination->x, destination->y}, kSpanDegrees);
        showDestination(destination->x, destination->y);
        return;
    }
    parkLocat_->startParkLocationServices();
    // Without a destination the search starts from the last stored position, not from a fresh fix.
    // A missing or malformed entry gives 0,0, which then goes through the same area check as any
    // point. The values pass through float, which near 120 degrees moves in steps of about
    // 0.000008.
    const auto stored = fnd::UserDefaults::standardUserDefaults()->objectForKey(parkLocalMagnder::kStoreKey);
    const bool known = stored && stored->asDictionary();
    const float latitude = known ? stored->get(parkLocalMagnder::kLatitudeKey).floatValue() : 0;
    const float longitude = known ? stored->get(parkLocalMagnder::kLongitudeKey).floatValue() : 0;
    showDestination(latitude, longitude);
}

void VideoMonitoringMainViewController::viewDidDisappear(bool animated) {
    BaseOfBelvoViewController::viewDidDisappear(animated);
    // While another page covers the finder, no position, map or help callbacks reach it;
    // setAddressContent registers them again on return.
    locService_->setDelegate({});
    parkLocat_->setDelegatePark({});
    mapView_->clearMapDelegate();
}

void VideoMonitoringMainViewController::leftButtonPressed(ui::Button&) {
    // Posted before the dismissal begins, while the finder is still on screen.
    fnd::NotificationCenter::defaultCenter().postNotificationName(kDismissMoreNotification);
    dismissViewControllerAnimated(ui::Animated::Yes);
}

// --- the own position ---------------------------------------------------------

void VideoMonitoringMainViewController::centreOnOwnPosition() {
    const auto user = locService_->userLocation();
    // There is no position until the service has its first fix, so until then the locate button
    // leaves the map unmoved.
    if (!user || !user->location()) return;
    centre_pin::centreMap(*mapView_, user->location()->coordinate(), kSpanDegrees);
}

void VideoMonitoringMainViewController::locateButtonClick(ui::Button&) { centreOnOwnPosition(); }

void VideoMonitoringMainViewController::didUpdateUserLocation(const std::shared_ptr<sdk::UserLocation>& userLocation) {
    mapView_->updateMyLocation(userLocation);
}

void VideoMonitoringMainViewController::didUpdateUserHeading(const std::shared_ptr<sdk::UserLocation>& userLocation) {
    mapView_->updateMyLocation(userLocation);
}

// --- searching ----------------------------------------------------------------

void VideoMonitoringMainViewController::ToRegionMapChangeAnimatedwMethod(sdk::LocationCoordinate2D center) {
    showDestination(center.latitude, center.longitude);
}

bool VideoMonitoringMainViewController::insideServiceArea(double latitude, double longitude) const {
    // All four comparisons are strict, so a point exactly on the border is outside: with a
    // southern bound of 30, latitude 30 fails and 30.1 passes. The settings are read anew on every
    // call, so a changed box applies from the next search.
    return latitude > settingNumber(ServerSettings::kCityAreaSouth) &&
           latitude < settingNumber(ServerSettings::kCityAreaNorth) &&
           longitude > settingNumber(ServerSettings::kCityAreaWest) &&
           longitude < settingNumber(ServerSettings::kCityAreaEast);
}

void VideoMonitoringMainViewController::showDestination(double latitude, double longitude) {
    // Recorded before any check, so openSystemMaps starts its route from the latest point even
    // when no request was sent for it.
    LAT_ = latitude;
    LNG_ = longitude;
    std::string latitudeText = base::format("%.6f", latitude);
    std::string longitudeText = base::format("%.6f", longitude);
    // A point outside the box ends here: nothing is fetched and the marks on the map stay as they
    // are.
    if (!insideServiceArea(latitude, longitude)) return;
    // requestError adds a new label without looking for an old one, so the old one has to go
    // first, or repeated offline searches would stack labels under the same tag.
    if (auto label = view()->viewWithTag(kErrorLabelTag)) label->removeFromSuperview();
    if (!ReachabilityManager::sharedInstance()->status()) {
        requestError(kOfflineMessage);
        return;
    }
    mapView_->removeAllAnnotation();
    // A queued request holds the screen only weakly, so leaving the finder does not have to wait
    // for the queue. The texts are moved into the block, so a later search that changes LAT_ and
    // LNG_ cannot alter a waiting request.
    std::weak_ptr<VideoMonitoringMainViewController> weak = sharedFromThis<VideoMonitoringMainViewController>();
    operationQueue_->addOperationWithBlock(
        [weak, longitude = std::move(longitudeText), latitude = std::move(latitudeText)] {
            // The longitude comes first here, while the methods of this class take the latitude
            // first. The call returns the reply itself, so it occupies the queue until the answer
            // is there and the next search waits behind it.
            RankingPostData::Reply reply = RankingPostData().getParkingData(longitude, latitude);
            rt::DispatchQueue::main()->async(base::guard(
                weak, [reply = std::move(reply)](VideoMonitoringMainViewController& screen) {
                    screen.finishRequestData(reply);
                }));
        });
}

void VideoMonitoringMainViewController::finishRequestData(const std::optional<base::Value>& reply) {
    if (!reply) return;
    const base::Value* error = reply->asDictionary() ? reply->asDictionary()->find("errorMsg") : nullptr;
    const std::string* errorText = error ? error->asString() : nullptr;
    // The error text must be present and empty: {"errorMsg": ""} goes on, while a missing field, a
    // value that is not text or a filled message ends here, with datalist_ and the pin unchanged.
    if (!errorText || !errorText->empty()) return;
    const base::Array* list = reply->get("data").get("dataList").asArray();
    // A reply without a dataList array counts as an empty list, so the map ends up without marks
    // but the pin is still shown.
    datalist_ = list ? *list : base::Array();

    // One mark is built per record, in the order of datalist_ and with none skipped, because
    // rightCalloutAccessoryBTNClick uses a button's tag as an index into that list.
    std::vector<std::shared_ptr<QVBaiduMapModel>> points;
    for (const base::Value& record : datalist_) {
        const std::string charge = parkText(record, "Charge");
        const std::string overPlus = parkText(record, "OverPlus");
        auto point = std::make_shared<QVBaiduMapModel>();
        point->title = parkText(record, "ParkName");
        // With a charge of "5", an empty OverPlus gives "收费标准:5 无实时车位", and "12" gives "收费标准:5
        // 空闲车位:12". Only the exact text "0" selects Parking_no.png below.
        point->subtitle = overPlus.empty() ? base::format("收费标准:%@ 无实时车位", charge)
                                           : base::format("收费标准:%@ 空闲车位:%@", charge, overPlus);
        // The mark stands at the converted coordinates, while datalist_ keeps the record's own
        // values; handToOutsideApp therefore has to convert again.
        const sdk::LocationCoordinate2D at = mapView_->retunConvertBaiduCoorFromGPS(
            record.get("Lat").doubleValue(), record.get("Lon").doubleValue());
        point->lag = static_cast<float>(at.latitude);
        point->lng = static_cast<float>(at.longitude);
        point->imageName = overPlus == "0" ? "Parking_no.png" : "Parking_noData.png";
        point->canShowRightBTN = true;
        points.push_back(std::move(point));
    }
    // Each reply replaces the marks, also when several searches were
    // queued before any answered.
    mapView_->removeAllAnnotation();
    mapView_->setTrafficModelArray(std::move(points));
    imageLocation_->setHidden(false);
}

void VideoMonitoringMainViewController::requestError(const std::string& text) {
    const double height = view()->bounds().size.height;
    // Centred vertically: in a view 480 high the label runs from 200 to 280. Zero lines below
    // means no limit on the line count, and long text may shrink to size 10.
    auto label = ui::Label::create({20, (height - 80) / 2, 280, 80});
    label->setBackgroundColor(ui::Color::rgb255(200, 200, 200));
    label->setTextColor(ui::Color::redColor());
    label->setFont(ui::Font::boldSystemFontOfSize(20));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(10);
    label->setNumberOfLines(0);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->layer().setCornerRadius(10);
    label->setTag(kErrorLabelTag);
    label->setText(text);
    view()->addSubview(label);
}

std::shared_ptr<ui::Label> VideoMonitoringMainViewController::errorLabel() const {
    // Uses viewIfLoaded, so asking for the label does not make an unloaded screen build its view.
    const auto& screenView = viewIfLoaded();
    return screenView ? std::dynamic_pointer_cast<ui::Label>(screenView->viewWithTag(kErrorLabelTag)) : nullptr;
}

// --- the navigation chooser -----------------------------------------------------

void VideoMonitoringMainViewController::rightCalloutAccessoryBTNClick(ui::Button& sender) {
    const base::Dictionary* record = datalist_[static_cast<std::size_t>(sender.tag())].asDictionary();
    // The record is copied, so a reply that replaces datalist_ while the chooser is open does not
    // change the car park being navigated to. A record that is not a dictionary leaves toMapData_
    // empty.
    toMapData_ = record ? *record : base::Dictionary();
    showChooser();
}

void VideoMonitoringMainViewController::showChooser() {
    const ui::Size size = view()->bounds().size;
    // From system 7 the view lies under the status bar too.
    const double lift = ios7Hight_;
    // Moved up by lift and made taller by the same amount, so the lower edge stays put: with a
    // lift of 20 and a height of 460, the shade runs from -20 to 460.
    middleView_ = ui::View::create({0, -lift, size.width, size.height + lift});
    middleView_->setName("middleView");
    middleView_->setBackgroundColor(ui::Color::colorWithWhite(0.8, 0.5));
    // The order counts: the shade goes over the map first, then the sheet over the shade, so the
    // sheet's buttons can still be tapped.
    view()->insertSubviewAbove(middleView_, mapView_);
    view()->insertSubviewAbove(changeMapView_, middleView_);
    const double rise = fromSystem7() ? kChooserRiseFrom7 : kChooserRiseBefore7;
    auto chooser = changeMapView_;
    // The block holds the sheet itself and not the screen. In a view 568 high with a rise of 215,
    // the sheet slides to 353.
    ui::View::animateWithDuration(kChooserSlideSeconds, [chooser, top = size.height - rise] {
        chooser->setFrame({0, top, kShownChooserWidth, kChooserHeight});
    });
}

void VideoMonitoringMainViewController::hideChooser() {
    auto chooser = changeMapView_;
    ui::View::animateWithDuration(kChooserSlideSeconds, [chooser, bottom = view()->bounds().size.height] {
        chooser->setFrame({5, bottom, kShownChooserWidth, kChooserHeight});
    });
    // The shade goes at once while the sheet is still sliding down. Resetting the member makes
    // middleView() null whenever no chooser is open.
    if (middleView_) middleView_->removeFromSuperview();
    middleView_.reset();
}

void VideoMonitoringMainViewController::getAntherViewClick(ui::Button& sender) {
    switch (sender.tag()) {
        case kSearchTag:
            pushAddressSearch();
            // The search button belongs to the bar, not the sheet, so it returns before
            // hideChooser. Every other tag closes the sheet, and cancel reaches default and does
            // nothing else.
            return;
        case kOutsideAppTag:
            handToOutsideApp();
            break;
        case kSystemMapsTag:
            openSystemMaps();
            break;
        default:
            break;
    }
    hideChooser();
}

void VideoMonitoringMainViewController::handToOutsideApp() {
    // Without an application for the scheme, the user gets an alert and nothing is opened; the
    // caller still closes the sheet afterwards.
    if (!ui::Application::shared().canOpenURL(kOutsideAppScheme)) {
        ui::AlertView::create("提示", std::string(kNoOutsideAppMessage), {}, "确定")->show();
        return;
    }
    const base::Value record(toMapData_);
    sdk::NaviPara para;
    para.endPoint =
        mapView_->retunConvertBaiduCoorFromGPS(record.get("Lat").doubleValue(), record.get("Lon").doubleValue());
    para.endName = parkText(record, "ParkName");
    para.naviType = sdk::NaviType::Native;
    para.appScheme = kReturnScheme;
    sdk::MapNavigation::openMapNavigation(para);
}

void VideoMonitoringMainViewController::openSystemMaps() {
    const base::Value record(toMapData_);
    const std::string address =
        ServerSettings::value(ServerSettings::kWebDirectionsHost) +
        base::format("/maps?saddr=%f,%f&daddr=%f,%f", LAT_, LNG_, record.get("Lat").floatValue(),
                     record.get("Lon").floatValue());
    ui::Application::shared().openURL(address);
}

void VideoMonitoringMainViewController::pushAddressSearch() {
    auto navigation = navigationController();
    if (!navigation) return;
    // The transition is put on the navigation view's layer before the push, so that it plays while
    // the pages change. Without a navigation controller the tap does nothing.
    navigation->view()->layer().addAnimation(
        ui::LayerAnimation::transition("rippleEffect", ui::transition::kFromBottom, kSearchRippleSeconds), "animation");
    navigation->pushViewController(AddressSearchViewController::create(), ui::Animated::Yes);
}

void VideoMonitoringMainViewController::pushParkHelpController() {
    // Presented modally because the help page's back button dismisses it.
    presentViewController(QVBVHelpViewController::create(), ui::Animated::Yes);
}

std::shared_ptr<ui::Button> VideoMonitoringMainViewController::buttonTagged(long tag) const {
    // The buttons live in two separate view trees, so the tag decides which one is searched. Both
    // trees are built in viewDidLoad, which must have run before this is called.
    if (tag == kSearchTag) return std::dynamic_pointer_cast<ui::Button>(littleView_->viewWithTag(tag));
    return std::dynamic_pointer_cast<ui::Button>(changeMapView_->viewWithTag(tag));
}
