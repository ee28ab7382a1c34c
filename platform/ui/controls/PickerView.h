#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/PickerWheels.h"
#include "platform/ui/views/View.h"

namespace ui {

class PickerView;

// UIPickerViewDataSource: both methods are required.
class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual long numberOfComponentsInPickerView(PickerView&) = 0;
    virtual long numberOfRowsInComponent(PickerView&, long component) = 0;
};

// UIPickerViewDelegate; every method is optional. A row shows its view
// when the delegate gives one, else its title.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<double> widthForComponent(PickerView&, long component) { return std::nullopt; }
    virtual std::optional<double> rowHeightForComponent(PickerView&, long component) { return std::nullopt; }
    virtual std::optional<std::string> titleForRow(PickerView&, long row, long component) { return std::nullopt; }
    virtual std::shared_ptr<View> viewForRow(PickerView&, long row, long component, std::shared_ptr<View> reusing) {
        return nullptr;
    }
    virtual void didSelectRow(PickerView&, long row, long component) {}
};

// Spinning columns of rows (UIPickerView), 216 points tall. Counts are
// read on reloadAllComponents / reloadComponent (and at first use) and
// cached; a selected row beyond a reloaded count moves to the last row.
// selectRow() in code does not tell the delegate; a user's spin selects and
// then tells didSelectRow: a finger dragging a column (it follows a row at a
// time and settles where the finger leaves), a tap on a row above or below
// the middle line, the mouse wheel over a column (turnWheelAt), or
// userSelectRow from code that plays the user. A spin that settles where it
// began tells nothing.
class PickerView : public View, public PickerWheelTurning {
public:
    static std::shared_ptr<PickerView> create(const Rect& frame = {0, 0, 320, 216});
    std::string className() const override { return "UIPickerView"; }

    void setDataSource(std::weak_ptr<PickerViewDataSource> d) { dataSource_ = std::move(d); loaded_ = false; }
    void setDelegate(std::weak_ptr<PickerViewDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }

    long numberOfComponents();
    long numberOfRowsInComponent(long component);
    void reloadAllComponents();
    void reloadComponent(long component);
    // -1 when the component has no rows.
    long selectedRowInComponent(long component);
    void selectRow(long row, long component, Animated animated = Animated::No);
    // A user's spin to the row: selects it and tells the delegate.
    bool userSelectRow(long row, long component);
    // What the row shows: the delegate's title (empty when none).
    std::string titleForRow(long row, long component);
    Size rowSizeForComponent(long component);
    bool showsSelectionIndicator() const { return showsIndicator_; }
    void setShowsSelectionIndicator(bool s) { showsIndicator_ = s; }

    // A finger turns the column it came down on; recognisers of the views
    // around the picker (a scroll view's pan, a screen's tap) do not take
    // its touches.
    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;
    bool gestureRecognizerShouldBegin(const GestureRecognizer& recognizer) const override;
    bool turnWheelAt(Point at, double dy) override;

    std::string describeContent() const override;
    // The titles of the rows around each chosen row (a row given as a view
    // by the delegate is not drawn).
    bool drawsContent() const override { return true; }
    void drawRect(Canvas& canvas, const Rect& rect) override;
    static constexpr double kDefaultRowHeight = 32;

protected:
    explicit PickerView(const Rect& frame) : View(frame) {}

private:
    void loadIfNeeded();
    std::vector<double> columnWidths();
    long clampedRow(long row, long component);
    // Shows the row on the middle line while a finger turns the column.
    void showRow(long row, long component);
    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    bool loaded_ = false;
    std::vector<long> rows_;
    std::vector<long> selected_;
    bool showsIndicator_ = false;
    PickerWheelTracker tracker_;
    long rowAtTouchDown_ = 0;
};

}  // namespace ui
