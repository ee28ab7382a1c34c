#pragma once

// The orders hub, the root of the coach module's order tab ("我的订单"):
// how many of the signed-in user's coach orders are paid (state 3) and
// unpaid (state 0), entries into the order list filtered to either kind or
// to all orders, and the passenger manager. The counts are read again at
// every appearance from the order centre on a worker, with the states the
// coach operator reports (the order manager's refresh); an entry without
// orders is grey, its count hidden, and opens nothing. Without a signed-in
// user every appearance presents the sign-in screen. Its title marks a
// module root: the back button closes the module. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/base/bus_tickets_BaseViewController.h"
#include "app/coach/core/bus_tickets_orderticketresponse.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TapGestureRecognizer;
}  // namespace ui

class bus_tickets_OrderManagement_ViewController : public bus_tickets_BaseViewController {
public:
    static constexpr const char* kPaidActiveImage = "bus_tickets_myorders_ordermgr_paidentry_active.png";
    static constexpr const char* kPaidGrayImage = "bus_tickets_myorders_ordermgr_paidentry_gray.png";
    static constexpr const char* kUnpaidActiveImage = "bus_tickets_myorders_ordermgr_unpaidentry_active.png";
    static constexpr const char* kUnpaidGrayImage = "bus_tickets_myorders_ordermgr_unpaidentry_gray.png";
    static constexpr const char* kTabTitle = "我的订单";

    static std::shared_ptr<bus_tickets_OrderManagement_ViewController> create();
    std::string className() const override { return "bus_tickets_OrderManagement_ViewController"; }

    std::optional<std::string> titleImageViewName() override { return ViewControllerBusTickets::kOrderManagerTitleImage; }
    std::optional<std::string> backImageName() override { return "bus_tickets_navbar_leftarrow_white.png"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The labels, image views, buttons and both recognisers are let go.
    void viewDidUnload() override;

    void populateOrderInformation();
    void updateOrderSummaryWithOrder(const std::vector<bus_tickets_order_center_orderdetail>& orders);

    void onFilterPaidOrderTapped();
    void onFilterUnPaidOrderTapped();
    void onOrderManageBtnClicked();
    void onLinkPersonBtnClicked();

    // The setters replace the stored pointer only.
    const std::shared_ptr<ui::Label>& lblPaidCount() const { return lblPaidCount_; }
    void setLblPaidCount(std::shared_ptr<ui::Label> value) { lblPaidCount_ = std::move(value); }
    const std::shared_ptr<ui::Label>& lblUnpaidCount() const { return lblUnpaidCount_; }
    void setLblUnpaidCount(std::shared_ptr<ui::Label> value) { lblUnpaidCount_ = std::move(value); }
    const std::shared_ptr<ui::ImageView>& imgPaidBG() const { return imgPaidBG_; }
    void setImgPaidBG(std::shared_ptr<ui::ImageView> value) { imgPaidBG_ = std::move(value); }
    const std::shared_ptr<ui::ImageView>& imgUnpaidBG() const { return imgUnpaidBG_; }
    void setImgUnpaidBG(std::shared_ptr<ui::ImageView> value) { imgUnpaidBG_ = std::move(value); }
    const std::shared_ptr<ui::ImageView>& spinnerView() const { return spinnerView_; }
    void setSpinnerView(std::shared_ptr<ui::ImageView> value) { spinnerView_ = std::move(value); }
    const std::shared_ptr<ui::ImageView>& spinnerShadow() const { return spinnerShadow_; }
    void setSpinnerShadow(std::shared_ptr<ui::ImageView> value) { spinnerShadow_ = std::move(value); }
    const std::shared_ptr<ui::TapGestureRecognizer>& paidTapGes() const { return paidTapGes_; }
    void setPaidTapGes(std::shared_ptr<ui::TapGestureRecognizer> value) { paidTapGes_ = std::move(value); }
    const std::shared_ptr<ui::TapGestureRecognizer>& unpaidTapGes() const { return unpaidTapGes_; }
    void setUnpaidTapGes(std::shared_ptr<ui::TapGestureRecognizer> value) { unpaidTapGes_ = std::move(value); }
    const std::shared_ptr<ui::Button>& btnOrderManage() const { return btnOrderManage_; }
    const std::shared_ptr<ui::Button>& btnLinkPerson() const { return btnLinkPerson_; }

protected:
    bus_tickets_OrderManagement_ViewController() = default;

private:
    void buildEntries();
    // Opens the order list after setting the order manager's filter.
    void openOrders(std::int32_t filterType);

    std::shared_ptr<ui::Label> lblPaidCount_;
    std::shared_ptr<ui::Label> lblUnpaidCount_;
    std::shared_ptr<ui::ImageView> imgPaidBG_;
    std::shared_ptr<ui::ImageView> imgUnpaidBG_;
    std::shared_ptr<ui::ImageView> spinnerView_;
    std::shared_ptr<ui::ImageView> spinnerShadow_;
    std::shared_ptr<ui::TapGestureRecognizer> paidTapGes_;
    std::shared_ptr<ui::TapGestureRecognizer> unpaidTapGes_;
    std::shared_ptr<ui::Button> btnOrderManage_;
    std::shared_ptr<ui::Button> btnLinkPerson_;
};
