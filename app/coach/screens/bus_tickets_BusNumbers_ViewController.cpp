/*
 * Shows the coaches of one route and day, with a bar to change the day and an advert that can be
 * closed. The route, the day and the loaded coaches live in bus_tickets_CoreMgr, which this screen
 * shares with others; a day change writes there first and then loads again. loadBusNumbers empties
 * the shared list, asks the ticket engine and lets residueArrived fill it, after which the table
 * copies it into busMutArray_. Tapping a row stores that coach in the manager and opens the order
 * form, or the sign-in screen when nobody is signed in. The advert loads separately on its own
 * thread.
 */
#include "app/coach/screens/bus_tickets_BusNumbers_ViewController.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "app/account/record/InforResource.h"
#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/core/QVHTTPTicketEngine.h"
#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "app/coach/core/bus_tickets_CoreMgr.h"
#include "app/coach/screens/CoachSignIn.h"
#include "app/coach/screens/CoachTravelDay.h"
#include "app/coach/screens/bus_tickets_SubmitOrder_ViewController.h"
#include "app/kit/nav/ModalNavigation.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/nav/WebLinkPolicy.h"
#include "app/requests/NewPublicNetWorkClass.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// The layout is built for a width of 320 points and doesn't stretch with the view; positions such
// as the next-day button's are counted from this value.
constexpr double kBusWidth = 320;
constexpr double kDateBarHeight = 44;
// How far moveSubViewDownside moves the view's subviews.
constexpr double kSubviewShift = 44;
constexpr double kAdvertHeight = 60;
// The last seat count that still shows the row's badge: 9 shows it, 10 hides it.
constexpr int kFewSeats = 9;
constexpr std::size_t kLevelLength = 4;
// Both the width the name labels start with and the limit within which updateLaout measures the
// names, so a long name is cut at 100 points.
constexpr double kNameWidth = 100;

const ui::Color& busInk() {
    static const ui::Color colour = ui::Color::rgb255(59, 73, 88);
    return colour;
}

const ui::Color& busBlue() {
    static const ui::Color colour = ui::Color::rgb255(77, 188, 230);
    return colour;
}

std::shared_ptr<ui::Label> busLabel(const std::string& name, const ui::Rect& frame, const ui::Font& font,
                                    const ui::Color& colour) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setFont(font);
    label->setTextColor(colour);
    return label;
}

std::shared_ptr<ui::ImageView> busPicture(const std::string& name, const std::string& image, const ui::Rect& frame) {
    auto view = ui::ImageView::createWithImage(ui::Image::imageNamed(image));
    view->setName(name);
    view->setFrame(frame);
    return view;
}

// A schedule's value as text: a number as its digits, missing when absent
// or null. For the codes and the day, which go back to the server.
std::optional<std::string> residueText(const base::Dictionary& entry, std::string_view key) {
    const base::Value* value = entry.find(key);
    if (!value || value->isNull()) return std::nullopt;
    return value->stringValue();
}

// A schedule's text that the row shows as it is; missing when absent or of
// another kind (a number, a list, an object, null).
std::optional<std::string> residueShownText(const base::Dictionary& entry, std::string_view key) {
    const base::Value* value = entry.find(key);
    if (!value || !value->isString()) return std::nullopt;
    return *value->asString();
}

// The advert's entry, "list".
const base::Value* advertEntry(const base::Dictionary& reply) {
    const base::Value* list = reply.find("list");
    // Null for a "list" of another kind too, which makes advertText give an empty text in place of
    // reading from an array or a string.
    return list && list->isDictionary() ? list : nullptr;
}

// "errorCode" as text is "0" and the message under `messageKey` as text is
// empty (a missing or null message is not).
bool isGoodReply(const base::Dictionary& reply, std::string_view messageKey) {
    const base::Value* code = reply.find("errorCode");
    const base::Value* message = reply.find(messageKey);
    // The code is compared as text, so the number 0 and the text "0" both pass. The key is a
    // parameter because the replies name their message differently: "errorMsg" for the server
    // time, "errorMessage" for the advert.
    return code && code->stringValue() == "0" && message && message->stringValue().empty();
}

// "list"."Image", "Type" or "Url": only a text counts, so a numeric type 1
// is no type "1" and a value of another kind is no address.
std::string advertText(const base::Dictionary& reply, std::string_view key) {
    const base::Value* entry = advertEntry(reply);
    const std::string* text = entry ? entry->findString(key) : nullptr;
    return text ? *text : std::string();
}

// Takes what stands before the first colon and compares it in lower case, so "HTTPS:" passes and
// "tel:" doesn't.
bool isWebAddress(const std::string& address) {
    std::string scheme = address.substr(0, address.find(':'));
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 can be where char is signed.
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Without a colon, substr returns the whole text, so a bare "http" would match the scheme; the
    // test for the colon rejects it.
    return address.find(':') != std::string::npos && (scheme == "http" || scheme == "https");
}

}  // namespace

// ---- row ----

std::shared_ptr<bus_tickets_BusNumbers_TableViewCell> bus_tickets_BusNumbers_TableViewCell::create() {
    return adopt(new bus_tickets_BusNumbers_TableViewCell());
}

// Registers a function that makes a row, not a row itself, so loading the interface file gives a
// new row. The first line makes repeated calls harmless; cellForRowAtIndexPath relies on that.
void bus_tickets_BusNumbers_TableViewCell::registerInterfaceFileIfNeeded() {
    if (ui::NibRegistry::contains(kInterfaceFileName)) return;
    ui::NibRegistry::add(kInterfaceFileName,
                         [](ui::Responder*) { return std::vector<std::shared_ptr<ui::View>>{create()}; });
}

bus_tickets_BusNumbers_TableViewCell::bus_tickets_BusNumbers_TableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {}

// Builds the row once, with fixed places for everything but the two station names and the start
// icon, which updateLaout moves to fit each coach. The separator lies at y 79, directly under the
// container's 79 points, so it would disappear if the container were made to clip its subviews.
void bus_tickets_BusNumbers_TableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setBackgroundColor(ui::Color::clearColor());
    containerView_ = ui::View::create(ui::Rect(0, 0, kBusWidth, 79));
    containerView_->setName("containerView");
    contentView()->addSubview(containerView_);
    lblBusTime_ = busLabel("lblBusTime", ui::Rect(12, 10, 70, 26), ui::Font::boldSystemFontOfSize(22), busInk());
    imgStart_ = busPicture("imgStart", "bus_tickets_busnumbers_start.png", ui::Rect(0, 48, 14, 14));
    lblStart_ = busLabel("lblStart", ui::Rect(0, 44, kNameWidth, 22), ui::Font::systemFontOfSize(14), busInk());
    imgDirection_ = busPicture("imgDirection", "bus_tickets_busnumbers_direction.png", ui::Rect(130, 49, 20, 12));
    imgStop_ = busPicture("imgStop", "bus_tickets_busnumbers_stop.png", ui::Rect(155, 48, 14, 14));
    lblStop_ = busLabel("lblStop", ui::Rect(173, 44, kNameWidth, 22), ui::Font::systemFontOfSize(14), busInk());
    lblBusType_ = busLabel("lblBusType", ui::Rect(95, 12, 90, 22), ui::Font::systemFontOfSize(13), ui::Color::grey255(120));
    lblPrice_ = busLabel("lblPrice", ui::Rect(200, 8, 100, 28), ui::Font::boldSystemFontOfSize(20),
                         ui::Color::rgb255(255, 128, 0));
    lblPrice_->setTextAlignment(ui::TextAlignment::Right);
    lblRemainingTicketCount_ =
        busLabel("lblRemainingTicketCount", ui::Rect(240, 44, 60, 22), ui::Font::systemFontOfSize(14), busBlue());
    lblRemainingTicketCount_->setTextAlignment(ui::TextAlignment::Right);
    imgBadge_ = busPicture("imgBadge", "bus_tickets_busnumbers_badge.png", ui::Rect(300, 46, 16, 16));
    imgCellSeperator_ = busPicture("imgCellSeperator", "bus_tickets_PickFrom_cell_seperator.png",
                                   ui::Rect(0, 79, kBusWidth, 1));
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{
             lblBusTime_, imgStart_, lblStart_, imgDirection_, imgStop_, lblStop_, lblBusType_, lblPrice_,
             lblRemainingTicketCount_, imgBadge_, imgCellSeperator_}) {
        containerView_->addSubview(part);
    }
}

// Rows are reused, so every text is written on every call: a missing value becomes an empty text
// and can't leave the previous coach's value standing. The badge is set each time for the same
// reason.
void bus_tickets_BusNumbers_TableViewCell::showBus(const bus_tickets_bus_number& bus) {
    containerView_->setBackgroundColor(ui::Color::whiteColor());
    lblStart_->setText(bus.fromSiteName.value_or(""));
    lblStop_->setText(bus.stopSiteName.value_or(""));
    lblBusTime_->setText(bus.startTime.value_or(""));
    lblRemainingTicketCount_->setText(bus.leftTicketCount.value_or(""));
    lblBusType_->setText(bus.level.value_or(""));
    lblPrice_->setText(bus.fullPrice.value_or(""));
    // Has to come after the two names are set, because it measures the labels' current texts.
    updateLaout();
    // A missing count is read as 0, and so is a text that doesn't start with a number; both show
    // the badge. "15" hides it.
    const int seats = std::atoi(bus.leftTicketCount.value_or("0").c_str());
    imgBadge_->setHidden(seats > kFewSeats);
}

// Sets the start name against the left side of the arrow and its icon before it, while the stop
// name keeps its left edge and changes only in size. With the arrow at 130, a start name 42.5 wide
// begins at floor(130 - 5 - 42.5) = 82, and the 14-point icon at 82 - 5 - 14 = 63. A name of the
// full 100 points begins at 25, its icon at 6, so both still fit in the row. Rounding down keeps
// the edges on whole points.
void bus_tickets_BusNumbers_TableViewCell::updateLaout() {
    // Measured within 100 points of width and the label's own height, so a
    // name takes the height of its text line, not the label's.
    const auto measure = [](const ui::Label& label) {
        return ui::TextMetrics::sizeWithFont(label.text(), label.font(),
                                             ui::Size(kNameWidth, label.frame().size.height),
                                             ui::LineBreakMode::TruncateTail);
    };
    const ui::Size start = measure(*lblStart_);
    ui::Rect startFrame = lblStart_->frame();
    startFrame.origin.x = std::floor(imgDirection_->frame().origin.x - 5 - start.width);
    startFrame.size = start;
    lblStart_->setFrame(startFrame);
    ui::Rect iconFrame = imgStart_->frame();
    // Uses the start name's new left edge, so the name must be placed before its icon.
    iconFrame.origin.x = std::floor(startFrame.origin.x - 5 - iconFrame.size.width);
    imgStart_->setFrame(iconFrame);
    ui::Rect stopFrame = lblStop_->frame();
    stopFrame.size = measure(*lblStop_);
    lblStop_->setFrame(stopFrame);
    lblStart_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    lblStop_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
}

// ---- screen ----

std::shared_ptr<bus_tickets_BusNumbers_ViewController> bus_tickets_BusNumbers_ViewController::create() {
    return std::shared_ptr<bus_tickets_BusNumbers_ViewController>(new bus_tickets_BusNumbers_ViewController());
}

std::string bus_tickets_BusNumbers_ViewController::navBarBGImageName() {
    return ui::DeviceProfile::current().systemVersionFloat() >= 7 ? "bus_tickets_navbar_bg_altIOS7.png"
                                                                   : "bus_tickets_navbar_bg_alt.png";
}

// Turns one entry of the engine's reply into the record that the rows and the order form use. The
// day and the codes may arrive as numbers and are kept as digits; the times, names, level and
// price count only when they are texts and are otherwise left unset, which showBus shows as empty.
bus_tickets_bus_number bus_tickets_BusNumbers_ViewController::busFromResidue(const base::Dictionary& entry) {
    bus_tickets_bus_number bus;
    bus.fromSiteName = residueShownText(entry, "beginstation");
    bus.stopSiteName = residueShownText(entry, "endstation");
    bus.startDate = residueText(entry, "departdate");
    bus.startTime = residueShownText(entry, "departtime");
    const base::Value* seats = entry.find("remainseats");
    // Unlike the other fields, the count is never left unset: a missing or null value becomes "0".
    bus.leftTicketCount = base::format("%d", seats && !seats->isNull() ? seats->intValue() : 0);
    bus.level = residueShownText(entry, "vehiclelvl");
    // Cut only when there is a level, so an unset one stays unset and isn't turned into an empty
    // text.
    if (bus.level) bus.level = base::text::substringToIndex(*bus.level, kLevelLength);
    bus.fullPrice = residueShownText(entry, "fullprice");
    bus.busNumber = residueText(entry, "schedulecode");
    bus.stopSiteCode = residueText(entry, "reachstationcode");
    return bus;
}

// Builds the views from the back to the front: the scroll view first, since the date bar, the
// advert and the list are added to it, and the spinner last, on the view itself, so that it lies
// over the content and doesn't scroll. No coaches are asked for here; viewWillAppear does that.
void bus_tickets_BusNumbers_ViewController::viewDidLoad() {
    bus_tickets_BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::grey255(248));
    busMutArray_.clear();
    // Whole seconds since 1970 by the device's clock, until finishRequestServerTimeData puts the
    // server's time in its place.
    currentTime_ = static_cast<std::int32_t>(rt::now().timeIntervalSince1970());
    contentScrollView_ = ui::ScrollView::create(view()->bounds());
    contentScrollView_->setName("contentScrollView");
    view()->addSubview(contentScrollView_);
    buildDateBar();
    buildAdvert();
    buildList();
    buildSpinner();
    // The request is started before the advert's state is reset at the end of this method. That
    // order works because the answer is delivered through the main queue and so can't run until
    // viewDidLoad has returned.
    reloadCurrentADData();
    auto tap = ui::TapGestureRecognizer::create(sharedFromThis<bus_tickets_BusNumbers_ViewController>(),
                                                &bus_tickets_BusNumbers_ViewController::onDateContainerTapped);
    // Touches on the bar still go on to the views inside it, so the day buttons keep working
    // beside the tap that opens the calendar.
    tap->setCancelsTouchesInView(false);
    viewDateContainer_->addGestureRecognizer(tap);
    adDic_.reset();
    adButton_->setEnabled(false);
}

void bus_tickets_BusNumbers_ViewController::buildDateBar() {
    viewDateContainer_ = ui::View::create(ui::Rect(0, 0, kBusWidth, kDateBarHeight));
    viewDateContainer_->setName("viewDateContainer");
    viewDateContainer_->setBackgroundColor(ui::Color::whiteColor());
    contentScrollView_->addSubview(viewDateContainer_);
    lblDate_ = busLabel("lblDate", ui::Rect(70, 4, 180, 20), ui::Font::boldSystemFontOfSize(16), busInk());
    lblDate_->setTextAlignment(ui::TextAlignment::Center);
    lblWeekDay_ = busLabel("lblWeekDay", ui::Rect(70, 24, 180, 16), ui::Font::systemFontOfSize(12),
                           ui::Color::grey255(120));
    lblWeekDay_->setTextAlignment(ui::TextAlignment::Center);
    viewDateContainer_->addSubview(lblDate_);
    viewDateContainer_->addSubview(lblWeekDay_);
    auto self = sharedFromThis<bus_tickets_BusNumbers_ViewController>();
    // The tag tells onBtnchangeDateClicked the direction: 1 steps back, and it treats any other
    // value as a step forward. The buttons take 0 to 60 and 260 to 320, and the labels between
    // them 70 to 250.
    const auto dayButton = [&](const std::string& name, long tag, double x) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setName(name);
        button->setTag(tag);
        button->setFrame(ui::Rect(x, 0, 60, kDateBarHeight));
        button->addTarget(self, &bus_tickets_BusNumbers_ViewController::onBtnchangeDateClicked,
                          ui::ControlEvent::TouchUpInside);
        viewDateContainer_->addSubview(button);
        return button;
    };
    btnPrevious_ = dayButton("btnPrevious", 1, 0);
    btnNext_ = dayButton("btnNext", 2, kBusWidth - 60);
}

void bus_tickets_BusNumbers_ViewController::buildAdvert() {
    adContainerView_ = ui::View::create(ui::Rect(0, kDateBarHeight, kBusWidth, kAdvertHeight));
    adContainerView_->setName("adContainerView");
    // Needed for closing: OnRemvoeAdClicked shrinks the container to height 0, and without
    // clipping the picture and the buttons would stay visible outside it during the animation.
    adContainerView_->setClipsToBounds(true);
    contentScrollView_->addSubview(adContainerView_);
    imgAD_ = busPicture("imgAD", "bus_tickets_busnumbers_ad_default.png", ui::Rect(0, 0, kBusWidth, kAdvertHeight));
    adContainerView_->addSubview(imgAD_);
    auto self = sharedFromThis<bus_tickets_BusNumbers_ViewController>();
    adButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    adButton_->setName("adButton");
    adButton_->setFrame(ui::Rect(0, 0, kBusWidth, kAdvertHeight));
    adButton_->addTarget(self, &bus_tickets_BusNumbers_ViewController::ad, ui::ControlEvent::TouchUpInside);
    // Covers the whole picture. The close button is added after it and so lies on top, which gives
    // the 30-point corner to closing and the rest to opening the advert.
    adContainerView_->addSubview(adButton_);
    adCloseButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    adCloseButton_->setName("adCloseButton");
    adCloseButton_->setFrame(ui::Rect(kBusWidth - 30, 0, 30, 30));
    adCloseButton_->setTitle("×", ui::ControlState::Normal);
    adCloseButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    adCloseButton_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(20));
    adCloseButton_->addTarget(self, &bus_tickets_BusNumbers_ViewController::OnRemvoeAdClicked,
                              ui::ControlEvent::TouchUpInside);
    adContainerView_->addSubview(adCloseButton_);
}

// The list starts under the date bar and the advert, at 44 + 60 = 104, and reaches down to the
// view's height: 464 points in a view 568 high. When the advert is closed, OnRemvoeAdClicked gives
// its 60 points to the list.
void bus_tickets_BusNumbers_ViewController::buildList() {
    const double top = kDateBarHeight + kAdvertHeight;
    busNumbersTblView_ =
        ui::TableView::create(ui::Rect(0, top, kBusWidth, view()->bounds().size.height - top));
    busNumbersTblView_->setName("busNumbersTblView");
    busNumbersTblView_->setSeparatorStyle(ui::SeparatorStyle::None);
    busNumbersTblView_->setRowHeight(kRowHeight);
    auto self = sharedFromThis<bus_tickets_BusNumbers_ViewController>();
    busNumbersTblView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    busNumbersTblView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    contentScrollView_->addSubview(busNumbersTblView_);
    imgNoBusNumberFound_ = ui::ImageView::createWithImage(ui::Image::imageNamed("bus_tickets_busnumbers_nobus.png"));
    imgNoBusNumberFound_->setName("imgNoBusNumberFound");
    imgNoBusNumberFound_->setHidden(true);
    // Shares its parent with the list, so updateNoBusNumberStatus can copy the list's centre
    // without converting coordinates.
    contentScrollView_->addSubview(imgNoBusNumberFound_);
}

void bus_tickets_BusNumbers_ViewController::buildSpinner() {
    spinnerView_ = busPicture("spinnerView", "bus_tickets_busnumbers_loadspinner.png", {});
    spinnerShadow_ = busPicture("spinnerShadow", "bus_tickets_busnumbers_loadspinner_shadow.png", {});
    // The pictures were made with empty frames and take their images' own sizes here. This must
    // come before the centring, because the shadow's place is worked out from both heights. A
    // picture without an image keeps its empty frame.
    if (auto image = spinnerView_->image()) spinnerView_->setFrame(ui::Rect(ui::Point(), image->size()));
    if (auto image = spinnerShadow_->image()) spinnerShadow_->setFrame(ui::Rect(ui::Point(), image->size()));
    const ui::Rect bounds = view()->bounds();
    spinnerView_->setCenter(ui::Point(bounds.size.width / 2, bounds.size.height / 2 - 64));
    const ui::Point wheel = spinnerView_->center();
    spinnerShadow_->setCenter(ui::Point(
        wheel.x, wheel.y + spinnerView_->frame().size.height / 2 + spinnerShadow_->frame().size.height / 2));
    spinnerView_->setHidden(true);
    spinnerShadow_->setHidden(true);
    view()->addSubview(spinnerView_);
    view()->addSubview(spinnerShadow_);
}

// Runs at each appearance, not just the first, so the screen loads again after the calendar or the
// order form closes. That is how a day picked in the calendar takes effect: the picker's callback
// only stores it. The title and the date bar are refreshed first, from the same manager values
// that the request uses.
void bus_tickets_BusNumbers_ViewController::viewWillAppear(bool animated) {
    bus_tickets_BaseViewController::viewWillAppear(animated);
    ViewControllerBusTickets::autoAdjustScrollView(*this);
    showTitle();
    setupDateSection();
    loadBusNumbers();
    // The content starts below the status and navigation bars (64 points)
    // from system 7 on, below the navigation bar (44) before.
    const bool system7 = ui::DeviceProfile::current().systemVersionFloat() >= 7;
    // The inset below is set by hand; with the automatic adjustment left on, the system would add
    // its own for the bars and push the content down twice.
    if (system7) setAutomaticallyAdjustsScrollViewInsets(false);
    contentScrollView_->setContentInset(ui::EdgeInsets(system7 ? 64 : 44, 0, 0, 0));
    // Lets the last row scroll clear of the module's tab bar, which is 49 points high.
    busNumbersTblView_->setContentInset(ui::EdgeInsets(0, 0, 49, 0));
}

// Makes a new label each time, since the route in the manager may have changed between
// appearances. A missing name counts as empty, so with neither name set the title is just "-".
void bus_tickets_BusNumbers_ViewController::showTitle() {
    auto manager = bus_tickets_CoreMgr::instance();
    auto title = busLabel("bus_tickets_route_title", {}, ui::Font::systemFontOfSize(18), busBlue());
    title->setText(base::format("%@-%@", manager->selectedFromSiteName().value_or(""),
                                manager->selectedDstName().value_or("")));
    title->setBackgroundColor(ui::Color::clearColor());
    title->sizeToFit();
    // The natural width is known only after sizeToFit. A title within the limit keeps it; a longer
    // one is set to the fixed width, where the end of the text is cut.
    if (title->frame().size.width > kTitleLimit) {
        ui::Rect frame = title->frame();
        frame.size.width = kTruncatedTitleWidth;
        title->setFrame(frame);
        title->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    }
    navigationItem()->setTitleView(title);
}

void bus_tickets_BusNumbers_ViewController::setupDateSection() {
    // Without a chosen day the bar shows today but doesn't store it; loadBusNumbers and the step
    // buttons use the same fallback, so all of them work with the same day.
    const base::Date day = bus_tickets_CoreMgr::instance()->selectedBusDate().value_or(coach::today());
    lblDate_->setText(fnd::DateFormatter("yyyy-MM-dd").stringFromDate(day));
    lblWeekDay_->setText(bus_tickets_CommonMgr::getWeekDayFromDate(day));
    const int ahead = coach::daysFromToday(day);
    // Any day but today, one already past included, offers the step back
    // (which refuses to go before today).
    const bool previous = ahead != 0;
    btnPrevious_->setEnabled(previous);
    btnPrevious_->setImage(ui::Image::imageNamed(previous ? "bus_tickets_busnumbers_header_prevday_active.png"
                                                          : "bus_tickets_busnumbers_header_prevday.png"),
                           ui::ControlState::Normal);
    // With 30 bookable days the last is 29 days ahead: at 28 the button is on, at 29 it is off.
    // onBtnchangeDateClicked relies on this, as it doesn't test the upper end itself.
    const bool next = ahead < coach::kBookableDays - 1;
    btnNext_->setEnabled(next);
    btnNext_->setImage(ui::Image::imageNamed(next ? "bus_tickets_busnumbers_header_nextday_active.png"
                                                  : "bus_tickets_busnumbers_header_nextday.png"),
                       ui::ControlState::Normal);
}

// Starts a fresh load for the manager's route and day. The old coaches are removed from the
// manager before the reload, so the table is empty while the spinner runs and a coach of the
// previous day can't be tapped.
void bus_tickets_BusNumbers_ViewController::loadBusNumbers() {
    auto manager = bus_tickets_CoreMgr::instance();
    ViewControllerBusTickets::startSpin(*this, spinnerView_, spinnerShadow_);
    manager->setCurrentBusNumbers({});
    busNumbersTblView_->reloadData();
    // Numbers this load so that both callbacks can tell whether it is still the latest. If the
    // user steps on while load 4 is waiting, load 5 begins; an answer to 4 then finds 5 in
    // loadSerial_ and is ignored, so it can neither fill in the wrong day nor stop the spinner of
    // the newer load.
    const std::uint64_t serial = ++loadSerial_;
    const base::Date day = manager->selectedBusDate().value_or(coach::today());
    QVHTTPTicketEngine::getInstance()->getResidueQueryWithReachStationCode(
        manager->selectedDstCode(), manager->selectedFromAreaCode(), day,
        base::guard(weak_from_this(),
                    [serial](ui::Responder& responder, const auto&, const auto& reply) {
                        auto& screen = static_cast<bus_tickets_BusNumbers_ViewController&>(responder);
                        if (serial == screen.loadSerial_) screen.residueArrived(reply);
                    }),
        base::guard(weak_from_this(), [serial](ui::Responder& responder, const auto&, const auto&) {
            auto& screen = static_cast<bus_tickets_BusNumbers_ViewController&>(responder);
            if (serial == screen.loadSerial_) screen.residueFailed();
        }));
    // The operator's schedule query goes beside it; its answer is not used.
    manager->queryBusData(day, manager->selectedFromAreaCode(), manager->selectedFromSiteName(),
                          manager->selectedDstName(), [](const std::optional<std::string>&) {});
}

// A reply without a "data" list counts as no coaches, and entries that aren't objects are skipped,
// so one odd entry doesn't cost the rest of the list.
void bus_tickets_BusNumbers_ViewController::residueArrived(const std::optional<base::Value>& reply) {
    std::vector<bus_tickets_bus_number> buses;
    if (const base::Array* entries = reply ? reply->findArray("data") : nullptr) {
        for (const auto& entry : *entries) {
            if (const base::Dictionary* fields = entry.asDictionary()) buses.push_back(busFromResidue(*fields));
        }
    }
    // Stored before the steps below, because both the "no coach" picture and the table's row count
    // are read from the manager.
    bus_tickets_CoreMgr::instance()->setCurrentBusNumbers(std::move(buses));
    stopSpinner();
    updateNoBusNumberStatus();
    busNumbersTblView_->reloadData();
}

// No reload is needed: loadBusNumbers has already emptied the list and the table, so the status
// update finds no coaches and shows the same picture as an empty answer.
void bus_tickets_BusNumbers_ViewController::residueFailed() {
    updateNoBusNumberStatus();
    stopSpinner();
}

void bus_tickets_BusNumbers_ViewController::stopSpinner() {
    ViewControllerBusTickets::stopSpin(*this, spinnerView_, spinnerShadow_);
}

// Shows either the list or the picture, never both. The centre is copied each time the list is
// empty, since closing the advert moves and enlarges the list.
void bus_tickets_BusNumbers_ViewController::updateNoBusNumberStatus() {
    const bool empty = bus_tickets_CoreMgr::instance()->currentBusNumbers().empty();
    busNumbersTblView_->setHidden(empty);
    imgNoBusNumberFound_->setHidden(!empty);
    if (empty) imgNoBusNumberFound_->setCenter(busNumbersTblView_->center());
}

void bus_tickets_BusNumbers_ViewController::onDateContainerTapped() {
    auto calendar = bus_tickets_PickDateViewController::initWithSunday(true);
    calendar->setDelegate(std::static_pointer_cast<bus_tickets_PickDateViewControllerDelegate>(
        sharedFromThis<bus_tickets_BusNumbers_ViewController>()));
    if (auto navigation = navigationController()) navigation->pushViewController(calendar, ui::Animated::Yes);
}

// Takes the calendar's choice and closes the calendar in either case. A past day brings the alert
// and leaves the earlier choice in place; any other is stored as the start of its day. Nothing is
// loaded here, as viewWillAppear does so on return.
void bus_tickets_BusNumbers_ViewController::bus_tickets_PickDateViewController_didPickDate(
    bus_tickets_PickDateViewController&, base::Date day) {
    if (coach::daysFromToday(day) < 0) {
        ViewControllerBusTickets::showAlert(bus_tickets_PickDateViewController::kPastDay);
    } else {
        bus_tickets_CoreMgr::instance()->setSelectedBusDate(coach::dayOf(day));
    }
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void bus_tickets_BusNumbers_ViewController::onBtnchangeDateClicked(ui::Button& sender) {
    auto manager = bus_tickets_CoreMgr::instance();
    const base::Date day = manager->selectedBusDate().value_or(coach::today());
    const int ahead = coach::daysFromToday(day);
    if (sender.tag() == 1) {
        // The back button is on for a day already past as well, so the refusal has to be made
        // here. From tomorrow (1 ahead) the step leads to today; from today or earlier it shows
        // the alert and neither changes the day nor loads.
        if (ahead <= 0) {
            ViewControllerBusTickets::showAlert(bus_tickets_PickDateViewController::kPastDay);
            return;
        }
        manager->setSelectedBusDate(coach::addDays(day, -1));
    } else {
        // The button is off at the last bookable day; nothing steps past it.
        manager->setSelectedBusDate(coach::addDays(day, 1));
    }
    // Both calls read the day from the manager, so they follow the change; the first also switches
    // the buttons off at the ends of the range.
    setupDateSection();
    loadBusNumbers();
}

// ---- the advert ----

void bus_tickets_BusNumbers_ViewController::reloadCurrentADData() {
    // The call for the advert returns its reply directly, so it runs on a thread of its own to
    // keep the main thread free. The thread holds the screen weakly and doesn't prolong its life;
    // the views are touched back on the main queue, and only if the screen still exists.
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    rt::Thread::detach([weak] {
        auto reply = NewPublicNetWorkClass().getTicketsADData();
        rt::DispatchQueue::main()->async(base::guard(weak, [reply](ui::Responder& responder) {
            static_cast<bus_tickets_BusNumbers_ViewController&>(responder).finishReloadCurrentADData(reply);
        }));
    });
}

// Moves each direct subview from where it now stands, so the effect adds up: two calls move them
// by 88 points. Views inside the scroll view move along with it.
void bus_tickets_BusNumbers_ViewController::moveSubViewDownside() {
    for (const auto& subview : view()->subviews()) {
        ui::Rect frame = subview->frame();
        frame.origin.y += kSubviewShift;
        subview->setFrame(frame);
    }
}

// The spinner stops whatever the reply says. A bad reply leaves the current time as it was, while
// a good one without a "time" sets it to 0.
void bus_tickets_BusNumbers_ViewController::finishRequestServerTimeData(const std::optional<base::Value>& reply) {
    stopSpinner();
    const base::Dictionary* fields = reply ? reply->asDictionary() : nullptr;
    if (!fields || !isGoodReply(*fields, "errorMsg")) return;
    const base::Value* data = fields->find("data");
    const base::Value* time = data ? data->find("time") : nullptr;
    currentTime_ = static_cast<std::int32_t>(time ? time->integerValue() : 0);
    busNumbersTblView_->reloadData();
}

// The advert becomes tappable only here. After a bad reply the default picture stays, the button
// remains off and adDic_ unset, so ad has nothing to open.
void bus_tickets_BusNumbers_ViewController::finishReloadCurrentADData(const std::optional<base::Value>& reply) {
    const base::Dictionary* fields = reply ? reply->asDictionary() : nullptr;
    if (!fields || !isGoodReply(*fields, "errorMessage")) return;
    adButton_->setEnabled(true);
    // The whole reply is kept, because ad reads the type and the address from it when the user
    // taps.
    adDic_ = *fields;
    sdk::setImageWithURL(imgAD_, advertText(*fields, "Image"),
                         ui::Image::imageNamed("bus_tickets_busnumbers_ad_default.png"));
}

void bus_tickets_BusNumbers_ViewController::ad(ui::Button&) {
    if (!adDic_) return;
    const std::string type = advertText(*adDic_, "Type");
    const std::string address = advertText(*adDic_, "Url");
    // Only web addresses open, in the application or handed to the system.
    if (!isWebAddress(address)) return;
    // Type "1" opens the page inside the application, type "2" hands the address to the system if
    // the link policy allows it, and with any other type the tap does nothing.
    if (type == "1") {
        setShareBool(true);
        openAdvertPage(address);
    } else if (type == "2" && WebLinkPolicy::mayHandOff(address)) {
        setShareBool(true);
        ui::Application::shared().openURL(address);
    }
}

void bus_tickets_BusNumbers_ViewController::openAdvertPage(const std::string& address) {
    // The web screen is made by name through the screen table and gets its address as the
    // "requestUrl" property.
    auto page = ScreenTable::makeScreen(kWebScreen, base::Dictionary{{"requestUrl", address}});
    presentViewController(page, ui::Animated::Yes);
}

// Slides the list up over the advert's place while the advert shrinks, then removes the advert.
// With the first layout the list goes from y 104 to 44 and, in a view 568 high, from 464 to 524
// points, so its bottom edge stays where it was. Once the container has no parent, the call does
// nothing.
void bus_tickets_BusNumbers_ViewController::OnRemvoeAdClicked(ui::Button&) {
    auto container = adContainerView_;
    auto list = busNumbersTblView_;
    if (!container || !container->superview()) return;
    ui::View::animateWithDuration(
        kAdvertCloseDuration,
        [container, list] {
            // Read before the container's frame is changed, since the list needs the advert's
            // height from before it is set to 0.
            const ui::Rect box = container->frame();
            ui::Rect listFrame = list->frame();
            listFrame.origin.y = box.origin.y;
            listFrame.size.height += box.size.height;
            list->setFrame(listFrame);
            container->setFrame(ui::Rect(box.origin.x, box.origin.y, box.size.width, 0));
        },
        [container](bool) { container->removeFromSuperview(); });
}

// ---- the list ----

long bus_tickets_BusNumbers_ViewController::numberOfRowsInSection(ui::TableView&, long) {
    // The table works on a copy taken when it asks for the count. Rows and taps index this copy,
    // so they still match what is shown if the manager's list is changed before the next reload.
    busMutArray_ = bus_tickets_CoreMgr::instance()->currentBusNumbers();
    return static_cast<long>(busMutArray_.size());
}

ui::TableViewCellPtr bus_tickets_BusNumbers_ViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& indexPath) {
    using Row = bus_tickets_BusNumbers_TableViewCell;
    // Comes back empty until the row type is registered with this table; the block below then
    // registers it and asks again. Creating a row directly is the last resort, so that a row is
    // returned in any case.
    auto cell = std::dynamic_pointer_cast<Row>(table.dequeueReusableCellWithIdentifier(Row::kIdentifier));
    if (!cell) {
        // First use: the table learns to load rows from the interface file.
        Row::registerInterfaceFileIfNeeded();
        table.registerNib(Row::kInterfaceFileName, Row::kIdentifier);
        cell = std::dynamic_pointer_cast<Row>(table.dequeueReusableCellWithIdentifier(Row::kIdentifier));
        if (!cell) cell = Row::create();
    }
    cell->showBus(busMutArray_[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

// Turns a tap into an order for that coach. While animating() is true the tap only clears the
// highlight. Without a signed-in user the sign-in screen opens and the coach isn't stored, so the
// row has to be tapped again afterwards.
void bus_tickets_BusNumbers_ViewController::didSelectRowAtIndexPath(ui::TableView& table,
                                                                    const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, ui::Animated::Yes);
    if (animating()) return;
    if (InforResource::signedInUser()) {
        auto manager = bus_tickets_CoreMgr::instance();
        // The reset comes before the coach is stored, so that it clears what an earlier order left
        // and can't undo the new choice. The form is created after both.
        manager->resetOrderInformation();
        manager->setCurrentBusNumber(busMutArray_[static_cast<std::size_t>(indexPath.row)]);
        auto form = bus_tickets_SubmitOrder_ViewController::create();
        form->setHidesBottomBarWhenPushed(true);
        if (auto navigation = navigationController()) navigation->pushViewController(form, ui::Animated::Yes);
        return;
    }
    coach::presentSignIn(sharedFromThis<ui::ViewController>());
}
