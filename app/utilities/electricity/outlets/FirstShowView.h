#pragma once

// The payment outlets on a map and in a list below it. The owning screen
// hands it the records (dictionaries: "name", "address", "phone",
// "distance" in metres, "id" 1 for a highlighted outlet, "lat_google" and
// "lon_google"; the marks' "P_PointName", "P_PointAddress", "P_Lat" and
// "P_Lng") and becomes its delegate. The view places a green pin per
// record and fits the map to them; the list stays at a quarter of the view
// and opens to half of it when dragged, closing again when the map moves.
// A pin's callout shows the outlet's name and address; tapping it offers
// driving directions in the platform's Maps application (the web page of
// the directions host before system 6). A row's phone button goes to the
// delegate, which places the call. While the view lives it follows the
// device's position, which the map shows and the locate button centres on.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Value.h"
#include "platform/sdk/map/MapTypes.h"
#include "platform/sdk/map/MapView.h"
#include "platform/sdk/map/UserLocationService.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
}

// Told of a tap on a row's phone button (with the row).
class BtnSelectIndexDelegate {
public:
    virtual ~BtnSelectIndexDelegate() = default;
    virtual void firstSelectedBtnIndex(long index) = 0;
    // In the protocol for the owners; the view never sends it.
    virtual void showMapView(long index) {}
};

class FirstShowView : public ui::View,
                      public sdk::MapViewDelegate,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate,
                      public ui::AlertViewDelegate,
                      public sdk::UserLocationServiceDelegate {
public:
    static constexpr const char* kClassName = "FirstShowView";
    static constexpr const char* kCellIdentifier = "StationCell";
    static constexpr const char* kPinIdentifier = "custom";
    static constexpr const char* kPlainPinIdentifier = "ANNOTATION";
    static constexpr const char* kDefaultPinIdentifier = "Default";
    // A mark with this tag shows as a plain pin with the platform's callout.
    static constexpr long kPlainMarkTag = 100000;
    static constexpr double kRowHeight = 70;
    static constexpr const char* kRouteAlertTitle = "您将离开QuviMarsk查看乘车路线";
    static constexpr long kViewRouteButton = 1;
    // The smallest span the map is fitted to, and the widening of spans
    // over two degrees.
    static constexpr double kMinimumSpan = 0.005;
    static constexpr double kWideSpan = 2;
    static constexpr double kWideSpanMargin = 0.5;
    static constexpr const char* kListAnimation = "showTable";

    // initWithFrame: the view and its parts (initSubViews).
    static std::shared_ptr<FirstShowView> initWithFrame(const ui::Rect& frame);
    ~FirstShowView() override;
    std::string className() const override { return kClassName; }

    // Takes new records: marks, the map fitted to them, the list.
    void setDatas(std::vector<base::Value> records);
    const std::vector<base::Value>& datas() const { return datas_; }
    long netWorkType() const { return netWorkType_; }
    void setNetWorkType(long type) { netWorkType_ = type; }
    std::shared_ptr<BtnSelectIndexDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<BtnSelectIndexDelegate> delegate) { delegate_ = std::move(delegate); }

    void showBottomView();
    void hiddenBottomView();
    void toggleVipView();
    // The locate button: recentre on the user's position, when there is one.
    void buttonClicked(ui::Button& sender);
    // A row's phone button.
    void buttonClicked01(ui::Button& sender);

    const std::shared_ptr<sdk::MapView>& mMapView() const { return mMapView_; }
    void setMMapView(std::shared_ptr<sdk::MapView> value) { mMapView_ = std::move(value); }
    const std::shared_ptr<ui::TableView>& stationTableView() const { return stationTableView_; }
    void setStationTableView(std::shared_ptr<ui::TableView> value) { stationTableView_ = std::move(value); }
    const std::shared_ptr<ui::Button>& showSelfBtn() const { return showSelfBtn_; }
    void setShowSelfBtn(std::shared_ptr<ui::Button> value) { showSelfBtn_ = std::move(value); }
    const std::shared_ptr<ui::View>& myView() const { return myView_; }
    // Half the view's height at creation, and the status-bar allowance.
    double halfHeight() const { return halfHeight_; }
    float iosVerFloat() const { return iosVerFloat_; }
    bool bottomHidden() const { return bottomHidden_; }
    long showIndex() const { return showIndex_; }
    sdk::CoordinateSpan currentSpan() const { return currentSpan_; }
    // The route alert while it is up.
    const std::shared_ptr<ui::AlertView>& routeAlert() const { return routeAlert_; }

    // The row's distance text: whole metres, in kilometres, three decimals.
    static std::string distanceText(const base::Value& distance);
    // The offset the list starts at: the last highlighted row at the top,
    // or the row three above it when it is one of the last two.
    static double startingOffset(const std::vector<base::Value>& records);
    // The region the map is fitted to for the marks' coordinates.
    static sdk::CoordinateRegion fittedRegion(const std::vector<sdk::LocationCoordinate2D>& points);

    // sdk::MapViewDelegate
    std::shared_ptr<ui::View> viewForAnnotation(sdk::MapView& map, const std::shared_ptr<sdk::Annotation>& a) override;
    void regionWillChangeAnimated(sdk::MapView& map, bool animated) override;
    void calloutAccessoryControlTapped(sdk::MapView& map, sdk::AnnotationView& view, ui::Control& control) override;
    // ui::TableViewDataSource / ui::TableViewDelegate
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(datas_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    // ui::AlertViewDelegate
    void clickedButtonAtIndex(ui::AlertView& alert, long index) override;
    // sdk::UserLocationServiceDelegate: the device's fixes feed the map's
    // own position.
    void didUpdateUserLocation(const std::shared_ptr<sdk::UserLocation>& userLocation) override;

protected:
    explicit FirstShowView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

    // The steps of setDatas: the marks (addAnnotations), then the list.
    // The old marks go, a mark per record is added, the map is fitted.
    void addAnnotations();
    // Removes every mark (the user's position is no mark of the map).
    void removeOldAnnotations();
    // One mark per record, in list order: its position (network type 0
    // only), its index as tag, its name and address.
    void addShopAnnotation();
    // Fits the map to the marks, animated.
    void recenterMap();
    // Scrolls the list to startingOffset, reloads it and flashes its
    // scroll indicators.
    void setUpTableView();

private:
    void initSubViews();
    void moveList(double buttonY, double dividerY, double listY, double listHeight, bool hidden);
    void fillRow(ui::View& content, long row);
    void openDirections(const base::Value& record);

    std::shared_ptr<sdk::MapView> mMapView_;
    std::shared_ptr<ui::TableView> stationTableView_;
    std::shared_ptr<ui::Button> showSelfBtn_;
    std::shared_ptr<ui::View> myView_;
    std::vector<base::Value> datas_;
    sdk::CoordinateSpan currentSpan_;
    bool bottomHidden_ = false;
    std::weak_ptr<BtnSelectIndexDelegate> delegate_;
    long showIndex_ = -1;
    double halfHeight_ = 0;
    float iosVerFloat_ = 0;
    long netWorkType_ = 0;
    std::shared_ptr<ui::AlertView> routeAlert_;
    std::shared_ptr<sdk::UserLocationService> locationService_;
};
