#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/BaseScreen.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"

class QVTitleBarView;

// The bill list "我的账单" the user centre pushes with the list it fetched
// ("/pay/main/OrderList"): one 88-point row per bill with its title
// ("ordertitle"), time ("dateline") and amount ("orderamount"), in the
// given order, or the empty-receipt picture when there is none. The list
// is fixed for the life of the screen; a tap on a row changes nothing.
// Main thread only; the screen makes no request.
class QVOnlineOrderViewController : public kit::BaseScreen,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "我的账单";

    static std::shared_ptr<QVOnlineOrderViewController> init();
    std::string className() const override { return "QVOnlineOrderViewController"; }

    const base::Array& orderList() const { return orderList_; }
    // Set by the opener before the view loads.
    void setOrderList(base::Array list) { orderList_ = std::move(list); }

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<QVTitleBarView>& titleBar() const { return titleBar_; }
    const std::shared_ptr<ui::View>& emptyReceipt() const { return emptyReceipt_; }

    void viewDidLoad() override;
    void backBtnClicked();

    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

protected:
    QVOnlineOrderViewController() : kit::BaseScreen("") {}

private:
    void addBG();

    base::Array orderList_;
    std::shared_ptr<QVTitleBarView> titleBar_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> emptyReceipt_;
};
