#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/utilities/electricity/screens/ElectrictyBaseViewController.h"

// The bills of a sample account: always two sections, the customer's data
// ("客户资料": the sample name and account number, the sample address) and
// one row per billing period with its total charge (headed "总电费（元）"
// while there are rows). The query, sent only on the user's search, is
// always the same: the sample account's bills from 2011-03-01 to
// 2011-09-01 ("type" "3"); the picker's choice is not read. A bill row
// opens its energy and charge detail on the embedding screen; without one
// it opens nothing. The sample values are settings (ServerSettings).
class ElectrictyBillsViewController : public ElectrictyBaseViewController {
public:
    static constexpr const char* kClassName = "ElectrictyBillsViewController";
    static constexpr const char* kTitle = "电费账单";
    static constexpr const char* kCustomerHeader = "客户资料";
    static constexpr const char* kDetailTitle = "电费电量";
    static constexpr const char* kDetailHeader = "电量单位（千瓦时）　电费单位（元）";
    static constexpr const char* kStartTime = "2011-03-01";
    static constexpr const char* kEndTime = "2011-09-01";
    static constexpr const char* kBillQueryType = "3";

    static std::shared_ptr<ElectrictyBillsViewController> create();
    std::string className() const override { return kClassName; }
    void viewDidLoad() override;
    void searchBtnSelect(ui::Button* sender = nullptr) override;

    long numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    // The two customer rows' texts.
    static std::string customerNameRow();
    static std::string customerAddressRow();

protected:
    ElectrictyBillsViewController() : ElectrictyBaseViewController(kClassName) {}
    std::string screenTitle() const override { return kTitle; }
    bool layoutHasPicker() const override { return true; }
    bool layoutHasErrorLabel() const override { return false; }
    bool hasBackButton() const override { return true; }

private:
    ui::TableViewCellPtr customerRow(ui::TableView& table, long row);
};
