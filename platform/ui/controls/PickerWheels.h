#pragma once

// How a picker's spinning columns are drawn, shared by the row picker and
// the date picker: each column shows its chosen row on the middle line, in
// black between two hairlines, and the rows above and below it lighter the
// further they are, as far as the picker's height reaches.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/geometry/Geometry.h"

namespace ui {

class Canvas;

struct PickerWheel {
    double width = 0;
    double rowHeight = 0;
    // The title of the row `offset` rows below the chosen one (negative:
    // above); nothing where the column has no such row.
    std::function<std::optional<std::string>(long offset)> titleAtOffset;
};

// The columns are centred in `bounds` side by side, kPickerWheelGap apart.
void drawPickerWheels(Canvas& canvas, const Rect& bounds, const std::vector<PickerWheel>& wheels);

inline constexpr double kPickerWheelGap = 5;

}  // namespace ui
