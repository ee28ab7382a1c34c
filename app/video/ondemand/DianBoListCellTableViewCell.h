#pragma once

// A programme row of the on-demand list: the play picture at the left, the
// title (two lines) and the date at the right; both drawn in a lighter grey
// once the programme has been viewed.

#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class Label;
}

class DianBoListCellTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "DianboDetailCustomCell";
    static constexpr double kHeight = 66;

    static std::shared_ptr<DianBoListCellTableViewCell> create();
    std::string className() const override { return "DianBoListCellTableViewCell"; }

    // Shows the record's "title" and "date", grey 0.6 when the database
    // marks its "contentID" as viewed, else 0.2; the row is not used.
    void bulidCellContentWsModel(const base::Value& record, long row);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }

protected:
    DianBoListCellTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
};
