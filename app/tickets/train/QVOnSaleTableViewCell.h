#pragma once

// A row of a ticket outlet: a 15-point grey 102 caption 80 points wide at
// the left and the value in grey 51 after it, up to 20 points before the
// right edge, closed by a thin grey line.

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

class QVOnSaleTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kRowHeight = 40;
    static constexpr double kCaptionLeft = 15;
    static constexpr double kCaptionWidth = 80;

    static std::shared_ptr<QVOnSaleTableViewCell> create();
    std::string className() const override { return "QVOnSaleTableViewCell"; }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    // The label setters replace the stored pointer only.
    void setTitleLabel(std::shared_ptr<ui::Label> value) { titleLabel_ = std::move(value); }
    void setContentLabel(std::shared_ptr<ui::Label> value) { contentLabel_ = std::move(value); }
    // Starts the value `left` points from the row's left edge.
    void startContentAt(double left);

protected:
    QVOnSaleTableViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, {}) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
};
