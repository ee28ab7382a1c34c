#pragma once

// A bottom sheet for choosing one area: a black toolbar with "取消", the
// sheet's title and "确定" over a one-column picker of the area records
// (dictionaries with "areaID" and "areaName", the shape of the outage
// notices' area list). "确定" tells the delegate the selected record's
// "areaID" and "areaName" and closes the sheet; "取消" closes it and tells
// nothing. The action sheet is only the sliding container: blank buttons
// make room for the picker, and the sheet takes its requested height when
// shown. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/ui/alerts/ActionSheet.h"
#include "platform/ui/controls/PickerView.h"

namespace ui {
class Toolbar;
}

// Told the area chosen in a ShowAreaActionSheet.
class ShowAreaDelegate {
public:
    virtual ~ShowAreaDelegate() = default;
    virtual void showPassValue(const std::string& areaID, const std::string& passName) = 0;
};

class ShowAreaActionSheet : public ui::ActionSheet, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    static constexpr double kToolbarHeight = 44;
    // The part of the height the blank buttons do not make room for.
    static constexpr double kRoomMargin = 40;
    static constexpr double kRoomPerButton = 50;
    // Rows from this index on are indented by kIndent.
    static constexpr long kIndentedFrom = 4;
    static constexpr const char* kIndent = "        ";

    // `height` of the sheet's content in points, the area name to preselect,
    // the sheet's title and the area records.
    static std::shared_ptr<ShowAreaActionSheet> initWithHeight(double height, const std::string& sortField,
                                                               const std::string& sheetTitle,
                                                               std::vector<base::Dictionary> areaArry);
    std::string className() const override { return "ShowAreaActionSheet"; }

    std::shared_ptr<ShowAreaDelegate> delegate02() const { return delegate02_.lock(); }
    void setDelegate02(std::weak_ptr<ShowAreaDelegate> delegate) { delegate02_ = std::move(delegate); }
    // Shows the sheet at the bottom of the screen at its requested height.
    void showInView(const std::shared_ptr<ui::View>& view);

    // The toolbar's actions.
    void done();
    void docancel();

    // ui::PickerViewDataSource, ui::PickerViewDelegate
    long numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    long numberOfRowsInComponent(ui::PickerView&, long component) override;
    std::optional<std::string> titleForRow(ui::PickerView&, long row, long component) override;
    void didSelectRow(ui::PickerView&, long row, long component) override;

    // How many blank buttons make room for content `height` points high.
    static long roomButtons(double height);

    const std::shared_ptr<ui::Toolbar>& toolBar() const { return toolBar_; }
    const std::shared_ptr<ui::PickerView>& pickerView01() const { return pickerView01_; }
    const std::vector<base::Dictionary>& pickerData() const { return pickerData_; }

protected:
    ShowAreaActionSheet() : ui::ActionSheet(std::weak_ptr<ui::ActionSheetDelegate>()) {}

private:
    void build(double height, const std::string& sortField, const std::string& sheetTitle);
    std::string fieldOf(long row, std::string_view key) const;

    double height_ = 0;
    std::shared_ptr<ui::Toolbar> toolBar_;
    std::shared_ptr<ui::PickerView> pickerView01_;
    std::vector<base::Dictionary> pickerData_;
    std::weak_ptr<ShowAreaDelegate> delegate02_;
};
