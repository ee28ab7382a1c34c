#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// The recharge history's chart: one point per recharge record, 32 points
// apart from x 32, its height the amount (one point per unit above the
// base line 70 points above the bottom; amounts over 200 at the top), a dot
// on each point that shows the amount in a black bubble when tapped, the
// month under it and a thin line through the points over vertical grid
// lines. The dots, months and bubble are made once, with the view; drawing
// only strokes the grid and the line.
class DrawRechargeDetailLineView : public ui::View {
public:
    static constexpr double kSpacing = 32;
    static constexpr double kBaseLineFromBottom = 70;
    static constexpr double kHighestAmount = 200;
    static constexpr double kTopY = 40;
    static constexpr double kDotSize = 16;
    static constexpr double kBubbleRise = 25;
    // The grid spans nine columns on a chart that does not scroll.
    static constexpr int kGridColumns = 9;

    // One vertical grid line: its rectangle and its opacity.
    struct GridLine {
        ui::Rect frame;
        double alpha = 1;
    };

    // initWithFrame:andPotArray: the chart of the records (kept as a copy).
    static std::shared_ptr<DrawRechargeDetailLineView> initWithFrame(const ui::Rect& frame, base::Array records);
    std::string className() const override { return "DrawRechargeDetailLineView"; }

    // The points of the records on this chart, its content lying
    // `ios7Hight` points higher (20 from system 7).
    std::vector<ui::Point> getPointMake() const;
    // The month text under point `index`: the first as it comes, the others
    // with "月" after it (none for an empty month).
    static std::string monthText(const base::Value& record, std::size_t index);

    const base::Array& currentArray() const { return currentArray_; }
    const std::vector<ui::Point>& lines() const { return lines_; }
    float ios7Hight() const { return ios7Hight_; }
    // The grid lines drawRect() draws, in order.
    std::vector<GridLine> gridLines() const;
    const std::vector<std::shared_ptr<ui::Button>>& dots() const { return dots_; }
    const std::vector<std::shared_ptr<ui::Label>>& monthLabels() const { return monthLabels_; }
    const std::shared_ptr<ui::View>& reportView() const { return reportView_; }
    const std::shared_ptr<ui::Label>& reportLabel() const { return reportLabel_; }

    // A dot's action: the bubble with that record's amount over its point.
    void dotBottonPressed(ui::Button& sender);
    void showReport(const std::string& text, ui::Point centerPoint);

    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;

protected:
    DrawRechargeDetailLineView(const ui::Rect& frame, base::Array records)
        : ui::View(frame), currentArray_(std::move(records)) {}
    void didCreate() override;

private:
    void addPointViews(std::size_t index);
    void fillGridLines(ui::Canvas& canvas) const;
    // Fewer than two points: the nine grid columns and no line.
    void drawSiglePoint(ui::Canvas& canvas) const;
    // Two or more points: each point's grid column, then the line through them.
    void drawLines(ui::Canvas& canvas, const std::vector<ui::Point>& points) const;
    void buildReportView();

    base::Array currentArray_;
    std::vector<ui::Point> lines_;
    float ios7Hight_ = 0;
    std::vector<std::shared_ptr<ui::Button>> dots_;
    std::vector<std::shared_ptr<ui::Label>> monthLabels_;
    std::shared_ptr<ui::View> reportView_;
    std::shared_ptr<ui::Label> reportLabel_;
};
