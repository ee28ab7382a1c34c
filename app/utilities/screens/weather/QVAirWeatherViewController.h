#pragma once

// The flight-city weather search "机票天气": the flight query opens it by
// class name with its flight city list ("cityS"); "查询" opens the flight-city
// weather detail by class name with the typed name ("planeCityStr"), as
// typed, and the same list. An empty field toasts "请输入城市". The list is
// passed on unread. Back pops the screen.

#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/BaseOfDravinViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/widgets/QVSearchBarV.h"
#include "platform/base/Value.h"

namespace ui {
class Button;
}

class QVAirWeatherViewController : public BaseOfDravinViewController {
public:
    static constexpr const char* kClassName = "QVAirWeatherViewController";
    static constexpr const char* kTitle = "机票天气";
    static constexpr const char* kNoCity = "请输入城市";
    static constexpr const char* kDetailScreen = "QVAirWeatherDetailViewController";

    static std::shared_ptr<QVAirWeatherViewController> create();
    // The screen with the opener's "cityS" (an array), when it gave one.
    static std::shared_ptr<QVAirWeatherViewController> fromProperties(const ScreenTable::Properties& properties);
    std::string className() const override { return kClassName; }

    void setCityS(std::optional<base::Value> cities) { cityS_ = std::move(cities); }
    const std::optional<base::Value>& cityS() const { return cityS_; }

    void viewDidLoad() override;
    void searchWeather();

    const std::shared_ptr<QVSearchBarV>& searchV() const { return searchV_; }
    const std::shared_ptr<ui::Button>& searchButton() const { return searchButton_; }

private:
    QVAirWeatherViewController() = default;

    void initNav();
    void createSearchV();

    std::optional<base::Value> cityS_;
    std::shared_ptr<QVSearchBarV> searchV_;
    std::shared_ptr<ui::Button> searchButton_;
};
