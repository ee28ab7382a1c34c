#pragma once

// How a picker's spinning columns are drawn, shared by the row picker and
// the date picker: each column shows its chosen row on the middle line, in
// black between two hairlines, and the rows above and below it lighter the
// further they are, as far as the picker's height reaches.

#include <cstddef>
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

// The column of `widths` (laid out as drawPickerWheels lays them) nearest to
// x; nothing when there are no columns.
std::optional<std::size_t> pickerWheelAt(const Rect& bounds, const std::vector<double>& widths, double x);

// The rows one wheel or touchpad step of `dy` points turns a column
// (positive: later rows come to the middle line): at least one row, more
// for a long step.
long pickerRowsForScroll(double dy, double rowHeight);

// A finger on one column of a picker, in the picker's bounds coordinates.
// The column follows the finger a row at a time (dragging up brings later
// rows to the middle line) and settles on the row where the finger leaves;
// a touch that never moved past kTapSlop is a tap, which turns the column
// to the row tapped, as on the phone.
class PickerWheelTracker {
public:
    static constexpr double kTapSlop = 8;

    // Begins on the column under the point; false when there is none.
    bool begin(const Rect& bounds, const std::vector<double>& widths, Point at);
    bool isTracking() const { return tracking_; }
    std::size_t column() const { return column_; }
    // The rows turned with the finger at `at` (positive: later rows).
    long rowsTurned(Point at, double rowHeight);
    // The rows to settle on as the finger leaves at `at`, and the end of
    // tracking.
    long finish(Point at, double rowHeight);
    void cancel() { tracking_ = false; }

private:
    Rect bounds_;
    Point start_;
    std::size_t column_ = 0;
    bool tracking_ = false;
    bool moved_ = false;
};

// A picker the mouse wheel turns (ScrollDriver::scrollAt): the column under
// `at` (bounds coordinates) turns by pickerRowsForScroll(dy) rows, settles
// and reports the change as a finger's spin does; false when it cannot turn
// that way (no column there, or already at its end).
class PickerWheelTurning {
public:
    virtual ~PickerWheelTurning() = default;
    virtual bool turnWheelAt(Point at, double dy) = 0;
};

}  // namespace ui
