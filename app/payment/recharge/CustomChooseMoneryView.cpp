/*
 * Builds the amount panel and turns a tap into a choice code for its owner. didCreate() lays the
 * rows over the background through addChoice(), which ties each button to its own backTo_ action.
 * Those actions differ only in the code they pass to choose(), where the button is selected and
 * the delegate told.
 */
#include "app/payment/recharge/CustomChooseMoneryView.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<CustomChooseMoneryView> CustomChooseMoneryView::initWithFrame(const ui::Rect& frame) {
    return adopt(new CustomChooseMoneryView(frame));
}

std::shared_ptr<CustomChooseMoneryView> CustomChooseMoneryView::create(const ui::Rect& frame) { return initWithFrame(frame); }

// The subviews are made here and not in the constructor, because addChoice() needs
// sharedFromThis(), which works only once a shared pointer owns the view. The background goes in
// first so that the rows lie on top of it.
void CustomChooseMoneryView::didCreate() {
    ui::View::didCreate();
    auto background = ui::ImageView::create(ui::Rect(0, 0, 200, 125));
    background->setName("background");
    background->setImage(ui::Image::imageNamed("User_bind_tooltipBg.png"));
    addSubview(background);
    // Label tops step by 40 and button tops by 42, so neither can be worked out from the other and
    // both are passed.
    btn50_ = addChoice(10, 10, "50元", &CustomChooseMoneryView::backTo_50);
    btn100_ = addChoice(50, 52, "100元", &CustomChooseMoneryView::backTo_100);
    btnCustom_ = addChoice(90, 94, "自定义", &CustomChooseMoneryView::backTo_custom);
}

std::shared_ptr<ui::Button> CustomChooseMoneryView::addChoice(double labelTop, double buttonTop, const char* text,
                                                              void (CustomChooseMoneryView::*action)(ui::Button&)) {
    auto label = ui::Label::create(ui::Rect(30, labelTop, 100, 20));
    label->setName("choiceLabel");
    label->setText(text);
    label->setTextColor(ui::Color::blackColor());
    label->setFont(ui::Font::systemFontOfSize(18));
    label->setBackgroundColor(ui::Color::clearColor());
    addSubview(label);

    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName(text);
    button->setFrame(ui::Rect(140, buttonTop, 20, 20));
    button->setImage(ui::Image::imageNamed("btn_recharge_zhifu_NO.png"), ui::ControlState::Normal);
    button->setImage(ui::Image::imageNamed("btn_recharge_zhifu_YES.png"), ui::ControlState::Selected);
    button->addTarget(sharedFromThis<CustomChooseMoneryView>(), action, ui::ControlEvent::TouchUpInside);
    addSubview(button);
    return button;
}

void CustomChooseMoneryView::backTo_50(ui::Button& sender) { choose(sender, kFifty); }
void CustomChooseMoneryView::backTo_100(ui::Button& sender) { choose(sender, kHundred); }
void CustomChooseMoneryView::backTo_custom(ui::Button& sender) { choose(sender, kCustom); }

// The button is selected before the delegate is called, so the owner sees the new state. If the
// owner is gone, the tap still selects the button and nobody is told.
void CustomChooseMoneryView::choose(ui::Button& sender, const char* choice) {
    sender.setSelected(true);
    if (auto delegate = delegate_.lock()) delegate->selectMoneryDown(choice);
}
