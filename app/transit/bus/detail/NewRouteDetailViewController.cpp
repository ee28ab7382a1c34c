/*
 * Loads one bus line from the service and builds the screen from the reply. The stored position
 * and the line's id go out with the request; the accepted reply is split into dataAll_, the line's
 * own fields, and myDataArray_, its stops, and the build methods read these two. List, map, header
 * strip and menu do not exist before that, so code that a tap can reach earlier must allow for
 * null views. After the build, the swipes only move frames, and the menu's buttons share one
 * handler that picks the action by tag.
 */
#include "app/transit/bus/detail/NewRouteDetailViewController.h"

#include <algorithm>

#include "app/kit/frame/FrameMetrics.h"
#include "app/transit/bus/BusNavigation.h"
#include "app/transit/bus/detail/BusFavouriteToggle.h"
#include "app/transit/bus/detail/BusLook.h"
#include "app/transit/bus/detail/ListOrMapMenu.h"
#include "app/transit/bus/detail/NewBusErrorViewController.h"
#include "app/transit/bus/detail/RouteDetailMapView.h"
#include "app/transit/bus/service/BusPosition.h"
#include "app/transit/bus/service/NewBusQuestData.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/TextMetrics.h"

namespace {

constexpr double kCoverHeight = 9;
constexpr double kDirectionTop = 12;
constexpr double kDirectionHeight = 26;
constexpr double kDirectionLeft = 15;
constexpr double kMinOriginWidth = 50;
constexpr double kArrowWidth = 8;
constexpr double kArrowHeight = 6;
// The two text rows start at 60 and 80, at or below the closed strip's height of 60, so clipping
// hides them until the strip opens. The lower one ends at 80 + 20 = 100, where the opened strip's
// cover begins.
constexpr double kTimesTop = 60;
constexpr double kStopsTop = 80;
constexpr double kTimesHeight = 20;

// A value as a format writes it: a number as its digits, null as "".
std::string lineText(const base::Value& value) { return value.isNull() ? std::string() : value.description(); }

// A stop where a bus is now: its "InTime" is longer than one character.
bool busIsAt(const base::Value& stop) { return base::text::utf16Length(lineText(stop.get("InTime"))) > 1; }

}  // namespace

// The constructor is protected, which rules out std::make_shared here. The object must be owned by
// a shared_ptr before viewDidLoad runs, because that method calls sharedFromThis.
std::shared_ptr<NewRouteDetailViewController> NewRouteDetailViewController::create() {
    return std::shared_ptr<NewRouteDetailViewController>(new NewRouteDetailViewController());
}

void NewRouteDetailViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    view()->setBackgroundColor(bus_look::kScreenGrey);
    bus_look::styleDetailBar(*titleLabel_, *navBackView_, *leftButton_);
    // This file sets no other title; the line's name, LName, goes to the map view and the error
    // report instead.
    titleLabel_->setText("");
    bus_look::showMenuButton(*rightButton_);
    rightButton_->addTarget(sharedFromThis<NewRouteDetailViewController>(),
                            &NewRouteDetailViewController::rightClickEvent, ui::ControlEvent::TouchUpInside);
    // The position must be in the fields before requestDetail, which copies them into the request.
    const BusPosition position = BusPosition::storedOrDefault();
    locationLat_ = position.lat;
    locationLng_ = position.lng;
    requestDetail();
}

// Shows the progress panel that finishDetail hides again, then starts the request.
void NewRouteDetailViewController::requestDetail() {
    weatherProgress_->setLabelText("正在加载。。。");
    weatherProgress_->show(ui::Animated::Yes);
    // The request lambda holds its own copies of the id and position, so later changes to the
    // fields do not affect a request under way. The reply lambda captures nothing and is handed
    // the controller as self.
    startBusRequest<NewRouteDetailViewController>(
        sharedFromThis<NewRouteDetailViewController>(),
        [uid = busUserIdOrZero(), id = routeGuid_, lat = locationLat_, lng = locationLng_](NewBusQuestData& client) {
            return client.getBusRouteDetail(uid, id, lat, lng);
        },
        [](NewRouteDetailViewController& self, const std::optional<base::Value>& reply) {
            self.finishDetail(reply);
        });
}

void NewRouteDetailViewController::finishDetail(const std::optional<base::Value>& reply) {
    // Hidden before the reply is judged, so a refused or failed request does not leave the panel
    // on screen.
    weatherProgress_->hide(ui::Animated::Yes);
    // A refused reply ends here with nothing built. The lines below dereference reply, so
    // busReplyAccepted must be false for an empty optional.
    if (!busReplyAccepted(reply)) return;
    const base::Dictionary* data = reply->get("data").asDictionary();
    // A "data" that is not a dictionary becomes an empty one, and a missing "StandInfo" an empty
    // array. The screen is then still built, with no rows and a stop count of 0.
    dataAll_ = data ? *data : base::Dictionary();
    const base::Array* stops = dataAll_.findArray("StandInfo");
    myDataArray_ = stops ? *stops : base::Array();
    // The strip has to come after the content: list and map start at 50 while the closed strip
    // reaches 60 and the open one 109, so it must lie on top of them.
    buildContent();
    buildStrip();
    buildMenu();
}

void NewRouteDetailViewController::buildContent() {
    base::Array busStops;
    // The map gets just the stops where a bus is now, while the list below gets all of them. With
    // five stops of which two have an "InTime" such as "08:15", the map receives two and the list
    // five.
    std::copy_if(myDataArray_.begin(), myDataArray_.end(), std::back_inserter(busStops), busIsAt);
    const ui::Size area = baseContentView_->bounds().size;
    const ui::Rect frame(0, kContentTop, area.width, area.height - kContentTop);
    mapView_ =
        RouteDetailMapView::initWithFrame(frame, bus_look::shownText(dataAll_.get("LName")), std::move(busStops));
    baseContentView_->addSubview(mapView_);
    // The list has the same frame as the map and is added after it, so it covers the map at first.
    listView_ = RouteDetailListView::initWithFrame(frame);
    // The controller owns the list, so the list gets a weak pointer back; a strong one would form
    // a cycle and keep both alive.
    listView_->setDelegate(std::weak_ptr<RouteDetailListViewDelegate>(sharedFromThis<NewRouteDetailViewController>()));
    baseContentView_->addSubview(listView_);
    listView_->reloadDetailListTableView(myDataArray_);
}

void NewRouteDetailViewController::buildStrip() {
    const double width = baseContentView_->bounds().size.width;
    displayScrollview_ = ui::View::create(ui::Rect(0, 0, width, kStripHeight));
    displayScrollview_->setName("displayScrollview");
    displayScrollview_->setBackgroundColor(ui::Color::whiteColor());
    // Clipping is what makes opening and closing work: the labels stay where they are and changing
    // the strip's height alone shows or hides them.
    displayScrollview_->setClipsToBounds(true);
    // The cover fills the strip's last 9 points, 51 to 60 when closed. It is added before the
    // image, so the image is drawn over it.
    coverView_ = ui::View::create(ui::Rect(0, kCoverTop, width, kCoverHeight));
    coverView_->setName("coverView");
    coverView_->setBackgroundColor(bus_look::kScreenGrey);
    displayScrollview_->addSubview(coverView_);
    introduceImage_ = ui::ImageView::create(ui::Rect(0, 0, width, kStripHeight));
    introduceImage_->setName("introduceImage");
    introduceImage_->setImage(ui::Image::imageNamed("Bus_routeDetailTop.png"));
    displayScrollview_->addSubview(introduceImage_);
    buildDirection(*displayScrollview_);

    auto times = bus_look::makeLabel("timesLabel", ui::Rect(kDirectionLeft, kTimesTop, width - 30, kTimesHeight), 14,
                                     bus_look::kGrey);
    // Times of "06:00" and "22:30" give "首末班车:06:00-22:30"; a missing time leaves its side of the
    // dash empty.
    times->setText(base::format("首末班车:%@-%@", lineText(dataAll_.get("LFStdFTime")),
                                lineText(dataAll_.get("LFStdETime"))));
    displayScrollview_->addSubview(times);
    auto count = bus_look::makeLabel("stopCountLabel", ui::Rect(kDirectionLeft, kStopsTop, width - 30, kTimesHeight),
                                     14, bus_look::kGrey);
    count->setText(base::format("总站数: %lu站", static_cast<unsigned long>(myDataArray_.size())));
    displayScrollview_->addSubview(count);

    // Each recognizer is set to one direction, so opening and closing take one each.
    auto self = sharedFromThis<NewRouteDetailViewController>();
    auto down = ui::SwipeGestureRecognizer::create(self, &NewRouteDetailViewController::openStrip);
    down->setDirection(ui::SwipeDirection::Down);
    displayScrollview_->addGestureRecognizer(down);
    auto up = ui::SwipeGestureRecognizer::create(self, &NewRouteDetailViewController::closeStrip);
    up->setDirection(ui::SwipeDirection::Up);
    displayScrollview_->addGestureRecognizer(up);
    baseContentView_->addSubview(displayScrollview_);
}

// Lays out "origin-destination" as two labels with an arrow between them, or as one full-width
// label when the text has no dash.
void NewRouteDetailViewController::buildDirection(ui::View& strip) {
    const std::string direction = bus_look::shownText(dataAll_.get("LDirection"));
    const ui::Font font = ui::Font::boldSystemFontOfSize(18);
    const double width = strip.bounds().size.width;
    // Only the first dash splits, so "A-B-C" gives "A" and "B-C". Searching for a single byte does
    // not cut a Chinese character, since UTF-8 never uses an ASCII byte inside a longer character.
    const auto dash = direction.find('-');
    if (dash == std::string::npos) {
        auto whole = bus_look::makeLabel("directionLabel",
                                         ui::Rect(kDirectionLeft, kDirectionTop, width - 2 * kDirectionLeft,
                                                  kDirectionHeight),
                                         18, ui::Color::blackColor());
        whole->setFont(font);
        whole->setText(direction);
        strip.addSubview(whole);
        return;
    }
    const std::string origin = direction.substr(0, dash);
    const std::string destination = direction.substr(dash + 1);
    // The origin label is as wide as its text but at least 50, and everything to its right follows
    // from that. For a text 72 wide the arrow starts at 15 + 72 + 5 = 92 and the destination at 92
    // + 8 + 5 = 105; in a strip 320 wide that leaves the destination 320 - 105 - 15 = 200.
    const double originWidth = std::max(kMinOriginWidth, ui::TextMetrics::sizeWithFont(origin, font).width);
    auto from = bus_look::makeLabel("originLabel", ui::Rect(kDirectionLeft, kDirectionTop, originWidth, kDirectionHeight),
                                    18, ui::Color::blackColor());
    from->setFont(font);
    from->setText(origin);
    strip.addSubview(from);
    const double arrowX = kDirectionLeft + originWidth + 5;
    // The arrow's top is 12 + (26 - 6) / 2 = 22, which puts its middle at 25, level with the
    // middle of the labels.
    auto arrow = ui::ImageView::create(
        ui::Rect(arrowX, kDirectionTop + (kDirectionHeight - kArrowHeight) / 2, kArrowWidth, kArrowHeight));
    arrow->setName("fromToImage");
    arrow->setImage(ui::Image::imageNamed("Bus_FromToLog.png"));
    strip.addSubview(arrow);
    const double toX = arrowX + kArrowWidth + 5;
    auto to = bus_look::makeLabel("destinationLabel",
                                  ui::Rect(toX, kDirectionTop, width - toX - kDirectionLeft, kDirectionHeight), 18,
                                  ui::Color::blackColor());
    to->setFont(font);
    to->setText(destination);
    strip.addSubview(to);
}

// Sets fixed positions instead of adding offsets, so a second swipe down changes nothing. The
// image moves to 49 and, being 60 high, ends at 109 with the strip, which keeps its bottom edge on
// the strip's edge.
void NewRouteDetailViewController::openStrip() {
    ui::Rect frame = displayScrollview_->frame();
    frame.size.height = kOpenStripHeight;
    displayScrollview_->setFrame(frame);
    coverView_->setFrame(ui::Rect(0, kOpenCoverTop, frame.size.width, kCoverHeight));
    introduceImage_->setFrame(ui::Rect(0, kOpenImageTop, frame.size.width, kStripHeight));
}

// Puts back the very frames buildStrip started with; a change to the closed layout has to be made
// in both places.
void NewRouteDetailViewController::closeStrip() {
    ui::Rect frame = displayScrollview_->frame();
    frame.size.height = kStripHeight;
    displayScrollview_->setFrame(frame);
    coverView_->setFrame(ui::Rect(0, kCoverTop, frame.size.width, kCoverHeight));
    introduceImage_->setFrame(ui::Rect(0, 0, frame.size.width, kStripHeight));
}

void NewRouteDetailViewController::buildMenu() {
    rightView_ = bus_look::makeDropDownMenu(kit::screenWidth(), ios7Hight_ + kit::kBarHeight, 3);
    // The bar's button works before the reply arrives. If it was tapped meanwhile it is already
    // selected, and the menu then appears open.
    rightView_->setHidden(!rightButton_->isSelected());
    mapBtn_ = list_or_map::makeViewButton(0);
    saveBtn_ = list_or_map::makeSaveButton(1);
    // Only the value 1 marks the line as a favourite.
    saveBtn_->setSelected(dataAll_.get("is_favorite").intValue() == 1);
    jubaoBtn_ = bus_look::makeMenuButton(2, kReportTag);
    jubaoBtn_->setName("jubaoBtn");
    jubaoBtn_->setImage(ui::Image::imageNamed("Btn_detailJubaoBtn.png"), ui::ControlState::Normal);
    auto self = sharedFromThis<NewRouteDetailViewController>();
    for (const auto& button : {mapBtn_, saveBtn_, jubaoBtn_}) {
        button->addTarget(self, &NewRouteDetailViewController::ClickEventClick, ui::ControlEvent::TouchUpInside);
        rightView_->addSubview(button);
    }
    view()->addSubview(rightView_);
}

// The button's selected state is the record of whether the menu is open, and the menu's visibility
// is derived from it. Before buildMenu there is no menu, so only the state changes.
void NewRouteDetailViewController::rightClickEvent() {
    rightButton_->setSelected(!rightButton_->isSelected());
    if (rightView_) rightView_->setHidden(!rightButton_->isSelected());
}

// The tags of the shared list-or-map buttons and kReportTag must differ, or the switch would not
// compile.
void NewRouteDetailViewController::ClickEventClick(ui::Button& sender) {
    switch (sender.tag()) {
        case list_or_map::kViewTag: list_or_map::swapFaces(*baseContentView_, listView_, mapView_, sender); break;
        case list_or_map::kSaveTag: toggleFavourite(); break;
        case kReportTag: openReport(); break;
        default: break;
    }
}

void NewRouteDetailViewController::toggleFavourite() {
    // The lambda supplies just the call for a line, with its own copy of the id; the user id comes
    // from the shared toggle, which also gets the button.
    bus_favourite::toggle(sharedFromThis<NewRouteDetailViewController>(), saveBtn_,
                          [id = routeGuid_](NewBusQuestData& client, const std::string& userId) {
                              return client.getBusSaveORCancelRoute(userId, id);
                          });
}

void NewRouteDetailViewController::openReport() {
    auto report = NewBusErrorViewController::create();
    // "1" goes with a line's id; the stop's screen sends "2" with a stop's id. Type and key have
    // to be changed together.
    report->setTypeError("1");
    report->setKeyError(routeGuid_);
    report->setDisplayContent(bus_look::shownText(dataAll_.get("LName")));
    if (auto navigation = navigationController()) navigation->pushViewController(report, ui::Animated::Yes);
}

void NewRouteDetailViewController::pushStationDetailWisDic(const base::Dictionary&) {}

void NewRouteDetailViewController::leftButtonPressed(ui::Button&) {
    auto navigation = navigationController();
    if (!navigation) return;
    // The stop's detail sets this flag when it opens a line, so back returns to that stop and does
    // not skip past it to the bus main screen.
    if (detailBool_) {
        navigation->popViewControllerAnimated(ui::Animated::Yes);
        return;
    }
    bus_navigation::popToBusMainOrBack(navigation.get());
}
