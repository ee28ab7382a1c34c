/*
 * Loads the weather of several cities in one request and lays the answer out as side-by-side
 * pages. A load starts in startReload, which empties the pages, then fetches on a detached thread
 * and comes back to the main queue in finishRequestContentViewData. dataArray_ holds the models
 * and contentArray_ their views, index for index, and both stay empty while a load runs, so code
 * that takes a page number checks it against dataArray_ first. notBool_ carries the wish to open
 * on the last page from addCityLoading across the load to loadingScrollView.
 */
#include "app/utilities/screens/weather/WeatherMainViewController.h"

#include <cmath>

#include "app/account/record/InforResource.h"
#include "app/kit/banners/VoteidPageControl.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/network/CheckNetwork.h"
#include "app/network/ServerSettings.h"
#include "app/utilities/CarAndQueryUserData.h"
#include "app/utilities/UtilitiesUser.h"
#include "app/utilities/WeatherModels.h"
#include "app/utilities/WeatherPostData.h"
#include "app/utilities/WeatherStores.h"
#include "app/utilities/screens/weather/WeatherCityViewController.h"
#include "app/utilities/screens/weather/WeatherLook.h"
#include "platform/base/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"

namespace {

// The page dots' centre below the status-bar offset.
constexpr double kDotsCentreBelowTop = 74;
constexpr double kBarHeight = 44;

// {"cityname", "cityid"} of the located city, or of the service city when
// the location service has named none.
base::Dictionary firstCity() {
    // Either the file or its key may be absent; both cases fall through to the configured service
    // city, so the caller gets a dictionary with both keys.
    const auto located = fnd::dictionaryWithContentsOfFile(
        InforResource::dataFilePath(WeatherMainViewController::kLocatedCityFile));
    if (located) {
        if (const base::Dictionary* city = located->findDictionary(WeatherMainViewController::kLocatedCityKey)) {
            return base::Dictionary{{"cityname", weather_look::valueText(city->get("city"))},
                                    {"cityid", weather_look::valueText(city->get("cityid"))}};
        }
    }
    return base::Dictionary{{"cityname", ServerSettings::value(ServerSettings::kCityWeatherName)},
                            {"cityid", ServerSettings::value(ServerSettings::kCityWeatherCode)}};
}

}  // namespace

std::shared_ptr<WeatherMainViewController> WeatherMainViewController::create() {
    return std::shared_ptr<WeatherMainViewController>(new WeatherMainViewController());
}

void WeatherMainViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    // The first load opens on the first page; only addCityLoading asks for the last one.
    notBool_ = false;
    leftButton_->setTag(1);
    leftButton_->setHidden(false);
    titleLabel_->setTextColor(ui::Color::whiteColor());

    auto self = sharedFromThis<WeatherMainViewController>();
    auto& centre = fnd::NotificationCenter::defaultCenter();
    // A view loaded again observes once, not once per load.
    centre.removeObserver(std::weak_ptr<void>(self), kMainViewNotification);
    centre.removeObserver(std::weak_ptr<void>(self), kBackgroundNotification);
    centre.addObserver(self, &WeatherMainViewController::addCityLoading, kMainViewNotification);
    centre.addObserver(self, &WeatherMainViewController::changeBackground, kBackgroundNotification);

    rightButton_->setHidden(false);
    rightButton_->setImage(ui::Image::imageNamed("weather_citySetting_Image.png"), ui::ControlState::Normal);
    rightButton_->addTarget(self, &WeatherMainViewController::weatherMain_rightButtonPressed,
                            ui::ControlEvent::TouchUpInside);
    view()->setBackgroundColor(ui::Color::rgb255(53, 152, 220));
    contentArray_.clear();
    dataArray_.clear();

    const double width = kit::screenWidth();
    // The pages start below the status-bar offset and the title bar, and the height is reduced by
    // the same amount so that they end at the bottom edge of the view.
    const double top = ios7Hight_ + kBarHeight;
    contentScrollView_ = ui::ScrollView::create({0, top, width, view()->bounds().size.height - top});
    contentScrollView_->setPagingEnabled(true);
    contentScrollView_->setShowsHorizontalScrollIndicator(false);
    contentScrollView_->setShowsVerticalScrollIndicator(false);
    // The delegate is handed over as a weak pointer because this screen owns the scroll view; a
    // strong one back would keep both alive.
    contentScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self));
    view()->addSubview(contentScrollView_);

    contentControl_ = VoteidPageControl::initWithType(1);
    contentControl_->setOnColor(ui::Color::whiteColor());
    contentControl_->setOffColor(ui::Color::grayColor());
    contentControl_->setIndicatorDiameter(7);
    contentControl_->setIndicatorSpace(7);
    // With the display deferred, a new current page shows on the dots once
    // updateCurrentPageDisplay is called, which loadScrollViewWithPage does right after setting
    // it.
    contentControl_->setDefersCurrentPageDisplay(true);
    // The control keeps its centre as it resizes for a page count.
    contentControl_->setCenter({width / 2, ios7Hight_ + kDotsCentreBelowTop});
    view()->addSubview(contentControl_);

    if (CheckNetwork::isExistenceNetwork()) {
        startReload();
    } else {
        requestError(kNoNetworkMessage);
    }
}

// The order of the codes matters: the first city leads the list, and the first page of the answer
// sets the opening title and background. With first city A (1) and stored cities A (1), B (2), A
// (3), the result is "1,2,3": only the first stored A is dropped.
std::string WeatherMainViewController::requestCityIds() {
    const base::Dictionary first = firstCity();
    const std::string firstName = weather_look::valueText(first.get("cityname"));
    std::string ids = weather_look::valueText(first.get("cityid"));
    // A query without a value counts as an empty list, which leaves the first city alone in the
    // request.
    const auto stored = WeatherUserStoreCache().queryuserMessageWithUserID(UtilitiesUser::key());
    bool droppedFirst = false;
    for (const base::Value& city : stored.value_or(base::Array{})) {
        if (!droppedFirst && weather_look::valueText(city.get("cityname")) == firstName) {
            droppedFirst = true;
            continue;
        }
        ids += "," + weather_look::valueText(city.get("cityid"));
    }
    return ids;
}

// Old page views are taken off the scroll view before the array lets them go; clearing the array
// alone would leave them on screen, since the scroll view holds its subviews too.
void WeatherMainViewController::startReload() {
    for (const auto& page : contentArray_) page->removeFromSuperview();
    contentArray_.clear();
    dataArray_.clear();
    showWeatherProgress();
    // The settings screen is given dataArray_, which is empty from here until the reply, so its
    // button stays off until finishRequestContentViewData turns it on.
    rightButton_->setEnabled(false);
    reloadContentViewData();
}

void WeatherMainViewController::reloadContentViewData() {
    std::weak_ptr<WeatherMainViewController> weak = sharedFromThis<WeatherMainViewController>();
    // The number is taken before the thread starts, so a later load makes this one stale at once,
    // whichever reply comes first. If load 1 answers after load 2 began, 1 differs from 2 and its
    // reply is dropped.
    const std::uint64_t load = ++loadGeneration_;
    // The thread holds only a weak reference, so a slow request does not keep a closed screen
    // alive. requestCityIds is static and can therefore run here without the controller.
    rt::Thread::detach([weak, load] {
        auto reply = WeatherPostData().getCityWeatherData(requestCityIds());
        rt::DispatchQueue::main()->async(
            base::guard(weak, [reply = std::move(reply), load](WeatherMainViewController& self) {
                // A reload started since emptied the pages and waits for its
                // own reply: this older one would add its pages beside those.
                if (load != self.loadGeneration_) return;
                self.finishRequestContentViewData(reply);
            }));
    });
}

// The progress view and the button are restored before any return, so a failed request does not
// leave the screen locked.
void WeatherMainViewController::finishRequestContentViewData(std::optional<base::Value> reply) {
    hiddenWeatherProgress();
    rightButton_->setEnabled(true);
    const std::string key = UtilitiesUser::key();
    if (UtilitiesUser::isSignedIn(key)) {
        const auto stored = WeatherUserStoreCache().queryuserMessageWithUserID(key);
        // Only a list that was read and found empty is fetched from the server; a query that gave
        // no value is not taken for an empty list. The pages of the present reply are still shown
        // while that fetch runs.
        if (stored && stored->empty()) reloadWeatherCityData();
    }
    auto pages = WeatherMainModel::pagesFromReply(reply);
    // A refused reply, or one without cities, leaves the screen as it is.
    if (pages.empty()) return;
    for (auto& page : pages) dataArray_.push_back(std::move(page));
    // The flag has to be read before loadingScrollView, which clears it. The background then
    // matches the page that will be opened.
    settingBackgroundView(notBool_ ? *dataArray_.back() : *dataArray_.front());
    loadingScrollView(dataArray_.size());
}

// The user key is read before the thread starts, so the request is made for the user who was
// signed in at that moment.
void WeatherMainViewController::reloadWeatherCityData() {
    std::weak_ptr<WeatherMainViewController> weak = sharedFromThis<WeatherMainViewController>();
    std::string userId = UtilitiesUser::key();
    rt::Thread::detach([weak, userId = std::move(userId)] {
        auto reply = CarAndQueryUserData().getWeatherCity(userId);
        rt::DispatchQueue::main()->async(base::guard(weak, [reply = std::move(reply)](WeatherMainViewController& self) {
            self.didFinishLoadingCityID(reply);
        }));
    });
}

void WeatherMainViewController::didFinishLoadingCityID(std::optional<base::Value> reply) {
    if (!isAcceptedWeatherReply(reply)) return;
    const base::Array* cities = reply->findArray("data");
    // An empty list must end here. A reload would find the local store still empty, ask for the
    // list again and go round without end.
    if (cities == nullptr || cities->empty()) return;
    const std::string key = UtilitiesUser::key();
    WeatherUserStoreCache store;
    for (const base::Value& city : *cities) {
        store.insertUserArray(base::Dictionary{{"cityid", weather_look::valueText(city.get("city_code"))},
                                               {"cityname", weather_look::valueText(city.get("city_name"))},
                                               {"userId", key}});
    }
    // The cities are already stored at this point, so without a network only the reload is put
    // off, not the saved list.
    if (!CheckNetwork::isExistenceNetwork()) {
        requestError(kNoNetworkMessage);
        return;
    }
    startReload();
}

// The count must not exceed the size of dataArray_, which is indexed without a check. For three
// pages on a screen 320 wide, the frames start at 0, 320 and 640.
void WeatherMainViewController::loadingScrollView(std::size_t count) {
    contentControl_->setNumberOfPages(static_cast<std::int64_t>(count));
    contentControl_->setCurrentPage(0);
    const double width = kit::screenWidth();

    const ui::Size page = contentScrollView_->bounds().size;
    auto self = sharedFromThis<WeatherMainViewController>();
    for (std::size_t i = 0; i < count; ++i) {
        if (i == 0) titleLabel_->setText(dataArray_[i]->nowCityName());
        auto content = WeatherContentView::initWithFrame(
            {static_cast<double>(i) * width, 0, page.width, page.height}, dataArray_[i]);
        content->setDelegate(std::weak_ptr<OperationWeatherMainViewDelegate>(self));
        contentScrollView_->addSubview(content);
        contentArray_.push_back(content);
    }
    contentScrollView_->setContentSize({static_cast<double>(count) * page.width, page.height});
    // The flag is used up here, so the following load opens on the first page again. With three
    // pages 320 wide the offset becomes 2 * 320 = 640; the title is set directly rather than left
    // to the end of a swipe.
    if (notBool_ && count > 0) {
        notBool_ = false;
        titleLabel_->setText(dataArray_.back()->nowCityName());
        contentScrollView_->setContentOffset({static_cast<double>(count - 1) * width, 0}, ui::Animated::Yes);
    }
}

// Theme value 1 means pictures and any other value plain colour. The image is emptied for the
// colour theme, or the last picture would remain in its view after a change of theme.
void WeatherMainViewController::settingBackgroundView(const WeatherMainModel& model) {
    const bool pictures = fnd::UserDefaults::standardUserDefaults()->integerForKey(kBackgroundThemeKey) == 1;
    if (!pictures) backgroudImage_->setImage(nullptr);
    // A model without current weather passes no code, which is read as 0 and gets the last
    // background.
    const auto background =
        weather_look::backgroundForCode(model.nowWeather ? model.nowWeather->code : std::nullopt);
    if (pictures) {
        backgroudImage_->setImage(ui::Image::imageNamed(background.picture));
    } else {
        view()->setBackgroundColor(background.colour);
    }
}

void WeatherMainViewController::changeBackground(const fnd::Notification&) {
    const auto page = contentControl_->currentPage();
    // The page number can outlive its model: during a load dataArray_ is empty, and the theme
    // change is then picked up when the reply sets the background.
    if (page >= 0 && static_cast<std::size_t>(page) < dataArray_.size()) settingBackgroundView(*dataArray_[page]);
}

void WeatherMainViewController::addCityLoading(const fnd::Notification&) {
    // The network is checked before anything is changed, so being offline keeps the present pages
    // and leaves the flag alone.
    if (!CheckNetwork::isExistenceNetwork()) {
        requestError(kNoNetworkMessage);
        return;
    }
    notBool_ = true;
    startReload();
}

void WeatherMainViewController::weatherMain_rightButtonPressed(ui::Button&) {
    auto settings = WeatherCityViewController::create();
    settings->setCurrentStoreCity(dataArray_);
    if (auto navigation = navigationController()) navigation->pushViewController(settings, ui::Animated::Yes);
}

std::optional<std::size_t> WeatherMainViewController::pageUnderOffset() const {
    const double width = contentScrollView_->frame().size.width;
    if (width <= 0) return std::nullopt;
    // Rounds the offset to the nearest page. At width 320, an offset of 100 gives floor(-0.19) + 1
    // = 0, and 200 gives floor(0.125) + 1 = 1. A pull to -200 gives -1, which the range test turns
    // into nothing.
    const double page = std::floor((contentScrollView_->contentOffset().x - width / 2) / width) + 1;
    if (page < 0 || page >= static_cast<double>(dataArray_.size())) return std::nullopt;
    return static_cast<std::size_t>(page);
}

// Only the dots follow the finger; the title and background wait for scrollViewDidEndDecelerating,
// so images are not looked up on every scroll step.
void WeatherMainViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != contentScrollView_.get()) return;
    if (const auto page = pageUnderOffset()) loadScrollViewWithPage(static_cast<long>(*page));
}

void WeatherMainViewController::loadScrollViewWithPage(long page) {
    contentControl_->setCurrentPage(page);
    contentControl_->updateCurrentPageDisplay();
}

void WeatherMainViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView != contentScrollView_.get()) return;
    // A page may have hidden the dots through changePageControlHidden; a finished swipe brings
    // them back, even when no page lies under the offset.
    contentControl_->setHidden(false);
    const auto page = pageUnderOffset();
    if (!page) return;
    titleLabel_->setText(dataArray_[*page]->nowCityName());
    settingBackgroundView(*dataArray_[*page]);
}

void WeatherMainViewController::imageTouchPressed(ui::GestureRecognizer&) {
    if (auto guide = firstRunImage_) ui::View::animateWithDuration(1.0, [guide] { guide->setAlpha(0); });
    fnd::UserDefaults::standardUserDefaults()->setInteger(1, WeatherCityViewController::kFirstInKey);
}

void WeatherMainViewController::changePageControlHidden(bool hidden) { contentControl_->setHidden(hidden); }

void WeatherMainViewController::requestError(const std::string& message) {
    ui::AlertView::create(std::string("提示"), message, {}, std::string("确定"))->show();
}

// Bringing the content area to the front puts the progress above the pages, and it also takes
// their touches until hiddenWeatherProgress moves it back.
void WeatherMainViewController::showWeatherProgress() {
    baseContentView_->setHidden(false);
    view()->bringSubviewToFront(baseContentView_);
    weatherProgress_->show(ui::Animated::Yes);
}

void WeatherMainViewController::hiddenWeatherProgress() {
    weatherProgress_->hide(ui::Animated::Yes);
    // The clear content area goes back below the pages, so that swipes reach
    // them again.
    view()->insertSubviewBelow(baseContentView_, contentScrollView_);
}
