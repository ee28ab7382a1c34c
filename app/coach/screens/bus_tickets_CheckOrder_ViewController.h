#pragma once

// The order check: a placed but unpaid coach order as the coach manager
// holds it (mySelectedOrderDetail, shown as stored), and its confirm button,
// which asks the ticket engine for the cashier's purchase token and hands
// it to the cashier ("LMPayViewController" from the screen table, presented
// over this screen). The cashier's answer comes back through LMPayDelegate:
// 1 pushes the user's coach orders (bus_tickets_MyOrders_ViewController),
// 2 and 3 leave the user here to confirm again.
//
// A token request that fails shows the server's "errorMsg" (or the module's
// network alert after a transfer failure) and enables confirm again.
// Main thread.

#include <memory>
#include <optional>
#include <string>

#include "app/coach/base/bus_tickets_BaseViewController.h"
#include "platform/base/Value.h"

namespace fnd {
struct Error;
}
namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class TextField;
}  // namespace ui
class LMPayDelegate;

class bus_tickets_CheckOrder_ViewController : public bus_tickets_BaseViewController {
public:
    static constexpr const char* kCashierScreen = "LMPayViewController";

    static std::shared_ptr<bus_tickets_CheckOrder_ViewController> create();
    std::string className() const override { return "bus_tickets_CheckOrder_ViewController"; }

    // ---- hooks ----
    std::optional<std::string> titleImageViewName() override { return "bus_tickets_submitorder_title.png"; }
    std::string navBarBGImageName() override;
    std::optional<std::string> backImageName() override { return "bus_tickets_navbar_leftarrow_blue.png"; }
    std::shared_ptr<ui::ScrollView> mainScrollContainer() override { return srollViewContainer_; }
    bool showTabBar() override { return false; }
    long scrollContentHeight() override { return 410; }
    long extraBottomHeight() override { return 68; }
    bool isOrderFlowScreen() override { return true; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void updateBusNumberFields();
    void updateConfirmBtnPosition();
    void onConfirmClicked();
    // The cashier's end: 1 success, 2 failure, 3 cancel.
    void lmpayResult(long result);

    const std::optional<std::string>& currentOrder() const { return currentOrder_; }
    const std::shared_ptr<ui::ImageView>& spinnerView() const { return spinnerView_; }
    const std::shared_ptr<ui::ImageView>& spinnerShadow() const { return spinnerShadow_; }
    const std::shared_ptr<ui::ScrollView>& srollViewContainer() const { return srollViewContainer_; }
    const std::shared_ptr<ui::Label>& lblRoute() const { return lblRoute_; }
    const std::shared_ptr<ui::Label>& lblDateTime() const { return lblDateTime_; }
    const std::shared_ptr<ui::Label>& lblBusNumber() const { return lblBusNumber_; }
    const std::shared_ptr<ui::Label>& lblPrice() const { return lblPrice_; }
    const std::shared_ptr<ui::Label>& lblCount() const { return lblCount_; }
    const std::shared_ptr<ui::Label>& lblPayType() const { return lblPayType_; }
    const std::shared_ptr<ui::Label>& lblAmount() const { return lblAmount_; }
    const std::shared_ptr<ui::TextField>& txtName() const { return txtName_; }
    const std::shared_ptr<ui::TextField>& txtIDNumber() const { return txtIDNumber_; }
    const std::shared_ptr<ui::TextField>& txtMobileNumber() const { return txtMobileNumber_; }
    const std::shared_ptr<ui::Button>& btnConfirm() const { return btnConfirm_; }

protected:
    bus_tickets_CheckOrder_ViewController() = default;

private:
    void purchaseTokenArrived(const std::optional<base::Value>& reply);
    void purchaseTokenFailed(const fnd::Error& error);

    std::optional<std::string> currentOrder_;
    // Hears the cashier for this screen (the cashier keeps it until it is
    // freed) and passes the result on while the screen lives.
    std::shared_ptr<LMPayDelegate> payRelay_;
    std::shared_ptr<ui::ScrollView> srollViewContainer_;
    std::shared_ptr<ui::Label> lblRoute_;
    std::shared_ptr<ui::Label> lblDateTime_;
    std::shared_ptr<ui::Label> lblBusNumber_;
    std::shared_ptr<ui::Label> lblPrice_;
    std::shared_ptr<ui::Label> lblCount_;
    std::shared_ptr<ui::Label> lblPayType_;
    std::shared_ptr<ui::Label> lblAmount_;
    std::shared_ptr<ui::TextField> txtName_;
    std::shared_ptr<ui::TextField> txtIDNumber_;
    std::shared_ptr<ui::TextField> txtMobileNumber_;
    std::shared_ptr<ui::Button> btnConfirm_;
    std::shared_ptr<ui::ImageView> spinnerView_;
    std::shared_ptr<ui::ImageView> spinnerShadow_;
};
