#pragma once

#include <memory>
#include <string>

#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

// The two-label row of the electricity queries: a caption at the left (a
// month) and a value at the right (an amount). Its reuse identifier is its
// class's name, so a subclass's rows are pooled apart.
class ElectrictyBaseViewCell : public ui::TableViewCell {
public:
    static constexpr double kRowHeight = 44;
    static constexpr const char* kReuseIdentifier = "ElectrictyBaseViewCell";

    static std::shared_ptr<ElectrictyBaseViewCell> create();
    std::string className() const override { return kReuseIdentifier; }

    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& valueLabel() const { return valueLabel_; }

protected:
    ElectrictyBaseViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, {}) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> valueLabel_;
};

// The row of a way of paying: its name in a rounded badge at the left and
// its description beside it, over several lines.
class QianfeiTableViewCell : public ElectrictyBaseViewCell {
public:
    static constexpr double kRowHeight = 75;
    static constexpr double kBadgeRadius = 6;
    static constexpr const char* kReuseIdentifier = "QianfeiTableViewCell";

    static std::shared_ptr<QianfeiTableViewCell> create();
    std::string className() const override { return kReuseIdentifier; }

protected:
    QianfeiTableViewCell() = default;
    void didCreate() override;
};
