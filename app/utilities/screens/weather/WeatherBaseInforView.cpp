/*
 * Shows the current weather in a panel measured from the screen's width. didCreate places the
 * fixed marks and degree signs and creates the changing labels empty; loadViewValue then fills
 * them and must come after it. The texts come from two records, the current conditions and today's
 * forecast.
 */
#include "app/utilities/screens/weather/WeatherBaseInforView.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/utilities/WeatherModels.h"
#include "app/utilities/screens/weather/WeatherLook.h"
#include "platform/base/Format.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using weather_look::picture;
using weather_look::whiteLabel;

std::shared_ptr<WeatherBaseInforView> WeatherBaseInforView::initWithFrame(const ui::Rect& frame) {
    return adopt(new WeatherBaseInforView(frame));
}

// The right-hand items hang on the screen's right edge: at a width of 320 the low's mark stands at
// 150, its value at 160 and its sign at 180, and the high follows 60 further right.
void WeatherBaseInforView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::clearColor());
    const double w = kit::screenWidth();
    // A placeholder icon that stands until loadViewValue sets one for the real condition.
    weatherImage_ = picture({20, 0, 75, 75}, std::string(kInitialIcon));
    addSubview(weatherImage_);

    addSubview(picture({w - 170, 4, 7, 12}, std::string("weather_bottomMark_image.png")));
    bottomTempLabel_ = whiteLabel({w - 160, 0, 25, 20}, 17);
    addSubview(bottomTempLabel_);
    auto lowDegree = whiteLabel({w - 140, 0, 20, 10}, 12, ui::TextAlignment::Center);
    lowDegree->setText("℃");
    addSubview(lowDegree);

    addSubview(picture({w - 110, 4, 7, 12}, std::string("weather_topMark_image.png")));
    topTempLabel_ = whiteLabel({w - 100, 0, 25, 20}, 17);
    addSubview(topTempLabel_);
    auto highDegree = whiteLabel({w - 80, 0, 20, 10}, 12, ui::TextAlignment::Center);
    highDegree->setText("℃");
    addSubview(highDegree);

    weekLabel_ = whiteLabel({w - 170, 30, 80, 20}, 17);
    addSubview(weekLabel_);
    stateLabel_ = whiteLabel({w - 170, 60, 150, 20}, 17);
    addSubview(stateLabel_);
    updateLabel_ = whiteLabel({20, 90, 120, 20}, 15);
    addSubview(updateLabel_);
    addSubview(picture({w - 170, 92, 14, 16}, std::string("weather_windMark_image.png")));
    windLabel_ = whiteLabel({w - 150, 90, 80, 20}, 15);
    addSubview(windLabel_);
    addSubview(picture({w - 80, 92, 14, 16}, std::string("weather_humidityMark_image.png")));
    humidityLabel_ = whiteLabel({w - 60, 90, 60, 20}, 15);
    addSubview(humidityLabel_);
}

// Low, high and condition text are taken from the forecast; icon, weekday, update time, wind and
// humidity from the current conditions. Icon and condition text can therefore disagree when the
// two records do.
void WeatherBaseInforView::loadViewValue(const WeatherTodeyModel& now, const WeatherFutureModel& today) {
    const auto icon = weather_look::conditionPicture("weather_state_Image%@.png", now.code);
    // When there is no picture for the code, a null image is set instead of falling back to the
    // initial icon.
    weatherImage_->setImage(icon ? ui::Image::imageNamed(*icon) : nullptr);
    // A missing value empties its label, while the degree sign beside it is a separate fixed label
    // and remains.
    bottomTempLabel_->setText(today.low.value_or(""));
    topTempLabel_->setText(today.high.value_or(""));
    weekLabel_->setText(now.day.value_or(""));
    stateLabel_->setText(today.weatherstate.value_or(""));
    // The prefix is part of the text, so it still shows when the time is missing.
    updateLabel_->setText(base::format("更新于 %@", now.last_update.value_or("")));
    windLabel_->setText(now.wind.value_or(""));
    humidityLabel_->setText(now.humidity.value_or(""));
}
