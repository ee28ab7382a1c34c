#pragma once

// One bus line as the bus service reports it on opening: a header strip
// with the direction (a swipe down shows the first and last bus and the
// number of stops), then the stops with where the buses are and the
// estimate for the stop nearest the user, or the line on the map. The bar's
// right button opens a menu: list or map, favourite (a toggle on the server,
// or the sign-in screen when nobody is signed in) and the error report
// about the line. Back pops one screen when opened from a stop's detail,
// else returns to the bus main screen when it is on the stack, else pops
// this screen.

#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/transit/bus/detail/RouteDetailListView.h"
#include "platform/base/Value.h"

class RouteDetailMapView;

class NewRouteDetailViewController : public BaseOfBelvoViewController, public RouteDetailListViewDelegate {
public:
    static constexpr long kReportTag = 52;
    static constexpr double kStripHeight = 60;
    static constexpr double kOpenStripHeight = 109;
    static constexpr double kContentTop = 50;
    static constexpr double kCoverTop = 51;
    static constexpr double kOpenCoverTop = 100;
    static constexpr double kOpenImageTop = 49;

    static std::shared_ptr<NewRouteDetailViewController> create();
    std::string className() const override { return "NewRouteDetailViewController"; }

    void setRouteGuid(std::string id) { routeGuid_ = std::move(id); }
    const std::string& routeGuid() const { return routeGuid_; }
    void setDetailBool(bool fromStop) { detailBool_ = fromStop; }
    bool detailBool() const { return detailBool_; }

    void viewDidLoad() override;
    void leftButtonPressed(ui::Button& sender) override;
    // The bar's right button: shows or hides the menu.
    void rightClickEvent();
    // The menu's buttons, by tag.
    void ClickEventClick(ui::Button& sender);
    // RouteDetailListViewDelegate: a stop row was tapped; nothing opens.
    void pushStationDetailWisDic(const base::Dictionary& stop) override;
    // The header strip's swipes.
    void openStrip();
    void closeStrip();

    const std::string& locationLat() const { return locationLat_; }
    const std::string& locationLng() const { return locationLng_; }
    const base::Dictionary& dataAll() const { return dataAll_; }
    const base::Array& myDataArray() const { return myDataArray_; }
    const std::shared_ptr<ui::View>& displayScrollview() const { return displayScrollview_; }
    const std::shared_ptr<ui::View>& coverView() const { return coverView_; }
    const std::shared_ptr<ui::ImageView>& introduceImage() const { return introduceImage_; }
    const std::shared_ptr<RouteDetailListView>& listView() const { return listView_; }
    const std::shared_ptr<RouteDetailMapView>& mapView() const { return mapView_; }
    const std::shared_ptr<ui::View>& rightView() const { return rightView_; }
    const std::shared_ptr<ui::Button>& mapBtn() const { return mapBtn_; }
    const std::shared_ptr<ui::Button>& saveBtn() const { return saveBtn_; }
    const std::shared_ptr<ui::Button>& jubaoBtn() const { return jubaoBtn_; }
    // The screen's progress HUD ("正在加载。。。") is the base's.
    const std::shared_ptr<ProgressPanel>& publicProgress() const { return weatherProgress_; }

protected:
    NewRouteDetailViewController() = default;

private:
    void requestDetail();
    void finishDetail(const std::optional<base::Value>& reply);
    void buildContent();
    void buildStrip();
    void buildDirection(ui::View& strip);
    void buildMenu();
    void toggleFavourite();
    void openReport();

    std::string routeGuid_;
    bool detailBool_ = false;
    std::string locationLat_;
    std::string locationLng_;
    base::Dictionary dataAll_;
    base::Array myDataArray_;
    std::shared_ptr<ui::View> displayScrollview_;
    std::shared_ptr<ui::View> coverView_;
    std::shared_ptr<ui::ImageView> introduceImage_;
    std::shared_ptr<RouteDetailListView> listView_;
    std::shared_ptr<RouteDetailMapView> mapView_;
    std::shared_ptr<ui::View> rightView_;
    std::shared_ptr<ui::Button> mapBtn_;
    std::shared_ptr<ui::Button> saveBtn_;
    std::shared_ptr<ui::Button> jubaoBtn_;
};
