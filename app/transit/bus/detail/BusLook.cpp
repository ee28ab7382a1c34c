#include "app/transit/bus/detail/BusLook.h"

#include "platform/ui/image/Image.h"

namespace bus_look {

namespace {
constexpr double kMenuTopHeight = 8;
}

void styleDetailBar(ui::Label& title, ui::ImageView& barPicture, ui::Button& back) {
    title.setTextColor(ui::Color::blackColor());
    barPicture.setImage(ui::Image::imageNamed("Bus_navImageBack.png"));
    back.setTag(0);
    back.setHidden(false);
    back.setImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    back.setImage(ui::Image::imageNamed("Public_navDetailBack_ImageON.png"), ui::ControlState::Highlighted);
}

void showMenuButton(ui::Button& button) {
    button.setHidden(false);
    button.setImage(ui::Image::imageNamed("Bus_navRightBtn.png"), ui::ControlState::Normal);
    button.setImage(ui::Image::imageNamed("Bus_navRightBtnOn.png"), ui::ControlState::Selected);
}

std::shared_ptr<ui::View> makeDropDownMenu(double screenWidth, double top, int rows) {
    auto menu = ui::View::create(
        ui::Rect(screenWidth - kMenuWidth - 5, top, kMenuWidth, kMenuTopHeight + rows * kMenuRowHeight));
    menu->setName("rightView");
    menu->setBackgroundColor(ui::Color::clearColor());
    auto topPicture = ui::ImageView::create(ui::Rect(0, 0, kMenuWidth, kMenuTopHeight));
    topPicture->setImage(ui::Image::imageNamed("Bus_detailRightTop.png"));
    menu->addSubview(topPicture);
    return menu;
}

std::shared_ptr<ui::Button> makeMenuButton(int row, long tag) {
    auto button = ui::Button::create(ui::Rect(0, kMenuTopHeight + row * kMenuRowHeight, kMenuWidth, kMenuRowHeight));
    button->setTag(tag);
    button->setBackgroundImage(ui::Image::imageNamed("Bus_detailRightBackI.png"), ui::ControlState::Normal);
    button->setBackgroundImage(ui::Image::imageNamed("Bus_detailRightBackIOn.png"), ui::ControlState::Highlighted);
    return button;
}

std::shared_ptr<ui::Label> makeLabel(const std::string& name, const ui::Rect& frame, double size,
                                     const ui::Color& color) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(color);
    return label;
}

}  // namespace bus_look
