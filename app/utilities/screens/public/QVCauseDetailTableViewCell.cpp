/*
 * Lays out one caption and value row for the company lists; the texts are left for the table's
 * data source to set.
 */
#include "app/utilities/screens/public/QVCauseDetailTableViewCell.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"

std::shared_ptr<QVCauseDetailTableViewCell> QVCauseDetailTableViewCell::create() {
    return adopt(new QVCauseDetailTableViewCell());
}

void QVCauseDetailTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setSelectionStyle(ui::CellSelectionStyle::None);
    const double width = kit::screenWidth();
    waterPriceLabel_ = KTGeneralControl::createLabel({10, 12, 70, 15}, 15, 2, ui::Color::rgb255(153, 153, 153));
    contentView()->addSubview(waterPriceLabel_);
    // The value starts 5 points after the caption, at 85; on a 320-point screen its width is 320 -
    // 10 - 85 = 225, leaving a 10-point right margin.
    const double valueLeft = 10 + 70 + 5;
    waterContentLabel_ =
        KTGeneralControl::createLabel({valueLeft, 12, width - 10 - valueLeft, 15}, 15, 0, ui::Color::rgb255(51, 51, 51));
    contentView()->addSubview(waterContentLabel_);
    // The line ends at 43.5 + 0.5 = 44, so it sits on the bottom edge only in a row 44 points
    // high.
    auto line = ui::View::create({0, 43.5, width, 0.5});
    line->setBackgroundColor(ui::Color::rgb255(214, 214, 214));
    contentView()->addSubview(line);
}
