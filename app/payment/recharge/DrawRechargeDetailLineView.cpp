/*
 * Turns recharge records into a tappable line chart. didCreate() computes the points once and
 * makes a dot and a month label for each, plus one hidden bubble that all dots share. Records,
 * points, dots and labels run in parallel, and a dot's tag is the index that leads a tap back to
 * its record and point. Drawing reads the stored points and changes no state of the view.
 */
#include "app/payment/recharge/DrawRechargeDetailLineView.h"

#include <cmath>

#include "app/account/signin/AccountReplyValues.h"
#include "app/kit/frame/FrameMetrics.h"
#include "platform/base/Format.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kOddGridAlpha = 0.5;
constexpr double kGridBottomGap = 50;
// Measured up from the bottom like the base line, which lies at 70, so the months sit below the
// lowest points.
constexpr double kMonthCentreFromBottom = 34;
constexpr double kMonthSize = 32;

ui::Color gridGrey() { return ui::Color::rgb255(215, 215, 210); }

// A record value as text (a number as its text); empty when it is neither.
std::string recordText(const base::Value& record, const char* key) {
    // A record that is not a dictionary is treated like one without the key, and both give an
    // empty string.
    const base::Dictionary* fields = record.asDictionary();
    return account_reply::textOf(fields ? fields->find(key) : nullptr).value_or("");
}

// A record without an amount counts as 0, which puts its point on the base line instead of
// dropping it; the indexes stay in step with the records.
double recordAmount(const base::Value& record) {
    const base::Dictionary* fields = record.asDictionary();
    const base::Value* value = fields ? fields->find("amount") : nullptr;
    return value ? value->doubleValue() : 0;
}

}  // namespace

std::shared_ptr<DrawRechargeDetailLineView> DrawRechargeDetailLineView::initWithFrame(const ui::Rect& frame,
                                                                                      base::Array records) {
    return adopt(new DrawRechargeDetailLineView(frame, std::move(records)));
}

// On a chart 330 high the base line is at 260. With no offset, a first amount of 50 gives (32,
// 210) and a second of 250, being over the limit, gives (64, 40). An offset of 20 lifts them to
// 190 and 20.
std::vector<ui::Point> DrawRechargeDetailLineView::getPointMake() const {
    std::vector<ui::Point> points;
    const double baseLine = std::trunc(bounds().size.height - kBaseLineFromBottom);
    for (std::size_t i = 0; i < currentArray_.size(); ++i) {
        const double amount = recordAmount(currentArray_[i]);
        const double y = amount <= kHighestAmount ? baseLine - amount : kTopY;
        points.push_back({kSpacing * static_cast<double>(i) + kSpacing, y - ios7Hight_});
    }
    return points;
}

// A month "3" stays "3" under the first point and becomes "3月" under a later one. An empty month
// returns early, so the suffix never stands alone.
std::string DrawRechargeDetailLineView::monthText(const base::Value& record, std::size_t index) {
    std::string month = recordText(record, "month");
    if (index == 0 || month.empty()) return month;
    return base::format("%@月", month);
}

void DrawRechargeDetailLineView::didCreate() {
    ui::View::didCreate();
    // The offset has to be set before the points are computed, since getPointMake() subtracts it,
    // and the points before the views placed on them. The bubble is built last and so lies above
    // the dots.
    ios7Hight_ = static_cast<float>(kit::statusBarOffset());
    lines_ = getPointMake();
    for (std::size_t i = 0; i < lines_.size(); ++i) addPointViews(i);
    buildReportView();
}

void DrawRechargeDetailLineView::addPointViews(std::size_t index) {
    const ui::Point point = lines_[index];
    auto dot = ui::Button::buttonWithType(ui::ButtonType::Custom);
    dot->setName("dot");
    // Half the size is taken off so that the dot is centred on its point: (32, 210) gives a frame
    // from (24, 202), 16 on each side.
    dot->setFrame(ui::Rect(point.x - kDotSize / 2, point.y - kDotSize / 2, kDotSize, kDotSize));
    dot->setImage(ui::Image::imageNamed("User_RechangeDot_Image.png"), ui::ControlState::Normal);
    // dotBottonPressed() uses the tag as the index into both the records and the points.
    dot->setTag(static_cast<int>(index));
    dot->addTarget(sharedFromThis<DrawRechargeDetailLineView>(), &DrawRechargeDetailLineView::dotBottonPressed,
                   ui::ControlEvent::TouchUpInside);
    addSubview(dot);
    dots_.push_back(dot);

    // The months share one row whatever the amounts are; on a chart 330 high without an offset,
    // their centre is at 296.
    const double centreY = bounds().size.height - kMonthCentreFromBottom - ios7Hight_;
    auto month = ui::Label::create(
        ui::Rect(point.x - kMonthSize / 2, centreY - kMonthSize / 2, kMonthSize, kMonthSize));
    month->setName("month");
    month->setText(monthText(currentArray_[index], index));
    month->setTextColor(ui::Color::blackColor());
    month->setTextAlignment(ui::TextAlignment::Center);
    addSubview(month);
    monthLabels_.push_back(month);
}

// The label takes the upper 30 of the bubble's 35 points and the arrow the lower 5, centred at x
// 20 to 30. It stays hidden until the first dot is tapped.
void DrawRechargeDetailLineView::buildReportView() {
    reportView_ = ui::View::create(ui::Rect(0, 0, 50, 35));
    reportView_->setName("report");
    reportView_->setHidden(true);
    reportLabel_ = ui::Label::create(ui::Rect(0, 0, 50, 30));
    reportLabel_->setName("reportLabel");
    reportLabel_->setBackgroundColor(ui::Color::blackColor());
    reportLabel_->setTextColor(ui::Color::whiteColor());
    reportLabel_->setFont(ui::Font::systemFontOfSize(15));
    reportLabel_->setTextAlignment(ui::TextAlignment::Center);
    reportView_->addSubview(reportLabel_);
    auto arrow = ui::ImageView::create(ui::Rect(20, 30, 10, 5));
    arrow->setName("arrow");
    arrow->setImage(ui::Image::imageNamed("Black_arrow_Image.png"));
    reportView_->addSubview(arrow);
    addSubview(reportView_);
}

// at() throws for a tag outside the records, so a sender must carry an index set by
// addPointViews().
void DrawRechargeDetailLineView::dotBottonPressed(ui::Button& sender) {
    const auto index = static_cast<std::size_t>(sender.tag());
    showReport(recordText(currentArray_.at(index), "amount"), lines_.at(index));
}

void DrawRechargeDetailLineView::showReport(const std::string& text, ui::Point centerPoint) {
    bringSubviewToFront(reportView_);
    reportView_->setHidden(false);
    reportLabel_->setText(text);
    // The centre is 25 above the point and the bubble is 35 high, so the arrow's lower edge ends
    // 7.5 above the point, just inside the top of the dot.
    reportView_->setCenter(ui::Point(centerPoint.x, centerPoint.y - kBubbleRise));
}

// Three points give full lines for columns 4 to 9, then x 32, 64 and 96 with opacities 1, 0.5 and
// 1. With nine points or more the first loop adds nothing and each point still gets its line.
std::vector<DrawRechargeDetailLineView::GridLine> DrawRechargeDetailLineView::gridLines() const {
    std::vector<GridLine> grid;
    const double height = bounds().size.height - kGridBottomGap - ios7Hight_;
    auto lineAt = [&](double x, double alpha) { grid.push_back({ui::Rect(x, 0, 1, height), alpha}); };
    const std::size_t count = lines_.size();
    if (count < 2) {
        // No line to draw: the nine columns, the one point's own included.
        for (int column = 1; column <= kGridColumns; ++column) lineAt(kSpacing * column, 1);
        return grid;
    }
    // The columns the points leave empty, then one line per point.
    for (std::size_t column = count + 1; column <= static_cast<std::size_t>(kGridColumns); ++column) {
        lineAt(kSpacing * static_cast<double>(column), 1);
    }
    for (std::size_t i = 0; i < count; ++i) lineAt(kSpacing * static_cast<double>(i + 1), i % 2 == 1 ? kOddGridAlpha : 1);
    return grid;
}

void DrawRechargeDetailLineView::fillGridLines(ui::Canvas& canvas) const {
    for (const GridLine& line : gridLines()) {
        canvas.setFillColor(gridGrey().colorWithAlphaComponent(line.alpha));
        canvas.fillRect(line.frame);
    }
}

// With no line to stroke only the grid is drawn; a single point's dot and
// month are views made with the chart.
void DrawRechargeDetailLineView::drawSiglePoint(ui::Canvas& canvas) const { fillGridLines(canvas); }

void DrawRechargeDetailLineView::drawRect(ui::Canvas& canvas, const ui::Rect&) {
    if (lines_.size() < 2) {
        drawSiglePoint(canvas);
        return;
    }
    // The stroke colour is set here because drawLines() does not choose one; the grid changes only
    // the fill colour in between.
    canvas.setStrokeColor(kit::skyBlue());
    drawLines(canvas, lines_);
}

void DrawRechargeDetailLineView::drawLines(ui::Canvas& canvas, const std::vector<ui::Point>& points) const {
    // The grid is filled first so that the line is stroked over it.
    fillGridLines(canvas);
    if (points.empty()) return;
    canvas.setLineWidth(1);
    canvas.beginPath();
    canvas.moveToPoint(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) canvas.addLineToPoint(points[i].x, points[i].y);
    canvas.strokePath();
}
