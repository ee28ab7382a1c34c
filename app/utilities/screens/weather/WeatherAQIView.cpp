/*
 * Shows the air quality of a city: index, level, position on a scale, six pollutants and advice.
 * didCreate lays out all views and keeps those that change in members; loadViewValue later writes
 * a record into them, so it needs the layout to exist. The backdrop follows the view's own frame,
 * whereas the dividers, the right column and the advice are measured from the screen's width. The
 * pointer and the scale picture share their top edge, so they move together when it is changed.
 */
#include "app/utilities/screens/weather/WeatherAQIView.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/utilities/WeatherModels.h"
#include "app/utilities/screens/weather/WeatherLook.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using weather_look::picture;
using weather_look::whiteLabel;

namespace {

constexpr double kAqiScaleTop = 100;
constexpr double kAqiPointerWidth = 8;
constexpr double kAqiPointerHeight = 7;
// Above this index the pointer runs past the scale and the marker shows.
constexpr int kAqiScaleEnd = 500;

}  // namespace

std::shared_ptr<WeatherAQIView> WeatherAQIView::initWithFrame(const ui::Rect& frame) {
    return adopt(new WeatherAQIView(frame));
}

// Later subviews lie over earlier ones, so the backdrop is added first, and the scale before its
// marker and pointer.
void WeatherAQIView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::clearColor());
    const ui::Size f = bounds().size;
    const double w = kit::screenWidth();
    addSubview(picture({0, 0, f.width, f.height - 1}, std::string("weather_partBackImage.png")));
    addSubview(picture({0, f.height - 1, f.width, 1}, std::string("weather_Bottom_lineImage.png")));

    auto heading = whiteLabel({10, 0, 200, 30}, 18);
    heading->setText("空气质量指数（AQI）：");
    addSubview(heading);
    emptyLabel_ = whiteLabel({210, 0, 90, 30}, 16);
    emptyLabel_->setTextColor(ui::Color::rgb255(255, 0, 0));
    addSubview(emptyLabel_);
    polluteNum_ = whiteLabel({20, 30, 90, 50}, 50);
    addSubview(polluteNum_);
    polluteState_ = whiteLabel({110, 60, 80, 20}, 17);
    addSubview(polluteState_);

    addSubview(picture({17.5, kAqiScaleTop, 265, 40}, std::string("weather_standardMark_Image.png")));
    // Sits at the right end of the scale picture, which spans 17.5 to 282.5, and stays hidden
    // until a loaded index exceeds kAqiScaleEnd.
    superMark_ = picture({275, 105, 10, 10}, std::string("weather_superMark_Image.png"));
    superMark_->setHidden(true);
    addSubview(superMark_);
    polluteMark_ = picture({20, kAqiScaleTop, kAqiPointerWidth, kAqiPointerHeight},
                           std::string("weather_arrowMark_Image.png"));
    addSubview(polluteMark_);

    addSubview(picture({17.5, 150, w - 55, 1}, std::string("weather_cross_lineImage.png")));
    static const char* const kLeftNames[3] = {"PM2.5", "PM10", "NO2"};
    // Addresses of the members, so that addPollutantColumn can store the labels it creates in
    // them. The order must match the names above, or a value would appear beside the wrong
    // pollutant.
    std::shared_ptr<ui::Label>* leftValues[3] = {&PM25Value_, &PM10Value_, &NO2Value_};
    addPollutantColumn(20, 90, kLeftNames, leftValues);
    addSubview(picture({(w - 20) / 2, 170, 1, 90}, std::string("weather_vertical_lineImage.png")));
    static const char* const kRightNames[3] = {"SO2", "CO", "O3"};
    std::shared_ptr<ui::Label>* rightValues[3] = {&SO2Value_, &COValue_, &O3Value_};
    addPollutantColumn(w - 150, w - 80, kRightNames, rightValues);

    addSubview(picture({17.5, 280, w - 55, 1}, std::string("weather_cross_lineImage.png")));
    auto adviceHeading = whiteLabel({17.5, 280, 200, 30}, 17);
    adviceHeading->setText("小贴士:");
    addSubview(adviceHeading);
    noteValue_ = whiteLabel({17.5, 310, w - 60, 50}, 13);
    noteValue_->setNumberOfLines(3);
    addSubview(noteValue_);
}

// Creates three rows at y 160, 200 and 240, each 30 high, so the column ends at 270, above the
// divider at 280. names and values are read in parallel and must both hold three entries.
void WeatherAQIView::addPollutantColumn(double nameX, double valueX, const char* const names[3],
                                        std::shared_ptr<ui::Label>* values[3]) {
    for (int row = 0; row < 3; ++row) {
        const double y = 160 + 40 * row;
        auto name = whiteLabel({nameX, y, 50, 30}, 17);
        name->setText(names[row]);
        addSubview(name);
        *values[row] = whiteLabel({valueX, y, 40, 30}, 17);
        addSubview(*values[row]);
    }
}

// Can be called again with another record: the number, the pointer and the pollutant texts are
// overwritten each time, with empty text where a value is absent.
void WeatherAQIView::loadViewValue(const WeatherAirModel* air) {
    const std::optional<std::string> aqi = air ? air->aqi : std::nullopt;
    // The number read from the text selects colour, level name and pointer position, while the
    // label shows the text as received.
    const int index = weather_look::leadingInt(aqi);
    const ui::Color colour = weather_look::aqiColour(index);
    polluteState_->setTextColor(colour);
    polluteNum_->setTextColor(colour);
    polluteNum_->setText(aqi.value_or(""));
    polluteState_->setText(weather_look::aqiLevelName(index));
    // Comes after the level name was set, to blank it again: without an index no band should be
    // named.
    if (!aqi) {
        emptyLabel_->setText(kNoIndexText);
        polluteState_->setText("");
    }
    superMark_->setHidden(index <= kAqiScaleEnd);
    // Half a point per index step from the pointer's starting x of 20: index 0 gives 20, 120 gives
    // 80 and 500 gives 270. The value is not clamped, so 520 gives 280.
    const float pointerX = static_cast<float>(index) * 0.5f + 20.0f;
    polluteMark_->setFrame({pointerX, kAqiScaleTop, kAqiPointerWidth, kAqiPointerHeight});

    // Takes a pointer to a member so that the checks for a missing record and a missing value are
    // written once for all seven texts below.
    const auto text = [air](std::optional<std::string> WeatherAirModel::*field) {
        return air ? (air->*field).value_or("") : std::string();
    };
    PM25Value_->setText(text(&WeatherAirModel::pm25));
    PM10Value_->setText(text(&WeatherAirModel::pm10));
    NO2Value_->setText(text(&WeatherAirModel::no2));
    SO2Value_->setText(text(&WeatherAirModel::so2));
    COValue_->setText(text(&WeatherAirModel::co));
    O3Value_->setText(text(&WeatherAirModel::o3));
    noteValue_->setText(text(&WeatherAirModel::suggestion));
}
