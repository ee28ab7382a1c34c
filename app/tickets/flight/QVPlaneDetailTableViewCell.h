#pragma once

// One cabin class of the flight detail: its code and class name at the
// left, the discount in the middle and the fare at the right, closed by a
// thin grey line.

#include <memory>
#include <string>
#include <utility>

#include "app/tickets/flight/QVPlaneInfoModel.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

class QVPlaneDetailTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVPlaneDetailTableViewCell";
    static constexpr double kRowHeight = 45;

    static std::shared_ptr<QVPlaneDetailTableViewCell> create();
    std::string className() const override { return "QVPlaneDetailTableViewCell"; }

    void setCellContent(const QVPlaneSpaceModel& cabin);

    const std::shared_ptr<ui::Label>& planeC() const { return planeC_; }
    const std::shared_ptr<ui::Label>& discountL() const { return discountL_; }
    const std::shared_ptr<ui::Label>& priceL() const { return priceL_; }
    // The label setters replace the stored pointer only.
    void setPlaneC(std::shared_ptr<ui::Label> value) { planeC_ = std::move(value); }
    void setDiscountL(std::shared_ptr<ui::Label> value) { discountL_ = std::move(value); }
    void setPriceL(std::shared_ptr<ui::Label> value) { priceL_ = std::move(value); }

protected:
    QVPlaneDetailTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> planeC_;
    std::shared_ptr<ui::Label> discountL_;
    std::shared_ptr<ui::Label> priceL_;
};

// "%.1f折" of the discount rate divided by 100 in single precision (0 for a
// rate that is no number): 390 → "3.9折", 1000 → "10.0折".
std::string discountText(const std::string& discountRate);
