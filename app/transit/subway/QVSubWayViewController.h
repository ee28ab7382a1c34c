#pragma once

// The subway module's root screen ("地铁"): the city's subway lines, fetched
// once as the screen loads, each row with its two terminals; a tap opens
// the line's stations. A failed request or a reply without "data" →
// "dataList" leaves the list empty, with no message.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/transit/subway/QVSubWayModel.h"
#include "platform/ui/table/TableView.h"

class QVSubWayViewController : public BaseOfBelvoViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    static std::shared_ptr<QVSubWayViewController> create();
    std::string className() const override { return "QVSubWayViewController"; }

    const std::vector<QVSubWayModel>& dataArry() const { return dataArry_; }
    const std::shared_ptr<ui::TableView>& subWayT() const { return subWayT_; }

    void viewDidLoad() override;
    void getSubWayList();

    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    QVSubWayViewController() = default;

private:
    void initNav();
    void createTableV();
    std::vector<QVSubWayModel> dataArry_;
    std::shared_ptr<ui::TableView> subWayT_;
};
