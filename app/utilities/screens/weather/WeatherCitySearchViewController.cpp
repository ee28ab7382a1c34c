/*
 * Lets the user pick a city and adds it to the stored weather cities. The table shows
 * allCityArray_, which first receives the popular cities from the network and, once the user
 * types, the matches from the city cache; searched_ marks that change so that a late reply cannot
 * overwrite a search. A tapped row goes to addCity, which checks the limit and duplicates, stores
 * the city, binds it to the account when signed in, notifies the main weather screen and returns
 * to it. Requests run on detached threads, and views are touched on the main queue.
 */
#include "app/utilities/screens/weather/WeatherCitySearchViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/network/CheckNetwork.h"
#include "app/utilities/CarAndQueryUserData.h"
#include "app/utilities/UtilitiesUser.h"
#include "app/utilities/WeatherModels.h"
#include "app/utilities/WeatherPostData.h"
#include "app/utilities/WeatherStores.h"
#include "app/utilities/screens/weather/WeatherLook.h"
#include "app/utilities/screens/weather/WeatherMainViewController.h"
#include "platform/base/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Label.h"

namespace {

// A city's "cityid" or "cityname" as it is stored, compared and sent on: a
// number keeps its digits.
std::string cityText(const base::Value& city, std::string_view key) { return weather_look::valueText(city.get(key)); }

// A row's name as it is shown: only a text; a popular city whose name is of
// another kind shows an empty row.
std::string shownCityName(const base::Value& city) {
    // The pointer is null when the name is absent or no text, so it is tested before use.
    const std::string* name = city.findString("cityname");
    return name ? *name : std::string();
}

}  // namespace

std::shared_ptr<WeatherCitySearchViewController> WeatherCitySearchViewController::create() {
    return std::shared_ptr<WeatherCitySearchViewController>(new WeatherCitySearchViewController());
}

void WeatherCitySearchViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    leftButton_->setHidden(false);
    titleLabel_->setText("天气设置");
    titleLabel_->setTextColor(ui::Color::whiteColor());
    // Without a network the screen stops here, before the search bar, the button and the table
    // exist; code that can run in that state has to allow for their being null.
    if (!CheckNetwork::isExistenceNetwork()) {
        requestError(WeatherMainViewController::kNoNetworkMessage);
        return;
    }
    showWeatherProgress();
    // The hot cities are added to an empty list at every load, so a view
    // loaded again lists each once.
    allCityArray_.clear();
    // Cleared together with the list, or the reply to the request started next would be dropped as
    // too late.
    searched_ = false;
    // The request may start before the table exists: its result is queued on the main queue and so
    // handled after this method has returned.
    reloadhotCityData();

    const double width = kit::screenWidth();
    const double top = ios7Hight_;
    auto self = sharedFromThis<WeatherCitySearchViewController>();
    citySearchBar_ = ui::SearchBar::create({0, top + 54, width, 35});
    citySearchBar_->setBackgroundColor(ui::Color::clearColor());
    citySearchBar_->setPlaceholder("搜索");
    // The bar waits hidden behind the button's place; citySearch_addButtonPressed swaps the two.
    citySearchBar_->setHidden(true);
    citySearchBar_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self));
    view()->addSubview(citySearchBar_);
    // Needed by textDidChange at the first typed character, so it is made along with the bar.
    cityCache_ = std::make_shared<WeatherAllCityCache>();

    searchButton_ = ui::Button::create({10, top + 54, width - 20, 35});
    searchButton_->setImage(ui::Image::imageNamed("weather_citySearch_Image.png"), ui::ControlState::Normal);
    searchButton_->addTarget(self, &WeatherCitySearchViewController::citySearch_addButtonPressed,
                             ui::ControlEvent::TouchUpInside);
    view()->addSubview(searchButton_);

    // 89 is the bar's offset of 54 plus its height of 35, so the table begins right under the bar
    // and takes the rest of the view.
    const double tableTop = top + 89;
    searchTableView_ = ui::TableView::create({0, tableTop, width, view()->bounds().size.height - tableTop});
    searchTableView_->setBackgroundColor(ui::Color::clearColor());
    searchTableView_->setSeparatorColor(ui::Color::clearColor());
    searchTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    searchTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(searchTableView_);
    loginBool_ = false;
}

// The request blocks, so it gets a thread of its own. That thread holds the screen weakly: leaving
// the screen during the request lets it go, and the reply is then discarded.
void WeatherCitySearchViewController::reloadhotCityData() {
    std::weak_ptr<WeatherCitySearchViewController> weak = sharedFromThis<WeatherCitySearchViewController>();
    rt::Thread::detach([weak] {
        auto reply = WeatherPostData().getWeatherHotCity();
        rt::DispatchQueue::main()->async(
            base::guard(weak, [reply = std::move(reply)](WeatherCitySearchViewController& self) {
                self.finishRequesthotCityData(reply);
            }));
    });
}

// Runs on the main queue. The progress panel goes away first, whatever the reply is, so a failed
// request does not leave it standing. A refused reply shows no message and leaves the list as it
// was; the search still works, since it uses the cache.
void WeatherCitySearchViewController::finishRequesthotCityData(std::optional<base::Value> reply) {
    hiddenWeatherProgress();
    // Popular cities arriving after the user typed would be mixed into the
    // search's rows.
    if (searched_ || !isAcceptedWeatherReply(reply)) return;
    if (const base::Array* cities = reply->findArray("data")) {
        // An element that is no object names no city: listed, a tap on its
        // empty row would keep a city without id or name for the user.
        for (const base::Value& city : *cities) {
            if (city.asDictionary()) allCityArray_.push_back(city);
        }
    }
    searchTableView_->reloadData();
}

// Replaces the button by the real search bar and opens the keyboard. The bar is made visible
// before it is asked to take the input.
void WeatherCitySearchViewController::citySearch_addButtonPressed(ui::Button&) {
    searchButton_->setHidden(true);
    citySearchBar_->setHidden(false);
    citySearchBar_->becomeFirstResponder();
}

// Each edit replaces the whole list, and no result counts as an empty one. Emptying the field is
// an edit too: searched_ stays true until the view loads again, so the popular cities do not
// return.
void WeatherCitySearchViewController::textDidChange(ui::SearchBar&, const std::string& searchText) {
    searched_ = true;
    allCityArray_ = cityCache_->searchMessageWithParameter(searchText).value_or(base::Array{});
    searchTableView_->reloadData();
}

void WeatherCitySearchViewController::searchBarSearchButtonClicked(ui::SearchBar& bar) { bar.resignFirstResponder(); }

// Scrolling the list puts the keyboard away, which uncovers the rows behind it.
void WeatherCitySearchViewController::scrollViewDidScroll(ui::ScrollView&) {
    if (citySearchBar_) citySearchBar_->resignFirstResponder();
}

ui::TableViewCellPtr WeatherCitySearchViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    auto cell = ui::TableViewCell::create();
    cell->setBackgroundColor(ui::Color::clearColor());
    cell->contentView()->setBackgroundColor(ui::Color::clearColor());
    // A negative row turns into a huge unsigned number here, so the single bound below catches it
    // as well and yields an empty name.
    const auto row = static_cast<std::size_t>(ip.row);
    auto name = weather_look::whiteLabel({20, 0, 125, 60}, 18, ui::TextAlignment::Left, true);
    name->setText(row < allCityArray_.size() ? shownCityName(allCityArray_[row]) : std::string());
    cell->contentView()->addSubview(name);
    cell->contentView()->addSubview(weather_look::picture({10, 49, kit::screenWidth() - 20, 1},
                                                          std::string("weather_cross_lineImage.png")));
    return cell;
}

void WeatherCitySearchViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    // The list may have been replaced since the table last asked for its rows, so the index is
    // checked again.
    if (ip.row < 0 || static_cast<std::size_t>(ip.row) >= allCityArray_.size()) return;
    // Held as a separate value, so that a change to allCityArray_ while addCity runs cannot
    // invalidate the reference passed to it.
    const base::Value city = allCityArray_[static_cast<std::size_t>(ip.row)];
    addCity(city);
}

// Every check comes before the first write, so a refused city leaves the store untouched. The
// user's key selects which stored list is read and is written into the new record.
void WeatherCitySearchViewController::addCity(const base::Value& city) {
    const std::string key = UtilitiesUser::key();
    loginBool_ = UtilitiesUser::isSignedIn(key);
    WeatherUserStoreCache store;
    const base::Array stored = store.queryuserMessageWithUserID(key).value_or(base::Array{});
    // The limit is tested before duplicates: with a full list, even a city already kept gets the
    // limit message.
    if (stored.size() >= kMaxStoredCities) {
        requestError(kLimitMessage);
        return;
    }
    const std::string code = cityText(city, "cityid");
    const std::string name = cityText(city, "cityname");
    for (const base::Value& kept : stored) {
        // Cities are compared by name, not by id, so two entries with the same name and different
        // ids count as one city.
        if (cityText(kept, "cityname") == name) {
            requestError(kDuplicateMessage);
            return;
        }
    }
    // Id and name are stored as text even if the list gave numbers, which keeps later comparisons
    // between like kinds: a name given as 101 is kept and compared as "101".
    const base::Dictionary record{{"cityid", code}, {"cityname", name}, {"userId", key}};
    store.insertUserArray(record);
    // The city is kept on the device with or without an account; binding it to the account is an
    // extra step for signed-in users.
    if (loginBool_) bindWeatherCityData(record);
    // Posted after the insert, so that a listener reading the store looks at the new list.
    fnd::NotificationCenter::defaultCenter().postNotification(
        {WeatherMainViewController::kMainViewNotification, {}, {}});
    backToWeatherScreen();
}

// The texts are copied into the thread, which holds nothing of the screen and can outlive it. The
// outcome is not read back, so the return to the weather screen does not wait for it.
void WeatherCitySearchViewController::bindWeatherCityData(const base::Dictionary& record) {
    const base::Value city(record);
    rt::Thread::detach([userId = cityText(city, "userId"), cityCode = cityText(city, "cityid"),
                        cityName = cityText(city, "cityname")] {
        CarAndQueryUserData().bindWeatherCity(userId, cityCode, cityName);
    });
}

// Returns to the first weather main screen in the navigation stack, skipping any screens between.
// If there is none, this screen stays open.
void WeatherCitySearchViewController::backToWeatherScreen() {
    auto navigation = navigationController();
    if (!navigation) return;
    for (const auto& screen : navigation->viewControllers()) {
        if (std::dynamic_pointer_cast<WeatherMainViewController>(screen)) {
            navigation->popToViewController(screen, ui::Animated::Yes);
            // Leaves the loop at once, because the pop changes the stack being walked.
            return;
        }
    }
}

// The content view holds the progress panel, so it has to be visible and in front for the panel to
// be seen.
void WeatherCitySearchViewController::showWeatherProgress() {
    baseContentView_->setHidden(false);
    view()->bringSubviewToFront(baseContentView_);
    weatherProgress_->show(ui::Animated::Yes);
}

void WeatherCitySearchViewController::hiddenWeatherProgress() {
    weatherProgress_->hide(ui::Animated::Yes);
    // The content view holding the progress panel spans the screen: it goes
    // back under the search bar and button (the first of the controls), or
    // it would take their taps and the search could never be typed into.
    if (citySearchBar_) view()->insertSubviewBelow(baseContentView_, citySearchBar_);
}

// Shared by the three refusals of this screen: no network, full list and duplicate city. It only
// informs; the caller has to return by itself.
void WeatherCitySearchViewController::requestError(const std::string& message) {
    ui::AlertView::create(std::string("提示"), message, {}, std::string("确定"))->show();
}
