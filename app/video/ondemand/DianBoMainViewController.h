#pragma once

// The on-demand channels, "点播": one row per channel of the on-demand host's
// channel list (logo, name and its sub-channel buttons, three to a line).
// A sub-channel button pushes that sub-channel's programme list
// (DianBoListViewController) with the button's own list address, so
// sub-channels that share a name open their own lists. Presented in its own
// navigation stack; its back button dismisses the stack.

#include <memory>
#include <string>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"

class ProgressPanel;

class DianBoMainViewController : public BaseOfBelvoViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "点播";
    static constexpr const char* kChannelListPath = "/app/nrzx/vod/list.json";
    static constexpr const char* kRadioMark = "广播";
    static constexpr double kButtonHeight = 27;
    static constexpr double kLineStep = 33;

    static std::shared_ptr<DianBoMainViewController> create();
    std::string className() const override { return "DianBoMainViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The row height of a channel with `subChannels` sub-channels.
    static double rowHeightFor(std::size_t subChannels);

    // ui::TableViewDataSource / ui::TableViewDelegate
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(myArray_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;

    // A sub-channel button: pushes its programme list.
    void pushDianBoListView(ui::Button& sender);

    const base::Array& myArray() const { return myArray_; }
    const base::Dictionary& thirdIDDic() const { return thirdIDDic_; }
    const std::shared_ptr<ui::TableView>& myTable() const { return myTable_; }
    const std::shared_ptr<ProgressPanel>& publicProgress() const { return publicProgress_; }

protected:
    DianBoMainViewController() = default;

private:
    void getDianBoChannelList();
    void channelsArrived(const base::Value* reply);
    void setUpCell(ui::TableViewCell& cell, std::size_t row);

    base::Array myArray_;
    // Sub-channel name → its list address, as the rows are built (a later
    // sub-channel of the same name replaces an earlier one). The buttons
    // carry their own addresses, which the push reads; a button without
    // one opens the address kept here under its title.
    base::Dictionary thirdIDDic_;
    std::shared_ptr<ui::TableView> myTable_;
    // The loading panel "正在加载..." shown while the channels load.
    std::shared_ptr<ProgressPanel> publicProgress_;
};

// The on-demand screens' loading panel "正在加载...", added over `content`.
std::shared_ptr<ProgressPanel> makeLoadingPanel(const std::shared_ptr<ui::View>& content);
