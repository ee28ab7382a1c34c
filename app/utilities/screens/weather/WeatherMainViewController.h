#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/utilities/screens/weather/WeatherContentView.h"
#include "platform/base/Value.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/ImageView.h"

class VoteidPageControl;
class WeatherMainModel;
namespace fnd {
class Notification;
}
namespace ui {
class GestureRecognizer;
}

// The weather screen the home module "weather" opens: one horizontally
// paged page per city, first the located city (the service city when no
// location is known), then the user's chosen cities in stored order. The
// visible page's condition picks the background (a picture or a plain
// colour, by the theme); the right button opens the settings; "WeatherMainView"
// (a city added or removed) reloads and opens on the last page,
// "WeatherViewBackgroudView" (the theme changed) re-applies the background.
// A signed-in user with no cities on the device gets the list kept on the
// user-record server, stored locally, then a reload. Requests run on
// threads of their own; a reply that arrives after the screen has gone is
// dropped.
class WeatherMainViewController : public BaseOfBelvoViewController,
                                  public ui::ScrollViewDelegate,
                                  public OperationWeatherMainViewDelegate {
public:
    static constexpr const char* kMainViewNotification = "WeatherMainView";
    static constexpr const char* kBackgroundNotification = "WeatherViewBackgroudView";
    static constexpr const char* kBackgroundThemeKey = "WeatherBackground";
    static constexpr const char* kNoNetworkMessage = "当前网络不可用,请在网络可用后再试";
    static constexpr const char* kLocatedCityFile = "kCityNamesSaveToDiskPlist.plist";
    static constexpr const char* kLocatedCityKey = "kLocationCity";

    static std::shared_ptr<WeatherMainViewController> create();
    std::string className() const override { return "WeatherMainViewController"; }

    void viewDidLoad() override;

    // The weather city codes of the pages, joined by ",": the located or
    // default city first, then the user's stored cities without the first
    // one of the same name. Reads the device's files; any thread.
    static std::string requestCityIds();

    void finishRequestContentViewData(std::optional<base::Value> reply);
    void didFinishLoadingCityID(std::optional<base::Value> reply);
    void loadingScrollView(std::size_t count);
    void settingBackgroundView(const WeatherMainModel& model);
    void changeBackground(const fnd::Notification&);
    void addCityLoading(const fnd::Notification&);
    void weatherMain_rightButtonPressed(ui::Button& sender);
    void loadScrollViewWithPage(long page);
    void requestError(const std::string& message);
    void showWeatherProgress();
    void hiddenWeatherProgress();
    // Fades the guide picture out over a second and remembers, under
    // "WeatherFirstIn", that it was seen. This screen builds no guide
    // picture and no control calls this; the settings screen shows the guide.
    void imageTouchPressed(ui::GestureRecognizer& recognizer);

    // ui::ScrollViewDelegate (the page scroll view only).
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    // OperationWeatherMainViewDelegate.
    void changePageControlHidden(bool hidden) override;

    const std::shared_ptr<ui::ScrollView>& contentScrollView() const { return contentScrollView_; }
    const std::shared_ptr<VoteidPageControl>& contentControl() const { return contentControl_; }
    const std::vector<std::shared_ptr<WeatherContentView>>& contentArray() const { return contentArray_; }
    const std::vector<std::shared_ptr<WeatherMainModel>>& dataArray() const { return dataArray_; }
    const std::shared_ptr<ui::ImageView>& firstRunImage() const { return firstRunImage_; }
    // Set while the next reload follows an added or removed city.
    bool notBool() const { return notBool_; }

protected:
    WeatherMainViewController() = default;

private:
    // The page under the scroll view's offset; nothing outside the pages.
    std::optional<std::size_t> pageUnderOffset() const;
    // Empties the pages and starts a weather load (progress shown, settings
    // closed until it ends).
    void startReload();
    void reloadContentViewData();
    void reloadWeatherCityData();

    std::shared_ptr<ui::ScrollView> contentScrollView_;
    std::shared_ptr<VoteidPageControl> contentControl_;
    std::vector<std::shared_ptr<WeatherContentView>> contentArray_;
    std::vector<std::shared_ptr<WeatherMainModel>> dataArray_;
    bool notBool_ = false;
    // Counts the weather loads started; a reply is taken only while its load
    // is the latest one.
    std::uint64_t loadGeneration_ = 0;
    // The guide picture: stays empty on this screen.
    std::shared_ptr<ui::ImageView> firstRunImage_;
};
