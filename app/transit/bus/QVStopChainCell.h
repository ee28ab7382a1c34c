#pragma once

// The stop rows of the line details: a green numbered dot, the stop's name
// beside it, a hairline at the foot, and the light-green connector bars that
// join the dot to the rows above and below. A row shows exactly the bars
// its place asks for: reuse takes both away before the row is filled again.
//
// The three members differ only in where the dot and the name sit:
// QVBusLineDetailTableViewCell (bus line detail), QVStationDetailTableViewCell
// (the sample station detail, fixed texts) and QVSubWayDetailTableViewCell
// (subway line detail).

#include <memory>
#include <string>

#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/ImageView.h"

namespace ui {
class Label;
class View;
}  // namespace ui

class QVStopChainCell : public ui::TableViewCell {
public:
    static constexpr double kRowHeight = 60;
    static constexpr double kDotSize = 24;
    static constexpr double kDotTop = 18;
    static constexpr double kBarWidth = 3;
    static constexpr double kBarHeight = 18;
    static constexpr double kLowerBarTop = 42;

    // Where a member puts its dot and name, and their texts before filling.
    struct Layout {
        double dotX;        // the dot's left edge
        double nameGap;     // from the dot's right edge to the name
        double nameWidth;
        double nameFontSize;
        std::string initialNumber;
        std::string initialName;
    };

    // The bar joining the dot to the row above / below.
    void drawCellUpLine();
    void drawCellDownLine();
    bool hasUpLine() const;
    bool hasDownLine() const;

    // The dot is an image view drawn in its background colour.
    const std::shared_ptr<ui::ImageView>& dotView() const { return dot_; }
    const std::shared_ptr<ui::Label>& dataL() const { return dataL_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }

    void prepareForReuse() override;

protected:
    QVStopChainCell(const char* reuseIdentifier, Layout layout);
    void didCreate() override;

private:
    std::shared_ptr<ui::View> makeBar(const char* name, double top) const;

    Layout layout_;
    std::shared_ptr<ui::ImageView> dot_;
    std::shared_ptr<ui::Label> dataL_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::View> upBar_;
    std::shared_ptr<ui::View> downBar_;
};
