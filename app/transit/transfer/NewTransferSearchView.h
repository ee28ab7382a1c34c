#pragma once

// The transfer-planning pane of the bus screens: a start and an end field
// on a card (a tap asks the host to open the place search; the fields never
// edit), a swap button and a search button over one list. Before the first
// search that finds plans the list shows the signed-in user's saved plans
// (swipe deletes); after it, the plans found, each named by its lines. The
// start field takes the current position when the device's stored position
// has nearby places. Plans go between the pane, its host and the store as
// plan dictionaries {"steps": [step], "detail": "801路-23路"}.

#include <memory>
#include <optional>
#include <string>

#include "app/transit/bus/TransferSearchPane.h"
#include "platform/base/Text.h"
#include "platform/base/Value.h"
#include "platform/sdk/map/MapSearch.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"

class QvbvLocalMagnder;
namespace sdk {
class ProgressHUD;
}

class NewTransferSearchView : public TransferSearchPane,
                              public ui::TextFieldDelegate,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public sdk::GeoCodeSearchDelegate,
                              public sdk::RouteSearchDelegate {
public:
    static constexpr long kSwapTag = 32;
    static constexpr long kSearchTag = 33;
    static constexpr double kRowHeight = 70;
    static constexpr double kDeleteReloadDelay = 0.2;
    static constexpr const char* kCurrentPlaceName = "当前位置";
    static constexpr const char* kSavedIdentifier = "NewNearTCell";
    static constexpr const char* kFoundIdentifier = "NewSearchTCell";

    // initWithFrame: builds the pane, reads the saved plans and starts locating.
    static std::shared_ptr<NewTransferSearchView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<NewTransferSearchView> create(const ui::Rect& frame);
    ~NewTransferSearchView() override;
    std::string className() const override { return "NewTransferSearchView"; }

    void setDelegate(std::weak_ptr<TransferSearchViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TransferSearchViewDelegate> delegate() const { return delegate_.lock(); }

    // The place just chosen in the place search, into its field.
    void setAddressContent() override;

    const std::shared_ptr<ui::TextField>& fromAddress() const { return fromAddress_; }
    const std::shared_ptr<ui::TextField>& toAddress() const { return toAddress_; }
    const std::shared_ptr<ui::TableView>& transferView() const { return transferView_; }
    const std::shared_ptr<sdk::ProgressHUD>& progressLoad() const { return progressLoad_; }
    bool isDefault() const { return isDefault_; }
    bool fromBool() const { return fromBool_; }
    const base::Array& contentListArray() const { return contentListArray_; }
    const base::Array& collectListArray() const { return collectListArray_; }
    // The one-shot location helper; none when location services may not be used.
    const std::shared_ptr<QvbvLocalMagnder>& locak() const { return locak_; }

    // A route step as the plan keeps it: the instruction, the entrance as
    // "%f" texts, and the step's line points as "%lf" texts.
    static base::Dictionary stepDictionary(const sdk::RouteStep& step);
    // The plan's name: the lines its instructions take ("乘坐<line>经过"),
    // joined by "-"; empty when none names a line.
    static std::string getStepRouteName(const base::Array& steps);
    // One instruction's line: where its name lies in the instruction (in
    // UTF-16 units) and the name itself; nothing when the instruction
    // names no line.
    static std::optional<base::Range> getStepRouteRange(const std::string& instruction);
    static std::optional<std::string> getStepRouteName(const std::string& instruction);
    // The plan dictionaries of a route result; routes without a line are
    // left out.
    static base::Array plansFromResult(const sdk::RouteResult& result);

    // The swap and search buttons, told apart by tag.
    void buttonAction(ui::Button& sender);
    // The list of a successful search: an alert when empty, else shown.
    void responseForSearchRoute(base::Array plans);

    // ui::TextFieldDelegate
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    // ui::TableViewDataSource
    long numberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return isDefault_; }
    bool respondsToCommitEditingStyle() const override { return true; }
    void commitEditingStyle(ui::TableView& table, ui::CellEditingStyle style, const ui::IndexPath& ip) override;
    // ui::TableViewDelegate
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    ui::CellEditingStyle editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    // sdk::GeoCodeSearchDelegate
    void onGetReverseGeoCodeResult(sdk::GeoCodeSearch& search, const sdk::ReverseGeoCodeResult& result,
                                   sdk::SearchErrorCode error) override;
    // sdk::RouteSearchDelegate
    void onGetTransitRouteResult(sdk::RouteSearch& search, const sdk::RouteResult& result,
                                 sdk::SearchErrorCode error) override;

protected:
    explicit NewTransferSearchView(const ui::Rect& frame) : TransferSearchPane(frame) {}
    void didCreate() override;

private:
    void buildCard();
    void buildSearchButton();
    void buildList();
    void loadSavedPlans();
    void startLocating();
    // On the worker: the stored position's reverse geocoding, if any.
    static void getCurrentAddress(const std::shared_ptr<sdk::GeoCodeSearch>& search);
    void swapPlaces();
    void searchRoutes();
    std::shared_ptr<ui::TextField> makeField(const ui::Rect& frame, const char* name, const char* placeholder);

    bool isDefault_ = true;
    bool fromBool_ = false;
    std::weak_ptr<TransferSearchViewDelegate> delegate_;
    std::shared_ptr<sdk::GeoCodeSearch> geocodeSearch_;
    std::shared_ptr<sdk::RouteSearch> routeSearch_;
    std::shared_ptr<QvbvLocalMagnder> locak_;
    std::shared_ptr<sdk::ProgressHUD> progressLoad_;
    base::Array contentListArray_;
    base::Array collectListArray_;
    std::shared_ptr<ui::TextField> fromAddress_;
    std::shared_ptr<ui::TextField> toAddress_;
    std::shared_ptr<ui::TableView> transferView_;
};
