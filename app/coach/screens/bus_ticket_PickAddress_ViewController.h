#pragma once

// The departure picker: the departure stations the maker's ticket endpoint
// offers ("beginstation"), under a title bar "选择出发站" whose back button
// returns without a choice. A tap tells the delegate the station's code and
// name; the delegate closes the picker. The list is asked for each time the
// picker loads; a failure leaves it empty. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/table/TableView.h"

class QVTitleBarView;

class bus_ticket_PickAddress_Delegate {
public:
    virtual ~bus_ticket_PickAddress_Delegate() = default;
    virtual void pickAddressSuccess(const std::string& code, const std::string& name) = 0;
};

class bus_ticket_PickAddress_ViewController : public ui::ViewController,
                                              public ui::TableViewDataSource,
                                              public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "选择出发站";
    static constexpr const char* kCellIdentifier = "sendStationCell";

    static std::shared_ptr<bus_ticket_PickAddress_ViewController> create();
    std::string className() const override { return "bus_ticket_PickAddress_ViewController"; }

    std::shared_ptr<bus_ticket_PickAddress_Delegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<bus_ticket_PickAddress_Delegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const base::Array& stationArray() const { return stationArray_; }

    void viewDidLoad() override;
    void backBtnClicked();

    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;

protected:
    bus_ticket_PickAddress_ViewController() = default;

private:
    std::weak_ptr<bus_ticket_PickAddress_Delegate> delegate_;
    std::shared_ptr<QVTitleBarView> titleBar_;
    std::shared_ptr<ui::TableView> tableView_;
    base::Array stationArray_;
};
