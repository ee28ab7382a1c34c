#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/network/ModelObject.h"
#include "platform/base/Value.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// A caption and value row of the grid detail screen.
class EGInfoDetailTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "EGInfoDetailTableViewCell";
    static constexpr double kRowHeight = 44;

    static std::shared_ptr<EGInfoDetailTableViewCell> create();
    std::string className() const override { return kReuseIdentifier; }
    const std::shared_ptr<ui::Label>& keyLabel() const { return keyLabel_; }
    const std::shared_ptr<ui::Label>& valueLabel() const { return valueLabel_; }

protected:
    EGInfoDetailTableViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, {}) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> keyLabel_;
    std::shared_ptr<ui::Label> valueLabel_;
};

// The detail of one electricity record (a month of arrears, a payment, a
// report row, a bill): chosen fields of the record, one row each, under
// captions from the application's key-name table "ElectrictyKey_name.plist".
// Numbers show with two decimals, texts as they came; a field without a
// caption shows an empty caption, one the record lacks an empty value. The
// arrears detail ("欠费明细") ends with a note on the arrears.
//
// The opener sets the title, the header, the keys and the record before
// the screen is shown. Portrait only; main thread only.
class GridInfoDetailViewController : public ui::ViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    static constexpr const char* kClassName = "GridInfoDetailViewController";
    static constexpr const char* kKeyNameTable = "ElectrictyKey_name";
    static constexpr const char* kArrearsTitle = "欠费明细";
    static constexpr const char* kArrearsNote =
        "备注： 查询到的欠费记录仅供用户参考，不作其他凭证。违约金以实际缴费时计算金额为准。如有疑问请致电：95598。";

    static std::shared_ptr<GridInfoDetailViewController> create();
    // A detail screen set up for one record: its title, header line and the
    // fields shown, in order.
    static std::shared_ptr<GridInfoDetailViewController> createFor(std::shared_ptr<ModelObject> record,
                                                                   std::string title, std::string header,
                                                                   std::vector<std::string> keys);
    std::string className() const override { return kClassName; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    const std::string& channelTitle() const { return channelTitle_; }
    void setChannelTitle(std::string title) { channelTitle_ = std::move(title); }
    const std::string& headerTitle() const { return headerTitle_; }
    void setHeaderTitle(std::string title) { headerTitle_ = std::move(title); }
    const std::vector<std::string>& detailKeys() const { return detailKeys_; }
    void setDetailKeys(std::vector<std::string> keys) { detailKeys_ = std::move(keys); }
    const std::shared_ptr<ModelObject>& detailKeyValue() const { return detailKeyValue_; }
    void setDetailKeyValue(std::shared_ptr<ModelObject> record) { detailKeyValue_ = std::move(record); }
    const base::Dictionary& detailKeyName() const { return detailKeyName_; }

    const std::shared_ptr<ui::Label>& channelTitleLabel() const { return channelTitleLabel_; }
    const std::shared_ptr<ui::TableView>& detailTableView() const { return detailTableView_; }
    const std::shared_ptr<ui::Button>& backBtn() const { return backBtn_; }
    const std::shared_ptr<ui::ImageView>& headBg() const { return headBg_; }

    // Shows the title and the rows (and the arrears note under "欠费明细").
    void showDetailInfo();
    void backBtnSelect();

    // The value text of a record's field: "%.2f" for a number, the text as
    // it is otherwise; empty when the record lacks the field.
    static std::string valueText(const ModelObject& record, const std::string& key);

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(detailKeys_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, long) override { return headerTitle_; }
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return EGInfoDetailTableViewCell::kRowHeight;
    }
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long) override;

protected:
    GridInfoDetailViewController() = default;

private:
    void loadKeyNames();

    std::string channelTitle_;
    std::string headerTitle_;
    std::vector<std::string> detailKeys_;
    base::Dictionary detailKeyName_;
    std::shared_ptr<ModelObject> detailKeyValue_;
    std::shared_ptr<ui::Label> channelTitleLabel_;
    std::shared_ptr<ui::TableView> detailTableView_;
    std::shared_ptr<ui::ImageView> headBg_;
    std::shared_ptr<ui::Button> backBtn_;
};
