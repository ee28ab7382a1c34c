/*
 * Builds a panel that shows an address with two buttons, and turns a tap into a call on the
 * delegate. The factory creates the view first and fills it afterwards, because wiring the buttons
 * needs a shared pointer to the view. Both buttons reach one handler, which tells them apart by
 * tag. Nothing here takes the panel off the screen after a tap.
 */
#include "app/utilities/water/UserBudingAlterView.h"

#include "app/utilities/water/WaterLook.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr long kCancelTag = 1;
constexpr long kSureTag = 2;

}  // namespace

std::shared_ptr<UserBudingAlterView> UserBudingAlterView::initWithFrame(const ui::Rect& frame, const std::string& address) {
    // shared_from_this() in build() works only once a shared_ptr owns the view, so build() can't
    // be called from the constructor.
    std::shared_ptr<UserBudingAlterView> view(new UserBudingAlterView(frame));
    view->build(address);
    return view;
}

void UserBudingAlterView::build(const std::string& address) {
    const double width = bounds().size.width;
    addSubview(water_look::picture(0, 0, width, 100, "ShuiWu_AlterBackGround_Image.png"));
    auto title = water_look::label(0, 0, width, 50, "请确认您的住址", ui::Font::boldSystemFontOfSize(17));
    title->setTextAlignment(ui::TextAlignment::Center);
    addSubview(title);
    addressedLabel_ = water_look::label(0, 50, width, 40, address, ui::Font::boldSystemFontOfSize(16));
    addressedLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(addressedLabel_);

    auto self = std::static_pointer_cast<UserBudingAlterView>(shared_from_this());
    auto addButton = [&](long tag, double x, const std::string& text, const ui::Color& color, const char* image,
                         const char* pressed) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        // At the panel height of 146 the buttons start at 146 - 46 = 100, where the background
        // picture ends. Two widths of 137 fill the 274 across, so the second button's x is also
        // 137.
        button->setFrame({x, bounds().size.height - 46, 137, 46});
        button->setTag(tag);
        button->setTitle(text, ui::ControlState::Normal);
        button->setTitleColor(color, ui::ControlState::Normal);
        button->setBackgroundImage(ui::Image::imageNamed(image), ui::ControlState::Normal);
        button->setBackgroundImage(ui::Image::imageNamed(pressed), ui::ControlState::Highlighted);
        button->addTarget(self, &UserBudingAlterView::buttonPressed, ui::ControlEvent::TouchUpInside);
        addSubview(button);
    };
    addButton(kCancelTag, 0, "返回", ui::Color::rgb255(100, 100, 100), "ShuiWu_AlterCancel_Image.png",
              "ShuiWu_AlterCancel_ImageON.png");
    addButton(kSureTag, 137, "确认", water_look::titleBlue(), "ShuiWu_AlterSure_Image.png",
              "ShuiWu_AlterSure_ImageON.png");
}

void UserBudingAlterView::buttonPressed(ui::Button& button) {
    // The lock keeps the delegate alive for the length of the call; if it was never set or is
    // already gone, the tap does nothing.
    auto delegate = dataDelegate_.lock();
    if (!delegate) return;
    if (button.tag() == kSureTag) {
        delegate->sureButtonPressed();
    } else if (button.tag() == kCancelTag) {
        delegate->cancelButtonPressed();
    }
}
