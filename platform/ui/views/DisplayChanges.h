#pragma once

#include <cstdint>

namespace ui {

// A count of the changes to what the screen may show: the platform's
// "needs display" signal, kept as one number so that whoever shows the
// screen (the desktop window) can tell a changed screen from an unchanged
// one without looking at the views. Bumped by
//   - a layer's geometry and look (only when a value really changes),
//     its sublayers, its animations added and stopped, setNeedsDisplay();
//   - a view tree's subviews added, removed or reordered, and every view
//     setter that changes what the view draws (they call setNeedsDisplay(),
//     as the platform's own views do);
//   - windows made, shown, re-levelled or gone, and the status bar.
// A frame drawn at one count shows everything up to that count; when the
// count has not moved since, a new frame would draw the same pixels.
// Any thread may bump it (a relaxed atomic add).
std::uint64_t displayChangeCount();
void noteDisplayChange();

// Stores `value` in `field` and notes a display change when it differs.
template <class T, class U>
void assignDisplayed(T& field, U&& value) {
    if (field == value) return;
    field = static_cast<U&&>(value);
    noteDisplayChange();
}

}  // namespace ui
