#pragma once

// Adds a frequent passenger to, or changes one of, the signed-in user's
// list on the ship service ("添加乘客" / "编辑乘客"): name, ticket type
// (never read or sent), the fixed card type "身份证", the card number and
// an optional mobile. Main thread.

#include <memory>
#include <string>
#include <utility>

#include "app/tickets/ship/ShipPersonEditor.h"
#include "app/tickets/ship/models/QVPassagerInfoModel.h"

class QVAddPassengerViewController : public ShipPersonEditor {
public:
    static std::shared_ptr<QVAddPassengerViewController> create();
    std::string className() const override { return "QVAddPassengerViewController"; }

    // The passenger being edited; none for a new one.
    const std::shared_ptr<QVPassagerInfoModel>& passagerInfo() const { return passagerInfo_; }
    void setPassagerInfo(std::shared_ptr<QVPassagerInfoModel> value) { passagerInfo_ = std::move(value); }

    std::optional<std::string> titleNav() override {
        return std::string(isNewEntry() ? "添加乘客" : "编辑乘客");
    }

protected:
    std::vector<Row> rows() const override;
    EntryKeys keys() const override;
    std::optional<EntryTexts> editedEntry() const override;
    void send(const base::Dictionary& parameters, QVHTTPRequestOperation::Success success,
              QVHTTPRequestOperation::Failure failure) override;

private:
    QVAddPassengerViewController() = default;

    std::shared_ptr<QVPassagerInfoModel> passagerInfo_;
};
