#pragma once

// The base of the traffic screens that show a place on the system map: a
// full-screen map with the user's position that can fit itself to all its
// marks (recenterMap), and, for the screen kind 1 (diffStr), two notice
// strips over it: the place's name at the bottom and, at the top, that the
// map is refreshed every 30 seconds. The owner sets diffStr and disLable
// before the view loads; the strips are not updated afterwards. Derived
// screens add their own bar, marks and buttons (and perform the refresh the
// notice announces). Portrait only; page views are reported as
// "PNTBMapViewController".

#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/map/MapTypes.h"
#include "platform/sdk/map/MapView.h"
#include "platform/ui/controllers/ViewController.h"

namespace ui {
class Label;
}

class PNTBMapViewController : public ui::ViewController, public sdk::MapViewDelegate {
public:
    static constexpr const char* kPageName = "PNTBMapViewController";
    static constexpr const char* kRefreshNotice = "地图将在30秒后自动刷新一次";
    static constexpr double kStripHeight = 30;
    static constexpr double kStripWidth = 320;
    static constexpr double kMinimumSpan = 0.02;

    static std::shared_ptr<PNTBMapViewController> create();
    std::string className() const override { return "PNTBMapViewController"; }

    const std::shared_ptr<sdk::MapView>& mMapView() const { return mMapView_; }
    void setMMapView(std::shared_ptr<sdk::MapView> mapView) { mMapView_ = std::move(mapView); }
    int diffStr() const { return diffStr_; }
    void setDiffStr(int kind) { diffStr_ = kind; }
    const std::string& disLable() const { return disLable_; }
    void setDisLable(std::string name) { disLable_ = std::move(name); }

    // The region that shows every coordinate: the middle of their bounds,
    // spans of at least 0.02 degrees, widened by 2 degrees each when the
    // latitude span is over 2. No coordinates give (0, 0) with 0.02.
    static sdk::CoordinateRegion regionFitting(const std::vector<sdk::LocationCoordinate2D>& coordinates);
    // Moves the map (animated) to the region of its marks and the user's
    // own position.
    void recenterMap();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    bool shouldAutorotate() override { return true; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    // The strips, when shown.
    const std::shared_ptr<ui::Label>& placeStrip() const { return placeStrip_; }
    const std::shared_ptr<ui::Label>& refreshStrip() const { return refreshStrip_; }

protected:
    PNTBMapViewController() = default;

private:
    void addNoticeStrips();

    std::shared_ptr<sdk::MapView> mMapView_;
    int diffStr_ = 0;
    std::string disLable_;
    std::shared_ptr<ui::Label> placeStrip_;
    std::shared_ptr<ui::Label> refreshStrip_;
};
