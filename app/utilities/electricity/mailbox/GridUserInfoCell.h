#pragma once

// A plain table cell kept for the grid user's rows; it adds nothing to the
// platform's cell.

#include <memory>
#include <string>

#include "platform/ui/table/TableViewCell.h"

class GridUserInfoCell : public ui::TableViewCell {
public:
    static std::shared_ptr<GridUserInfoCell> create(const std::string& reuseIdentifier) {
        return adopt(new GridUserInfoCell(reuseIdentifier));
    }
    std::string className() const override { return "GridUserInfoCell"; }

protected:
    explicit GridUserInfoCell(const std::string& reuseIdentifier)
        : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {}
};
