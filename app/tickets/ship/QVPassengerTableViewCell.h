#pragma once

// A chosen person on an order form: a delete button at the left and beside
// it the name (IDL) over the identity-card number (IDNumberL). The delete
// button hands the record the row shows to the block of its kind.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/tickets/ship/models/QVPassagerInfoModel.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

class QVPassengerTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVPassengerTableViewCell";
    static constexpr double kHeight = 44;
    static constexpr const char* kDeleteImage = "deletePerson";

    static std::shared_ptr<QVPassengerTableViewCell> create();
    std::string className() const override { return "QVPassengerTableViewCell"; }

    // A passenger, and a ticket collector.
    void setCellContent(const std::shared_ptr<QVPassagerInfoModel>& passenger);
    void setContentCell(const std::shared_ptr<QVGetTicketPeopleModel>& collector);
    // The delete button's action.
    void deletePeople();

    using PassengerDelete = std::function<void(const std::shared_ptr<QVPassagerInfoModel>&)>;
    using CollectorDelete = std::function<void(const std::shared_ptr<QVGetTicketPeopleModel>&)>;
    const PassengerDelete& deletePassager() const { return deletePassager_; }
    void setDeletePassager(PassengerDelete value) { deletePassager_ = std::move(value); }
    const CollectorDelete& deleteGetTicket() const { return deleteGetTicket_; }
    void setDeleteGetTicket(CollectorDelete value) { deleteGetTicket_ = std::move(value); }

    // The view setters replace the stored pointer only.
    const std::shared_ptr<ui::Label>& IDL() const { return IDL_; }
    void setIDL(std::shared_ptr<ui::Label> value) { IDL_ = std::move(value); }
    const std::shared_ptr<ui::Label>& IDNumberL() const { return IDNumberL_; }
    void setIDNumberL(std::shared_ptr<ui::Label> value) { IDNumberL_ = std::move(value); }
    // A name line of its own that the row never creates: the name is on IDL.
    const std::shared_ptr<ui::Label>& passengerNameL() const { return passengerNameL_; }
    void setPassengerNameL(std::shared_ptr<ui::Label> value) { passengerNameL_ = std::move(value); }
    const std::shared_ptr<ui::Button>& deleteButton() const { return deleteButton_; }

protected:
    QVPassengerTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> IDL_, IDNumberL_, passengerNameL_;
    std::shared_ptr<ui::Button> deleteButton_;
    std::shared_ptr<QVPassagerInfoModel> passenger_;
    std::shared_ptr<QVGetTicketPeopleModel> collector_;
    PassengerDelete deletePassager_;
    CollectorDelete deleteGetTicket_;
};
