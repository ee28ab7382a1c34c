#pragma once

// My coach orders: the signed-in user's orders as the ticket engine lists
// them ("coachorderlist", one reply, in the server's order), one card per
// order with its state's pictures. A tap opens a paid or fetched order
// (states 1 to 3) in the order detail and an unpaid one (state 0) in the
// order check; other states open nothing. Without a network a tap shows
// the module's network alert.
//
// Deleting: a swipe over a row (left or right) asks that row to show its
// delete button; a swipe while one shows, a drag of the list or a tap more
// than half a second after the last swipe hides it; a tap within half a
// second of a swipe opens nothing. The delete button asks
// first ("确定删除该订单?") and then deletes the order at the order centre on
// a worker; a refusal shows the centre's last message.
//
// The first appearance without a signed-in user presents the sign-in
// screen; the next appearance loads the list, signed in or not. The hub's
// title marks a module root: the back button closes the module. Main
// thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/base/bus_tickets_BaseViewController.h"
#include "app/coach/core/bus_tickets_orderticketresponse.h"
#include "app/coach/screens/bus_tickets_MyOrders_TableViewCell.h"
#include "platform/base/Date.h"
#include "platform/base/Value.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/table/TableView.h"

namespace fnd {
struct Notification;
}
namespace ui {
class Button;
class ImageView;
}  // namespace ui

class bus_tickets_MyOrders_ViewController : public bus_tickets_BaseViewController,
                                            public bus_tickets_MyOrders_TableViewCellDelegate,
                                            public ui::GestureRecognizerDelegate,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate {
public:
    static constexpr const char* kPaidNotification = "bus_tickets_notification_paid_key";
    static constexpr const char* kCancelNotification = "bus_tickets_notification_cancel_key";
    static constexpr const char* kDeleteTitle = "确认";
    static constexpr const char* kDeleteQuestion = "确定删除该订单?";
    static constexpr double kRowHeight = 120;
    static constexpr double kSwipeableCellHeight = 107;
    // A tap this soon after a swipe belongs to the swipe.
    static constexpr double kSwipeTapGap = 0.5;

    static std::shared_ptr<bus_tickets_MyOrders_ViewController> create();
    std::string className() const override { return "bus_tickets_MyOrders_ViewController"; }

    std::optional<std::string> titleImageViewName() override { return ViewControllerBusTickets::kOrderManagerTitleImage; }
    std::optional<std::string> backImageName() override { return "bus_tickets_navbar_leftarrow_white.png"; }
    bool spinnerEnabled() override { return true; }
    bool wantsFullScreen() override { return true; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    // The table and the image views are let go.
    void viewDidUnload() override;

    void loadMyOrders();

    // ---- table ----
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    // ---- deleting ----
    void OnDeleteOrderClicked(ui::Button& sender);
    void confirmDeleteOrderAtIndexPath(const ui::IndexPath& indexPath);

    // ---- swiping ----
    // A swipe (left or right) over a row shows that row's delete button;
    // while one shows, a swipe hides it.
    void cellSwipe(ui::GestureRecognizer& recognizer);
    void hideDeleteButtonAtSwipedRow();
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch&) override { return true; }
    // The list's own scrolling takes every drag, across ones too, as soon
    // as it moves: the swipes are recognised alongside it rather than given
    // up.
    bool gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer&, ui::GestureRecognizer&) override {
        return true;
    }

    // ---- the order check's outcome ----
    void onOrderPaid(const fnd::Notification&);
    void onOrderCancelled(const fnd::Notification&);
    // The right bar button: the passenger manager.
    void onShareBtnClicked();

    // ---- swipeable cells ----
    void swipeableTableViewCellDidTriggerRightUtilityButtonWithIndex(ui::TableViewCell& cell, long index);
    double swipeableTableViewCellHeight() const { return kSwipeableCellHeight; }

    // ---- the cells' delegate ----
    bool bus_tickets_MyOrders_TableViewCellShouldShowDelete(bus_tickets_MyOrders_TableViewCell&) override {
        return !hasCellShowingDelete_;
    }
    void bus_tickets_MyOrders_TableViewCellHideDelete(bus_tickets_MyOrders_TableViewCell&) override {
        hasCellShowingDelete_ = false;
    }
    void bus_tickets_MyOrders_TableViewCellShowDelete(bus_tickets_MyOrders_TableViewCell&) override {
        hasCellShowingDelete_ = true;
    }

    const std::vector<bus_tickets_order_center_orderdetail>& myOrders() const { return myOrders_; }
    const std::shared_ptr<ui::TableView>& tblViewMyOrders() const { return tblViewMyOrders_; }
    const std::shared_ptr<ui::ImageView>& imgNoOrder() const { return imgNoOrder_; }
    const std::shared_ptr<ui::ImageView>& imgSpinner() const { return imgSpinner_; }
    const std::shared_ptr<ui::ImageView>& spinnerShadow() const { return spinnerShadow_; }
    const std::shared_ptr<ui::SwipeGestureRecognizer>& swipeGesRecognizer() const { return swipeGesRecognizer_; }
    bool hasCellShowingDelete() const { return hasCellShowingDelete_; }
    const std::optional<ui::IndexPath>& selectedSwipedIndexPath() const { return selectedSwipedIndexPath_; }
    const std::optional<base::Date>& lastShowSwipeDateTime() const { return lastShowSwipeDateTime_; }
    std::uint64_t lonNum() const { return lonNum_; }

protected:
    bus_tickets_MyOrders_ViewController() = default;

private:
    void addPassengerButton();
    void buildTable();
    void ordersArrived(const std::optional<base::Value>& reply);
    void showOrders(std::vector<bus_tickets_order_center_orderdetail> orders);
    void openOrder(const bus_tickets_order_center_orderdetail& order);
    void deleteOrder(const bus_tickets_order_center_orderdetail& order);
    void postSwipeRequest(const ui::IndexPath& row, bool show);
    // Seconds since the last swipe, -1 without one.
    double secondsSinceLastSwipe() const;

    std::vector<bus_tickets_order_center_orderdetail> myOrders_;
    std::shared_ptr<ui::TableView> tblViewMyOrders_;
    std::shared_ptr<ui::ImageView> imgNoOrder_;
    std::shared_ptr<ui::ImageView> imgSpinner_;
    std::shared_ptr<ui::ImageView> spinnerShadow_;
    std::shared_ptr<ui::SwipeGestureRecognizer> swipeGesRecognizer_;
    bool hasCellShowingDelete_ = false;
    std::optional<ui::IndexPath> selectedSwipedIndexPath_;
    std::optional<base::Date> lastShowSwipeDateTime_;
    std::uint64_t lonNum_ = 0;
};
