#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/textinput/SearchBar.h"

class WeatherAllCityCache;

// The city search of the weather settings: the popular cities from the
// weather service at first, the local table of all cities as the user types
// (name, initials or pinyin prefix). A tapped city is kept for the user on
// the device (at most ten, no name twice) and, signed in, on the user-record
// server; then "WeatherMainView" is announced and the weather screen comes
// back, opening on the new city.
class WeatherCitySearchViewController : public BaseOfBelvoViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public ui::SearchBarDelegate {
public:
    // The most cities one user keeps besides the located or default city.
    static constexpr std::size_t kMaxStoredCities = 10;
    static constexpr const char* kLimitMessage = "抱歉！您添加城市的数量已达上限！";
    static constexpr const char* kDuplicateMessage = "你添加的城市已存在！";

    static std::shared_ptr<WeatherCitySearchViewController> create();
    std::string className() const override { return "WeatherCitySearchViewController"; }

    void viewDidLoad() override;

    // The popular cities' reply: the progress goes and an accepted reply's
    // cities are added to the rows, unless the user has typed a search
    // since the screen opened (the rows are then the search's).
    void finishRequesthotCityData(std::optional<base::Value> reply);
    void citySearch_addButtonPressed(ui::Button& sender);
    void requestError(const std::string& message);
    // Sends the kept city record ("cityid", "cityname", "userId") to the
    // user-record server on a detached thread; the reply is not read.
    void bindWeatherCityData(const base::Dictionary& record);
    // The base screen's progress panel over the list, and away again (the
    // content area holding it then goes back under the search controls).
    void showWeatherProgress();
    void hiddenWeatherProgress();

    // ui::SearchBarDelegate
    void textDidChange(ui::SearchBar&, const std::string& searchText) override;
    void searchBarSearchButtonClicked(ui::SearchBar&) override;
    // ui::TableViewDataSource / ui::TableViewDelegate
    long numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(allCityArray_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

    const std::shared_ptr<ui::TableView>& searchTableView() const { return searchTableView_; }
    const std::shared_ptr<ui::SearchBar>& citySearchBar() const { return citySearchBar_; }
    const std::shared_ptr<ui::Button>& searchButton() const { return searchButton_; }
    const base::Array& allCityArray() const { return allCityArray_; }
    // Whether the user key of the last selection was a user id.
    bool loginBool() const { return loginBool_; }
    const std::shared_ptr<WeatherAllCityCache>& cityCache() const { return cityCache_; }

protected:
    WeatherCitySearchViewController() = default;

private:
    void reloadhotCityData();
    void addCity(const base::Value& city);
    void backToWeatherScreen();

    std::shared_ptr<ui::TableView> searchTableView_;
    std::shared_ptr<ui::SearchBar> citySearchBar_;
    std::shared_ptr<ui::Button> searchButton_;
    base::Array allCityArray_;
    bool loginBool_ = false;
    // Whether the rows have been replaced by a search since the view loaded.
    bool searched_ = false;
    std::shared_ptr<WeatherAllCityCache> cityCache_;
};
