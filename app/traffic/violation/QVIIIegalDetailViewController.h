#pragma once

// The violation results, "违法查询": a white band with the plate as it was
// queried, then one collapsible section per violation (date, points,
// handling state); a tap on a section's header opens or closes its detail
// row. No violations (a null result, no or an empty list): "暂无违章" in the
// middle of the screen. The query form pushes it; back pops it. Main
// thread only.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/frame/BaseOfDravinViewController.h"
#include "app/traffic/violation/QVIIIegalRecords.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"

class QVIIIegalDetailViewController : public BaseOfDravinViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "违法查询";
    static constexpr const char* kNoViolations = "暂无违章";
    static constexpr double kBandHeight = 50;
    static constexpr double kHeaderHeight = 45;
    // A section's header button has tag kFirstHeaderTag + section.
    static constexpr long kFirstHeaderTag = 100;

    static std::shared_ptr<QVIIIegalDetailViewController> create();
    std::string className() const override { return "QVIIIegalDetailViewController"; }

    // The query reply's "result" as it came (an object, a null or nothing)
    // and the plate that was queried; set before the screen loads.
    const base::Value& dic() const { return dic_; }
    void setDic(base::Value dic) { dic_ = std::move(dic); }
    const std::string& cityInfoStr() const { return cityInfoStr_; }
    void setCityInfoStr(std::string plate) { cityInfoStr_ = std::move(plate); }

    void viewDidLoad() override;
    // The analytics page view under the class name lasts from will-appear
    // to will-disappear.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // A section header's tap: the sender's tag less 100 is the section.
    void showOrHide(ui::Control& sender);

    const std::vector<std::shared_ptr<QVIIIegalModel>>& dataArry() const { return dataArry_; }
    const std::shared_ptr<ui::TableView>& IIIegalDetailT() const { return IIIegalDetailT_; }

    long numberOfSectionsInTableView(ui::TableView&) override;
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long section) override;
    std::optional<double> heightForFooterInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    QVIIIegalDetailViewController() = default;

private:
    void initNav();
    void createHeaderV();
    void createIIIegalT(double top);
    void parseData();

    std::shared_ptr<ui::TableView> IIIegalDetailT_;
    std::vector<std::shared_ptr<QVIIIegalModel>> dataArry_;
    base::Value dic_;
    std::string cityInfoStr_;
};
