#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/utilities/electricity/picker/PeriodMath.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/View.h"

class RangeSlider;
class TickView;

namespace sdk {
class FlipTickerView;
}

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

// What the period picker tells its host.
class RaskTimePickViewDelegate {
public:
    virtual ~RaskTimePickViewDelegate() = default;
    // The range slider has just been shown (true) or hidden (false).
    virtual void showSlideView(bool shown) {}
    // The picker's query button (`sender`; none when the host runs its
    // query itself) was pressed; the host reads the period.
    virtual void searchBtnSelect(ui::Button* sender = nullptr) {}
};

// The period picker of the electricity queries: four flip tickers showing a
// period's start and end (year and month, or year and quarter, or month and
// day), a query button, and, under the strip, a two-thumb range slider that
// slides out when the tickers are tapped. When a thumb has moved and the
// finger lifts, the tickers whose values changed flip to the new values,
// each with the page-flip sound.
//
// The slider is made on first demand, in the picker's superview just below
// the picker, for the month and quarter types only; the day type (and any
// other) has none, and a tap on its tickers opens nothing. A slider shown
// when the type changes is discarded but still counts as shown, so the next
// tap tells the host it has closed. Main thread only.
class RaskTimePickView : public ui::View, public ui::NibAwakable {
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 50;
    static constexpr double kSliderHeight = 55;
    static constexpr double kSlideDuration = 0.5;
    static constexpr const char* kFlipSound = "page-flip-20.mp3";
    static constexpr const char* kInterfaceFileName = "RaskTimePickView";
    // The slider's interface files for the month and quarter types.
    static constexpr const char* kMonthSliderFileName = "RangeSliderMonth";
    static constexpr const char* kQuarterSliderFileName = "RangeSliderSeason";

    enum class Changed { No, Yes };

    // initWithFrame: the tickers, their unit labels and the query button,
    // showing the month type's initial period.
    static std::shared_ptr<RaskTimePickView> initWithFrame(const ui::Rect& frame = {0, 0, kWidth, kHeight});
    // initWithCoder: the picker as its interface file makes it (the frame
    // stands for the coder); awakeFromNib then runs initDateViews.
    static std::shared_ptr<RaskTimePickView> initWithCoder(const ui::Rect& frame = {0, 0, kWidth, kHeight});
    void awakeFromNib() override { initDateViews(); }
    // Registers the builders of the picker's interface file and of the two
    // slider files (once each).
    static void registerInterfaceFilesIfNeeded();
    // The first object of the interface file "RaskTimePickView"; nothing
    // when the file yields none.
    static std::shared_ptr<RaskTimePickView> loadFromNib();
    std::string className() const override { return "RaskTimePickView"; }

    int timeType() const { return timeType_; }
    // Stores the type, sets the unit labels and shows its initial period;
    // a slider of the former type is discarded (slideDidShow is kept).
    void setTimeType(int timeType);
    // Shows the initial period on the tickers, without flips or sound, and
    // discards the slider.
    void initDateViews();

    // The tickers were tapped (`sender`: the tap target over them): the
    // slider is shown or hidden, then the host is told.
    void tickerViewSelect(ui::Control& sender);
    // The query button (`sender`): forwarded to the host.
    void searchBtnSelect(ui::Button& sender);
    void showSlider();
    void animationStop();
    // The slider's value-changed action.
    void updateRangeLabel(RangeSlider& slider);
    // Sets one ticker from `fromValue` to `toValue`; with Changed::Yes it
    // flips (down for a larger value) with the page-flip sound.
    void updateDateView(sdk::FlipTickerView& ticker, int fromValue, int toValue, Changed changed);

    // The chosen period's start and end as texts ("14年5月", "14年2季",
    // "4月12日"); before a slider exists, the period the tickers show
    // (the slider's full range); nothing for an unknown type.
    std::optional<std::string> beginValues() const;
    std::optional<std::string> endValues() const;

    std::shared_ptr<RaskTimePickViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RaskTimePickViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<sdk::FlipTickerView>& start_year() const { return start_year_; }
    const std::shared_ptr<sdk::FlipTickerView>& start_month() const { return start_month_; }
    const std::shared_ptr<sdk::FlipTickerView>& end_year() const { return end_year_; }
    const std::shared_ptr<sdk::FlipTickerView>& end_month() const { return end_month_; }
    const std::shared_ptr<ui::Label>& start_yearName() const { return start_yearName_; }
    const std::shared_ptr<ui::Label>& start_monthName() const { return start_monthName_; }
    const std::shared_ptr<ui::Label>& end_yearName() const { return end_yearName_; }
    const std::shared_ptr<ui::Label>& end_monthName() const { return end_monthName_; }
    const std::shared_ptr<ui::Control>& tickerArea() const { return tickerArea_; }
    const std::shared_ptr<ui::Button>& searchButton() const { return searchButton_; }
    const std::shared_ptr<RangeSlider>& slider() const { return slider_; }
    bool slideDidShow() const { return slideDidShow_; }
    int oldMinSlideValue() const { return oldMinSlideValue_; }
    int oldMaxSlideValue() const { return oldMaxSlideValue_; }

    // The text a ticker's front face shows.
    static std::string frontText(const sdk::FlipTickerView& ticker);

protected:
    explicit RaskTimePickView(const ui::Rect& frame);
    void didCreate() override;

private:
    std::shared_ptr<TickView> tickView() const;
    std::shared_ptr<sdk::FlipTickerView> addTicker(double x, const char* name);
    std::shared_ptr<ui::Label> addUnitLabel(double x, const char* name);
    void discardSlider();
    void makeSlider();
    void addSliderLabels();
    void showSlot(sdk::FlipTickerView& yearTicker, sdk::FlipTickerView& monthTicker, const period::Slot& slot);
    void flipToSlot(sdk::FlipTickerView& yearTicker, sdk::FlipTickerView& monthTicker, const period::Slot& slot);
    std::optional<std::string> textOfSelected(bool maximum) const;

    int timeType_ = period::kMonths;
    std::shared_ptr<sdk::FlipTickerView> start_year_, start_month_, end_year_, end_month_;
    std::shared_ptr<ui::Label> start_yearName_, start_monthName_, end_yearName_, end_monthName_;
    std::shared_ptr<ui::Control> tickerArea_;
    std::shared_ptr<ui::Button> searchButton_;
    std::shared_ptr<RangeSlider> slider_;
    bool slideDidShow_ = false;
    int oldMinSlideValue_ = 0;
    int oldMaxSlideValue_ = 0;
    std::weak_ptr<RaskTimePickViewDelegate> delegate_;
};
