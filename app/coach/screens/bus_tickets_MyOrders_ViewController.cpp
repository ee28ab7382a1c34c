/*
 * Shows the signed-in user's coach orders as a table of cards and lets them be opened or deleted.
 * Each appearance that gets past the sign-in step reloads the list: loadMyOrders empties it and
 * asks the engine, ordersArrived turns the reply into records, and showOrders stores them in
 * myOrders_, which the table reads directly. Swipes, taps and drags share hasCellShowingDelete_,
 * the swiped index path and the time of the last swipe. Requests to a row go out as notifications,
 * and the row answers through the delegate methods. Opened orders reach the next screen through
 * the shared bus_tickets_CoreMgr.
 */
#include "app/coach/screens/bus_tickets_MyOrders_ViewController.h"

#include "app/account/record/InforResource.h"
#include "app/coach/base/bus_tickets_AlertView.h"
#include "app/coach/core/QVHTTPTicketEngine.h"
#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "app/coach/core/bus_tickets_CoreMgr.h"
#include "app/coach/core/bus_tickets_OrderMgr.h"
#include "app/coach/screens/CoachEngineOrder.h"
#include "app/coach/screens/CoachOrderLook.h"
#include "app/coach/screens/CoachSignIn.h"
#include "app/coach/screens/bus_tickets_CheckOrder_ViewController.h"
#include "app/coach/screens/bus_tickets_ConfirmOrder_ViewController.h"
#include "app/coach/screens/bus_tickets_LinkPersonMgr_ViewController.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Clock.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// The pictures of a row for an order state (background, sign, text); none
// for a state the list does not know.
struct StatePictures {
    // The three members are names of bundled pictures and point at string literals, so a copy of
    // the struct stays valid without owning anything.
    const char* background;
    const char* sign;
    const char* text;
};

// States 1 and 2 share the green set, so a card's pictures do not tell them apart. For a value
// such as 7 the result is empty, and cellForRowAtIndexPath then sets no pictures for that row.
std::optional<StatePictures> picturesForState(std::int32_t status) {
    switch (status) {
        case 0:
            return StatePictures{"bus_tickets_myorders_cell_unpaidbg.png", "bus_tickets_myorders_cell_unpaidsign.png",
                                 "bus_tickets_myorders_cell_unpaidtxt.png"};
        case 1:
        case 2:
            return StatePictures{"bus_tickets_myorders_cell_greenbg.png", "bus_tickets_myorders_cell_greensign.png",
                                 "bus_tickets_myorders_cell_greentxt.png"};
        case 3:
            return StatePictures{"bus_tickets_myorders_cell_fetchedbg.png", "bus_tickets_myorders_cell_fetchedsign.png",
                                 "bus_tickets_myorders_cell_fetchedtxt.png"};
        default:
            return std::nullopt;
    }
}

}  // namespace

// The constructor is protected, which std::make_shared cannot reach, hence the plain new. The
// object has to be held by a shared_ptr from the start, because viewDidLoad and the table code
// call sharedFromThis.
std::shared_ptr<bus_tickets_MyOrders_ViewController> bus_tickets_MyOrders_ViewController::create() {
    return std::shared_ptr<bus_tickets_MyOrders_ViewController>(new bus_tickets_MyOrders_ViewController());
}

// ---- life cycle ----

void bus_tickets_MyOrders_ViewController::viewDidLoad() {
    bus_tickets_BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::grey255(248));
    // A right bar item that is already there is kept, so loading the view again after an unload
    // does not replace the button.
    if (!navigationItem()->rightBarButtonItem()) addPassengerButton();
    buildTable();
    // Both parts are kept because startSpin and stopSpin take the wheel and its shadow together.
    const coach::Spinner spinner = coach::placeHiddenSpinner(view());
    imgSpinner_ = spinner.wheel;
    spinnerShadow_ = spinner.shadow;

    auto self = sharedFromThis<bus_tickets_MyOrders_ViewController>();
    swipeGesRecognizer_ = ui::SwipeGestureRecognizer::create(self, &bus_tickets_MyOrders_ViewController::cellSwipe);
    // The two directions are combined in one recogniser, so cellSwipe runs for either and does not
    // learn which one it was.
    swipeGesRecognizer_->setDirection(ui::SwipeDirection::Right | ui::SwipeDirection::Left);
    // Touches still reach the table during a swipe, so the same finger movement can also arrive as
    // a row selection. That is why didSelectRowAtIndexPath compares the time of a tap with that of
    // the last swipe.
    swipeGesRecognizer_->setCancelsTouchesInView(false);
    swipeGesRecognizer_->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(self));
    tblViewMyOrders_->addGestureRecognizer(swipeGesRecognizer_);
}

// Only the views are dropped. myOrders_ and the swipe state survive, and a reply or a finished
// deletion may still come in, which is why showOrders and the end of deleteOrder test
// tblViewMyOrders_ before using it.
void bus_tickets_MyOrders_ViewController::viewDidUnload() {
    bus_tickets_BaseViewController::viewDidUnload();
    tblViewMyOrders_.reset();
    imgNoOrder_.reset();
    imgSpinner_.reset();
    spinnerShadow_.reset();
}

void bus_tickets_MyOrders_ViewController::addPassengerButton() {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName("btnLinkPersons");
    button->setFrame(ui::Rect(0, 0, 80, 23));
    button->setTitle("     联系人", ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::grey255(160), ui::ControlState::Highlighted);
    button->addTarget(sharedFromThis<bus_tickets_MyOrders_ViewController>(),
                      &bus_tickets_MyOrders_ViewController::onShareBtnClicked, ui::ControlEvent::TouchUpInside);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(button));
}

// Builds the table and the "no orders" picture, both hidden. Until the first reply neither is
// shown, so the screen does not claim an empty list while the request is still running; showOrders
// then reveals one of them.
void bus_tickets_MyOrders_ViewController::buildTable() {
    const ui::Rect bounds = view()->bounds();
    tblViewMyOrders_ = ui::TableView::create(ui::Rect(0, 0, bounds.size.width, bounds.size.height));
    tblViewMyOrders_->setName("tblViewMyOrders");
    tblViewMyOrders_->setSeparatorStyle(ui::SeparatorStyle::None);
    tblViewMyOrders_->setRowHeight(kRowHeight);
    tblViewMyOrders_->setHidden(true);
    auto self = sharedFromThis<bus_tickets_MyOrders_ViewController>();
    tblViewMyOrders_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tblViewMyOrders_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tblViewMyOrders_);

    imgNoOrder_ = ui::ImageView::createWithImage(ui::Image::imageNamed("bus_tickets_myorders_noorder.png"));
    imgNoOrder_->setName("imgNoOrder");
    // Centres the picture horizontally: with a view 320 wide, x is (320 - 160) / 2 = 80.
    imgNoOrder_->setFrame(ui::Rect((bounds.size.width - 160) / 2, 150, 160, 160));
    imgNoOrder_->setHidden(true);
    view()->addSubview(imgNoOrder_);
}

void bus_tickets_MyOrders_ViewController::viewWillAppear(bool animated) {
    bus_tickets_BaseViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->navigationBar()->setTranslucent(true);
    // From system version 7 on, the content reaches under the bars and the automatic insets are
    // turned off, so the inset set below is the one that counts. Left on, the system could add its
    // own on top of it.
    const bool system7 = ui::DeviceProfile::current().systemVersionFloat() >= 7;
    if (system7) {
        setExtendedLayoutIncludesOpaqueBars(true);
        setAutomaticallyAdjustsScrollViewInsets(false);
    }
    const double top = system7 ? 64 : 44;
    // Read before the new inset is set, because the test below asks whether the list rested at the
    // top under the old one. With an old inset of 0 and an offset of 0 the list moves to -64 on
    // version 7; with an old inset of 64 and an offset of 200 it stays where the user scrolled it.
    const double previousTop = tblViewMyOrders_->contentInset().top;
    tblViewMyOrders_->setContentInset(ui::EdgeInsets(top, 0, 49, 0));
    // A list resting at its top keeps its first row below the bar.
    if (tblViewMyOrders_->contentOffset().y <= -previousTop) tblViewMyOrders_->setContentOffset(ui::Point(0, -top));
}

void bus_tickets_MyOrders_ViewController::viewDidAppear(bool animated) {
    bus_tickets_BaseViewController::viewDidAppear(animated);
    // lonNum_ remembers that the sign-in screen has just been presented. Without a user the first
    // appearance sets it to 1 and returns; the next one finds 1, skips this branch and loads. A
    // user who closes the sign-in screen is therefore not sent straight back to it.
    if (lonNum_ == 0 && !coach::signedIn()) {
        lonNum_ = 1;
        coach::presentSignIn(sharedFromThis<ui::ViewController>());
        return;
    }
    // Back to 0, so that a later appearance without a user offers the sign-in again.
    lonNum_ = 0;
    bus_tickets_CoreMgr::instance()->resetOrderInformation();
    loadMyOrders();
}

// ---- loading ----

void bus_tickets_MyOrders_ViewController::loadMyOrders() {
    // The rows go before the request starts, and the table is reloaded at once so that its row
    // count matches the empty vector. No old order can be tapped while the new list is on its way.
    myOrders_.clear();
    tblViewMyOrders_->reloadData();
    ViewControllerBusTickets::startSpin(*this, imgSpinner_, spinnerShadow_);
    // The callbacks hold the screen weakly, so a slow request does not keep it alive. The casts
    // inside them are valid because the reference was taken from this very object.
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    // Without a signed-in user there is no id to name, and the engine sends
    // nothing.
    const std::string userId = InforResource::signedInUserId();
    QVHTTPTicketEngine::getInstance()->getBusTicketOrderList(
        userId.empty() ? std::nullopt : std::optional<std::string>(userId),
        base::guard(weak, [](ui::Responder& screen, const auto&, const auto& reply) {
            static_cast<bus_tickets_MyOrders_ViewController&>(screen).ordersArrived(reply);
        }),
        base::guard(weak, [](ui::Responder& screen, const auto&, const fnd::Error&) {
            // The list stays as it is, without a message; only the wheel
            // stops, so that taps are heard again.
            auto& self = static_cast<bus_tickets_MyOrders_ViewController&>(screen);
            // The rows were already cleared when the load began, and neither hidden flag is
            // touched here. A failed load thus does not bring up the "no orders" picture as an
            // empty reply does.
            ViewControllerBusTickets::stopSpin(self, self.imgSpinner_, self.spinnerShadow_);
        }));
}

// A missing reply, a reply without "data" and a "data" that is not an array all end as an empty
// vector, which showOrders presents as having no orders. Records are appended in the order of the
// array, and that becomes the row order.
void bus_tickets_MyOrders_ViewController::ordersArrived(const std::optional<base::Value>& reply) {
    std::vector<bus_tickets_order_center_orderdetail> orders;
    const base::Value* data = reply ? reply->find("data") : nullptr;
    if (const base::Array* elements = data ? data->asArray() : nullptr) {
        for (const auto& element : *elements) orders.push_back(coach::orderFromEngineRecord(element, "ordertitle"));
    }
    showOrders(std::move(orders));
}

void bus_tickets_MyOrders_ViewController::showOrders(std::vector<bus_tickets_order_center_orderdetail> orders) {
    // Stored before the check for the table, so the orders are not lost when the view is unloaded
    // at this moment.
    myOrders_ = std::move(orders);
    ViewControllerBusTickets::stopSpin(*this, imgSpinner_, spinnerShadow_);
    // Orders that arrive while the view is unloaded are shown by the table
    // the next load builds.
    if (!tblViewMyOrders_) return;
    tblViewMyOrders_->reloadData();
    // The two flags are opposites: no orders hides the table and shows the picture, three orders
    // do the reverse.
    tblViewMyOrders_->setHidden(myOrders_.empty());
    imgNoOrder_->setHidden(!myOrders_.empty());
}

// ---- table ----

long bus_tickets_MyOrders_ViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(myOrders_.size());
}

ui::TableViewCellPtr bus_tickets_MyOrders_ViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& indexPath) {
    using Row = bus_tickets_MyOrders_TableViewCell;
    // Tries a recycled row first. On a miss the interface file is registered and the table is
    // asked again; Row::create is the last resort, since the code below uses the cell without
    // testing it.
    auto cell = std::dynamic_pointer_cast<Row>(table.dequeueReusableCellWithIdentifier(Row::kIdentifier));
    if (!cell) {
        // First need: the table learns to load rows from the interface file.
        // A new row comes clear with its white card.
        Row::registerInterfaceFileIfNeeded();
        table.registerNib(Row::kInterfaceFileName, Row::kIdentifier);
        cell = std::dynamic_pointer_cast<Row>(table.dequeueReusableCellWithIdentifier(Row::kIdentifier));
        if (!cell) cell = Row::create();
    }
    auto self = sharedFromThis<bus_tickets_MyOrders_ViewController>();
    // Through this delegate a row asks whether it may show its delete button and reports when the
    // button appears or goes. Those reports keep hasCellShowingDelete_ up to date.
    cell->setDelegate(std::static_pointer_cast<bus_tickets_MyOrders_TableViewCellDelegate>(self));
    cell->setParentTbl(tblViewMyOrders_);
    cell->btnDelete()->addTarget(self, &bus_tickets_MyOrders_ViewController::OnDeleteOrderClicked,
                                 ui::ControlEvent::TouchUpInside);
    // The index is not checked. It holds because the row count is myOrders_.size() and each change
    // of the vector is followed by reloadData while a table exists; a new place that changes
    // myOrders_ must do the same.
    const auto& order = myOrders_[static_cast<std::size_t>(indexPath.row)];
    if (const auto pictures = picturesForState(order.status)) {
        cell->leftImgView()->setImage(ui::Image::imageNamed(pictures->background));
        cell->signImgView()->setImage(ui::Image::imageNamed(pictures->sign));
        cell->txtSignImgView()->setImage(ui::Image::imageNamed(pictures->text));
    }
    // A missing field becomes an empty text and not a skipped call, so a recycled row does not
    // keep the previous order's value.
    cell->lblAmount()->setText(order.totalPrice.value_or(""));
    // Sites "A" and "B" give "A-B"; without a destination the text is "A-".
    cell->lblRoute()->setText(base::format("%@-%@", order.fromSite.value_or(""), order.destName.value_or("")));
    cell->lblBusNumber()->setText(order.busNumber.value_or(""));
    cell->lblTime()->setText(base::format("%@ %@", order.startDate.value_or(""), order.startTime.value_or("")));
    return cell;
}

// The -1 for "no swipe yet" works with the tests in didSelectRowAtIndexPath: it is neither above
// kSwipeTapGap nor between 0 and it, so a first tap passes as an ordinary one.
double bus_tickets_MyOrders_ViewController::secondsSinceLastSwipe() const {
    if (!lastShowSwipeDateTime_) return -1;
    return rt::now() - *lastShowSwipeDateTime_;
}

void bus_tickets_MyOrders_ViewController::didSelectRowAtIndexPath(ui::TableView& table,
                                                                 const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, ui::Animated::Yes);
    // With a delete button showing, a tap 2 seconds after the swipe hides it and one after 0.3
    // seconds changes nothing. With none showing, the tap after 0.3 seconds is dropped, and one
    // after 2 seconds goes on to open the order. A gap of exactly 0.5 leaves a showing button
    // alone, but opens an order when none shows.
    const double gap = secondsSinceLastSwipe();
    if (hasCellShowingDelete_) {
        if (gap > kSwipeTapGap) {
            hideDeleteButtonAtSwipedRow();
            // Cleared here as well as by the row's own report, so the next tap can open an order
            // even if no row answers the request.
            hasCellShowingDelete_ = false;
        }
        // While a delete button shows, a tap does not open an order, whichever row it hits.
        return;
    }
    if ((gap > 0 && gap < kSwipeTapGap) || animating()) return;
    // Tested after the swipe handling, so a delete button can still be put away without a network
    // and no alert appears for it.
    if (!bus_tickets_CommonMgr::networkAvailable()) {
        ViewControllerBusTickets::showNetworkNotAvailableAlert();
        return;
    }
    openOrder(myOrders_[static_cast<std::size_t>(indexPath.row)]);
}

void bus_tickets_MyOrders_ViewController::openOrder(const bus_tickets_order_center_orderdetail& order) {
    auto manager = bus_tickets_CoreMgr::instance();
    if (order.status >= 1 && order.status <= 3) {
        // The detail screen is created without arguments; the order travels through the shared
        // manager, so it has to be set before the push.
        manager->setMySelectedOrderDetail(order);
        manager->setDealingMyOrderDetail(true);
        coach::pushFrom(*this, bus_tickets_ConfirmOrder_ViewController::create(), coach::BottomBar::Shown);
        return;
    }
    // Any other state leaves here, before observers are added or the manager is touched.
    if (order.status != 0) return;
    auto& centre = fnd::NotificationCenter::defaultCenter();
    auto self = sharedFromThis<bus_tickets_MyOrders_ViewController>();
    // The order check reports its outcome by notification. Both outcomes are watched, and
    // whichever handler runs first removes the observer.
    centre.addObserver(self, &bus_tickets_MyOrders_ViewController::onOrderPaid, kPaidNotification);
    centre.addObserver(self, &bus_tickets_MyOrders_ViewController::onOrderCancelled, kCancelNotification);
    // The reset comes before the two setters, so it cannot wipe the order that is being opened.
    manager->resetOrderInformation();
    manager->setMySelectedOrderDetail(order);
    manager->setDealingMyOrderDetail(true);
    coach::pushFrom(*this, bus_tickets_CheckOrder_ViewController::create(), coach::BottomBar::Hidden);
}

void bus_tickets_MyOrders_ViewController::onOrderPaid(const fnd::Notification&) {
    // No notification name is given, so the watch for a cancellation ends together with the one
    // for the payment.
    fnd::NotificationCenter::defaultCenter().removeObserver(weak_from_this());
    auto navigation = navigationController();
    if (!navigation) return;
    // Takes one screen off, which counts on the order check being on top. It goes without
    // animation, so the user sees a single move to the order detail, and the back button there
    // leads to this list.
    navigation->popViewControllerAnimated(ui::Animated::No);
    auto detail = bus_tickets_ConfirmOrder_ViewController::create();
    detail->setHidesBottomBarWhenPushed(false);
    navigation->pushViewController(detail, ui::Animated::Yes);
}

// Returning to the list makes it appear again, and viewDidAppear then loads the orders afresh.
// Nothing has to be changed in myOrders_ here.
void bus_tickets_MyOrders_ViewController::onOrderCancelled(const fnd::Notification&) {
    fnd::NotificationCenter::defaultCenter().removeObserver(weak_from_this());
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void bus_tickets_MyOrders_ViewController::onShareBtnClicked() {
    if (!coach::signedIn()) {
        coach::presentSignIn(sharedFromThis<ui::ViewController>());
        return;
    }
    coach::pushFrom(*this, bus_tickets_LinkPersonMgr_ViewController::create(), coach::BottomBar::Hidden);
}

// ---- deleting ----

void bus_tickets_MyOrders_ViewController::OnDeleteOrderClicked(ui::Button& sender) {
    // The row is worked out from the button at the moment of the tap. An index stored in the
    // button would go stale once the list is reloaded or an order is deleted. If no cell is found,
    // or the table no longer knows it, nothing happens.
    auto cell = ViewControllerBusTickets::getCellFromInnerView(sender.sharedFromThis<ui::View>());
    if (!cell) return;
    if (const auto indexPath = tblViewMyOrders_->indexPathForCell(*cell)) confirmDeleteOrderAtIndexPath(*indexPath);
}

void bus_tickets_MyOrders_ViewController::swipeableTableViewCellDidTriggerRightUtilityButtonWithIndex(
    ui::TableViewCell& cell, long index) {
    // Only the first utility button, index 0, deletes; it takes the same path as the row's own
    // delete button, including the question.
    if (index != 0) return;
    if (const auto indexPath = tblViewMyOrders_->indexPathForCell(cell)) confirmDeleteOrderAtIndexPath(*indexPath);
}

void bus_tickets_MyOrders_ViewController::confirmDeleteOrderAtIndexPath(const ui::IndexPath& indexPath) {
    auto alert = bus_tickets_AlertView::initWithTitle(kDeleteTitle, kDeleteQuestion, std::string("取消"), "确定", false);
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    // Only the confirming button gets a block, so cancelling leaves the order and the swipe state
    // as they are. The screen is held weakly because the alert may still be up when it goes.
    alert->setRightBlock(base::guard(weak, [indexPath](ui::Responder& screen) {
        auto& self = static_cast<bus_tickets_MyOrders_ViewController&>(screen);
        // The row's cell clears the flag as its button slides out.
        if (self.hasCellShowingDelete_) self.hideDeleteButtonAtSwipedRow();
        // The list can change while the question is open, so the row is checked again: row 4 of a
        // list that now has 3 orders is ignored.
        const auto row = static_cast<std::size_t>(indexPath.row);
        if (row < self.myOrders_.size()) self.deleteOrder(self.myOrders_[row]);
    }));
    alert->show();
}

void bus_tickets_MyOrders_ViewController::deleteOrder(const bus_tickets_order_center_orderdetail& order) {
    // The number and the user id are copied, because order refers to an element of myOrders_ that
    // a reload may destroy while the worker runs.
    const auto orderNumber = order.orderNumber;
    const std::string userId = InforResource::signedInUserId();
    coach::onWorker<bus_tickets_MyOrders_ViewController, bool>(
        *this, [orderNumber, userId] { return bus_tickets_OrderMgr::instance()->deleteOrderByOrderId(orderNumber, userId); },
        [orderNumber](bus_tickets_MyOrders_ViewController& self, bool deleted) {
            // A refused deletion leaves the list untouched; the row goes only after the order
            // centre has agreed.
            if (!deleted) {
                ViewControllerBusTickets::showAlert(bus_tickets_OrderMgr::instance()->lastMessage().value_or(""));
                return;
            }
            // The order goes by its number: the list may have been loaded
            // again while the request ran.
            std::erase_if(self.myOrders_, [&](const auto& listed) { return listed.orderNumber == orderNumber; });
            if (self.tblViewMyOrders_) self.tblViewMyOrders_->reloadData();
        });
}

// ---- swiping ----

void bus_tickets_MyOrders_ViewController::postSwipeRequest(const ui::IndexPath& row, bool show) {
    // The request carries the index path and the wish to show or hide, so the controller needs no
    // pointer to a cell. Posting it does not change hasCellShowingDelete_; that follows from the
    // row's report.
    fnd::NotificationCenter::defaultCenter().postNotificationName(
        bus_tickets_MyOrders_TableViewCell::kSwipeToDeleteNotification, {},
        bus_tickets_MyOrders_TableViewCell::swipeRequest(row, show));
}

void bus_tickets_MyOrders_ViewController::cellSwipe(ui::GestureRecognizer& recognizer) {
    if (animating()) return;
    // This branch leaves lastShowSwipeDateTime_ alone, so the gap used for taps is counted from
    // the last swipe made while no button was showing.
    if (hasCellShowingDelete_) {
        hideDeleteButtonAtSwipedRow();
        return;
    }
    // Set before the row is looked up, so a swipe that misses all rows also makes the list ignore
    // taps for half a second.
    lastShowSwipeDateTime_ = rt::now();
    // A swipe over a row, either way, brings up that row's delete button.
    const auto row = tblViewMyOrders_->indexPathForRowAtPoint(recognizer.locationInView(tblViewMyOrders_.get()));
    if (!row) return;
    // Kept because hiding needs the same index path later, when a tap or a drag may be over
    // another row.
    selectedSwipedIndexPath_ = row;
    postSwipeRequest(*row, true);
}

void bus_tickets_MyOrders_ViewController::hideDeleteButtonAtSwipedRow() {
    postSwipeRequest(selectedSwipedIndexPath_.value_or(ui::IndexPath()), false);
}

void bus_tickets_MyOrders_ViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    // Without this the button would stay out on a row that scrolls away. The flag stays true until
    // the row reports that its button is hidden.
    if (hasCellShowingDelete_) hideDeleteButtonAtSwipedRow();
}
