#pragma once

#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/table/TableView.h"

namespace ui {
class Button;
}

// "缴费记录": the lines of one payment ("detail": name and value) under
// "  水费单位（元）", with the service-number note below. Loads nothing.
class PayFeesOrderDetailViewController : public ui::ViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
public:
    static std::shared_ptr<PayFeesOrderDetailViewController> create();
    std::string className() const override { return "PayFeesOrderDetailViewController"; }

    // The payment record; set before the screen shows.
    void setDataDic(base::Dictionary record);
    const base::Dictionary& dataDic() const { return dataDic_; }
    const base::Array& dataArray() const { return dataArray_; }
    const std::shared_ptr<ui::TableView>& myTableView() const { return myTableView_; }
    // The note below the table.
    const std::shared_ptr<ui::View>& footView() const { return footView_; }
    // The status-bar offset: 20 from system 7 on, else 0.
    float iosVerFloat() const { return iosVerFloat_; }

    void viewDidLoad() override;
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(dataArray_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return 60; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    void backButtonPressed(ui::Button&);

private:
    PayFeesOrderDetailViewController() = default;

    base::Dictionary dataDic_;
    base::Array dataArray_;
    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<ui::View> footView_;
    float iosVerFloat_ = 0;
};
