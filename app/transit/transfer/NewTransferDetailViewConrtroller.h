#pragma once

// One transfer plan: a strip with its start and end places, then its steps
// or the plan on the map. The bar's right button opens a menu: list or map,
// and the save button, which keeps the plan among the signed-in user's
// saved plans on the device or removes it (the sign-in screen when nobody
// is signed in). The plan opens as saved when the user has saved a plan of
// the same lines. An ordinary bus step opens the line search for its line.

#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/transit/transfer/TransferDetailListView.h"
#include "platform/base/Value.h"

namespace ui {
class ScrollView;
}
class TransferDetailMapView;

class NewTransferDetailViewConrtroller : public BaseOfBelvoViewController, public TransferDetailListViewDelegate {
public:
    static constexpr double kStripHeight = 50;

    // init: the screen; the host sets collectDic and stepsArray before pushing it.
    static std::shared_ptr<NewTransferDetailViewConrtroller> init();
    static std::shared_ptr<NewTransferDetailViewConrtroller> create();
    std::string className() const override { return "NewTransferDetailViewConrtroller"; }

    void setCollectDic(base::Dictionary plan) { collectDic_ = std::move(plan); }
    const base::Dictionary& collectDic() const { return collectDic_; }
    void setStepsArray(base::Array steps) { stepsArray_ = std::move(steps); }
    const base::Array& stepsArray() const { return stepsArray_; }
    // The saved row that holds this plan, when known.
    const std::optional<std::string>& pid() const { return pid_; }

    void viewDidLoad() override;
    // The bar's right button: shows or hides the menu.
    void rightClickEvent();
    // The menu's buttons, by tag.
    void ClickEventClick(ui::Button& sender);
    // TransferDetailListViewDelegate: opens the line search for the line.
    void pushRouteViewController(const std::string& lineName) override;

    const std::shared_ptr<ui::ScrollView>& topScrollerView() const { return topScrollerView_; }
    const std::shared_ptr<TransferDetailListView>& listView() const { return listView_; }
    const std::shared_ptr<TransferDetailMapView>& mapView() const { return mapView_; }
    const std::shared_ptr<ui::View>& rightView() const { return rightView_; }
    const std::shared_ptr<ui::Button>& mapBtn() const { return mapBtn_; }
    const std::shared_ptr<ui::Button>& saveBtn() const { return saveBtn_; }

protected:
    NewTransferDetailViewConrtroller() = default;

private:
    void initNav();
    void initTopView();
    void bulidContentView();
    void initRightView();
    // The pid of the user's first saved row with this plan's lines.
    std::optional<std::string> savedRowOfThisPlan(const std::string& userId) const;
    void toggleSaved();

    base::Dictionary collectDic_;
    base::Array stepsArray_;
    std::optional<std::string> pid_;
    std::shared_ptr<ui::ScrollView> topScrollerView_;
    std::shared_ptr<TransferDetailListView> listView_;
    std::shared_ptr<TransferDetailMapView> mapView_;
    std::shared_ptr<ui::View> rightView_;
    std::shared_ptr<ui::Button> mapBtn_;
    std::shared_ptr<ui::Button> saveBtn_;
};
