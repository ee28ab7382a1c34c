#pragma once

// Where the bill payment home puts its module tiles and separators: four
// 60 x 70 tiles a row, 76 points apart from x 16; the first row at y 10,
// row r after it at 70 r + 20; the grid as high as its last row's top plus
// 70. Separators: three vertical lines spread over the grid's width and a
// horizontal line every 80 points between rows.

#include <cstddef>
#include <vector>

#include "platform/ui/geometry/Geometry.h"

namespace life_pay {

inline constexpr double kTileWidth = 60;
inline constexpr double kTileHeight = 70;

std::size_t rowCount(std::size_t modules);
ui::Rect tileFrame(std::size_t index);
// The grid's height for that many modules (at least one).
double gridHeight(std::size_t modules);
// The x of the three vertical separators in a grid `width` wide.
std::vector<double> verticalSeparators(double width);
// The y of the horizontal separators between the rows.
std::vector<double> horizontalSeparators(std::size_t modules);

}  // namespace life_pay
