#pragma once

// A vehicle row, 40 points high: "车牌号:" and the plate number, which
// reads the sample "44443333333" until a vehicle is given.

#include <memory>
#include <string>
#include <utility>

#include "app/tickets/ship/models/QVShipCarInfoModel.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

class QVCarInfoTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVCarInfoTableViewCell";
    static constexpr const char* kSamplePlate = "44443333333";
    static constexpr double kHeight = 40;
    // The tag of the line a list draws across the row.
    static constexpr long kLineTag = 882;

    static std::shared_ptr<QVCarInfoTableViewCell> create();
    std::string className() const override { return "QVCarInfoTableViewCell"; }

    void setContentCell(const QVShipCarInfoModel& vehicle);
    // The view setters replace the stored pointer only.
    const std::shared_ptr<ui::Label>& carNOL() const { return carNOL_; }
    void setCarNOL(std::shared_ptr<ui::Label> value) { carNOL_ = std::move(value); }

protected:
    QVCarInfoTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> carNOL_;
};
