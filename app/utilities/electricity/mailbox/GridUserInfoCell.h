#pragma once

// A plain table cell kept for the grid user's rows; it adds nothing to the
// platform's cell: its initialiser and its selection method only call the
// platform's.

#include <memory>
#include <string>

#include "platform/ui/table/TableViewCell.h"

class GridUserInfoCell : public ui::TableViewCell {
public:
    // initWithStyle:reuseIdentifier:
    static std::shared_ptr<GridUserInfoCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
        return adopt(new GridUserInfoCell(style, reuseIdentifier));
    }
    static std::shared_ptr<GridUserInfoCell> create(const std::string& reuseIdentifier) {
        return create(ui::TableViewCellStyle::Default, reuseIdentifier);
    }
    std::string className() const override { return "GridUserInfoCell"; }

    void setSelected(bool selected, ui::Animated animated = ui::Animated::No) override {
        ui::TableViewCell::setSelected(selected, animated);
    }

protected:
    GridUserInfoCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
};
