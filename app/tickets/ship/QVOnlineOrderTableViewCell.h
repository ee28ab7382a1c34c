#pragma once

// One of the user's ship orders as a card of "我的订单": a white panel under
// a grey gap with the route and "客票", "订单日期:", "总价:" (the order's
// TOTAL) and "订单状态:" with the state at the right. Main thread.

#include <memory>
#include <string>
#include <utility>

#include "app/tickets/ship/models/QVShipOrderModel.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

class QVOnlineOrderTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVOnlineOrderTableViewCell";
    static constexpr const char* kTicketType = "客票";
    static constexpr double kGap = 10;
    static constexpr double kHeight = 110;

    static std::shared_ptr<QVOnlineOrderTableViewCell> create();
    std::string className() const override { return "QVOnlineOrderTableViewCell"; }

    // Fills the card from the order.
    void setContentCell(const QVShipOrderModel& order);

    // The view setters replace the stored pointer only.
    const std::shared_ptr<ui::Label>& routLabel() const { return routLabel_; }
    void setRoutLabel(std::shared_ptr<ui::Label> value) { routLabel_ = std::move(value); }
    const std::shared_ptr<ui::Label>& ticketTypeL() const { return ticketTypeL_; }
    void setTicketTypeL(std::shared_ptr<ui::Label> value) { ticketTypeL_ = std::move(value); }
    const std::shared_ptr<ui::Label>& orderDateL() const { return orderDateL_; }
    void setOrderDateL(std::shared_ptr<ui::Label> value) { orderDateL_ = std::move(value); }
    const std::shared_ptr<ui::Label>& totalPriceL() const { return totalPriceL_; }
    void setTotalPriceL(std::shared_ptr<ui::Label> value) { totalPriceL_ = std::move(value); }
    const std::shared_ptr<ui::Label>& orderStatusL() const { return orderStatusL_; }
    void setOrderStatusL(std::shared_ptr<ui::Label> value) { orderStatusL_ = std::move(value); }
    // A payment-state line the card never creates: the state is on orderStatusL.
    const std::shared_ptr<ui::Label>& payStatusL() const { return payStatusL_; }
    void setPayStatusL(std::shared_ptr<ui::Label> value) { payStatusL_ = std::move(value); }

protected:
    QVOnlineOrderTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> routLabel_, ticketTypeL_, orderDateL_, totalPriceL_, orderStatusL_, payStatusL_;
};
