#pragma once

// One coach order as a ticket: route, departure, schedule code, seats,
// gate, ticket window and password, amount, count, travel number and the
// caption picture of its barcode text (the travel number's last 12
// characters). A tap on the picture opens the barcode screen, the mail
// button the mail screen, each handed this order.
//
// Two roads lead here, and the coach manager tells which: an order chosen
// in the order list, a bill or the payment screen (dealingMyOrderDetail:
// the manager's mySelectedOrderDetail as it is), or the order just booked
// (built from the chosen schedule, the operator's answer, the count and
// the travel number; its amount is the exact fare times the count). The
// order is chosen once, when the view loads. Shown in a presentation of
// its own ("barTag" 1, with shareBool) the module tab bar stays hidden and
// the back button closes the presentation. Main thread; no requests.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/coach/base/bus_tickets_BaseViewController.h"
#include "app/coach/core/bus_tickets_orderticketresponse.h"

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class TapGestureRecognizer;
}  // namespace ui

class bus_tickets_ConfirmOrder_ViewController : public bus_tickets_BaseViewController {
public:
    static constexpr const char* kBlankTravelNumber = " ";

    static std::shared_ptr<bus_tickets_ConfirmOrder_ViewController> create();
    std::string className() const override { return "bus_tickets_ConfirmOrder_ViewController"; }

    // ---- hooks ----
    std::optional<std::string> titleImageViewName() override { return "bus_tickets_confirmorder_title.png"; }
    std::string navBarBGImageName() override;
    std::optional<std::string> backImageName() override { return "bus_tickets_navbar_leftarrow_blue.png"; }
    bool showTabBar() override { return barTag_ != 1; }
    std::shared_ptr<ui::ScrollView> mainScrollContainer() override { return mainScrollView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    // The labels, the scroll view, the picture and the button are let go;
    // the order chosen at the first load stays for the next.
    void viewDidUnload() override;

    void saveOrderDetailFields();
    void populateFields();
    void generateBarcode();
    void onBarcodeClicked();
    void onMailTicketClicked();

    // The order built from the booking just made (the booking road).
    static bus_tickets_order_center_orderdetail orderFromCurrentBooking();

    const std::optional<bus_tickets_order_center_orderdetail>& orderDetail() const { return orderDetail_; }
    void setOrderDetail(std::optional<bus_tickets_order_center_orderdetail> order) { orderDetail_ = std::move(order); }
    std::int32_t barTag() const { return barTag_; }
    void setBarTag(std::int32_t tag) { barTag_ = tag; }

    // The view setters replace the stored pointer only.
    const std::shared_ptr<ui::TapGestureRecognizer>& barcodeTapGes() const { return barcodeTapGes_; }
    void setBarcodeTapGes(std::shared_ptr<ui::TapGestureRecognizer> value) { barcodeTapGes_ = std::move(value); }
    const std::shared_ptr<ui::ScrollView>& mainScrollView() const { return mainScrollView_; }
    void setMainScrollView(std::shared_ptr<ui::ScrollView> value) { mainScrollView_ = std::move(value); }
    const std::shared_ptr<ui::Label>& lblSubTitle() const { return lblSubTitle_; }
    void setLblSubTitle(std::shared_ptr<ui::Label> value) { lblSubTitle_ = std::move(value); }
    const std::shared_ptr<ui::Label>& lblBusTime() const { return lblBusTime_; }
    void setLblBusTime(std::shared_ptr<ui::Label> value) { lblBusTime_ = std::move(value); }
    const std::shared_ptr<ui::Label>& lblBusNumber() const { return lblBusNumber_; }
    void setLblBusNumber(std::shared_ptr<ui::Label> value) { lblBusNumber_ = std::move(value); }
    const std::shared_ptr<ui::Label>& lblSeats() const { return lblSeats_; }
    void setLblSeats(std::shared_ptr<ui::Label> value) { lblSeats_ = std::move(value); }
    const std::shared_ptr<ui::Label>& lblGate() const { return lblGate_; }
    void setLblGate(std::shared_ptr<ui::Label> value) { lblGate_ = std::move(value); }
    const std::shared_ptr<ui::Label>& getNumber() const { return getNumber_; }
    void setGetNumber(std::shared_ptr<ui::Label> value) { getNumber_ = std::move(value); }
    const std::shared_ptr<ui::Label>& getMima() const { return getMima_; }
    void setGetMima(std::shared_ptr<ui::Label> value) { getMima_ = std::move(value); }
    const std::shared_ptr<ui::Label>& lblTicketAmount() const { return lblTicketAmount_; }
    void setLblTicketAmount(std::shared_ptr<ui::Label> value) { lblTicketAmount_ = std::move(value); }
    const std::shared_ptr<ui::Label>& lblTicketCount() const { return lblTicketCount_; }
    void setLblTicketCount(std::shared_ptr<ui::Label> value) { lblTicketCount_ = std::move(value); }
    const std::shared_ptr<ui::Label>& lblTicketNumber() const { return lblTicketNumber_; }
    void setLblTicketNumber(std::shared_ptr<ui::Label> value) { lblTicketNumber_ = std::move(value); }
    const std::shared_ptr<ui::Label>& lblBarcode() const { return lblBarcode_; }
    void setLblBarcode(std::shared_ptr<ui::Label> value) { lblBarcode_ = std::move(value); }
    const std::shared_ptr<ui::ImageView>& imgViewBarcode() const { return imgViewBarcode_; }
    void setImgViewBarcode(std::shared_ptr<ui::ImageView> value) { imgViewBarcode_ = std::move(value); }
    const std::shared_ptr<ui::Button>& btnMail() const { return btnMail_; }

protected:
    bus_tickets_ConfirmOrder_ViewController() = default;

private:
    void buildTicket();

    std::optional<bus_tickets_order_center_orderdetail> orderDetail_;
    bool orderChosen_ = false;
    std::int32_t barTag_ = 0;
    std::shared_ptr<ui::TapGestureRecognizer> barcodeTapGes_;
    std::shared_ptr<ui::ScrollView> mainScrollView_;
    std::shared_ptr<ui::Label> lblSubTitle_;
    std::shared_ptr<ui::Label> lblBusTime_;
    std::shared_ptr<ui::Label> lblBusNumber_;
    std::shared_ptr<ui::Label> lblSeats_;
    std::shared_ptr<ui::Label> lblGate_;
    std::shared_ptr<ui::Label> getNumber_;
    std::shared_ptr<ui::Label> getMima_;
    std::shared_ptr<ui::Label> lblTicketAmount_;
    std::shared_ptr<ui::Label> lblTicketCount_;
    std::shared_ptr<ui::Label> lblTicketNumber_;
    std::shared_ptr<ui::Label> lblBarcode_;
    std::shared_ptr<ui::ImageView> imgViewBarcode_;
    std::shared_ptr<ui::Button> btnMail_;
};
