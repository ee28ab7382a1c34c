#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/utilities/electricity/usage/UsageReportViewController.h"

// The quarterly usage report ("季报表"): the picker in quarters; one section
// headed "总电费（元）" while there are rows, a row per quarter ("MM月dd日：　"
// and the total charge); a tap opens the quarter's energy detail.
class JiBaobiaoViewController : public UsageReportViewController {
public:
    static constexpr const char* kClassName = "JiBaobiaoViewController";
    static constexpr const char* kTitle = "季报表";
    static constexpr const char* kFooterPage = "jiBaobiao";

    static std::shared_ptr<JiBaobiaoViewController> create();
    std::string className() const override { return kClassName; }
    void viewDidLoad() override;

    long numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    long numberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    JiBaobiaoViewController() : UsageReportViewController(kClassName) {}
    std::string screenTitle() const override { return kTitle; }
    std::optional<std::string> periodStartDate(const std::string& pickerText) const override;
    std::string footerPageName() const override { return kFooterPage; }
};

// The monthly usage report ("月报表"): the picker in months; always two
// sections: the months (headed "总电费（元）" while there are rows, each
// "yyyy年MM月：　" and the total charge, a tap opening its energy detail) and,
// only while there are rows, one row "用电趋势图" that opens the bar chart of
// every month's peak, off-peak and total energy.
class YueBaobiaoViewController : public UsageReportViewController {
public:
    static constexpr const char* kClassName = "YueBaobiaoViewController";
    static constexpr const char* kTitle = "月报表";
    static constexpr const char* kFooterPage = "yueBaobiao";
    static constexpr const char* kChartRow = "用电趋势图";

    static std::shared_ptr<YueBaobiaoViewController> create();
    std::string className() const override { return kClassName; }

    long numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    YueBaobiaoViewController() : UsageReportViewController(kClassName) {}
    std::string screenTitle() const override { return kTitle; }
    std::optional<std::string> periodStartDate(const std::string& pickerText) const override;
    std::string footerPageName() const override { return kFooterPage; }

private:
    void openChart();
};
