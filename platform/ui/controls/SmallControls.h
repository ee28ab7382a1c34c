#pragma once

// The small platform controls: page control, segmented control, switch,
// slider, activity indicator and progress bar.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/controls/PickerWheels.h"
#include "platform/ui/views/Control.h"
#include "platform/ui/views/ImageView.h"

namespace ui {

// Dots for pages (UIPageControl). Each dot is an image view subview, in
// order (named "dot"), so that applications can restyle them by walking
// the subviews. A tap on the right half goes one page on, the left half
// one back, and sends value-changed; setting the page in code does not.
class PageControl : public Control {
public:
    static std::shared_ptr<PageControl> create(const Rect& frame = {});
    std::string className() const override { return "UIPageControl"; }

    long numberOfPages() const { return pages_; }
    void setNumberOfPages(long n);
    long currentPage() const { return current_; }
    // A tap on the control moves the page through this setter, so a
    // subclass that overrides it sees the user's changes as well.
    virtual void setCurrentPage(long page);
    bool hidesForSinglePage() const { return hidesForSingle_; }
    void setHidesForSinglePage(bool h) { hidesForSingle_ = h; updateVisibility(); }
    const std::optional<Color>& pageIndicatorTintColor() const { return tint_; }
    void setPageIndicatorTintColor(std::optional<Color> c) { tint_ = std::move(c); updateDots(); }
    const std::optional<Color>& currentPageIndicatorTintColor() const { return currentTint_; }
    void setCurrentPageIndicatorTintColor(std::optional<Color> c) { currentTint_ = std::move(c); updateDots(); }
    Size sizeForNumberOfPages(long n) const { return {static_cast<double>(n) * kDotSpacing, 36}; }
    const std::vector<std::shared_ptr<ImageView>>& dots() const { return dots_; }

    void endTracking(const Touch* touch, const Event* event) override;
    void layoutSubviews() override;
    std::string describeContent() const override;

    static constexpr double kDotSize = 7;
    static constexpr double kDotSpacing = 16;

protected:
    explicit PageControl(const Rect& frame) : Control(frame) {}

private:
    void rebuildDots();
    void updateDots();
    void updateVisibility();
    long pages_ = 0, current_ = 0;
    bool hidesForSingle_ = false;
    std::optional<Color> tint_, currentTint_;
    std::vector<std::shared_ptr<ImageView>> dots_;
};

// Segments (UISegmentedControl). selectedSegmentIndex is -1 for none; a
// tap on a segment selects it and sends value-changed, setting it in code
// sends nothing.
class SegmentedControl : public Control {
public:
    static constexpr long kNoSegment = -1;
    static std::shared_ptr<SegmentedControl> create(std::vector<std::string> titles, const Rect& frame = {});
    std::string className() const override { return "UISegmentedControl"; }

    long numberOfSegments() const { return static_cast<long>(titles_.size()); }
    std::string titleForSegmentAtIndex(long i) const;
    void setTitle(std::string title, long i);
    void setImage(ImagePtr image, long i);
    ImagePtr imageForSegmentAtIndex(long i) const;
    void insertSegmentWithTitle(std::string title, long index, Animated animated = Animated::No);
    void removeSegmentAtIndex(long index, Animated animated = Animated::No);
    long selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(long i);
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool m) { momentary_ = m; }
    int segmentedControlStyle() const { return style_; }
    void setSegmentedControlStyle(int s) { style_ = s; }
    void setBackgroundImage(ImagePtr image, ControlState state, BarMetrics metrics);
    ImagePtr backgroundImage(ControlState state, BarMetrics metrics) const;
    void setDividerImage(ImagePtr image, ControlState left, ControlState right, BarMetrics metrics);
    void setTitleTextAttributes(TitleTextAttributes attributes, ControlState state);
    std::optional<TitleTextAttributes> titleTextAttributes(ControlState state) const;
    // The segment's rectangle in the control (equal widths).
    Rect rectForSegment(long i) const;
    // What a tap on the segment does.
    void userSelectSegment(long i);

    void endTracking(const Touch* touch, const Event* event) override;
    std::string describeContent() const override;
    // Each segment: its state's background image (else the normal one), the
    // normal/normal divider between two unselected segments, and its title
    // centred in its state's title attributes (else the normal ones).
    bool drawsContent() const override { return true; }
    void drawRect(Canvas& canvas, const Rect& rect) override;

protected:
    SegmentedControl(std::vector<std::string> titles, const Rect& frame);

private:
    std::vector<std::string> titles_;
    std::map<long, ImagePtr> images_;
    long selected_ = kNoSegment;
    bool momentary_ = false;
    int style_ = 0;
    std::map<std::pair<unsigned, int>, ImagePtr> backgrounds_;
    std::map<std::tuple<unsigned, unsigned, int>, ImagePtr> dividers_;
    std::map<unsigned, TitleTextAttributes> attributes_;
};

// An on/off switch (UISwitch), 79 × 23 whatever frame it is given. A tap
// toggles it and sends value-changed; setOn in code sends nothing.
class Switch : public Control {
public:
    static std::shared_ptr<Switch> create(const Rect& frame = {});
    std::string className() const override { return "UISwitch"; }
    bool isOn() const { return on_; }
    void setOn(bool on, Animated animated = Animated::No);
    void setFrame(const Rect& frame) override;
    void endTracking(const Touch* touch, const Event* event) override;
    std::string describeContent() const override { return on_ ? "on" : "off"; }
    static constexpr Size kSize{79, 23};

protected:
    explicit Switch(const Rect& frame) : Control(frame) {}

private:
    bool on_ = false;
};

// A value between a minimum and a maximum (UISlider). A drag of the thumb
// (touches, or the driver's begin/move/end) sends touch-down, value-changed
// on each move (only at the end when not continuous), then touch-up-inside.
class Slider : public Control {
public:
    static std::shared_ptr<Slider> create(const Rect& frame = {});
    std::string className() const override { return "UISlider"; }
    double value() const { return value_; }
    void setValue(double v, Animated animated = Animated::No);
    double minimumValue() const { return min_; }
    void setMinimumValue(double v);
    double maximumValue() const { return max_; }
    void setMaximumValue(double v);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool c) { continuous_ = c; }
    void setThumbImage(ImagePtr image, ControlState state) { thumbs_[static_cast<unsigned>(state)] = std::move(image); }
    ImagePtr thumbImage(ControlState state) const;
    void setMinimumTrackTintColor(std::optional<Color> c) { minTint_ = std::move(c); }
    const std::optional<Color>& minimumTrackTintColor() const { return minTint_; }
    void setMaximumTrackTintColor(std::optional<Color> c) { maxTint_ = std::move(c); }
    const std::optional<Color>& maximumTrackTintColor() const { return maxTint_; }
    // The value under an x position in the control.
    double valueAt(double x) const;

    bool beginTracking(const Touch& touch, const Event* event) override;
    bool continueTracking(const Touch& touch, const Event* event) override;
    void endTracking(const Touch* touch, const Event* event) override;
    std::string describeContent() const override;

protected:
    explicit Slider(const Rect& frame) : Control(frame) {}

private:
    double value_ = 0, min_ = 0, max_ = 1;
    bool continuous_ = true;
    bool changedSinceDown_ = false;
    std::map<unsigned, ImagePtr> thumbs_;
    std::optional<Color> minTint_, maxTint_;
};

enum class ActivityIndicatorViewStyle { WhiteLarge = 0, White = 1, Gray = 2 };

// A spinner (UIActivityIndicatorView): 37 points (large) or 20. Hidden
// while stopped when hidesWhenStopped (the default).
class ActivityIndicatorView : public View {
public:
    static std::shared_ptr<ActivityIndicatorView> create(
        ActivityIndicatorViewStyle style = ActivityIndicatorViewStyle::White);
    std::string className() const override { return "UIActivityIndicatorView"; }
    ActivityIndicatorViewStyle style() const { return style_; }
    void setActivityIndicatorViewStyle(ActivityIndicatorViewStyle s);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool h);
    const std::optional<Color>& color() const { return color_; }
    void setColor(std::optional<Color> c) { color_ = std::move(c); }
    std::string describeContent() const override { return animating_ ? "animating" : "stopped"; }

protected:
    explicit ActivityIndicatorView(ActivityIndicatorViewStyle style);

private:
    ActivityIndicatorViewStyle style_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
    std::optional<Color> color_;
};

// A progress bar (UIProgressView); progress is kept within 0…1.
class ProgressView : public View {
public:
    static std::shared_ptr<ProgressView> create(const Rect& frame = {});
    std::string className() const override { return "UIProgressView"; }
    double progress() const { return progress_; }
    void setProgress(double p, Animated animated = Animated::No);
    void setProgressTintColor(std::optional<Color> c) { progressTint_ = std::move(c); }
    const std::optional<Color>& progressTintColor() const { return progressTint_; }
    void setTrackTintColor(std::optional<Color> c) { trackTint_ = std::move(c); }
    const std::optional<Color>& trackTintColor() const { return trackTint_; }
    std::string describeContent() const override;

protected:
    explicit ProgressView(const Rect& frame) : View(frame) {}

private:
    double progress_ = 0;
    std::optional<Color> progressTint_, trackTint_;
};

enum class DatePickerMode { Time = 0, Date = 1, DateAndTime = 2, CountDownTimer = 3 };

// A date picker (UIDatePicker): the date is kept within the minimum and
// maximum; a user's change sends value-changed, setDate in code does not.
// The user changes it as on the phone: a finger drags one column (it
// follows a row at a time and settles where the finger leaves), taps a row
// above or below the middle line, or the mouse wheel turns the column under
// the pointer; months, days, hours and minutes wrap round without moving
// the column to their left, a day past the end of the new month becomes its
// last day, and a date beyond the minimum or maximum settles on it.
// userSetDate plays such a change from code.
class DatePicker : public Control, public PickerWheelTurning {
public:
    static std::shared_ptr<DatePicker> create(const Rect& frame = {0, 0, 320, 216});
    std::string className() const override { return "UIDatePicker"; }
    DatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(DatePickerMode m) { mode_ = m; }
    base::Date date() const { return date_; }
    void setDate(base::Date d, Animated animated = Animated::No);
    const std::optional<base::Date>& minimumDate() const { return min_; }
    void setMinimumDate(std::optional<base::Date> d);
    const std::optional<base::Date>& maximumDate() const { return max_; }
    void setMaximumDate(std::optional<base::Date> d);
    void userSetDate(base::Date d);
    // The date with one column (as drawn, left to right) turned by `rows`
    // (positive: later), kept within the minimum and maximum.
    base::Date dateTurning(std::size_t column, long rows) const;

    // The columns of its mode in the device's zone: year, month and day;
    // hour and minute; the day, hour and minute; hours and minutes.
    bool drawsContent() const override { return true; }
    void drawRect(Canvas& canvas, const Rect& rect) override;

    bool beginTracking(const Touch& touch, const Event* event) override;
    bool continueTracking(const Touch& touch, const Event* event) override;
    void endTracking(const Touch* touch, const Event* event) override;
    void cancelTracking(const Event* event) override;
    bool gestureRecognizerShouldBegin(const GestureRecognizer& recognizer) const override;
    bool turnWheelAt(Point at, double dy) override;

protected:
    explicit DatePicker(const Rect& frame);

private:
    base::Date clamp(base::Date d) const;
    std::vector<PickerWheel> wheelsShowing(base::Date date) const;
    std::vector<double> columnWidths() const;
    // Shows `date` on the wheels while a finger turns them.
    void showTurning(std::optional<base::Date> date);

    DatePickerMode mode_ = DatePickerMode::DateAndTime;
    base::Date date_;
    std::optional<base::Date> min_, max_;
    PickerWheelTracker tracker_;
    std::optional<base::Date> turning_;
};

}  // namespace ui
