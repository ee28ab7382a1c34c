/*
 * Lets the user choose a month with a date picker that takes the place of the keyboard. The month
 * button gives focus to the text field, which brings up the picker and the bar with its done
 * button. Every change of the picker writes the month into the field and onto the button that was
 * tapped, and the done button merely gives the focus up. The field connects these parts, so it has
 * to exist before the picker is attached.
 */
#include "app/utilities/electricity/usage/GridTariffViewController.h"

#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/util/VekTaAddition.h"
#include "app/utilities/electricity/screens/ElectrictyBaseViewController.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kPickerHeight = 216;
constexpr double kBarHeight = 44;

}  // namespace

std::shared_ptr<GridTariffViewController> GridTariffViewController::create() {
    return std::shared_ptr<GridTariffViewController>(new GridTariffViewController());
}

void GridTariffViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    kit::sizeViewToScreen(*this);
    view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
    // This call and the next create the field and the bar that the end of this method connects to
    // the picker, so both must come first.
    buildLayout();
    buildAccessoryBar();

    auto self = sharedFromThis<GridTariffViewController>();
    datePicker_ = ui::DatePicker::create({0, 0, 320, kPickerHeight});
    datePicker_->setName("datePicker");
    datePicker_->setDatePickerMode(ui::DatePickerMode::Date);
    datePicker_->addTarget(self, &GridTariffViewController::dateChanged, ui::ControlEvent::ValueChanged);
    // Replaces the system keyboard for this field: focus shows the date picker instead.
    inputView_->setInputView(datePicker_);
    inputView_->setInputAccessoryView(inputAccessoryView_);
}

void GridTariffViewController::buildLayout() {
    auto self = sharedFromThis<GridTariffViewController>();
    ElectricityTitleBar bar = addElectricityTitleBar(*view(), {60, 20, 200, 44});
    bar.title->setText(kTitle);
    bar.back->addTarget(self, &GridTariffViewController::backBtnSelect, ui::ControlEvent::TouchUpInside);

    auto caption = ui::Label::create({20, 90, 100, 36});
    caption->setText("电价月份：");
    caption->setFont(ui::Font::systemFontOfSize(16));
    view()->addSubview(caption);

    monthButton_ = ui::Button::create({120, 90, 180, 36});
    monthButton_->setName("selectButton");
    monthButton_->setBackgroundColor(ui::Color::whiteColor());
    monthButton_->layer().setBorderWidth(1);
    monthButton_->layer().setBorderColor(ui::Color::rgb255(200, 200, 200));
    monthButton_->layer().setCornerRadius(6);
    // Stays on the button until the picker first reports a change.
    monthButton_->setTitle(std::string(kChooseTitle), ui::ControlState::Normal);
    monthButton_->setTitleColor(ui::Color::rgb255(51, 51, 51), ui::ControlState::Normal);
    monthButton_->addTarget(self, &GridTariffViewController::dateSelector, ui::ControlEvent::TouchUpInside);
    view()->addSubview(monthButton_);

    inputView_ = ui::TextField::create({20, 140, 280, 36});
    inputView_->setName("inputView");
    inputView_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    inputView_->setPlaceholder("所选月份");
    view()->addSubview(inputView_);
}

void GridTariffViewController::buildAccessoryBar() {
    auto self = sharedFromThis<GridTariffViewController>();
    // Not added to the screen's view; as the field's accessory it appears above the picker while
    // the field has focus.
    inputAccessoryView_ = ui::View::create({0, 0, 320, kBarHeight});
    inputAccessoryView_->setName("inputAccessoryView");
    inputAccessoryView_->setBackgroundColor(ui::Color::rgb255(240, 240, 240));
    auto done = ui::Button::create({250, 0, 70, kBarHeight});
    done->setName("doneButton");
    done->setTitle(std::string("完成"), ui::ControlState::Normal);
    done->setTitleColor(ui::Color::rgb255(77, 188, 230), ui::ControlState::Normal);
    done->addTarget(self, &GridTariffViewController::endDatePicker, ui::ControlEvent::TouchUpInside);
    inputAccessoryView_->addSubview(done);
}

void GridTariffViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Paired with the end call in viewDidDisappear(); both must use the same name.
    sdk::AppAnalytics::beginLogPageView(kClassName);
}

void GridTariffViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kClassName);
}

void GridTariffViewController::dateSelector(ui::Button& button) {
    // Remembers which button asked for the month, so that dateChanged() knows where to write it.
    selectButton_ = button.sharedFromThis<ui::Button>();
    inputView_->becomeFirstResponder();
}

void GridTariffViewController::dateChanged(ui::DatePicker& picker) {
    // The picker delivers a full date, of which the format decides what is shown. Nothing is
    // written when the picker opens, so finishing without turning it leaves the button and the
    // field as they were.
    const std::string month = VekTaAddition::stringFromDate(picker.date(), kMonthFormat);
    // No button is remembered if the user tapped the text field directly; the month then goes into
    // the field alone.
    if (auto button = selectButton()) button->setTitle(month, ui::ControlState::Normal);
    inputView_->setText(month);
}

// Has nothing to save, because each change has already been written by dateChanged().
void GridTariffViewController::endDatePicker() { inputView_->resignFirstResponder(); }

void GridTariffViewController::backBtnSelect() { closeElectricityScreen(*this); }
