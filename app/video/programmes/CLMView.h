#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/geometry/Color.h"
#include "platform/ui/views/View.h"

// The vote's pie chart: a flattened pie centred at (160, 140) in drawing
// units, scaled vertically by scaleY, one wedge per value in its colour,
// with a darker side band below the centre line and a shading gradient over
// the top. A chart whose values add up to nothing draws an empty grey disc.
class CLMView : public ui::View {
public:
    static constexpr double kPi = 3.1415;
    static std::shared_ptr<CLMView> create(const ui::Rect& frame);
    std::string className() const override { return "CLMView"; }

    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;

    std::size_t radius() const { return radius_; }
    float spaceHeight() const { return spaceHeight_; }
    float scaleY() const { return scaleY_; }
    const std::vector<std::string>& titleArr() const { return titleArr_; }
    const std::vector<double>& valueArr() const { return valueArr_; }
    const std::vector<ui::Color>& colorArr() const { return colorArr_; }
    void setTitleArr(std::vector<std::string> value) { titleArr_ = std::move(value); }
    void setValueArr(std::vector<double> value) { valueArr_ = std::move(value); }
    void setColorArr(std::vector<ui::Color> value) { colorArr_ = std::move(value); }

    // The start and end angle of each wedge, in radians from the right,
    // growing clockwise on screen; empty when the values add up to nothing.
    std::vector<std::pair<double, double>> wedgeAngles() const;

protected:
    using ui::View::View;

private:
    std::size_t radius_ = 70;
    void drawWedge(ui::Canvas& canvas, double start, double end, const ui::Color& colour) const;
    void drawSideBand(ui::Canvas& canvas, double start, double end, const ui::Color& colour) const;

    float spaceHeight_ = 20;
    float scaleY_ = 0.4f;
    std::vector<std::string> titleArr_;
    std::vector<double> valueArr_;
    std::vector<ui::Color> colorArr_;
};
