#pragma once

// The place search of the transfer pane, for its start ("始发地查询") or
// its destination ("目的地查询"). The list shows the places chosen before
// (oldest first) until a search in the service city finds places; a row
// tap makes the place the transfer form's start or end in the shared
// search record, adds it to the history unless a stored place has exactly
// its position, and goes back. Cancel clears that side and leaves behind the
// ripple. The keyword field sits in the list's only section header.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/map/MapSearch.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/textinput/TextField.h"

class POI;
class TransferAddressDataCache;

class NewTransferSearchViewController : public BaseOfBelvoViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public ui::TextFieldDelegate,
                                        public sdk::PoiSearchDelegate {
public:
    static constexpr double kRowHeight = 70;
    static constexpr double kHeaderHeight = 70;
    static constexpr double kKeyboardAnimation = 0.3;
    static constexpr int kPageCapacity = 10;
    static constexpr long kClearTag = 40;
    static constexpr const char* kCellIdentifier = "TableDefaultCell";

    // init: the screen; the caller sets fromBool before pushing it.
    static std::shared_ptr<NewTransferSearchViewController> init();
    static std::shared_ptr<NewTransferSearchViewController> create();
    ~NewTransferSearchViewController() override;
    std::string className() const override { return "NewTransferSearchViewController"; }

    // True: the start is chosen; false: the destination. Set before loading.
    void setFromBool(bool from) { fromBool_ = from; }
    bool fromBool() const { return fromBool_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Cancel: clears the side in the search record, pops behind the ripple.
    void leftButtonPressed(ui::Button& sender) override;
    // The clear button: empties the field, the rows stay.
    void clearKeyword();

    // The POI search for the keyword in the service city, ten places.
    void requestSearchByAddress(const std::string& keyword);
    // Places found: a non-empty list replaces the rows, an empty one alerts.
    void responseForSearchPOI(std::vector<std::shared_ptr<POI>> places);

    const std::shared_ptr<ui::TextField>& contentField() const { return contentField_; }
    const std::shared_ptr<ui::TableView>& searchTableView() const { return searchTableView_; }
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    const std::vector<std::shared_ptr<POI>>& POIList() const { return POIList_; }
    // The history store, made when the view loads.
    const std::unique_ptr<TransferAddressDataCache>& addressCach() const { return addressCach_; }
    // The keyboard's size from the last did-show notice (zero before the first).
    ui::Size keyboardSizeShow() const { return keyboardSizeShow_; }

    // ui::TableViewDataSource
    long numberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    // ui::TableViewDelegate
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return kHeaderHeight; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long) override { return headerView_; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    // ui::TextFieldDelegate
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    // sdk::PoiSearchDelegate
    void onGetPoiResult(sdk::PoiSearch& search, const sdk::PoiResult& result, sdk::SearchErrorCode error) override;

protected:
    NewTransferSearchViewController() = default;

private:
    void initNav();
    void bulidHearderView();
    void buildTable();
    void keyboardDidShow(const fnd::Notification& notification);
    // Appends the place to the stored history unless a stored place has
    // its position, compared in the form the history stores.
    static void rememberPlace(const std::shared_ptr<POI>& place);

    bool fromBool_ = false;
    std::shared_ptr<ui::TextField> contentField_;
    std::shared_ptr<ui::TableView> searchTableView_;
    std::shared_ptr<ui::View> headerView_;
    std::vector<std::shared_ptr<POI>> POIList_;
    std::unique_ptr<TransferAddressDataCache> addressCach_;
    std::shared_ptr<sdk::PoiSearch> poiSearch_;
    ui::Size keyboardSizeShow_;
    bool observingKeyboard_ = false;
    bool keyboardOpened_ = false;
};
