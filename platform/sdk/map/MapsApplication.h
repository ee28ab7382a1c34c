#pragma once

// The platform's Maps application as the desktop stand-in shows it: a
// hand-off (MapItem::openMapsWithItems) brings it over the key window's
// front screen, as the phone brings the Maps application to the front. It
// shows a map of the items (a pin at each placemark, the device's own
// position for the current location), a bar saying what it was asked
// ("驾车路线", "步行路线" for the directions mode, "显示路况" when traffic is
// asked for) and a "返回" button that goes back to the application, as the
// phone's breadcrumb does. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/ui/controllers/ViewController.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace sdk {

class MapItem;
class MapView;

class MapsApplicationViewController : public ui::ViewController {
public:
    static constexpr const char* kTitle = "地图";
    static constexpr const char* kBackTitle = "返回";

    static std::shared_ptr<MapsApplicationViewController> create(std::vector<std::shared_ptr<MapItem>> items,
                                                                 base::Dictionary launchOptions);
    std::string className() const override { return "MapsApplicationViewController"; }

    // Presents a new one over the key window's front screen; false when no
    // window shows a screen.
    static bool showOverKeyWindow(std::vector<std::shared_ptr<MapItem>> items, base::Dictionary launchOptions);

    // What the bar says of the asked route ("驾车路线 · 显示路况").
    std::string routeText() const;
    const std::shared_ptr<MapView>& mapView() const { return mapView_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }

    void viewDidLoad() override;

protected:
    MapsApplicationViewController(std::vector<std::shared_ptr<MapItem>> items, base::Dictionary launchOptions);

private:
    void back();

    std::vector<std::shared_ptr<MapItem>> items_;
    base::Dictionary launchOptions_;
    std::shared_ptr<MapView> mapView_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Label> routeLabel_;
};

}  // namespace sdk
