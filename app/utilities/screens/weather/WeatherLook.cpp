/*
 * Turns the texts of a weather reply into pictures, colours and words, and builds the labels and
 * picture views that show them. The functions keep no state, so they can be called in any order. A
 * condition code reaches its background through leadingInt, so a missing code still ends at the
 * last background, while conditionPicture is stricter and yields no name for it.
 */
#include "app/utilities/screens/weather/WeatherLook.h"

#include <algorithm>

#include "platform/base/Format.h"
#include "platform/base/Value.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace weather_look {

int leadingInt(const std::optional<std::string>& text) {
    if (!text) return 0;
    return base::Value(*text).intValue();
}

std::string valueText(const base::Value& value) {
    if (const std::string* text = value.asString()) return *text;
    return value.isNull() ? std::string() : value.description();
}

std::optional<std::string> conditionPicture(std::string_view pattern, const std::optional<std::string>& code) {
    // The empty text is refused here because all_of is true for an empty range: it would pass the
    // digit test and be put into the pattern.
    if (!code || code->empty()) return std::nullopt;
    if (!std::all_of(code->begin(), code->end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    return base::format(pattern, *code);
}

Background backgroundForCode(const std::optional<std::string>& code) {
    const int value = leadingInt(code);
    if (value == 1 || value == 3) return {"weather_mainBackground_0.jpg", ui::Color::rgb255(243, 78, 78)};
    if (value == 2) return {"weather_mainBackground_1.jpg", ui::Color::rgb255(38, 54, 71)};
    if (value >= 4 && value <= 12) return {"weather_mainBackground_2.jpg", ui::Color::rgb255(122, 107, 136)};
    if (value >= 13 && value <= 17) return {"weather_mainBackground_3.jpg", ui::Color::rgb255(121, 138, 151)};
    // 21 is picked out before the range 18 to 22 that contains it; placed after that range it
    // could not match. Both share one colour, so only the picture theme shows the difference.
    if (value == 21) return {"weather_mainBackground_4.jpg", ui::Color::rgb255(212, 160, 70)};
    if (value >= 18 && value <= 22) return {"weather_mainBackground_5.jpg", ui::Color::rgb255(212, 160, 70)};
    return {"weather_mainBackground_6.jpg", ui::Color::rgb255(79, 80, 83)};
}

ui::Color aqiColour(int index) {
    if (index >= 0 && index <= 100) return ui::Color::rgb255(62, 184, 45);
    if (index >= 101 && index <= 200) return ui::Color::rgb255(151, 208, 42);
    if (index >= 201 && index <= 300) return ui::Color::rgb255(249, 234, 69);
    if (index >= 301 && index <= 400) return ui::Color::rgb255(242, 136, 43);
    return ui::Color::rgb255(233, 48, 48);
}

std::string aqiLevelName(int index) {
    // A band includes its upper end, so an exact multiple drops a level: 100 / 50 is 2, less 1
    // gives 1, the same as for 99. 250 needs no such step because levels 4 and 5 share a name.
    int level = index / 50;
    if (index == 50 || index == 100 || index == 150 || index == 200 || index == 300) level -= 1;
    switch (level) {
        case 0: return "优";
        case 1: return "良";
        case 2: return "轻度污染";
        case 3: return "中度污染";
        case 4:
        case 5: return "重度污染";
        default: return "严重污染";
    }
}

std::shared_ptr<ui::Label> whiteLabel(const ui::Rect& frame, double size, ui::TextAlignment alignment, bool bold) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(ui::Color::whiteColor());
    label->setFont(bold ? ui::Font::boldSystemFontOfSize(size) : ui::Font::systemFontOfSize(size));
    label->setTextAlignment(alignment);
    return label;
}

std::shared_ptr<ui::ImageView> picture(const ui::Rect& frame, const std::optional<std::string>& name) {
    auto view = ui::ImageView::create(frame);
    view->setBackgroundColor(ui::Color::clearColor());
    if (name) view->setImage(ui::Image::imageNamed(*name));
    return view;
}

}  // namespace weather_look
