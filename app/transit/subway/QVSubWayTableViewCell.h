#pragma once

// A subway line row of the line list, 100 points high: the line's picture,
// "号线", and its two terminals either side of a two-way arrow.

#include <memory>
#include <string>

#include "app/transit/subway/QVSubWayModel.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class QVSubWayTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVSubWayTableViewCell";
    static constexpr double kRowHeight = 100;
    static std::shared_ptr<QVSubWayTableViewCell> create();
    std::string className() const override { return "QVSubWayTableViewCell"; }

    // The picture goes by the row's place in the list, not by the line:
    // "地铁_03", "地铁_06", "地铁_08", then "地铁_10" for every later row.
    static std::string iconNameForRow(std::size_t row);
    // The first three pictures carry the numbers 1 to 3; "地铁_10" is a plain
    // badge, on which the row writes the line's own number: the digits its
    // name starts with ("4号线" → "4"; none for a name without them).
    static std::string badgeNumber(const std::string& linename);
    void setLine(const QVSubWayModel& line, std::size_t row);
    const std::shared_ptr<ui::Label>& numberL() const { return numberL_; }

    const std::shared_ptr<ui::ImageView>& iconImageV() const { return iconImageV_; }
    const std::string& iconName() const { return iconName_; }
    const std::shared_ptr<ui::Label>& startSubL() const { return startSubL_; }
    const std::shared_ptr<ui::Label>& endSubL() const { return endSubL_; }

protected:
    QVSubWayTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> iconImageV_;
    std::string iconName_;
    std::shared_ptr<ui::Label> numberL_;
    std::shared_ptr<ui::Label> startSubL_;
    std::shared_ptr<ui::Label> endSubL_;
};
