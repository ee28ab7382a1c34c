/*
 * Builds one city's page as a single scrolling column, once, when the view is created. The views
 * are placed by fixed offsets from the frame height, so the first screen is filled by the
 * temperature and conditions, and the chart and air-quality block start beyond its lower edge. The
 * model is read during that build and not afterwards, so new weather data needs a new page. Later,
 * scrolling is passed on to the delegate as a hide-or-show answer.
 */
#include "app/utilities/screens/weather/WeatherContentView.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/utilities/WeatherModels.h"
#include "app/utilities/screens/weather/DrawWeatherLineView.h"
#include "app/utilities/screens/weather/WeatherAQIView.h"
#include "app/utilities/screens/weather/WeatherBaseInforView.h"
#include "app/utilities/screens/weather/WeatherLook.h"
#include "platform/ui/views/Label.h"

namespace {

// The column's parts below the first screen: the trend chart, then the
// air-quality block.
constexpr double kChartHeight = 180;
// The chart ends at 180, so the block at 190 leaves a 10-point gap; it ends at 190 + 360 = 550,
// and the column's 560 leaves 10 more below. These values have to be changed together.
constexpr double kAqiTopBelowFirstScreen = 190;
constexpr double kAqiHeight = 360;
constexpr double kColumnBelowFirstScreen = 560;
constexpr double kConditionsPanelRise = 150;
// The degree sign beside the temperature sits lower from system 7 on, where
// the page starts under the status bar.
constexpr double kDegreeTop = 36;
constexpr double kDegreeTopUnderStatusBar = 80;

}  // namespace

std::shared_ptr<WeatherContentView> WeatherContentView::initWithFrame(
    const ui::Rect& frame, const std::shared_ptr<WeatherMainModel>& mainModel) {
    return adopt(new WeatherContentView(frame, mainModel));
}

// The column is built here and not in the constructor because sharedFromThis needs a shared owner
// to exist already. The scroll view starts at 0, 0, as the frame's origin already places this
// view.
void WeatherContentView::didCreate() {
    ui::View::didCreate();
    detailScrollView_ = ui::ScrollView::create({0, 0, contentFrame_.size.width, contentFrame_.size.height});
    detailScrollView_->setShowsHorizontalScrollIndicator(false);
    detailScrollView_->setShowsVerticalScrollIndicator(false);
    detailScrollView_->setPagingEnabled(false);
    detailScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedFromThis<WeatherContentView>()));
    addSubview(detailScrollView_);
    loadingDetailScrollView();
}

void WeatherContentView::loadingDetailScrollView() {
    const double w = contentFrame_.size.width;
    const double h = contentFrame_.size.height;
    const double screenWidth = kit::screenWidth();
    // The lock keeps the model alive throughout the build. If it is already gone, an empty model
    // takes its place, so the same views are created without its values.
    const auto held = mainModel_.lock();
    const WeatherMainModel empty;
    const WeatherMainModel& model = held ? *held : empty;

    temperatureLabel_ = weather_look::whiteLabel({0, 0, w, h - kConditionsPanelRise}, 200, ui::TextAlignment::Center);
    temperatureLabel_->setText(model.nowWeather ? model.nowWeather->temperature.value_or("") : std::string());
    detailScrollView_->addSubview(temperatureLabel_);
    const double degreeTop = kit::statusBarOverlaps() ? kDegreeTopUnderStatusBar : kDegreeTop;
    auto degree = weather_look::whiteLabel({260, degreeTop, 30, 30}, 20, ui::TextAlignment::Center);
    degree->setText("℃");
    degree->setName("degreeSign");
    detailScrollView_->addSubview(degree);

    // The panel is 110 high and starts 150 above the first screen's end, leaving 40 points free:
    // on a height of 568 it runs from 418 to 528.
    baseInforView_ = WeatherBaseInforView::initWithFrame({0, h - kConditionsPanelRise, 320, 110});
    // Both values are dereferenced, so the panel is filled only when the current weather and
    // today's entry are both there.
    if (model.nowWeather && model.today()) baseInforView_->loadViewValue(*model.nowWeather, *model.today());
    detailScrollView_->addSubview(baseInforView_);

    lineView_ = DrawWeatherLineView::initWithFrame({10, h, screenWidth - 20, kChartHeight}, model.futureArray);
    detailScrollView_->addSubview(lineView_);

    aqiView_ = WeatherAQIView::initWithFrame({10, h + kAqiTopBelowFirstScreen, screenWidth - 20, kAqiHeight});
    aqiView_->loadViewValue(model.airWeather.get());
    detailScrollView_->addSubview(aqiView_);

    detailScrollView_->setContentSize({w, h + kColumnBelowFirstScreen});
}

void WeatherContentView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != detailScrollView_.get()) return;
    // The comparison is strict: an offset of 100 keeps the dots, 101 hides them. The delegate is
    // told on every scroll callback, even when the answer has not changed.
    if (auto delegate = delegate_.lock()) delegate->changePageControlHidden(scrollView.contentOffset().y > kHideDotsOffset);
}
