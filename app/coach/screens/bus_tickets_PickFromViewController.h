#pragma once

// The destination picker: a keyword field "请输入城市名称" over one section
// "选择目的地" with the stations the maker's ticket endpoint found for the
// last keyword ("getStations"). A non-empty reply is kept (QVDataSingleton's
// busTicketFrom, with the time it was kept) and shown again at once the next
// time the picker opens, before any request; an empty reply or a failure
// leaves the rows and the kept reply as they were. A tap tells the delegate
// the station's code and name; the delegate closes the picker. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/coach/base/bus_tickets_BasetTableViewController.h"
#include "app/coach/core/bus_tickets_CoreMgr.h"
#include "app/coach/core/bus_tickets_Site.h"
#include "platform/base/Value.h"
#include "platform/ui/textinput/TextField.h"

namespace ui {
class ImageView;
}
class bus_tickets_PickFromViewController;

class bus_tickets_PickFromViewControllerDelegate {
public:
    virtual ~bus_tickets_PickFromViewControllerDelegate() = default;
    virtual void bus_tickets_PickFromViewController_didPickFromAreaCode(bus_tickets_PickFromViewController& picker,
                                                                       const std::string& code,
                                                                       const std::string& name) = 0;
    // A chosen station as a whole; the picker tells the code and name only.
    virtual void bus_tickets_PickFromViewController_site(bus_tickets_PickFromViewController&, const bus_tickets_Site&) {}
};

class bus_tickets_PickFromViewController : public bus_tickets_BasetTableViewController, public ui::TextFieldDelegate {
public:
    static constexpr const char* kPlaceholder = "请输入城市名称";
    static constexpr const char* kSectionName = "选择目的地";
    static constexpr const char* kSectionCode = "2222";
    static constexpr const char* kCellIdentifier = "bus_tickets_pickfrom_cell";
    static constexpr const char* kSaveTimeFormat = "yyyy-MM-dd HH:mm";

    static std::shared_ptr<bus_tickets_PickFromViewController> create();
    std::string className() const override { return "bus_tickets_PickFromViewController"; }
    ~bus_tickets_PickFromViewController() override;

    std::shared_ptr<bus_tickets_PickFromViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<bus_tickets_PickFromViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // ---- hooks ----
    std::optional<std::string> titleImageViewName() override { return "bus_tickets_pickfrom_title.png"; }
    std::optional<std::string> backImageName() override { return "bus_tickets_navbar_leftarrow_blue.png"; }
    std::string navBarBGImageName() override;
    bool wantsFullScreen() override { return true; }
    bool showTabBar() override { return false; }

    void viewDidLoad() override;

    // ---- the keyword ----
    bool textFieldShouldReturn(ui::TextField&) override;
    void textFieldDidEndEditing(ui::TextField&) override;
    // Asks for the stations of the field's text.
    void keyvalueEndEditing();
    // Shows a keyword reply as the one section (nothing without a reply).
    void loadingDatas(const std::optional<base::Value>& reply);
    // Keeps only the rows whose name holds the field's text (all rows when
    // none does).
    void keyvalueChanged();

    // ---- the table ----
    long numberOfSectionsInTableView(ui::TableView&) override;
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return 44; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;

    const std::shared_ptr<ui::TextField>& searchText() const { return searchText_; }
    const std::vector<bus_tickets_Area>& areas() const { return areas_; }
    const std::vector<bus_tickets_Site>& sitesArray() const { return sitesArray_; }
    const bus_tickets_CoreMgr::AreaSites& areaSites() const { return areaSites_; }
    const std::shared_ptr<ui::ImageView>& spinnerView() const { return spinnerView_; }
    const std::shared_ptr<ui::ImageView>& spinnerShadow() const { return spinnerShadow_; }

protected:
    bus_tickets_PickFromViewController() : bus_tickets_BasetTableViewController(ui::TableViewStyle::Plain) {}

private:
    void buildHeader();
    void buildSpinner();

    std::weak_ptr<bus_tickets_PickFromViewControllerDelegate> delegate_;
    std::shared_ptr<ui::TextField> searchText_;
    std::vector<bus_tickets_Area> areas_;
    bus_tickets_CoreMgr::AreaSites areaSites_;
    std::vector<bus_tickets_Site> sitesArray_;
    std::shared_ptr<ui::ImageView> spinnerView_;
    std::shared_ptr<ui::ImageView> spinnerShadow_;
    // After a keyword reply the rows' table is the core manager's own, which
    // the picker empties as it goes.
    bool sharesManagerTable_ = false;
    // Raised at each keyword query: only the newest query's reply fills the
    // rows and the kept list.
    std::uint64_t keywordSerial_ = 0;
};
