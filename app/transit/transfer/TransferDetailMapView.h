#pragma once

// A transfer plan on the map. One second after it is made the map centres
// on the device's stored position (when there is one) and gets the plan's
// marks, in step order (the start on the first step, the end on the last
// when there are two steps or more, and a mark per step), and one line
// through every step's points, which the plan keeps as projected map
// points.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Value.h"
#include "platform/sdk/map/MapView.h"

class TransferDetailMapView : public ui::View, public sdk::MapViewDelegate {
public:
    static constexpr double kMarksDelay = 1.0;
    static constexpr double kZoomLevel = 13;
    static constexpr double kSpanDegrees = 0.02;

    // initWithFrame:andArray: the map of the plan's steps.
    static std::shared_ptr<TransferDetailMapView> initWithFrame(const ui::Rect& frame, base::Array steps);
    ~TransferDetailMapView() override;
    std::string className() const override { return "TransferDetailMapView"; }

    const std::shared_ptr<sdk::MapView>& mapView() const { return mapView_; }
    const base::Array& stepsArray() const { return stepsArray_; }

    // Centres on the stored position, if any.
    void showLocationForMap();
    // The plan's marks and line.
    void addMapAnnotation();

    // sdk::MapViewDelegate
    std::shared_ptr<ui::View> viewForAnnotation(sdk::MapView& map,
                                                const std::shared_ptr<sdk::Annotation>& annotation) override;
    std::shared_ptr<sdk::OverlayView> viewForOverlay(sdk::MapView& map,
                                                     const std::shared_ptr<sdk::Overlay>& overlay) override;
    // The path of a file in the map SDK's resource bundle; nothing for no
    // name or when the application has no such bundle.
    static std::optional<std::string> getMyBundlePath1(const std::optional<std::string>& fileName);

protected:
    TransferDetailMapView(const ui::Rect& frame, base::Array steps);
    void didCreate() override;

private:
    std::shared_ptr<ui::View> getRouteAnnotationView(sdk::MapView& map,
                                                     const std::shared_ptr<sdk::Annotation>& annotation);

    std::shared_ptr<sdk::MapView> mapView_;
    base::Array stepsArray_;
};
