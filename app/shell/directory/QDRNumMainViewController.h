#pragma once

// "号码通", the phone-number directory's first level: the categories of
// public service numbers from the new application server, one 50-point row
// each (icon, name, arrow). A tap pushes the category's numbers. The home
// page presents it as the root of its own navigation stack, so back
// dismisses that stack. Main thread only; the screen is the weakly held
// delegate of its table and its request sender.

#include <memory>
#include <string>

#include "app/kit/frame/BaseOfDravinViewController.h"
#include "app/requests/SendPublicNetworkRequest.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"

class QDRNumMainViewController : public BaseOfDravinViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public PublicRequestDelegate {
public:
    static constexpr const char* kTitle = "号码通";
    static constexpr double kRowHeight = 50;

    static std::shared_ptr<QDRNumMainViewController> create();
    std::string className() const override { return "QDRNumMainViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    const std::shared_ptr<ui::TableView>& mainTableView() const { return mainTableView_; }
    const base::Array& arrayData() const { return arrayData_; }
    const std::shared_ptr<SendPublicNetworkRequest>& request() const { return request_; }

    long numberOfRowsInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    void withOpt(PublicHttpNetworkRequest& request, const base::Value& info) override;
    void withOpt(PublicHttpNetworkRequest& request, const std::optional<fnd::Error>& error) override;

protected:
    QDRNumMainViewController() = default;

private:
    std::shared_ptr<ui::TableView> mainTableView_;
    std::shared_ptr<SendPublicNetworkRequest> request_;
    base::Array arrayData_;
};
