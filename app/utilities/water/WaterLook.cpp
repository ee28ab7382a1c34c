/*
 * Builds the small views the water screens are put together from, and reads text out of server
 * replies. `label` and `picture` are the base pieces: the detail bar, the grey note and the
 * section header are made from them and then restyled. Nothing here keeps state. The two bar
 * functions add their views to the one they are given and return a button without a tap handler;
 * the other makers return a view that the caller still has to add.
 */
#include "app/utilities/water/WaterLook.h"

#include "app/kit/frame/FrameMetrics.h"
#include "platform/net/URL.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace water_look {

ui::Color background() { return ui::Color::rgb255(248, 248, 248); }
ui::Color titleBlue() { return ui::Color::rgb255(77, 188, 230); }
ui::Color underlineBlue() { return ui::Color::rgb255(88, 120, 201); }
ui::Color separatorGrey() { return ui::Color::rgb255(201, 201, 201); }

// The picture goes in first so that the title and the back button lie above it. It starts at 0 and
// is `top` higher than the bar, so it also fills the status-bar strip.
std::shared_ptr<ui::Button> addDetailBar(ui::View& onto, double top, const std::optional<std::string>& title) {
    const double width = kit::screenWidth();
    onto.addSubview(picture(0, 0, width, top + kit::kBarHeight, "Public_navDetail_Image.png"));
    if (title) {
        // Equal insets of 60 keep the title centred on the screen and clear of the 50-point back
        // button: a width of 320 gives a label from 60 to 260.
        auto titleLabel = label(60, top, width - 120, kit::kBarHeight, *title, ui::Font::fontWithName("Arial", 20));
        titleLabel->setName("waterTitle");
        titleLabel->setTextColor(titleBlue());
        titleLabel->setTextAlignment(ui::TextAlignment::Center);
        onto.addSubview(titleLabel);
    }
    auto back = ui::Button::buttonWithType(ui::ButtonType::Custom);
    back->setName("waterBack");
    back->setFrame({0, top, 50, kit::kBarHeight});
    back->setImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    back->setImage(ui::Image::imageNamed("Public_navDetailBack_ImageON.png"), ui::ControlState::Highlighted);
    onto.addSubview(back);
    return back;
}

std::shared_ptr<ui::Button> addBarTextButton(ui::View& onto, double top, const std::string& title) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame({kit::screenWidth() - 80, top, 75, kit::kBarHeight});
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(titleBlue(), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::fontWithName("Arial", 15));
    onto.addSubview(button);
    return button;
}

std::shared_ptr<ui::Label> label(double x, double y, double width, double height, const std::string& text,
                                 const ui::Font& font) {
    auto made = ui::Label::create({x, y, width, height});
    made->setBackgroundColor(ui::Color::clearColor());
    made->setFont(font);
    made->setText(text);
    return made;
}

std::shared_ptr<ui::ImageView> picture(double x, double y, double width, double height, const std::string& name) {
    auto view = ui::ImageView::create({x, y, width, height});
    view->setImage(ui::Image::imageNamed(name));
    return view;
}

std::shared_ptr<ui::Label> greyNote(double x, double y, double width, const std::string& text) {
    auto note = label(x, y, width, 40, text, ui::Font::systemFontOfSize(14));
    note->setTextColor(ui::Color::grayColor());
    note->setNumberOfLines(2);
    return note;
}

std::shared_ptr<ui::View> sectionHeader(double width, const std::string& text) {
    // Replaces the clear background that `label` sets with the screens' grey.
    auto header = label(0, 0, width, 60, text, ui::Font::boldSystemFontOfSize(17));
    header->setBackgroundColor(background());
    return header;
}

bool isWebAddress(const std::string& address) {
    const auto url = net::URL::withString(address);
    return url && (url->hasScheme("http") || url->hasScheme("https")) && url->host() && !url->host()->empty();
}

std::string rowText(const base::Value& row, std::string_view key) {
    // A row that is not a dictionary is treated like one without the key, so both end as empty
    // text.
    const base::Value* value = row.isDictionary() ? row.asDictionary()->find(key) : nullptr;
    return value && !value->isNull() ? value->stringValue() : std::string();
}

std::string plainText(const base::Value& row, std::string_view key) {
    const base::Value* value = row.isDictionary() ? row.asDictionary()->find(key) : nullptr;
    // Unlike `rowText`, nothing is converted here: a value that is not a text gives a null pointer
    // and so an empty result.
    const std::string* text = value ? value->asString() : nullptr;
    return text ? *text : std::string();
}

}  // namespace water_look
