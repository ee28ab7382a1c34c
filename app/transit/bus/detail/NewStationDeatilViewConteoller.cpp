/*
 * Loads one bus stop from the service and shows the lines calling there as cards. The table is
 * created empty before the request goes out, and an accepted reply then fills myDataArray_,
 * infoDic_ and is_favorite_, reloads the table and adds the top strip and the menu. The table
 * callbacks read myDataArray_ by section, so it has to be set before any reload. A tapped card
 * passes its line's id on to the line's screen through the screen table.
 */
#include "app/transit/bus/detail/NewStationDeatilViewConteoller.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/location/QvbvLocalMagnder.h"
#include "app/transit/bus/BusNavigation.h"
#include "app/transit/bus/detail/BusFavouriteToggle.h"
#include "app/transit/bus/detail/BusLook.h"
#include "app/transit/bus/detail/BusRouteCell.h"
#include "app/transit/bus/detail/NewBusErrorViewController.h"
#include "app/transit/bus/service/BusPosition.h"
#include "app/transit/bus/service/NewBusQuestData.h"
#include "platform/base/Format.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"

namespace {

constexpr double kTableInset = 15;
// The width is fixed: 15 + 290 + 15 = 320, so the margins are equal on a screen 320 points wide.
constexpr double kTableWidth = 290;

// A value as a format writes it: a number as its digits, null as "".
std::string textOf(const base::Value& value) { return value.isNull() ? std::string() : value.description(); }

}  // namespace

// The protected constructor rules out std::make_shared; the shared_ptr must exist before
// viewDidLoad, which calls sharedFromThis.
std::shared_ptr<NewStationDeatilViewConteoller> NewStationDeatilViewConteoller::create() {
    return std::shared_ptr<NewStationDeatilViewConteoller>(new NewStationDeatilViewConteoller());
}

// The location helper stops with the screen.
NewStationDeatilViewConteoller::~NewStationDeatilViewConteoller() {
    // The helper is created in viewDidLoad, so it is still null if the view was never loaded.
    if (locak_) locak_->stopLocationServices();
}

void NewStationDeatilViewConteoller::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    view()->setBackgroundColor(bus_look::kScreenGrey);
    bus_look::styleDetailBar(*titleLabel_, *navBackView_, *leftButton_);
    titleLabel_->setText("");
    bus_look::showMenuButton(*rightButton_);
    rightButton_->addTarget(sharedFromThis<NewStationDeatilViewConteoller>(),
                            &NewStationDeatilViewConteoller::rightClickEvent, ui::ControlEvent::TouchUpInside);

    // The fix goes to the stored position for later screens; this request
    // does not wait for it.
    locak_ = QvbvLocalMagnder::init();
    locak_->startLocationServices();

    // Leaves room under the bar for the strip that buildTopStrip adds later at the same origin, so
    // the table need not move when the reply arrives.
    const double top = ios7Hight_ + kit::kBarHeight + kStripHeight;
    auto self = sharedFromThis<NewStationDeatilViewConteoller>();
    stationTableView_ = ui::TableView::create(
        ui::Rect(kTableInset, top, kTableWidth, view()->bounds().size.height - top), ui::TableViewStyle::Plain);
    stationTableView_->setName("stationTableView");
    stationTableView_->setBackgroundColor(ui::Color::clearColor());
    stationTableView_->setSeparatorStyle(ui::SeparatorStyle::None);
    stationTableView_->setShowsVerticalScrollIndicator(false);
    stationTableView_->setShowsHorizontalScrollIndicator(false);
    // The screen owns the table, so the table gets weak pointers back; strong ones would keep both
    // alive in a cycle.
    stationTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    stationTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(stationTableView_);

    // Read before requestDetail, which copies both values. A position the helper finds after this
    // point is not part of this request.
    const BusPosition position = BusPosition::storedOrDefault();
    locationLat_ = position.lat;
    locationLng_ = position.lng;
    // Comes last because finishDetail reloads the table, which must exist by then.
    requestDetail();
}

void NewStationDeatilViewConteoller::requestDetail() {
    weatherProgress_->setLabelText("正在加载。。。");
    weatherProgress_->show(ui::Animated::Yes);
    // The request works on copies of the stop's id and position, and the reply lambda reaches the
    // screen through self, capturing nothing.
    startBusRequest<NewStationDeatilViewConteoller>(
        sharedFromThis<NewStationDeatilViewConteoller>(),
        [uid = busUserIdOrZero(), id = noteGuid_, lat = locationLat_, lng = locationLng_](NewBusQuestData& client) {
            return client.getBusStationDetail(uid, id, lat, lng);
        },
        [](NewStationDeatilViewConteoller& self, const std::optional<base::Value>& reply) {
            self.finishDetail(reply);
        });
}

void NewStationDeatilViewConteoller::finishDetail(const std::optional<base::Value>& reply) {
    // Runs for every outcome, so the panel also goes away when the reply is refused.
    weatherProgress_->hide(ui::Animated::Yes);
    // After a refusal the table stays empty and neither strip nor menu is built. The next line
    // dereferences reply, so an empty optional must be refused here.
    if (!busReplyAccepted(reply)) return;
    // This is a reference into the reply, so what the screen needs later is copied into its fields
    // below.
    const base::Value& data = reply->get("data");
    const base::Array* lines = data.findArray("list");
    // A missing "list" gives no cards and a missing "info" an empty dictionary; strip and menu are
    // built all the same.
    myDataArray_ = lines ? *lines : base::Array();
    const base::Dictionary* info = data.findDictionary("info");
    infoDic_ = info ? *info : base::Dictionary();
    // The flag lies beside "list" and "info", not inside "info". It is kept for buildMenu, which
    // sets the button's first state from it.
    is_favorite_ = data.get("is_favorite").intValue();
    stationTableView_->reloadData();
    buildTopStrip();
    buildMenu();
}

// Fills the title and the strip from infoDic_, so it can run only after finishDetail has stored
// it.
void NewStationDeatilViewConteoller::buildTopStrip() {
    titleLabel_->setText(bus_look::shownText(infoDic_.get("SName")));
    const double width = kit::screenWidth();
    topStrip_ = ui::View::create(ui::Rect(0, ios7Hight_ + kit::kBarHeight, width, kStripHeight));
    topStrip_->setName("topStrip");
    topStrip_->setBackgroundColor(ui::Color::whiteColor());
    auto address = bus_look::makeLabel("addressLabel", ui::Rect(15, 0, 190, kStripHeight), 18,
                                       ui::Color::blackColor());
    // A missing address leaves just the prefix "地址:".
    address->setText(base::format("地址:%@", textOf(infoDic_.get("address"))));
    topStrip_->addSubview(address);
    // The text starts where the address ends, 15 + 190 = 205, and stops at width - 35, five points
    // before the arrow. On a width of 320 that is 205 to 285, with the arrow at 290.
    auto extra = bus_look::makeLabel("longInfoLabel", ui::Rect(205, 0, width - 240, kStripHeight), 14,
                                     bus_look::kOrange);
    extra->setTextAlignment(ui::TextAlignment::Right);
    extra->setText(bus_look::shownText(infoDic_.get("long_info")));
    topStrip_->addSubview(extra);
    // With a top of 17 and a height of 16 the arrow's middle is at 25, half the strip's 50.
    auto arrow = ui::ImageView::create(ui::Rect(width - 30, 17, 10, 16));
    arrow->setImage(ui::Image::imageNamed("Bus_stationRowR.png"));
    topStrip_->addSubview(arrow);
    view()->addSubview(topStrip_);
}

void NewStationDeatilViewConteoller::buildMenu() {
    rightView_ = bus_look::makeDropDownMenu(kit::screenWidth(), ios7Hight_ + kit::kBarHeight, 2);
    // A tap on the bar's button before the reply has already changed its selected state, so the
    // new menu follows that state and may appear open.
    rightView_->setHidden(!rightButton_->isSelected());
    auto self = sharedFromThis<NewStationDeatilViewConteoller>();
    saveBtn_ = bus_look::makeMenuButton(0, kSaveTag);
    saveBtn_->setName("saveBtn");
    // Mind the names: the picture ending in "On" belongs to the normal state, when the stop is not
    // a favourite, and the other one to the selected state.
    saveBtn_->setImage(ui::Image::imageNamed("Bus_cancelSaveBtnOn.png"), ui::ControlState::Normal);
    saveBtn_->setImage(ui::Image::imageNamed("Bus_cancelSaveBtn.png"), ui::ControlState::Selected);
    saveBtn_->setSelected(is_favorite_ == 1);
    jubaoBtn_ = bus_look::makeMenuButton(1, kReportTag);
    jubaoBtn_->setName("jubaoBtn");
    jubaoBtn_->setImage(ui::Image::imageNamed("Btn_detailJubaoBtn.png"), ui::ControlState::Normal);
    for (const auto& button : {saveBtn_, jubaoBtn_}) {
        button->addTarget(self, &NewStationDeatilViewConteoller::ClickEventClick, ui::ControlEvent::TouchUpInside);
        rightView_->addSubview(button);
    }
    view()->addSubview(rightView_);
}

// The button's selected state records whether the menu is open. The menu is null until the reply
// has been accepted, and then only the state flips.
void NewStationDeatilViewConteoller::rightClickEvent() {
    rightButton_->setSelected(!rightButton_->isSelected());
    if (rightView_) rightView_->setHidden(!rightButton_->isSelected());
}

// The two tags, 61 and 62, differ, so at most one action runs; a button with another tag does
// nothing.
void NewStationDeatilViewConteoller::ClickEventClick(ui::Button& sender) {
    if (sender.tag() == kSaveTag) toggleFavourite();
    if (sender.tag() == kReportTag) openReport();
}

void NewStationDeatilViewConteoller::toggleFavourite() {
    // Supplies the call for a stop, with a copy of its id; the shared toggle passes in the user
    // id.
    bus_favourite::toggle(sharedFromThis<NewStationDeatilViewConteoller>(), saveBtn_,
                          [id = noteGuid_](NewBusQuestData& client, const std::string& userId) {
                              return client.getBusSaveORCancelStation(userId, id);
                          });
}

void NewStationDeatilViewConteoller::openReport() {
    auto report = NewBusErrorViewController::create();
    // "2" tells the report that the key is a stop's id, where the line's screen sends "1".
    report->setTypeError("2");
    report->setKeyError(noteGuid_);
    report->setDisplayContent(bus_look::shownText(infoDic_.get("SName")));
    if (auto navigation = navigationController()) navigation->pushViewController(report, ui::Animated::Yes);
}

void NewStationDeatilViewConteoller::leftButtonPressed(ui::Button&) {
    bus_navigation::popToBusMainOrBack(navigationController().get());
}

// ---- the lines ----

long NewStationDeatilViewConteoller::numberOfSectionsInTableView(ui::TableView&) {
    // Each line is a section of its own, so the callbacks below find their line by ip.section;
    // ip.row would be the wrong index.
    return static_cast<long>(myDataArray_.size());
}

// The cell may have shown another line before, so colours, frame, text and visibility are all set
// again on each call.
ui::TableViewCellPtr NewStationDeatilViewConteoller::cellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& ip) {
    auto cell = BusRouteCell::dequeue(table);
    const base::Value& line = myDataArray_[static_cast<std::size_t>(ip.section)];
    BusRouteCell::showSizedLabel(*cell->routeL(), bus_look::shownText(line.get("LName")), 10, 10, 20);
    cell->routeL()->setTextColor(bus_look::kOrange);
    cell->detailOrFromL()->setTextColor(ui::Color::blackColor());
    cell->detailOrFromL()->setFrame(ui::Rect(10, 40, 190, 20));
    cell->detailOrFromL()->setText(bus_look::shownText(line.get("LDirection")));
    cell->detailOrFromL()->setHidden(false);
    // "Distince" is the key as this code reads it from the reply; correcting its spelling here
    // alone would lose the value.
    cell->showDistance(textOf(line.get("Distince")));
    return cell;
}

void NewStationDeatilViewConteoller::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    const base::Value& line = myDataArray_[static_cast<std::size_t>(ip.section)];
    // The screen is made by its name, so the name and both keys are plain strings the compiler
    // cannot check against the other class. LID goes through textOf because routeGuid is a string:
    // a number 812 becomes "812". With detailBool true, back on the line's screen returns here.
    auto detail = ScreenTable::makeScreen("NewRouteDetailViewController",
                                          {{"routeGuid", textOf(line.get("LID"))}, {"detailBool", true}});
    if (auto navigation = navigationController()) navigation->pushViewController(detail, ui::Animated::Yes);
}
