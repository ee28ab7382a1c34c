#pragma once

// "添加车辆": a plate's province, picked on a wheel in a panel over the
// screen ("取消", "确定" and the dimmed area just close it; the wheel's
// choice is taken at once), and its number. "完成" returns to the vehicle
// list; nothing is stored or sent yet, and nothing is checked. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tickets/ship/ShipOwnBarScreen.h"
#include "app/tickets/ship/ShipPickerPanel.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Label.h"

class QVAddCarViewController : public ShipOwnBarScreen,
                               public ui::PickerViewDataSource,
                               public ui::PickerViewDelegate,
                               public ui::TextFieldDelegate {
public:
    static constexpr const char* kTitle = "添加车辆";
    static constexpr const char* kProvincePrompt = "选择省份";
    static constexpr const char* kPlatePlaceholder = "填写车牌号进行添加";
    static constexpr long kPlateTag = 100;

    static std::shared_ptr<QVAddCarViewController> create();
    ~QVAddCarViewController() override;
    std::string className() const override { return "QVAddCarViewController"; }

    void viewDidLoad() override;

    void selecProvince();
    void compelteClick();
    void sureBtnClick() { closePanel(); }
    void cancelBtnClick() { closePanel(); }
    void hidenView() { closePanel(); }

    const std::vector<std::string>& provinceArry() const { return provinceArry_; }
    const std::shared_ptr<ui::Label>& carNumberL() const { return carNumberL_; }
    const std::shared_ptr<ui::TextField>& carT() const { return carT_; }
    const std::shared_ptr<ShipPickerPanel>& backView() const { return backView_; }
    // The panel's dimmed area; none before the panel is made.
    std::shared_ptr<ui::Button> alphaView() const { return backView_ ? backView_->alphaView() : nullptr; }
    const std::shared_ptr<ui::PickerView>& datePicker() const { return datePicker_; }

    // ---- wheel ----
    long numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    long numberOfRowsInComponent(ui::PickerView&, long) override { return static_cast<long>(provinceArry_.size()); }
    std::optional<std::string> titleForRow(ui::PickerView&, long row, long) override;
    void didSelectRow(ui::PickerView&, long row, long) override;

private:
    QVAddCarViewController() = default;
    void initNav();
    void createForm();
    void createPanel();
    void buildPanel();
    void closePanel();

    std::vector<std::string> provinceArry_;
    std::shared_ptr<ui::Label> carNumberL_;
    std::shared_ptr<ui::TextField> carT_;
    std::shared_ptr<ShipPickerPanel> backView_;
    std::shared_ptr<ui::PickerView> datePicker_;
};
