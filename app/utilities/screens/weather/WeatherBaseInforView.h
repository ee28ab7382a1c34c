#pragma once

#include <memory>

#include "platform/ui/views/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui
class WeatherTodeyModel;
class WeatherFutureModel;

// A weather page's current-conditions panel: the condition icon, today's
// low and high, weekday, condition text, observation time, wind and
// humidity, in white.
class WeatherBaseInforView : public ui::View {
public:
    static constexpr const char* kInitialIcon = "weather_state_Image1.png";

    // initWithFrame: the current-conditions panel.
    static std::shared_ptr<WeatherBaseInforView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "WeatherBaseInforView"; }

    // Fills the panel from the current conditions and today's forecast.
    void loadViewValue(const WeatherTodeyModel& now, const WeatherFutureModel& today);

    const std::shared_ptr<ui::ImageView>& weatherImage() const { return weatherImage_; }
    const std::shared_ptr<ui::Label>& bottomTempLabel() const { return bottomTempLabel_; }
    const std::shared_ptr<ui::Label>& topTempLabel() const { return topTempLabel_; }
    const std::shared_ptr<ui::Label>& weekLabel() const { return weekLabel_; }
    const std::shared_ptr<ui::Label>& stateLabel() const { return stateLabel_; }
    const std::shared_ptr<ui::Label>& updateLabel() const { return updateLabel_; }
    const std::shared_ptr<ui::Label>& windLabel() const { return windLabel_; }
    const std::shared_ptr<ui::Label>& humidityLabel() const { return humidityLabel_; }

protected:
    using ui::View::View;
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> weatherImage_;
    std::shared_ptr<ui::Label> bottomTempLabel_;
    std::shared_ptr<ui::Label> topTempLabel_;
    std::shared_ptr<ui::Label> weekLabel_;
    std::shared_ptr<ui::Label> stateLabel_;
    std::shared_ptr<ui::Label> updateLabel_;
    std::shared_ptr<ui::Label> windLabel_;
    std::shared_ptr<ui::Label> humidityLabel_;
};
