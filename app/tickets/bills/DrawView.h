#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/views/View.h"

// The statement's pie chart, 320 by 260: one or two slices of radius 100
// around (160, 110), film first, each from where the one before ends to
// its own end angle (degrees, clockwise from 3 o'clock), with the legend
// under it and the arrow pointing at the list.
class DrawView : public ui::View {
public:
    static constexpr double kCentreX = 160;
    static constexpr double kCentreY = 110;
    static constexpr double kRadius = 100;

    // White until its owner says otherwise.
    static std::shared_ptr<DrawView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "DrawView"; }

    static ui::Color filmColour() { return ui::Color::rgb255(251, 184, 17); }
    static ui::Color coachColour() { return ui::Color::rgb255(202, 218, 40); }

    std::int32_t num() const { return num_; }
    void setNum(std::int32_t n) { num_ = n; }
    std::int32_t witch_color() const { return witchColor_; }
    void setWitch_color(std::int32_t c) { witchColor_ = c; }
    // Per slice, the angle in degrees at which it ends.
    const std::vector<std::string>& arr_percentage() const { return percentages_; }
    void setArr_percentage(std::vector<std::string> ends) { percentages_ = std::move(ends); }
    // Per slice, its colour key: "0" the film colour (the coach colour with
    // witch_color 1), "1" the coach colour.
    const std::vector<std::string>& arr_colcor() const { return colours_; }
    void setArr_colcor(std::vector<std::string> keys) { colours_ = std::move(keys); }

    // Where slice k starts and ends, in degrees.
    double sliceStartDegrees(std::size_t k) const;
    double sliceEndDegrees(std::size_t k) const;
    ui::Color sliceColour(std::size_t k) const;

    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;

protected:
    using ui::View::View;
    void didCreate() override;

private:
    void drawLegend(ui::Canvas& canvas) const;

    std::int32_t num_ = 0;
    std::int32_t witchColor_ = 0;
    std::vector<std::string> percentages_;
    std::vector<std::string> colours_;
};
