#pragma once

// The coach order form: the chosen coach (route, departure, schedule, unit
// price), one passenger from the passenger book (a tap opens the picker),
// the number of tickets with minus and plus, and the amount. Submit sends
// the order to the maker's confirm-order endpoint for the signed-in user and
// opens the order check with the order the reply describes; a share button
// shares the route.
//
// The count: plus stops at the seats left and at 5, a typed count may pass 5
// but not the seats left, and a typed 0 or an over-limit count is refused
// and the last committed count comes back.
//
// The operator path (reloadServerTimeData, started by no control) checks
// the schedule against the server's clock, books the seats with the coach
// operator, records the order with the order centre and opens the check.
//
// The form owns no order data: it reads and writes the coach manager and
// the passenger requests. Main thread; the server-time request runs on a
// thread of its own and the recording on the global queue.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/coach/base/bus_tickets_BaseViewController.h"
#include "app/coach/screens/bus_tickets_PickLinkPerson_ViewController.h"
#include "platform/base/Value.h"
#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/textinput/TextField.h"

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

// A fixed passenger card, 320 x 105: captions and values of name,
// identity-card and mobile number, and a hidden close button. Its owner
// fills the values.
class bus_tickets_CustomerView : public ui::View {
public:
    // The card at the frame's origin, always 320 x 105.
    static std::shared_ptr<bus_tickets_CustomerView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "bus_tickets_CustomerView"; }

    const std::shared_ptr<ui::Label>& txtName() const { return txtName_; }
    void setTxtName(std::shared_ptr<ui::Label> value) { txtName_ = std::move(value); }
    const std::shared_ptr<ui::Label>& txtIDNumber() const { return txtIDNumber_; }
    void setTxtIDNumber(std::shared_ptr<ui::Label> value) { txtIDNumber_ = std::move(value); }
    const std::shared_ptr<ui::Label>& txtMobileNumber() const { return txtMobileNumber_; }
    void setTxtMobileNumber(std::shared_ptr<ui::Label> value) { txtMobileNumber_ = std::move(value); }
    const std::shared_ptr<ui::Button>& closeBTN() const { return closeBTN_; }
    void setCloseBTN(std::shared_ptr<ui::Button> value) { closeBTN_ = std::move(value); }

protected:
    explicit bus_tickets_CustomerView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> txtName_;
    std::shared_ptr<ui::Label> txtIDNumber_;
    std::shared_ptr<ui::Label> txtMobileNumber_;
    std::shared_ptr<ui::Button> closeBTN_;
};

class bus_tickets_SubmitOrder_ViewController : public bus_tickets_BaseViewController,
                                               public ui::TextFieldDelegate,
                                               public bus_tickets_PickLinkPerson_ViewControllerDelegate {
public:
    static constexpr const char* kOverLimit = "已超过可预定票数，当前可订票数为%d";
    static constexpr const char* kEnterCount = "请输入票数";
    static constexpr const char* kMissingPassenger = "缺少人员信息";
    static constexpr const char* kCountZero = "预定的票数不能为0";
    static constexpr const char* kCreateFailed = "创建订单失败";
    static constexpr const char* kScheduleOutdated = "车票信息已过期，请重新查询最新车票信息！";
    static constexpr const char* kShareTitle = "QuviMarsk";
    static constexpr const char* kShareText = "我刚用QuviMarsk客户端买了%@的汽车票，付款方便实时查询，小伙伴们赶快来下载吧！\n";
    static constexpr const char* kSignInScreen = "NewLoginViewController";
    static constexpr long kMaximumTickets = 5;
    static constexpr long kShareType = 2;

    static std::shared_ptr<bus_tickets_SubmitOrder_ViewController> create();
    std::string className() const override { return "bus_tickets_SubmitOrder_ViewController"; }

    // ---- hooks ----
    std::optional<std::string> titleImageViewName() override { return "bus_tickets_submitorder_title.png"; }
    std::string navBarBGImageName() override;
    std::optional<std::string> backImageName() override { return "bus_tickets_navbar_leftarrow_blue.png"; }
    std::shared_ptr<ui::ScrollView> mainScrollContainer() override { return srollViewContainer_; }
    bool showTabBar() override { return false; }
    long scrollContentHeight() override { return 388; }
    long extraBottomHeight() override { return 68; }
    bool isOrderFlowScreen() override { return true; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // ---- actions (each takes the control that sent it) ----
    void onMinusBtnClicked(ui::Button& sender);
    void onPlusBtnClicked(ui::Button& sender);
    // The count field's return key.
    void onTxtCountEndOnExit(ui::TextField& sender);
    // The passenger row.
    void onPickPersonClicked(ui::Button& sender);
    void onSubmitClicked(ui::Button& sender);
    // The share button of the bar.
    void onShareBtnClicked(ui::Button& sender);
    void textFieldDidEndEditing(ui::TextField& field) override;
    void bus_tickets_PickLinkPerson_ViewControllerDidPicked(bus_tickets_PickLinkPerson_ViewController& picker) override;
    void keyboardWillShow(const fnd::Notification& notification) override;
    void keyboardWillHide(const fnd::Notification& notification) override;

    // ---- the operator path ----
    // Asks for the server's time on a thread of its own; the answer goes to
    // finishRequestServerTimeData on the main thread.
    void reloadServerTimeData();
    void finishRequestServerTimeData(const std::optional<base::Value>& reply);
    void displayNextView();

    // ---- steps ----
    void updateBusNumberFields();
    void populatePersonFields();
    void caculatePrice();
    void updateMinusPlusBtnStatus();
    bool validateFields();
    void validInput(ui::TextField& field);
    void updateSubmitBtnPosition();
    void mainScrollViewPosShow(bool show);
    void showCreateOrderFailure(const std::optional<std::string>& message);
    void showLoginViewController() {}

    // ---- outlets ----
    const std::shared_ptr<ui::ScrollView>& srollViewContainer() const { return srollViewContainer_; }
    const std::shared_ptr<ui::Label>& lblRoute() const { return lblRoute_; }
    const std::shared_ptr<ui::Label>& lblDateTime() const { return lblDateTime_; }
    const std::shared_ptr<ui::Label>& lblBusNumber() const { return lblBusNumber_; }
    const std::shared_ptr<ui::TextField>& txtName() const { return txtName_; }
    const std::shared_ptr<ui::TextField>& txtIDNumber() const { return txtIDNumber_; }
    const std::shared_ptr<ui::TextField>& txtMobileNumber() const { return txtMobileNumber_; }
    const std::shared_ptr<ui::Label>& lblPrice() const { return lblPrice_; }
    const std::shared_ptr<ui::Label>& lblCount() const { return lblCount_; }
    const std::shared_ptr<ui::TextField>& txtCount() const { return txtCount_; }
    const std::shared_ptr<ui::Button>& btnMinus() const { return btnMinus_; }
    const std::shared_ptr<ui::Button>& btnPlus() const { return btnPlus_; }
    const std::shared_ptr<ui::Label>& lblPayType() const { return lblPayType_; }
    const std::shared_ptr<ui::Label>& lblAmount() const { return lblAmount_; }
    const std::shared_ptr<ui::View>& paymentContainerView() const { return paymentContainerView_; }
    const std::shared_ptr<ui::Button>& btnSubmit() const { return btnSubmit_; }
    const std::shared_ptr<ui::Button>& btnPickPerson() const { return btnPickPerson_; }
    const std::shared_ptr<ui::Button>& btnShare() const { return btnShare_; }
    const std::shared_ptr<ui::ImageView>& imgSpinner() const { return imgSpinner_; }
    const std::shared_ptr<ui::ImageView>& spinnerShadow() const { return spinnerShadow_; }
    ui::Rect currentKeyboardFrame() const { return currentKeyboardFrame_; }

protected:
    bus_tickets_SubmitOrder_ViewController() = default;

private:
    void buildTrip();
    void buildPassenger();
    void buildPayment();
    void addShareButton();
    void setSubmitEnabled(bool enabled);
    // The seats left on the chosen coach.
    long remainingCount() const;
    void showOverLimitAlert();
    void confirmOrderArrived(const std::optional<base::Value>& reply);
    void orderBooked(const std::optional<std::string>& payload);
    void pushCheckOrder();

    std::shared_ptr<ui::ScrollView> srollViewContainer_;
    std::shared_ptr<ui::Label> lblRoute_;
    std::shared_ptr<ui::Label> lblDateTime_;
    std::shared_ptr<ui::Label> lblBusNumber_;
    std::shared_ptr<ui::TextField> txtName_;
    std::shared_ptr<ui::TextField> txtIDNumber_;
    std::shared_ptr<ui::TextField> txtMobileNumber_;
    std::shared_ptr<ui::Label> lblPrice_;
    std::shared_ptr<ui::Label> lblCount_;
    std::shared_ptr<ui::TextField> txtCount_;
    std::shared_ptr<ui::Button> btnMinus_;
    std::shared_ptr<ui::Button> btnPlus_;
    std::shared_ptr<ui::Label> lblPayType_;
    std::shared_ptr<ui::Label> lblAmount_;
    std::shared_ptr<ui::View> paymentContainerView_;
    std::shared_ptr<ui::Button> btnSubmit_;
    std::shared_ptr<ui::Button> btnPickPerson_;
    std::shared_ptr<ui::Button> btnShare_;
    std::shared_ptr<ui::ImageView> imgSpinner_;
    std::shared_ptr<ui::ImageView> spinnerShadow_;
    // The last keyboard frame; empty before the first keyboard.
    ui::Rect currentKeyboardFrame_;
};
