/*
 * Charts the lows and highs of the forecast days as two lines with labels. didCreate copies the
 * temperatures out of the days into two text arrays and places the pictures and labels once, while
 * drawRect strokes the lines at every drawing. Both get their positions from getPointMake with the
 * same arrays, which keeps the dots on the corners of the lines. The arrays must therefore be
 * filled before the labels are placed, and stay in step with the list of days.
 */
#include "app/utilities/screens/weather/DrawWeatherLineView.h"

#include <algorithm>

#include "app/kit/frame/FrameMetrics.h"
#include "app/utilities/WeatherModels.h"
#include "app/utilities/screens/weather/WeatherLook.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/canvas/ImageContext.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using weather_look::picture;
using weather_look::whiteLabel;

namespace {

// The first dot of a series sits this far left of its point.
constexpr double kFirstDotShift = 2.5;
constexpr double kDotSize = 5;

// Turns a centre and a size into a rectangle with a top left origin: centre (72, 97) with size 5
// by 5 gives origin (69.5, 94.5).
ui::Rect centredAt(double x, double y, double width, double height) {
    return {x - width / 2, y - height / 2, width, height};
}

}  // namespace

std::shared_ptr<DrawWeatherLineView> DrawWeatherLineView::initWithFrame(
    const ui::Rect& frame, std::vector<std::shared_ptr<WeatherFutureModel>> days) {
    return adopt(new DrawWeatherLineView(frame, std::move(days)));
}

// Each series is measured from its own first value, so the gap between the two lines says nothing
// about degrees: a first day of 5 and 20 starts at y 100 and 70, and so does one of 5 and 9.
std::vector<ui::Point> DrawWeatherLineView::getPointMake(const std::vector<std::string>& values,
                                                         bool isLow) const {
    std::vector<ui::Point> points;
    if (values.empty()) return points;
    const double screenWidth = kit::screenWidth();
    const double baseline = isLow ? kLowBaseline : kHighBaseline;
    const int first = weather_look::leadingInt(values.front());
    // Six days take the card's width from 20 to 40 short of the screen's;
    // more days share that width, so the last point stays on the card.
    const double gaps = std::max<double>(5, static_cast<double>(values.size()) - 1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // On a screen 320 wide, up to six days stand 260 / 5 = 52 apart, at 20, 72 and so on to
        // 280; eight days stand 260 / 7, about 37, apart and also end at 280.
        const double x = 20 + static_cast<double>(i) * (screenWidth - 60) / gaps;
        // y grows downwards, so a warmer day gets a smaller y: lows of 12, 15 and 10 give 100, 97
        // and 102.
        const double y = baseline + first - weather_look::leadingInt(values[i]);
        points.push_back({x, y});
    }
    return points;
}

void DrawWeatherLineView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::clearColor());
    // Has to run before the getPointMake calls below, which would otherwise see empty arrays and
    // place no labels.
    checkUserInfor();
    const ui::Size size = bounds().size;
    addSubview(picture({0, 0, size.width, size.height - 1}, std::string("weather_partBackImage.png")));
    addSubview(picture({0, size.height - 1, size.width, 1}, std::string("weather_Bottom_lineImage.png")));
    auto heading = whiteLabel({10, 0, 60, 30}, 18);
    heading->setText("趋势");
    addSubview(heading);

    placeSeriesLabels(getPointMake(lowArray_, true), true);
    placeSeriesLabels(getPointMake(upArray_, false), false);
}

// Appends one entry per day, so index i means the same day in all three arrays. A second run would
// double both series and squeeze the points together. The days must not be null.
void DrawWeatherLineView::checkUserInfor() {
    for (const auto& day : futureArray_) {
        lowArray_.push_back(weather_look::shownText(day->low));
        upArray_.push_back(weather_look::shownText(day->high));
    }
}

void DrawWeatherLineView::placeSeriesLabels(const std::vector<ui::Point>& points, bool isLow) {
    // The second bound keeps the day lookup inside futureArray_ should more points than days be
    // passed.
    for (std::size_t i = 0; i < points.size() && i < futureArray_.size(); ++i) {
        const auto& day = *futureArray_[i];
        const double x = points[i].x;
        const double y = points[i].y;
        // The icon is centred 20 above the high's point and covers y - 30 to y - 10, clear of the
        // dot.
        if (!isLow) {
            addSubview(picture(centredAt(x, y - 20, 20, 20),
                               weather_look::conditionPicture("weather_state_SmallImage%@.png", day.code)));
        }
        const char* dotName = isLow ? (i == 0 ? "weather_hollowLowDot_Image.png" : "weather_solidLowDot_Image.png")
                                    : (i == 0 ? "weather_hollowUpDot_Image.png" : "weather_solidUpDot_Image.png");
        // With a dot 5 wide, the shift puts the right edge of the hollow first dot on the point,
        // so the line starts at its rim instead of crossing it.
        const double dotX = i == 0 ? x - kFirstDotShift : x;
        addSubview(picture(centredAt(dotX, y, kDotSize, kDotSize), std::string(dotName)));
        // Weekday and date stand at fixed heights and belong to the day, not to a series; placing
        // them with the lows alone avoids drawing them twice.
        if (isLow) {
            auto weekday = whiteLabel(centredAt(x, 140, 40, 20), 13, ui::TextAlignment::Center);
            weekday->setText(weather_look::shownText(day.day));
            addSubview(weekday);
            auto date = whiteLabel(centredAt(x, 160, 40, 20), 13, ui::TextAlignment::Center);
            date->setText(weather_look::shownText(day.date));
            addSubview(date);
        }
        auto value = whiteLabel(centredAt(x, y + 10, 20, 20), 13, ui::TextAlignment::Center);
        value->setText(isLow ? weather_look::shownText(day.low) : weather_look::shownText(day.high));
        addSubview(value);
        auto degree = whiteLabel(centredAt(x + 12, y + 8, 20, 10), 10, ui::TextAlignment::Center);
        degree->setText("℃");
        addSubview(degree);
    }
}

// The colour is set before each drawLines call because drawLines sets none. After a drawing,
// lines_ and lowBool_ describe the highs, the series stroked last.
void DrawWeatherLineView::drawRect(ui::Canvas& canvas, const ui::Rect&) {
    lowBool_ = true;
    canvas.setStrokeColor(ui::Color::rgb255(249, 242, 203));
    drawLines(getPointMake(lowArray_, true));
    lowBool_ = false;
    canvas.setStrokeColor(ui::Color::rgb255(253, 243, 75));
    drawLines(getPointMake(upArray_, false));
}

void DrawWeatherLineView::drawLines(const std::vector<ui::Point>& points) {
    // Stored ahead of the early return, so lines() also reflects an empty series or a drawing
    // without a context.
    lines_ = points;
    ui::Canvas* context = ui::currentContext();
    if (lines_.empty() || !context) return;
    context->beginPath();
    context->moveToPoint(lines_[0].x, lines_[0].y);
    for (std::size_t i = 1; i < lines_.size(); ++i) {
        context->setLineWidth(1);
        context->addLineToPoint(lines_[i].x, lines_[i].y);
    }
    context->strokePath();
}
