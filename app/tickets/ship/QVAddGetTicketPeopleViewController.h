#pragma once

// Adds a ticket collector to, or changes one of, the signed-in user's list
// on the ship service ("添加取票人" / "编辑取票人"): name, the fixed card
// type "身份证", the card number and the mobile ("必填" is the only
// guidance: the service decides). Main thread.

#include <memory>
#include <string>
#include <utility>

#include "app/tickets/ship/ShipPersonEditor.h"
#include "app/tickets/ship/models/QVPassagerInfoModel.h"

class QVAddGetTicketPeopleViewController : public ShipPersonEditor {
public:
    static std::shared_ptr<QVAddGetTicketPeopleViewController> create();
    std::string className() const override { return "QVAddGetTicketPeopleViewController"; }

    // The collector being edited; none for a new one.
    const std::shared_ptr<QVGetTicketPeopleModel>& passagerInfo() const { return passagerInfo_; }
    void setPassagerInfo(std::shared_ptr<QVGetTicketPeopleModel> value) { passagerInfo_ = std::move(value); }

    std::optional<std::string> titleNav() override {
        return std::string(isNewEntry() ? "添加取票人" : "编辑取票人");
    }

protected:
    std::vector<Row> rows() const override;
    EntryKeys keys() const override;
    std::optional<EntryTexts> editedEntry() const override;
    void send(const base::Dictionary& parameters, QVHTTPRequestOperation::Success success,
              QVHTTPRequestOperation::Failure failure) override;

private:
    QVAddGetTicketPeopleViewController() = default;

    std::shared_ptr<QVGetTicketPeopleModel> passagerInfo_;
};
