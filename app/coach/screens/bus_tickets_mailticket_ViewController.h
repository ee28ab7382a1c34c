#pragma once

// Mails a coach ticket: the order handed over by the order detail (its
// travel number, one ticket's fare and the ticket count), a field for the
// address and a send button. The address must be of the form
// name@domain.ending (two to four letters at the end), else "请输入正确的邮箱
// 地址" and nothing is sent. The order centre mails the ticket of this
// order (its orderNumber) to the address for the signed-in user, on a
// worker; "发送邮件成功" then pops the screen, "发送邮件失败" leaves it for
// another try. As the centre speaks, the request names the order by number
// and the user by "uid": only the server can check the order is the
// user's. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <string_view>

#include "app/coach/base/bus_tickets_BaseViewController.h"
#include "app/coach/core/bus_tickets_orderticketresponse.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TextField;
}  // namespace ui

class bus_tickets_mailticket_ViewController : public bus_tickets_BaseViewController {
public:
    static constexpr const char* kMailPattern = "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}";
    static constexpr const char* kBadAddress = "请输入正确的邮箱地址";
    static constexpr const char* kSent = "发送邮件成功";
    static constexpr const char* kNotSent = "发送邮件失败";

    static std::shared_ptr<bus_tickets_mailticket_ViewController> create();
    std::string className() const override { return "bus_tickets_mailticket_ViewController"; }

    std::optional<std::string> titleImageViewName() override { return "bus_tickets_confirmorder_title.png"; }
    std::string navBarBGImageName() override;
    std::optional<std::string> backImageName() override { return "bus_tickets_navbar_leftarrow_blue.png"; }
    bool showTabBar() override { return false; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The outlets are let go.
    void viewDidUnload() override;

    void generateBarcode();
    void updateTicketInfo();
    // Whether the typed address has the form; shows the alert when not.
    bool validMailInput();
    // The address check alone, as a whole-text match.
    static bool isMailAddress(std::string_view text);
    void onSendMailClicked();

    const std::optional<bus_tickets_order_center_orderdetail>& orderDetail() const { return orderDetail_; }
    void setOrderDetail(std::optional<bus_tickets_order_center_orderdetail> order) { orderDetail_ = std::move(order); }
    // The view setters replace the stored pointer only.
    const std::shared_ptr<ui::Label>& lblTicketNumber() const { return lblTicketNumber_; }
    void setLblTicketNumber(std::shared_ptr<ui::Label> value) { lblTicketNumber_ = std::move(value); }
    const std::shared_ptr<ui::Label>& lblTicketAmount() const { return lblTicketAmount_; }
    void setLblTicketAmount(std::shared_ptr<ui::Label> value) { lblTicketAmount_ = std::move(value); }
    const std::shared_ptr<ui::Label>& lblTicketCount() const { return lblTicketCount_; }
    void setLblTicketCount(std::shared_ptr<ui::Label> value) { lblTicketCount_ = std::move(value); }
    const std::shared_ptr<ui::TextField>& txtMail() const { return txtMail_; }
    void setTxtMail(std::shared_ptr<ui::TextField> value) { txtMail_ = std::move(value); }
    const std::shared_ptr<ui::ImageView>& imgViewBarcode() const { return imgViewBarcode_; }
    void setImgViewBarcode(std::shared_ptr<ui::ImageView> value) { imgViewBarcode_ = std::move(value); }
    const std::shared_ptr<ui::ImageView>& imgSpinner() const { return imgSpinner_; }
    void setImgSpinner(std::shared_ptr<ui::ImageView> value) { imgSpinner_ = std::move(value); }
    const std::shared_ptr<ui::ImageView>& spinnerShadow() const { return spinnerShadow_; }
    void setSpinnerShadow(std::shared_ptr<ui::ImageView> value) { spinnerShadow_ = std::move(value); }
    const std::shared_ptr<ui::Button>& btnSend() const { return btnSend_; }

protected:
    bus_tickets_mailticket_ViewController() = default;

private:
    void mailAnswered(bool sent);

    std::optional<bus_tickets_order_center_orderdetail> orderDetail_;
    std::shared_ptr<ui::Label> lblTicketNumber_;
    std::shared_ptr<ui::Label> lblTicketAmount_;
    std::shared_ptr<ui::Label> lblTicketCount_;
    std::shared_ptr<ui::TextField> txtMail_;
    std::shared_ptr<ui::ImageView> imgViewBarcode_;
    std::shared_ptr<ui::Button> btnSend_;
    std::shared_ptr<ui::ImageView> imgSpinner_;
    std::shared_ptr<ui::ImageView> spinnerShadow_;
};
