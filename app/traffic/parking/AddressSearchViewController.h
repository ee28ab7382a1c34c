#pragma once

// The parking finder's destination search, titled "位置搜索": a search
// field in the list's only section header, the map SDK's place search in
// the service city (one page of ten places), and the list of places. On
// opening the list shows the destinations chosen before (oldest first)
// with a last row "清空历史记录" that empties the history; a search that
// finds places replaces the rows with them. Choosing a place hands it to
// the finder as the shared search record's endSearchA, adds it to the
// history unless a stored place has its position, and goes back; the back
// button clears endSearchA and leaves behind the ripple, so the finder
// falls back to the device's position.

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
class ParkingAddressSearch;

class AddressSearchViewController : public BaseOfBelvoViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::TextFieldDelegate,
                                    public sdk::PoiSearchDelegate {
public:
    static constexpr const char* kTitle = "位置搜索";
    static constexpr const char* kClearHistoryText = "清空历史记录";
    static constexpr const char* kNothingFound = "未找到任何指定目的地址";
    static constexpr double kRowHeight = 70;
    static constexpr double kHeaderHeight = 35;
    static constexpr double kKeyboardAnimation = 0.3;
    static constexpr int kPageCapacity = 10;
    static constexpr long kClearTag = 40;

    static std::shared_ptr<AddressSearchViewController> create();
    ~AddressSearchViewController() override;
    std::string className() const override { return "AddressSearchViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Back: clears endSearchA, pops behind the ripple.
    void leftButtonPressed(ui::Button& sender) override;
    // The clear button (tag 40): empties the search field; the rows stay.
    void cancelBtnEvent(ui::Button& sender);

    // The place search for the text in the service city, ten places.
    void requestSearchByAddress(const std::string& text);
    // Places found replace the rows; none leaves them and alerts.
    void responseForSearchPOI(std::vector<std::shared_ptr<POI>> places);
    // An alert with the title, no message and "确定".
    static void showAlertMessage(const std::string& title);

    const std::shared_ptr<ui::TableView>& searchTableView() const { return searchTableView_; }
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::TextField>& contentField() const { return contentField_; }
    const std::vector<std::shared_ptr<POI>>& POIList() const { return POIList_; }
    ParkingAddressSearch* addressCach() const { return addressCach_.get(); }
    const std::shared_ptr<sdk::PoiSearch>& poisearch() const { return poisearch_; }
    ui::Size keyboardSizeShow() const { return keyboardSizeShow_; }
    ui::Size keyboardSizeH() const { return keyboardSizeH_; }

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
    AddressSearchViewController() = default;

private:
    void initNav();
    void bulidHearderView();
    void buildTable();
    void registerForKeyboardNotifications();
    void keyboardWasShown(const fnd::Notification& notification);
    void keyboardWasHidden(const fnd::Notification& notification);
    double fullTableHeight();
    void clearHistory();
    void choosePlace(const std::shared_ptr<POI>& place);

    std::shared_ptr<ui::TableView> searchTableView_;
    std::shared_ptr<ui::View> headerView_;
    ui::Size keyboardSizeShow_;
    ui::Size keyboardSizeH_;
    std::vector<std::shared_ptr<POI>> POIList_;
    std::unique_ptr<ParkingAddressSearch> addressCach_;
    std::shared_ptr<sdk::PoiSearch> poisearch_;
    std::shared_ptr<ui::TextField> contentField_;
    bool observingKeyboard_ = false;
    bool keyboardOpened_ = false;
};
