#pragma once

#include <memory>

#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/View.h"

namespace ui {
class Label;
}  // namespace ui
class WeatherMainModel;
class WeatherBaseInforView;
class DrawWeatherLineView;
class WeatherAQIView;

// What a weather page tells its screen: whether the page is scrolled down
// far enough that the page dots should hide.
class OperationWeatherMainViewDelegate {
public:
    virtual ~OperationWeatherMainViewDelegate() = default;
    virtual void changePageControlHidden(bool hidden) = 0;
};

// One city's weather page: a vertical column whose first screen holds the
// current temperature over the current-conditions panel, and whose lower
// part holds the trend chart and the air-quality block. Scrolled down by
// more than 100 points it asks its delegate to hide the page dots.
class WeatherContentView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr double kHideDotsOffset = 100;

    // initWithFrame:andMainModel: the page's column filled from the model.
    // The model is the screen's: the page holds it weakly and reads it only
    // while it builds the column.
    static std::shared_ptr<WeatherContentView> initWithFrame(const ui::Rect& frame,
                                                             const std::shared_ptr<WeatherMainModel>& mainModel);
    std::string className() const override { return "WeatherContentView"; }

    std::shared_ptr<OperationWeatherMainViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<OperationWeatherMainViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    const std::shared_ptr<ui::ScrollView>& detailScrollView() const { return detailScrollView_; }
    // The frame given at creation.
    const ui::Rect& contentFrame() const { return contentFrame_; }
    std::shared_ptr<WeatherMainModel> mainModel() const { return mainModel_.lock(); }
    const std::shared_ptr<ui::Label>& temperatureLabel() const { return temperatureLabel_; }
    const std::shared_ptr<WeatherBaseInforView>& baseInforView() const { return baseInforView_; }
    const std::shared_ptr<DrawWeatherLineView>& lineView() const { return lineView_; }
    const std::shared_ptr<WeatherAQIView>& aqiView() const { return aqiView_; }

protected:
    WeatherContentView(const ui::Rect& frame, const std::shared_ptr<WeatherMainModel>& model)
        : ui::View(frame), contentFrame_(frame), mainModel_(model) {}
    void didCreate() override;

private:
    void loadingDetailScrollView();

    std::shared_ptr<ui::ScrollView> detailScrollView_;
    ui::Rect contentFrame_;
    std::weak_ptr<WeatherMainModel> mainModel_;
    std::weak_ptr<OperationWeatherMainViewDelegate> delegate_;
    std::shared_ptr<ui::Label> temperatureLabel_;
    std::shared_ptr<WeatherBaseInforView> baseInforView_;
    std::shared_ptr<DrawWeatherLineView> lineView_;
    std::shared_ptr<WeatherAQIView> aqiView_;
};
