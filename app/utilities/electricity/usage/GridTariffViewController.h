#pragma once

#include <memory>
#include <string>

#include "platform/ui/controllers/ViewController.h"

namespace ui {
class Button;
class DatePicker;
class TextField;
class View;
}  // namespace ui

// The tariff month chooser: a tap on the month button brings up a date
// picker (the keyboard of a field, with a bar above it whose "完成" ends the
// choice); turning the picker shows the month as "yyyy年MM月" in the button
// and the field, and the last month shown stays while the screen lives. It
// sends no request. Portrait only; main thread only.
class GridTariffViewController : public ui::ViewController {
public:
    static constexpr const char* kClassName = "GridTariffViewController";
    static constexpr const char* kTitle = "电价查询";
    static constexpr const char* kMonthFormat = "yyyy年MM月";
    static constexpr const char* kChooseTitle = "请选择月份";

    static std::shared_ptr<GridTariffViewController> create();
    std::string className() const override { return kClassName; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    bool shouldAutorotate() override { return true; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    // The month button: keeps it and brings up the date picker.
    void dateSelector(ui::Button& button);
    // The picker turned: its month into the button and the field.
    void dateChanged(ui::DatePicker& picker);
    // The bar's "完成": takes the picker down.
    void endDatePicker();
    void backBtnSelect();

    std::shared_ptr<ui::Button> selectButton() const { return selectButton_.lock(); }
    const std::shared_ptr<ui::Button>& monthButton() const { return monthButton_; }
    const std::shared_ptr<ui::TextField>& inputView() const { return inputView_; }
    const std::shared_ptr<ui::View>& inputAccessoryView() const { return inputAccessoryView_; }
    const std::shared_ptr<ui::DatePicker>& datePicker() const { return datePicker_; }

protected:
    GridTariffViewController() = default;

private:
    void buildLayout();
    void buildAccessoryBar();

    std::weak_ptr<ui::Button> selectButton_;
    std::shared_ptr<ui::Button> monthButton_;
    std::shared_ptr<ui::TextField> inputView_;
    std::shared_ptr<ui::View> inputAccessoryView_;
    std::shared_ptr<ui::DatePicker> datePicker_;
};
