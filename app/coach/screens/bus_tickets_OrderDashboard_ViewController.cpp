/*
 * Builds the coach search form, with departure, destination and day, above a history of earlier
 * routes. The chosen values live in the shared bus_tickets_CoreMgr and the controls mirror them,
 * so the pickers' answers and a tap on a history row write to both. Names run against the roles
 * here: txtTo_ and btnPickTo_ form the departure row, while btnPickFrom_ is the destination. A
 * search records the route in the history, starts watching for the paid notification and pushes
 * the list of buses; once the order is paid, the stack is cut back and the order detail opens.
 */
#include "app/coach/screens/bus_tickets_OrderDashboard_ViewController.h"

#include <vector>

#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/base/bus_tickets_AlertView.h"
#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "app/coach/core/bus_tickets_CoreMgr.h"
#include "app/coach/core/bus_tickets_favorite_route.h"
#include "app/coach/screens/CoachTravelDay.h"
#include "app/coach/screens/bus_tickets_BusNumbers_ViewController.h"
#include "app/coach/screens/bus_tickets_ConfirmOrder_ViewController.h"
#include "app/kit/frame/QVAlertView.h"
#include "platform/base/Format.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Layout in the scroll view's coordinates, each block placed from the one above, so a change of
// row height moves all that follows. With these values the search button is at 12 + 132 + 14 =
// 158, the history title at 212 and the history table at 238.
constexpr double kFormX = 10;
constexpr double kFormWidth = 300;
constexpr double kFormRowHeight = 44;
constexpr double kFormTop = 12;
constexpr double kValueX = 95;
constexpr double kSearchTop = kFormTop + 3 * kFormRowHeight + 14;
constexpr double kHistoryTitleTop = kSearchTop + 54;
constexpr double kHistoryTop = kHistoryTitleTop + 26;
// Room for four history rows; further routes are reached by scrolling inside the table.
constexpr double kHistoryHeight = 4 * bus_tickets_OrderDashboard_ViewController::kHistoryRowHeight;
constexpr double kAdvertTop = kHistoryTop + kHistoryHeight + 10;

// Built on first use, so no colour has to be constructed while the program's static objects are
// being set up.
const ui::Color& dashboardInk() {
    static const ui::Color colour = ui::Color::rgb255(59, 73, 88);
    return colour;
}

bool dashboardOnSystem7() { return ui::DeviceProfile::current().systemVersionFloat() >= 7; }

std::shared_ptr<ui::Label> formCaption(const std::string& text, double y) {
    auto label = ui::Label::create(ui::Rect(kFormX + 12, y, 80, kFormRowHeight));
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setTextColor(ui::Color::grey255(120));
    return label;
}

}  // namespace

// ---- history row ----

std::shared_ptr<bus_tickets_HistoricSearchItemTableViewCell> bus_tickets_HistoricSearchItemTableViewCell::create() {
    return adopt(new bus_tickets_HistoricSearchItemTableViewCell());
}

// Safe to call repeatedly: a name already in the registry is left alone. The registered function
// builds a new row on each call, so rows are not shared between places in the table.
void bus_tickets_HistoricSearchItemTableViewCell::registerInterfaceFileIfNeeded() {
    if (ui::NibRegistry::contains(kInterfaceFileName)) return;
    ui::NibRegistry::add(kInterfaceFileName,
                         [](ui::Responder*) { return std::vector<std::shared_ptr<ui::View>>{create()}; });
}

bus_tickets_HistoricSearchItemTableViewCell::bus_tickets_HistoricSearchItemTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {}

void bus_tickets_HistoricSearchItemTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setBackgroundColor(ui::Color::clearColor());
    // As high as the row, so the text sits in its middle; 15 + 270 = 285 leaves the same margin of
    // 15 on the right of the 300 wide table.
    lblContent_ = ui::Label::create(ui::Rect(15, 0, 270, bus_tickets_OrderDashboard_ViewController::kHistoryRowHeight));
    lblContent_->setName("lblContent");
    lblContent_->setFont(ui::Font::systemFontOfSize(14));
    lblContent_->setTextColor(dashboardInk());
    contentView()->addSubview(lblContent_);
}

// ---- dashboard ----

std::shared_ptr<bus_tickets_OrderDashboard_ViewController> bus_tickets_OrderDashboard_ViewController::create() {
    return std::shared_ptr<bus_tickets_OrderDashboard_ViewController>(new bus_tickets_OrderDashboard_ViewController());
}

// The notification centre forgets an observer that has gone (its weak
// reference expired); the destructor must not reach the centre, which may
// already be gone when the application ends.
bus_tickets_OrderDashboard_ViewController::~bus_tickets_OrderDashboard_ViewController() = default;

std::optional<std::string> bus_tickets_OrderDashboard_ViewController::titleImageViewName() {
    return ViewControllerBusTickets::kDashboardTitleImage;
}

std::optional<std::string> bus_tickets_OrderDashboard_ViewController::backImageName() {
    return "bus_tickets_navbar_leftarrow_white.png";
}

// System 7 and later get the picture made for the transparent bar. The version test is shared with
// viewWillAppear, so picture and inset follow the same rule.
std::string bus_tickets_OrderDashboard_ViewController::navBarBGImageName() {
    return dashboardOnSystem7() ? "bus_tickets_navbar_bg_transparentIOS7.png" : "bus_tickets_navbar_bg.png";
}

// The order matters: the scroll view comes first because both build methods add to it, and the
// manager's values come last because they are written into the finished controls.
void bus_tickets_OrderDashboard_ViewController::viewDidLoad() {
    bus_tickets_BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::grey255(248));
    scrollviewContainer_ = ui::ScrollView::create(view()->bounds());
    scrollviewContainer_->setName("scrollviewContainer");
    view()->addSubview(scrollviewContainer_);
    buildForm();
    buildHistory();

    auto manager = bus_tickets_CoreMgr::instance();
    // Each load of the view starts from today, whatever day was chosen before; the route, in
    // contrast, is taken over from the manager.
    manager->setSelectedBusDate(coach::today());
    manager->loadFavoriteRoutes();
    // The form shows what the manager holds (a route chosen before stays).
    if (manager->selectedFromSiteName()) txtTo_->setText(*manager->selectedFromSiteName());
    // Without a stored destination the button keeps the prompt given in buildForm, which the
    // search reads as "nothing chosen".
    if (manager->selectedDstName()) btnPickFrom_->setTitle(*manager->selectedDstName(), ui::ControlState::Normal);
    showSelectedDay();
}

// Makes a button over the value column of one form row and adds it to the scroll view itself, so
// callers must not add it again. The width is 10 + 300 - 95 - 10 = 205, which ends 10 short of the
// card's right edge.
std::shared_ptr<ui::Button> bus_tickets_OrderDashboard_ViewController::formButton(const std::string& name, double y) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName(name);
    button->setFrame(ui::Rect(kValueX, y, kFormX + kFormWidth - kValueX - 10, kFormRowHeight));
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(16));
    button->setTitleColor(dashboardInk(), ui::ControlState::Normal);
    scrollviewContainer_->addSubview(button);
    return button;
}

void bus_tickets_OrderDashboard_ViewController::buildForm() {
    auto card = ui::View::create(ui::Rect(kFormX, kFormTop, kFormWidth, 3 * kFormRowHeight));
    card->setName("bus_tickets_form");
    card->setBackgroundColor(ui::Color::whiteColor());
    card->layer().setCornerRadius(6);
    card->layer().setBorderWidth(1);
    card->layer().setBorderColor(ui::Color::grey255(221));
    scrollviewContainer_->addSubview(card);
    // Two lines part the three rows, at 12 + 44 = 56 and 12 + 88 = 100.
    for (int line = 1; line < 3; ++line) {
        auto rule = ui::View::create(ui::Rect(kFormX + 10, kFormTop + line * kFormRowHeight, kFormWidth - 20, 1));
        rule->setBackgroundColor(ui::Color::grey255(230));
        scrollviewContainer_->addSubview(rule);
    }
    // The order of the captions fixes what each row means: departure, destination, date. The
    // controls below are placed by the same row numbers and have to keep to it.
    const char* captions[] = {"出发站", "目的地", "出发日期"};
    for (int row = 0; row < 3; ++row) {
        scrollviewContainer_->addSubview(formCaption(captions[row], kFormTop + row * kFormRowHeight));
    }

    auto self = sharedFromThis<bus_tickets_OrderDashboard_ViewController>();
    txtTo_ = ui::TextField::create(ui::Rect(kValueX, kFormTop, kFormX + kFormWidth - kValueX - 10, kFormRowHeight));
    txtTo_->setName("txtTo");
    txtTo_->setPlaceholder(kPickDestinationTitle);
    txtTo_->setFont(ui::Font::boldSystemFontOfSize(16));
    txtTo_->setTextColor(dashboardInk());
    // The field only displays the departure and must not open the keyboard. Taps go to btnPickTo_,
    // which has the same frame and is added after it.
    txtTo_->setUserInteractionEnabled(false);
    txtTo_->addTarget(self, &bus_tickets_OrderDashboard_ViewController::onDestNameTextEndOnExit,
                      ui::ControlEvent::EditingDidEndOnExit);
    scrollviewContainer_->addSubview(txtTo_);
    // The departure row opens the departure picker.
    btnPickTo_ = formButton("btnPickTo", kFormTop);
    btnPickTo_->addTarget(self, &bus_tickets_OrderDashboard_ViewController::onPickToAddress,
                          ui::ControlEvent::TouchUpInside);

    btnPickFrom_ = formButton("btnPickFrom", kFormTop + kFormRowHeight);
    // This title is also the sign that no destination has been chosen: onSearchBusNumbersClicked
    // compares against the same constant. Showing another prompt here would let an empty search
    // through.
    btnPickFrom_->setTitle(kPickDestinationTitle, ui::ControlState::Normal);
    btnPickFrom_->addTarget(self, &bus_tickets_OrderDashboard_ViewController::onPickFromAddressClicked,
                            ui::ControlEvent::TouchUpInside);

    // The title is left to showSelectedDay, which viewDidLoad calls after the day has been stored.
    btnPickDate_ = formButton("btnPickDate", kFormTop + 2 * kFormRowHeight);
    btnPickDate_->addTarget(self, &bus_tickets_OrderDashboard_ViewController::onPickDateClicked,
                            ui::ControlEvent::TouchUpInside);

    btnSearch_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    btnSearch_->setName("btnSearch");
    btnSearch_->setFrame(ui::Rect(kFormX, kSearchTop, kFormWidth, 40));
    btnSearch_->setBackgroundColor(ui::Color::rgb255(77, 188, 230));
    btnSearch_->layer().setCornerRadius(5);
    btnSearch_->setTitle("查询", ui::ControlState::Normal);
    btnSearch_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(17));
    btnSearch_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    btnSearch_->addTarget(self, &bus_tickets_OrderDashboard_ViewController::onSearchBusNumbersClicked,
                          ui::ControlEvent::TouchUpInside);
    scrollviewContainer_->addSubview(btnSearch_);
}

// Adds the history table and the picture below it. The table keeps no routes of its own: this
// controller answers for it from the manager's favourite routes, so it needs a reloadData whenever
// that list changes.
void bus_tickets_OrderDashboard_ViewController::buildHistory() {
    auto title = ui::Label::create(ui::Rect(kFormX + 2, kHistoryTitleTop, kFormWidth, 20));
    title->setText("历史搜索");
    title->setFont(ui::Font::systemFontOfSize(13));
    title->setTextColor(ui::Color::grey255(120));
    scrollviewContainer_->addSubview(title);

    favoriteRouteTblView_ = ui::TableView::create(ui::Rect(kFormX, kHistoryTop, kFormWidth, kHistoryHeight));
    favoriteRouteTblView_->setName("favoriteRouteTblView");
    favoriteRouteTblView_->setBackgroundColor(ui::Color::whiteColor());
    favoriteRouteTblView_->setRowHeight(kHistoryRowHeight);
    auto self = sharedFromThis<bus_tickets_OrderDashboard_ViewController>();
    favoriteRouteTblView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    favoriteRouteTblView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    scrollviewContainer_->addSubview(favoriteRouteTblView_);

    imgAD_ = ui::ImageView::createWithImage(ui::Image::imageNamed("bus_tickets_orderdashboard_ad.png"));
    imgAD_->setName("imgAD");
    imgAD_->setFrame(ui::Rect(kFormX, kAdvertTop, kFormWidth, 70));
    scrollviewContainer_->addSubview(imgAD_);
}

void bus_tickets_OrderDashboard_ViewController::viewWillAppear(bool animated) {
    bus_tickets_BaseViewController::viewWillAppear(animated);
    const double top = dashboardOnSystem7() ? 64 : 44;
    // The system would otherwise add an inset of its own to the one set below, pushing the form
    // too far down.
    if (dashboardOnSystem7()) setAutomaticallyAdjustsScrollViewInsets(false);
    scrollviewContainer_->setContentInset(ui::EdgeInsets(top, 0, 49, 0));
}

void bus_tickets_OrderDashboard_ViewController::viewDidAppear(bool animated) {
    bus_tickets_BaseViewController::viewDidAppear(animated);
    ViewControllerBusTickets::autoAdjustScrollView(*this);
    // Repeated on each appearance, so a day changed in the shared manager while another screen was
    // in front is shown on return.
    showSelectedDay();
}

// Reads the day back from the manager, so the store has to come first. If none is set, today is
// shown but not stored.
void bus_tickets_OrderDashboard_ViewController::showSelectedDay() {
    const auto& day = bus_tickets_CoreMgr::instance()->selectedBusDate();
    btnPickDate_->setTitle(coach::monthDayText(day.value_or(coach::today())), ui::ControlState::Normal);
}

// ---- actions ----

void bus_tickets_OrderDashboard_ViewController::onPickToAddress() {
    // Opens the departure picker. It answers through pickAddressSuccess, which stores the choice
    // and takes the picker off again.
    auto picker = bus_ticket_PickAddress_ViewController::create();
    picker->setDelegate(std::static_pointer_cast<bus_ticket_PickAddress_Delegate>(
        sharedFromThis<bus_tickets_OrderDashboard_ViewController>()));
    if (auto navigation = navigationController()) navigation->pushViewController(picker, ui::Animated::Yes);
}

// Opens the destination picker after two tests, network first and departure second, so at most one
// message appears per tap.
void bus_tickets_OrderDashboard_ViewController::onPickFromAddressClicked() {
    if (!bus_tickets_CommonMgr::networkAvailable()) {
        ViewControllerBusTickets::showNetworkNotAvailableAlert();
        return;
    }
    // The area code is tested and not the text in txtTo_, so a departure that is only displayed,
    // without a code in the manager, does not count.
    if (!bus_tickets_CoreMgr::instance()->selectedFromAreaCode()) {
        QVAlertView::showWithTitle(ViewControllerBusTickets::kAlertTitle, kChooseDepartureFirst, nullptr, std::nullopt,
                                   ViewControllerBusTickets::kAlertButton);
        return;
    }
    auto picker = bus_tickets_PickFromViewController::create();
    picker->setDelegate(std::static_pointer_cast<bus_tickets_PickFromViewControllerDelegate>(
        sharedFromThis<bus_tickets_OrderDashboard_ViewController>()));
    // Has to be set before the push, since the navigation controller reads it when the screen goes
    // on the stack.
    picker->setHidesBottomBarWhenPushed(true);
    if (auto navigation = navigationController()) navigation->pushViewController(picker, ui::Animated::Yes);
}

void bus_tickets_OrderDashboard_ViewController::onPickDateClicked() {
    // The calendar reports through bus_tickets_PickDateViewController_didPickDate. No network test
    // is made before it opens.
    auto calendar = bus_tickets_PickDateViewController::initWithSunday(true);
    calendar->setDelegate(std::static_pointer_cast<bus_tickets_PickDateViewControllerDelegate>(
        sharedFromThis<bus_tickets_OrderDashboard_ViewController>()));
    if (auto navigation = navigationController()) navigation->pushViewController(calendar, ui::Animated::Yes);
}

void bus_tickets_OrderDashboard_ViewController::onSearchBusNumbersClicked() {
    if (!bus_tickets_CommonMgr::networkAvailable()) {
        ViewControllerBusTickets::showNetworkNotAvailableAlert();
        return;
    }
    // The button's title stands for the choice: while it is still the prompt, the user is asked
    // for a destination and nothing is stored. The constant is wrapped as an optional string so
    // that texts are compared, not pointers. The departure has no test here; the destination
    // picker opens only once a departure code is set.
    if (btnPickFrom_->titleForState(ui::ControlState::Normal) == std::optional<std::string>(kPickDestinationTitle)) {
        ViewControllerBusTickets::showAlert(kChooseDestination);
        return;
    }
    auto manager = bus_tickets_CoreMgr::instance();
    // The selected route is read from the manager after this call, so the reset has to leave the
    // route in place.
    manager->resetOrderInformation();
    // The flag keeps repeated searches from adding a second observer. With two of them one payment
    // would run onOrderPaid twice and push two detail screens.
    if (!observingPaid_) {
        observingPaid_ = true;
        // The block holds only a weak reference, so the notification centre does not keep the
        // screen alive, and a payment reported after the screen has gone does nothing.
        fnd::NotificationCenter::defaultCenter().addObserver(
            weak_from_this(),
            [weak = weak_from_this()](const fnd::Notification&) {
                if (auto strong = weak.lock()) static_cast<bus_tickets_OrderDashboard_ViewController&>(*strong).onOrderPaid();
            },
            kOrderPaidNotification);
    }
    // Mind the order of the arguments: the departure goes in as code and name, the destination as
    // name and code. The route is recorded with the search itself, whether or not a ticket is
    // bought later.
    manager->addFavoriteRouteFromAreaCode(manager->selectedFromAreaCode(), manager->selectedFromSiteName(),
                                          manager->selectedDstName(), manager->selectedDstCode());
    // The row count comes straight from the manager's list, so the table must be told once a route
    // may have been added.
    favoriteRouteTblView_->reloadData();
    if (auto navigation = navigationController()) {
        navigation->pushViewController(bus_tickets_BusNumbers_ViewController::create(), ui::Animated::Yes);
    }
}

// Runs when editing of the text field ends with the return key, and puts away the keyboard for
// whatever field in this view holds it.
void bus_tickets_OrderDashboard_ViewController::onDestNameTextEndOnExit() {
    ViewControllerBusTickets::resignAllTextInputFromRootView(view());
}

void bus_tickets_OrderDashboard_ViewController::onOrderPaid() {
    fnd::NotificationCenter::defaultCenter().removeObserver(weak_from_this());
    // Cleared together with the removal, so the next search registers again. If only one of the
    // two were done, later payments would be missed or handled twice.
    observingPaid_ = false;
    auto navigation = navigationController();
    if (!navigation) return;
    // Drops the whole purchase path without animation and then pushes the detail with one, so the
    // user sees a single move. Going back from the detail leads to the root screen and not into
    // the finished purchase.
    navigation->popToRootViewControllerAnimated(ui::Animated::No);
    navigation->pushViewController(bus_tickets_ConfirmOrder_ViewController::create(), ui::Animated::Yes);
}

// ---- the pickers' answers ----

void bus_tickets_OrderDashboard_ViewController::popPicker() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void bus_tickets_OrderDashboard_ViewController::pickAddressSuccess(const std::string& code, const std::string& name) {
    auto manager = bus_tickets_CoreMgr::instance();
    // Code and name are stored as a pair, because the search passes both on to the history.
    manager->setSelectedFromAreaCode(code);
    manager->setSelectedFromSiteName(name);
    txtTo_->setText(name);
    popPicker();
}

void bus_tickets_OrderDashboard_ViewController::bus_tickets_PickFromViewController_didPickFromAreaCode(
    bus_tickets_PickFromViewController&, const std::string& code, const std::string& name) {
    auto manager = bus_tickets_CoreMgr::instance();
    manager->setSelectedDstCode(code);
    manager->setSelectedDstName(name);
    // Replacing the prompt with a name is also what lets onSearchBusNumbersClicked go ahead.
    btnPickFrom_->setTitle(name, ui::ControlState::Normal);
    popPicker();
}

void bus_tickets_OrderDashboard_ViewController::bus_tickets_PickDateViewController_didPickDate(
    bus_tickets_PickDateViewController&, base::Date day) {
    // Stored before showSelectedDay is called, because that method takes the day from the manager
    // and not from an argument.
    bus_tickets_CoreMgr::instance()->setSelectedBusDate(coach::dayOf(day));
    showSelectedDay();
    popPicker();
}

// ---- the history table ----

long bus_tickets_OrderDashboard_ViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(bus_tickets_CoreMgr::instance()->favoriteRoutes().size());
}

ui::TableViewCellPtr bus_tickets_OrderDashboard_ViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& indexPath) {
    using Row = bus_tickets_HistoricSearchItemTableViewCell;
    // Recycled rows are used first. On a miss the interface file is registered and the table asked
    // again, and Row::create covers the case that this yields nothing, so a cell is there for the
    // code below.
    auto cell = std::dynamic_pointer_cast<Row>(table.dequeueReusableCellWithIdentifier(Row::kIdentifier));
    if (!cell) {
        // First use: the table learns to load rows from the interface file.
        Row::registerInterfaceFileIfNeeded();
        table.registerNib(Row::kInterfaceFileName, Row::kIdentifier);
        cell = std::dynamic_pointer_cast<Row>(table.dequeueReusableCellWithIdentifier(Row::kIdentifier));
        if (!cell) cell = Row::create();
    }
    const auto& routes = bus_tickets_CoreMgr::instance()->favoriteRoutes();
    const auto row = static_cast<std::size_t>(indexPath.row);
    // An entry that is out of range or no dictionary is not read, yet the cell is still returned,
    // because the table expects one for each row it counted. The dictionary test also makes the
    // dereference on the next line valid.
    if (row < routes.size() && routes[row].isDictionary()) {
        const auto route = bus_tickets_favorite_route::initWithDictionary(*routes[row].asDictionary());
        // A departure "A" and a destination "B" read "A至B"; a missing name leaves its side empty.
        cell->lblContent()->setText(
            base::format("%@至%@", route.fromSiteName.value_or(""), route.toAddress.value_or("")));
    }
    return cell;
}

std::optional<double> bus_tickets_OrderDashboard_ViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                                        const ui::IndexPath&) {
    // The same constant gives kHistoryHeight its four rows, so the table's frame and its rows
    // change together.
    return kHistoryRowHeight;
}

// Puts an earlier route back into the form and the manager without starting a search; the chosen
// day is left as it is, so the user can still change it first.
void bus_tickets_OrderDashboard_ViewController::didSelectRowAtIndexPath(ui::TableView& table,
                                                                        const ui::IndexPath& indexPath) {
    auto manager = bus_tickets_CoreMgr::instance();
    const auto& routes = manager->favoriteRoutes();
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < routes.size() && routes[row].isDictionary()) {
        // The record is a separate object and not a view into the manager's list, so its fields
        // can be handed to the setters below.
        const auto route = bus_tickets_favorite_route::initWithDictionary(*routes[row].asDictionary());
        btnPickFrom_->setTitle(route.toAddress.value_or(""), ui::ControlState::Normal);
        txtTo_->setText(route.fromSiteName.value_or(""));
        // All four values are replaced together. Setting only the names would leave the codes of
        // the route chosen before, and the next search would record a mixed route.
        manager->setSelectedFromAreaCode(route.fromAreaCode);
        manager->setSelectedFromSiteName(route.fromSiteName);
        manager->setSelectedDstCode(route.toAddressCode);
        manager->setSelectedDstName(route.toAddress);
    }
    // Outside the test, so the highlight goes away even for an entry that could not be read.
    table.deselectRowAtIndexPath(indexPath, ui::Animated::Yes);
}
