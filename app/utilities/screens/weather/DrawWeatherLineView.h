#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/views/View.h"

class WeatherFutureModel;

// The "趋势" block of a weather page: the daily lows and highs as two
// polylines over the forecast days, with a dot, the value and a degree sign
// at each day, the weekday and date under each day and the condition icon
// over each high. Days are (W - 60) / 5 apart, so six fit the card and
// further days run past its right edge. Each series starts at its own
// baseline (lows at y 100, highs at y 70) and rises a point per degree
// above its first day.
class DrawWeatherLineView : public ui::View {
public:
    static constexpr double kLowBaseline = 100;
    static constexpr double kHighBaseline = 70;

    // initWithFrame:andLowArray: the chart of the days (kept as a copy).
    static std::shared_ptr<DrawWeatherLineView> initWithFrame(const ui::Rect& frame,
                                                              std::vector<std::shared_ptr<WeatherFutureModel>> days);
    std::string className() const override { return "DrawWeatherLineView"; }

    // getPointMake:andDiff: the points of one series on the screen's width:
    // none for no values; a value that is not a number counts as 0.
    std::vector<ui::Point> getPointMake(const std::vector<std::string>& values, bool isLow) const;

    const std::vector<std::shared_ptr<WeatherFutureModel>>& futureArray() const { return futureArray_; }
    const std::vector<std::string>& lowArray() const { return lowArray_; }
    const std::vector<std::string>& upArray() const { return upArray_; }
    // The points of the series last drawn, and whether it was the lows.
    const std::vector<ui::Point>& lines() const { return lines_; }
    bool lowBool() const { return lowBool_; }

    bool drawsContent() const override { return true; }
    // Strokes the lows, then the highs, each in its colour.
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;
    // Strokes one series through `points` in the current context's stroke
    // colour (nothing without points or a context); the series' labels are
    // placed when the chart is built.
    void drawLines(const std::vector<ui::Point>& points);

protected:
    DrawWeatherLineView(const ui::Rect& frame, std::vector<std::shared_ptr<WeatherFutureModel>> days)
        : ui::View(frame), futureArray_(std::move(days)) {}
    void didCreate() override;

private:
    void checkUserInfor();
    // The dots, values, degree signs and day labels of one series.
    void placeSeriesLabels(const std::vector<ui::Point>& points, bool isLow);

    std::vector<std::shared_ptr<WeatherFutureModel>> futureArray_;
    std::vector<std::string> lowArray_;
    std::vector<std::string> upArray_;
    // The points of the series being drawn, and whether it is the lows.
    std::vector<ui::Point> lines_;
    bool lowBool_ = false;
};
