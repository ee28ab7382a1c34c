/*
 * Draws a fixed tip box with title, picture and one button, and hands the button's press to a
 * weakly held delegate. It doesn't close itself, so removing it is left to its owner.
 */
#include "app/account/signin/CustomToolTipView.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

ui::Color tipBlue() { return ui::Color::rgb255(87, 189, 235); }

}  // namespace

// build() registers the view as the button's target through sharedFromThis(), so a shared pointer
// must own it first.
std::shared_ptr<CustomToolTipView> CustomToolTipView::initWithFrame(const ui::Rect& frame) {
    auto tip = std::shared_ptr<CustomToolTipView>(new CustomToolTipView(frame));
    tip->build();
    return tip;
}

// Positions are fixed and share the centre line x = 125 (50 + 150 / 2 and 85 + 80 / 2), which is
// the middle of a frame 250 wide.
void CustomToolTipView::build() {
    setBackgroundColor(ui::Color::whiteColor());
    layer().setBorderWidth(2);
    layer().setBorderColor(tipBlue());

    auto title = ui::Label::create(ui::Rect(50, 15, 150, 30));
    title->setName("tipTitle");
    title->setText("绑定成功");
    title->setFont(ui::Font::systemFontOfSize(18));
    title->setTextColor(tipBlue());
    title->setTextAlignment(ui::TextAlignment::Center);
    addSubview(title);

    auto picture = ui::ImageView::create(ui::Rect(85, 45, 80, 80));
    picture->setImage(ui::Image::imageNamed("UserCenter_bind_phone_succeed.png"));
    addSubview(picture);

    auto button = ui::Button::create(ui::Rect(50, 140, 150, 40));
    button->setName("tipButton");
    button->setBackgroundColor(tipBlue());
    button->setTitle("确  定", ui::ControlState::Normal);
    button->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
    button->addTarget(sharedFromThis<CustomToolTipView>(), &CustomToolTipView::Action, ui::ControlEvent::TouchUpInside);
    addSubview(button);
}

// With no delegate, or one already destroyed, the press does nothing.
void CustomToolTipView::Action(ui::Button& sender) {
    if (auto delegate = delgete_.lock()) delegate->tooptipBtnAction(sender);
}
