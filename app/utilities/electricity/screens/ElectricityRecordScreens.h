#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/utilities/electricity/screens/ElectrictyBaseViewController.h"

// An electricity account's months in arrears: one section headed
// "欠费总额（元）" with a row per month (the month and the total owed); a tap
// opens the month's detail. It queries as soon as its view loads, and again
// on every search; without an account number nothing is sent.
class QianfeiMingxiViewController : public ElectrictyBaseViewController {
public:
    static constexpr const char* kClassName = "QianfeiMingxiViewController";
    static constexpr const char* kTitle = "欠费明细";
    static constexpr const char* kSectionHeader = "欠费总额（元）";

    // initWithNibName:bundle: on the 568-point screen the class's tall layout
    // ("...NextViewController") whatever name is asked for, else that name.
    static std::shared_ptr<QianfeiMingxiViewController> initWithNibName(const std::string& nibName);
    // initWithNibName with the layout named after the class.
    static std::shared_ptr<QianfeiMingxiViewController> create() { return initWithNibName(kClassName); }
    std::string className() const override { return kClassName; }
    void viewDidLoad() override;
    void searchBtnSelect(ui::Button* sender = nullptr) override;

    long numberOfSectionsInTableView(ui::TableView&) override;
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, long section) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    explicit QianfeiMingxiViewController(std::string nibName);
    std::string screenTitle() const override { return kTitle; }
    bool hasBackButton() const override { return true; }
};

// An electricity account's payments: a section headed "收款金额（元）" with a row
// per payment (its month and the amount received), then the seven ways of
// paying, each a name and a description. Without rows there are no sections
// at all. A tap on a payment opens its detail on the embedding screen.
class JiaofeiJiluViewController : public ElectrictyBaseViewController {
public:
    static constexpr const char* kClassName = "JiaofeiJiluViewController";
    static constexpr const char* kTitle = "缴费记录";
    static constexpr const char* kPaymentsHeader = "收款金额（元）";
    static constexpr const char* kWaysHeader = "您可以选择以下方式进行缴费";

    // initWithNibName:bundle: on the 568-point screen the class's tall layout
    // ("...NextViewController") whatever name is asked for, else that name.
    static std::shared_ptr<JiaofeiJiluViewController> initWithNibName(const std::string& nibName);
    // initWithNibName with the layout named after the class.
    static std::shared_ptr<JiaofeiJiluViewController> create() { return initWithNibName(kClassName); }
    std::string className() const override { return kClassName; }
    void viewDidLoad() override;
    void searchBtnSelect(ui::Button* sender = nullptr) override;

    // The ways of paying, each "name-description".
    const std::vector<std::string>& payTypeArray() const { return payTypeArray_; }

    long numberOfSectionsInTableView(ui::TableView&) override;
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, long section) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    explicit JiaofeiJiluViewController(std::string nibName);
    std::string screenTitle() const override { return kTitle; }

private:
    std::vector<std::string> payTypeArray_;
};

// The month text of a row: "yyyy年MM月" of a "yyyy-MM-dd" date, or the empty
// text when it does not read as such a date.
std::string electricityRowMonth(const std::string& date);
