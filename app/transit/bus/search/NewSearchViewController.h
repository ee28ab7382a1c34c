#pragma once

// The full-screen search of the bus service for lines ("线路查询") or stops
// ("站点查询"), opened with the keyboard up. An empty field shows the mode's
// history (oldest first, under "搜索历史"); results replace it for good. In
// line mode typing searches 0.5 s after the last change (a change that
// empties the field only empties the list); in stop mode Return searches,
// also with an empty field. Only the reply to the latest search is shown.
// A picked row goes into the history (at most 10, no second entry for an
// id) and opens the line's detail (by name in the screen table) or the
// stop's. Back keeps the text as the mode's last query in the shared search
// record and pops behind the ripple.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "platform/base/Value.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/textinput/TextField.h"

class BusCollectDataCache;

class NewSearchViewController : public BaseOfBelvoViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::TextFieldDelegate {
public:
    static constexpr double kTypingDelay = 0.5;
    static constexpr double kTableResizeDelay = 0.3;
    static constexpr double kStripHeight = 60;
    static constexpr double kRowHeight = 55;
    static constexpr double kHistoryHeaderHeight = 50;
    static constexpr std::size_t kHistoryLimit = 10;
    static constexpr long kClearTag = 40;
    static constexpr const char* kHistoryTitle = "搜索历史";

    static std::shared_ptr<NewSearchViewController> create();
    ~NewSearchViewController() override;
    std::string className() const override { return "NewSearchViewController"; }

    void setIsRouteSeach(bool route) { isRouteSeach_ = route; }
    void setSearchContent(std::string text) { searchContent_ = std::move(text); }
    bool isRouteSeach() const { return isRouteSeach_; }
    const std::string& searchContent() const { return searchContent_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void leftButtonPressed(ui::Button& sender) override;
    // The clear button: empties the field, the rows stay.
    void cancelBtnEvent(ui::Button& sender);

    const std::shared_ptr<ui::TextField>& contentF() const { return contentF_; }
    const std::shared_ptr<ui::TableView>& searchTableView() const { return searchTableView_; }
    const base::Array& dataArray() const { return dataArray_; }
    bool firstBool() const { return firstBool_; }
    int currentRequest() const { return currentRequest_; }
    // The search box strip under the title bar.
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    // The size of the keyboard last reported as shown.
    ui::Size keyboardSizeShow() const { return keyboardSizeShow_; }

    long numberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, base::Range range,
                                       const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

protected:
    NewSearchViewController() = default;

private:
    std::unique_ptr<BusCollectDataCache> historyStore() const;
    const char* nameKey() const { return isRouteSeach_ ? "LName" : "SName"; }
    const char* idKey() const { return isRouteSeach_ ? "LID" : "SID"; }
    void loadHistory();
    void buildSearchStrip();
    void buildTable();
    void startSearch(const std::string& text);
    void finishSearch(std::uint64_t search, const std::optional<base::Value>& reply);
    void typingCheck(const std::string& text);
    void rememberPicked(const base::Value& row);
    void openDetail(const base::Value& row);
    void keyboardDidShow(const fnd::Notification& notification);
    void setTableHeight(double height);

    bool isRouteSeach_ = true;
    std::string searchContent_;
    std::shared_ptr<ui::TextField> contentF_;
    std::shared_ptr<ui::TableView> searchTableView_;
    std::shared_ptr<ui::View> headerView_;
    base::Array dataArray_;
    bool firstBool_ = false;
    int currentRequest_ = 0;
    // Each search's number; only the reply to the latest is shown.
    std::uint64_t searchesSent_ = 0;
    // The size of the keyboard last reported as shown.
    ui::Size keyboardSizeShow_;
    double fullTableHeight_ = 0;
    bool keyboardOpened_ = false;
};
