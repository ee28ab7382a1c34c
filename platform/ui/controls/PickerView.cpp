/*
 * Keeps a row count and a selected row for each component in two parallel vectors, and turns
 * finger and wheel input into changes of the selection. The count and selection methods call
 * loadIfNeeded first, so the data source is asked lazily and its answers stay cached until a
 * reload or a new data source. A drag writes the row under way straight into selected_ through
 * showRow, and the delegate hears only of the settled row, through userSelectRow.
 * PickerWheelTracker does the touch arithmetic, while the widths from rowSizeForComponent serve
 * both drawing and hit testing.
 */
#include "platform/ui/controls/PickerView.h"

#include <algorithm>

#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/views/Event.h"

namespace ui {

std::shared_ptr<PickerView> PickerView::create(const Rect& frame) { return adopt(new PickerView(frame)); }

void PickerView::loadIfNeeded() {
    if (!loaded_) reloadAllComponents();
}

void PickerView::reloadAllComponents() {
    auto source = dataSource();
    // Set before the loop because reloadComponent calls loadIfNeeded, which would otherwise start
    // this reload again without end.
    loaded_ = true;
    const long count = source ? std::max(0L, source->numberOfComponentsInPickerView(*this)) : 0;
    rows_.assign(static_cast<std::size_t>(count), 0);
    // resize keeps the rows already selected, unlike the assign above; reloadComponent then pulls
    // them back into their new range.
    selected_.resize(static_cast<std::size_t>(count), 0);
    for (long c = 0; c < count; ++c) reloadComponent(c);
    setNeedsDisplay();
}

void PickerView::reloadComponent(long component) {
    loadIfNeeded();
    auto source = dataSource();
    if (!source || component < 0 || component >= static_cast<long>(rows_.size())) return;
    const auto c = static_cast<std::size_t>(component);
    rows_[c] = std::max(0L, source->numberOfRowsInComponent(*this, component));
    // With row 5 selected and 3 rows left this gives 2; an empty component stores 0, though
    // selectedRowInComponent reports -1 for it.
    selected_[c] = rows_[c] == 0 ? 0 : std::min(selected_[c], rows_[c] - 1);
    setNeedsDisplay();
}

long PickerView::numberOfComponents() {
    loadIfNeeded();
    return static_cast<long>(rows_.size());
}

long PickerView::numberOfRowsInComponent(long component) {
    loadIfNeeded();
    return component >= 0 && component < numberOfComponents() ? rows_[static_cast<std::size_t>(component)] : 0;
}

long PickerView::selectedRowInComponent(long component) {
    // An unknown component also counts zero rows, so this check keeps the index below in range.
    if (numberOfRowsInComponent(component) == 0) return -1;
    return selected_[static_cast<std::size_t>(component)];
}

void PickerView::selectRow(long row, long component, Animated) {
    // A row past the end lands on the last one, while a negative row or an unknown or empty
    // component changes nothing.
    const long rows = numberOfRowsInComponent(component);
    if (rows == 0 || row < 0) return;
    selected_[static_cast<std::size_t>(component)] = std::min(row, rows - 1);
    setNeedsDisplay();
}

bool PickerView::userSelectRow(long row, long component) {
    // Unlike in selectRow, a row past the end is refused here and not clamped.
    if (row < 0 || row >= numberOfRowsInComponent(component)) return false;
    // Holds a reference so that the picker outlives didSelectRow even if the delegate drops its
    // last owner.
    auto keep = sharedFromThis<PickerView>();
    selectRow(row, component);
    if (auto d = delegate()) d->didSelectRow(*this, row, component);
    return true;
}

// --- the user's spin ---------------------------------------------------------

std::vector<double> PickerView::columnWidths() {
    std::vector<double> widths;
    for (long component = 0; component < numberOfComponents(); ++component) {
        widths.push_back(rowSizeForComponent(component).width);
    }
    return widths;
}

long PickerView::clampedRow(long row, long component) {
    const long rows = numberOfRowsInComponent(component);
    // The inner max keeps the upper bound at 0 for an empty component, since std::clamp needs its
    // bounds in order.
    return std::clamp(row, 0L, std::max(0L, rows - 1));
}

void PickerView::showRow(long row, long component) {
    // The index is not checked, so component has to be a valid one.
    auto& shown = selected_[static_cast<std::size_t>(component)];
    if (shown == row) return;
    shown = row;
    setNeedsDisplay();
}

void PickerView::touchesBegan(const TouchSet& touches, const Event*) {
    if (touches.empty() || !tracker_.begin(bounds(), columnWidths(), touches.front()->locationInView(this))) return;
    const long component = static_cast<long>(tracker_.column());
    // A column without rows has nothing to turn, so tracking is dropped and the later touch
    // methods return at once.
    if (numberOfRowsInComponent(component) == 0) {
        tracker_.cancel();
        return;
    }
    rowAtTouchDown_ = selectedRowInComponent(component);
}

void PickerView::touchesMoved(const TouchSet& touches, const Event*) {
    if (touches.empty() || !tracker_.isTracking()) return;
    const long component = static_cast<long>(tracker_.column());
    const long rows = tracker_.rowsTurned(touches.front()->locationInView(this), rowSizeForComponent(component).height);
    // Rows count from the touch-down row, not from the row now shown, so moves do not add up: from
    // row 4, a drag worth 2 rows shows row 6 however many events report it.
    showRow(clampedRow(rowAtTouchDown_ + rows, component), component);
}

void PickerView::touchesEnded(const TouchSet& touches, const Event*) {
    if (touches.empty() || !tracker_.isTracking()) return;
    const long component = static_cast<long>(tracker_.column());
    const long rows = tracker_.finish(touches.front()->locationInView(this), rowSizeForComponent(component).height);
    const long settled = clampedRow(rowAtTouchDown_ + rows, component);
    // Undoes the preview first, so a touch that settles where it began leaves the original row;
    // otherwise userSelectRow makes the change and reports it.
    showRow(rowAtTouchDown_, component);
    if (settled != rowAtTouchDown_) userSelectRow(settled, component);
}

void PickerView::touchesCancelled(const TouchSet&, const Event*) {
    if (!tracker_.isTracking()) return;
    tracker_.cancel();
    // cancel only clears the tracking flag, so column() still names the column to put back.
    showRow(rowAtTouchDown_, static_cast<long>(tracker_.column()));
}

bool PickerView::gestureRecognizerShouldBegin(const GestureRecognizer& recognizer) const {
    return recognizer.view().get() == this;
}

bool PickerView::turnWheelAt(Point at, double dy) {
    const auto column = pickerWheelAt(bounds(), columnWidths(), at.x);
    if (!column) return false;
    const long component = static_cast<long>(*column);
    if (numberOfRowsInComponent(component) == 0) return false;
    const long from = selectedRowInComponent(component);
    const long to = clampedRow(from + pickerRowsForScroll(dy, rowSizeForComponent(component).height), component);
    // At either end the clamp gives to == from, and the result is false without a call to the
    // delegate.
    return to != from && userSelectRow(to, component);
}

std::string PickerView::titleForRow(long row, long component) {
    auto d = delegate();
    auto title = d ? d->titleForRow(*this, row, component) : std::nullopt;
    return title.value_or("");
}

Size PickerView::rowSizeForComponent(long component) {
    auto d = delegate();
    auto width = d ? d->widthForComponent(*this, component) : std::nullopt;
    auto height = d ? d->rowHeightForComponent(*this, component) : std::nullopt;
    // At least 1, so the division below works with no components. A picker 320 points wide with 3
    // components gets (320 - 20) / 3 = 100 points for each by default.
    const long n = std::max(1L, numberOfComponents());
    return {width.value_or((bounds().size.width - 20) / static_cast<double>(n)), height.value_or(kDefaultRowHeight)};
}

void PickerView::drawRect(Canvas& canvas, const Rect&) {
    std::vector<PickerWheel> wheels;
    for (long component = 0; component < numberOfComponents(); ++component) {
        const Size row = rowSizeForComponent(component);
        const long rows = numberOfRowsInComponent(component);
        const long selected = selectedRowInComponent(component);
        // The closure captures this and serves only the drawing below; selected is -1 for an empty
        // component, which then yields no titles.
        wheels.push_back({row.width, row.height, [this, component, rows, selected](long offset) {
                              const long index = selected + offset;
                              if (selected < 0 || index < 0 || index >= rows) return std::optional<std::string>();
                              return std::optional<std::string>(titleForRow(index, component));
                          }});
    }
    drawPickerWheels(canvas, bounds(), wheels);
}

std::string PickerView::describeContent() const {
    std::string out = "selected=";
    // Reads selected_ without loading it, so the list is empty before the first load; rows 2 and 0
    // give "selected=2,0".
    for (std::size_t i = 0; i < selected_.size(); ++i) out += (i ? "," : "") + std::to_string(selected_[i]);
    return out;
}

}  // namespace ui
