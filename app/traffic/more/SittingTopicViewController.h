#pragma once

// The topic filter ("话题过滤"): one row per topic code 0 to 7, each with a
// switch that shows or filters out that topic in every road-report request.
// The topic file is created with codes 1 to 7 shown at the first opening;
// code 0 enters it once its own switch is used.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"

class SittingTopicViewController : public BaseOfBelvoViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "话题过滤";

    static std::shared_ptr<SittingTopicViewController> create();
    std::string className() const override { return "SittingTopicViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // A row's switch: its tag is the topic code.
    void showLogistic(ui::Button& sender);

    long numberOfRowsInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& table, long section) override;
    std::optional<double> heightForFooterInSection(ui::TableView& table, long section) override;

    const base::Dictionary& norvektDic() const { return norvektDic_; }
    const std::string& thePath() const { return thePath_; }
    const std::vector<std::string>& arr() const { return arr_; }
    const std::shared_ptr<ui::TableView>& listTable() const { return listTable_; }
    // The row switches, in the order the rows were built.
    const std::vector<std::shared_ptr<ui::Button>>& btnArr() const { return btnArr_; }

protected:
    SittingTopicViewController() = default;

private:
    base::Dictionary norvektDic_;
    std::string thePath_;
    std::shared_ptr<ui::TableView> listTable_;
    std::vector<std::string> arr_;
    std::vector<std::shared_ptr<ui::Button>> btnArr_;
};
