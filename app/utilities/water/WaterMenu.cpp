/*
 * Makes the parts of a water menu: four image buttons and a spaced-out footer line. Images,
 * origins and tags are matched by position, so the caller's origins must follow the tag order. No
 * tap handler is attached, so the caller wires the returned buttons.
 */
#include "app/utilities/water/WaterMenu.h"

#include "app/network/ServerSettings.h"
#include "app/utilities/water/WaterLook.h"
#include "platform/base/Text.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace water_menu {

namespace {

// Listed in tag order: index 0 belongs to tag 1 and index 3 to tag 4.
constexpr const char* kMenuImages[] = {"ShuiWu_Infor_Image.png", "ShuiWu_Query_Image.png", "ShuiWu_Web_Image.png",
                                       "ShuiWu_Report_Image.png"};

}  // namespace

std::array<std::shared_ptr<ui::Button>, 4> addButtons(ui::View& onto, const std::array<ui::Point, 4>& origins) {
    std::array<std::shared_ptr<ui::Button>, 4> buttons;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setTag(static_cast<long>(i) + kInformationTag);
        button->setFrame({origins[i].x, origins[i].y, 48, 60});
        button->setImage(ui::Image::imageNamed(kMenuImages[i]), ui::ControlState::Normal);
        onto.addSubview(button);
        buttons[i] = button;
    }
    return buttons;
}

std::string footerText() {
    const std::string name = ServerSettings::value(ServerSettings::kCityName) + "水务";
    std::string spaced;
    const std::size_t length = base::text::utf16Length(name);
    for (std::size_t i = 0; i < length; ++i) {
        // The space goes before each character but the first, so the text neither starts nor ends
        // with one.
        if (!spaced.empty()) spaced += " ";
        spaced += base::text::substring(name, {i, 1});
    }
    return spaced;
}

std::shared_ptr<ui::Label> footer(double width, double bottom) {
    // Begins 40 points above `bottom` and is 30 high, leaving 10 free: a bottom of 480 gives 440
    // to 470.
    auto label = water_look::label(0, bottom - 40, width, 30, footerText(), ui::Font::systemFontOfSize(17));
    label->setName("cityFooter");
    label->setTextColor(ui::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

}  // namespace water_menu
