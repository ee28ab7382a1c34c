#pragma once

#include <memory>
#include <string>

#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

// The row of the utility company lists: a grey right-aligned caption and
// the company's value beside it, with a thin line at the bottom.
class QVCauseDetailTableViewCell : public ui::TableViewCell {
public:
    static std::shared_ptr<QVCauseDetailTableViewCell> create();
    std::string className() const override { return "QVCauseDetailTableViewCell"; }

    const std::shared_ptr<ui::Label>& waterPriceLabel() const { return waterPriceLabel_; }
    const std::shared_ptr<ui::Label>& waterContentLabel() const { return waterContentLabel_; }

protected:
    QVCauseDetailTableViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, {}) {}
    void didCreate() override;

private:

    std::shared_ptr<ui::Label> waterPriceLabel_;
    std::shared_ptr<ui::Label> waterContentLabel_;
};
