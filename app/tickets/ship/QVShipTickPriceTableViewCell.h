#pragma once

// A fare row, 45 points high: the class's name at the left, its fare in
// orange in the middle and the tickets left in green at the right.

#include <memory>
#include <string>
#include <utility>

#include "app/tickets/ship/models/QVShipCustomerModel.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

class QVShipTickPriceTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVShipTickPriceTableViewCell";
    static constexpr double kHeight = 45;

    static std::shared_ptr<QVShipTickPriceTableViewCell> create();
    std::string className() const override { return "QVShipTickPriceTableViewCell"; }

    // A cabin class: its name, fare and tickets left.
    void setContentCell(const QVShipCustomerModel& grade);
    // A vehicle fare: its name and fare, no status.
    void setCellContent(const QVShipCarModel& car);

    // The view setters replace the stored pointer only.
    const std::shared_ptr<ui::Label>& ticketNameL() const { return ticketNameL_; }
    void setTicketNameL(std::shared_ptr<ui::Label> value) { ticketNameL_ = std::move(value); }
    const std::shared_ptr<ui::Label>& priceL() const { return priceL_; }
    void setPriceL(std::shared_ptr<ui::Label> value) { priceL_ = std::move(value); }
    const std::shared_ptr<ui::Label>& ticketStatusL() const { return ticketStatusL_; }
    void setTicketStatusL(std::shared_ptr<ui::Label> value) { ticketStatusL_ = std::move(value); }

protected:
    QVShipTickPriceTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> ticketNameL_, priceL_, ticketStatusL_;
};
