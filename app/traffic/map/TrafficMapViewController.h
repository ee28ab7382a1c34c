#pragma once

// The map detail, titled "地图详情": one place on the system map with a
// selected red pin, a location button that closes in on the user, and a
// full-width directions button at the bottom that hands the way there to
// the platform's Maps application (driving, with traffic) or, before
// system 6, to the web map service's directions page. The caller sets
// latitude and longitude before the screen loads. Page views are reported
// as "TrafficMapViewController" between having appeared and having
// disappeared.

#include <memory>
#include <string>

#include "app/traffic/map/PNTBMapViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class TrafficMapViewController : public PNTBMapViewController {
public:
    static constexpr const char* kPageName = "TrafficMapViewController";
    static constexpr const char* kTitle = "地图详情";
    static constexpr const char* kPinReuseIdentifier = "Default";
    static constexpr double kSpan = 0.02;
    static constexpr double kDirectionsHeight = 52;
    // The location button's second, wider region follows after this long.
    static constexpr double kRegionWidenDelay = 1;

    static std::shared_ptr<TrafficMapViewController> create();
    std::string className() const override { return "TrafficMapViewController"; }

    double latitude() const { return latitude_; }
    void setLatitude(double latitude) { latitude_ = latitude; }
    double longitude() const { return longitude_; }
    void setLongitude(double longitude) { longitude_ = longitude; }
    float ios7Hight() const { return ios7Hight_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void initNavigationView();
    // The back button: pops, animated.
    void popSuperView();
    // The directions button.
    void lookOutRoute();
    // The location button: at once a zero span on the user, one second
    // later the 0.02-degree one; nothing without a known position.
    void locationButPressed();
    void showLocationForMapAgain();

    // sdk::MapViewDelegate
    std::shared_ptr<ui::View> viewForAnnotation(sdk::MapView& map, const std::shared_ptr<sdk::Annotation>& annotation) override;

    const std::shared_ptr<sdk::Annotation>& placeAnnotation() const { return placeAnnotation_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ui::Button>& directionsButton() const { return directionsButton_; }
    const std::shared_ptr<ui::Button>& locationButton() const { return locationButton_; }

protected:
    TrafficMapViewController() = default;

private:
    std::shared_ptr<sdk::Location> userPosition() const;

    float ios7Hight_ = 0;
    double latitude_ = 0;
    double longitude_ = 0;
    std::shared_ptr<sdk::Annotation> placeAnnotation_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Button> directionsButton_;
    std::shared_ptr<ui::Button> locationButton_;
};
