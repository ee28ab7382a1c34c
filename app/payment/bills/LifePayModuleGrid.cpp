/*
 * Turns a module count, a tile index or a grid width into positions, keeping no state. Tile frames
 * and grid height share one rule for row tops, so the two agree for a given row; a count of zero
 * is measured as one row, 10 + 70 = 80.
 */
#include "app/payment/bills/LifePayModuleGrid.h"

namespace life_pay {

namespace {

constexpr std::size_t kTilesPerRow = 4;
constexpr double kFirstRowTop = 10;
constexpr double kRowStep = 70;
constexpr double kLaterRowOffset = 20;
constexpr double kSeparatorStep = 80;

double rowTop(std::size_t row) { return row == 0 ? kFirstRowTop : kRowStep * static_cast<double>(row) + kLaterRowOffset; }

}  // namespace

std::size_t rowCount(std::size_t modules) { return (modules + kTilesPerRow - 1) / kTilesPerRow; }

ui::Rect tileFrame(std::size_t index) {
    const double x = 16 + 76 * static_cast<double>(index % kTilesPerRow);
    return {x, rowTop(index / kTilesPerRow), kTileWidth, kTileHeight};
}

double gridHeight(std::size_t modules) {
    const std::size_t rows = rowCount(modules);
    return rowTop(rows == 0 ? 0 : rows - 1) + kTileHeight;
}

std::vector<double> verticalSeparators(double width) {
    const double spare = width - 4 * kTileWidth;
    std::vector<double> xs;
    // At width 320 the spare is 80, so the lines fall at 84, 160 and 236, midway between
    // neighbouring tiles.
    for (int k = 1; k <= 3; ++k) xs.push_back(kTileWidth * k + k * spare / 5 + spare / 10);
    return xs;
}

std::vector<double> horizontalSeparators(std::size_t modules) {
    std::vector<double> ys;
    for (std::size_t j = 1; j < rowCount(modules); ++j) ys.push_back(kSeparatorStep * static_cast<double>(j));
    return ys;
}

}  // namespace life_pay
