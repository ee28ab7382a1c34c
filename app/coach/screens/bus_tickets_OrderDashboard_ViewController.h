#pragma once

// The coach module's first screen: the search form (departure station,
// destination, travel day), the search button, the routes searched before
// (newest first; a tap fills the form with one, the day stays) and an advert
// picture. The form's state lives in the coach core manager, where the
// schedules screen reads it. Its title picture marks it as a module root, so
// its back button closes the module. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "app/coach/base/bus_tickets_BaseViewController.h"
#include "app/coach/screens/bus_ticket_PickAddress_ViewController.h"
#include "app/coach/screens/bus_tickets_PickDateViewController.h"
#include "app/coach/screens/bus_tickets_PickFromViewController.h"
#include "platform/ui/table/TableView.h"

namespace ui {
class Button;
class ImageView;
class ScrollView;
class TextField;
}  // namespace ui

// A route of the history: "%@至%@" of its departure and destination. The
// row is loaded from its interface file "bus_tickets_HistoricSearchItemTableViewCell",
// which the dashboard registers with its table for the row identifier the
// first time the table has no row to reuse; it has a clear background.
class bus_tickets_HistoricSearchItemTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "bus_tickets_HistoricSearchItemTableViewCell";
    static constexpr const char* kInterfaceFileName = "bus_tickets_HistoricSearchItemTableViewCell";
    static std::shared_ptr<bus_tickets_HistoricSearchItemTableViewCell> create();
    // The interface file's builder: one row with its label outlet.
    static void registerInterfaceFileIfNeeded();
    std::string className() const override { return "bus_tickets_HistoricSearchItemTableViewCell"; }
    const std::shared_ptr<ui::Label>& lblContent() const { return lblContent_; }

protected:
    bus_tickets_HistoricSearchItemTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> lblContent_;
};

class bus_tickets_OrderDashboard_ViewController : public bus_tickets_BaseViewController,
                                                  public bus_ticket_PickAddress_Delegate,
                                                  public bus_tickets_PickFromViewControllerDelegate,
                                                  public bus_tickets_PickDateViewControllerDelegate,
                                                  public ui::TableViewDataSource,
                                                  public ui::TableViewDelegate {
public:
    static constexpr const char* kPickDestinationTitle = "点击选择";
    static constexpr const char* kChooseDepartureFirst = "请先选择出发站点";
    static constexpr const char* kChooseDestination = "请选择目的地";
    static constexpr const char* kOrderPaidNotification = "bus_tickets_notification_paid_key";
    static constexpr double kHistoryRowHeight = 37;

    static std::shared_ptr<bus_tickets_OrderDashboard_ViewController> create();
    std::string className() const override { return "bus_tickets_OrderDashboard_ViewController"; }
    ~bus_tickets_OrderDashboard_ViewController() override;

    // ---- hooks ----
    std::optional<std::string> titleImageViewName() override;
    std::optional<std::string> backImageName() override;
    std::string navBarBGImageName() override;
    bool wantsFullScreen() override { return true; }
    long scrollContentHeight() override { return 568; }
    std::shared_ptr<ui::ScrollView> mainScrollContainer() override { return scrollviewContainer_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // ---- actions ----
    void onPickToAddress();
    void onPickFromAddressClicked();
    void onPickDateClicked();
    void onSearchBusNumbersClicked();
    void onDestNameTextEndOnExit();
    void onOrderPaid();

    // ---- the pickers' answers ----
    void pickAddressSuccess(const std::string& code, const std::string& name) override;
    void bus_tickets_PickFromViewController_didPickFromAreaCode(bus_tickets_PickFromViewController& picker,
                                                               const std::string& code,
                                                               const std::string& name) override;
    void bus_tickets_PickDateViewController_didPickDate(bus_tickets_PickDateViewController& picker,
                                                        base::Date day) override;

    // ---- the history table ----
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;

    // ---- outlets ----
    const std::shared_ptr<ui::ScrollView>& scrollviewContainer() const { return scrollviewContainer_; }
    const std::shared_ptr<ui::TextField>& txtTo() const { return txtTo_; }
    const std::shared_ptr<ui::Button>& btnPickTo() const { return btnPickTo_; }
    const std::shared_ptr<ui::Button>& btnPickFrom() const { return btnPickFrom_; }
    const std::shared_ptr<ui::Button>& btnPickDate() const { return btnPickDate_; }
    const std::shared_ptr<ui::Button>& btnSearch() const { return btnSearch_; }
    const std::shared_ptr<ui::TableView>& favoriteRouteTblView() const { return favoriteRouteTblView_; }
    const std::shared_ptr<ui::ImageView>& imgAD() const { return imgAD_; }

protected:
    bus_tickets_OrderDashboard_ViewController() = default;

private:
    void buildForm();
    void buildHistory();
    void showSelectedDay();
    void popPicker();
    std::shared_ptr<ui::Button> formButton(const std::string& name, double y);

    std::shared_ptr<ui::ScrollView> scrollviewContainer_;
    std::shared_ptr<ui::TextField> txtTo_;
    std::shared_ptr<ui::Button> btnPickTo_;
    std::shared_ptr<ui::Button> btnPickFrom_;
    std::shared_ptr<ui::Button> btnPickDate_;
    std::shared_ptr<ui::Button> btnSearch_;
    std::shared_ptr<ui::TableView> favoriteRouteTblView_;
    std::shared_ptr<ui::ImageView> imgAD_;
    bool observingPaid_ = false;
};
