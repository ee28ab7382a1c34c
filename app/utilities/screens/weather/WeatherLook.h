#pragma once

// What the weather screens share of their look: the pictures and colours
// chosen by a condition code or an air-quality index, and their white
// labels.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"
#include "platform/ui/geometry/Color.h"
#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/text/TextMetrics.h"

namespace ui {
class Label;
class ImageView;
}  // namespace ui

namespace weather_look {

// The integer a text starts with (0 when it does not start with one or is
// missing), as the condition codes, temperatures and indexes are read.
int leadingInt(const std::optional<std::string>& text);

// An optional text as shown: the empty text when it is missing.
inline std::string shownText(const std::optional<std::string>& text) { return text.value_or(""); }
// A reply value as text: a text as it is, null or missing as "", anything
// else in its text form.
std::string valueText(const base::Value& value);

// A condition icon's name: the pattern's "%@" replaced by the code. Only an
// all-digit code names an icon, so a reply cannot point at another file;
// anything else gives nothing.
std::optional<std::string> conditionPicture(std::string_view pattern, const std::optional<std::string>& code);

// The screen background of a condition code: the picture of the picture
// theme and the plain colour of the colour theme.
struct Background {
    std::string picture;
    ui::Color colour;
};
Background backgroundForCode(const std::optional<std::string>& code);

// The air-quality index's colour (bands 100 wide) and level name (the
// national standard's bands).
ui::Color aqiColour(int index);
std::string aqiLevelName(int index);

// A label with a clear background and white text in the system font.
std::shared_ptr<ui::Label> whiteLabel(const ui::Rect& frame, double size,
                                      ui::TextAlignment alignment = ui::TextAlignment::Left, bool bold = false);
// A picture view of the named bundle picture (empty when there is none).
std::shared_ptr<ui::ImageView> picture(const ui::Rect& frame, const std::optional<std::string>& name);

}  // namespace weather_look
