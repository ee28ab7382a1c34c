#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class Label;
class Responder;
}  // namespace ui

// A row of the user centre's bill list, 88 high: the bill's title over its
// time on the left and its amount on the right. It is the first object of
// the layout "QVMyOrderCell" and is reused under "myOrderListCell".
class QVMyOrderCell : public ui::TableViewCell, public ui::NibAwakable {
public:
    static constexpr const char* kNibName = "QVMyOrderCell";
    static constexpr const char* kReuseIdentifier = "myOrderListCell";
    static constexpr double kHeight = 88;

    // The first object of the layout, loaded with `owner`.
    static std::shared_ptr<QVMyOrderCell> loadFromNib(ui::Responder* owner);
    std::string className() const override { return "QVMyOrderCell"; }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& moneyLabel() const { return moneyLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }

    // Adds nothing.
    void awakeFromNib() override {}

protected:
    QVMyOrderCell();

private:
    static std::vector<std::shared_ptr<ui::View>> buildLayout(ui::Responder* owner);
    void build();

    std::shared_ptr<ui::Label> titleLabel_, moneyLabel_, timeLabel_;
};
