#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "platform/ui/table/TableView.h"

class WeatherMainModel;

// The weather settings ("天气设置"): the main screen's cities ("已选城市")
// with today's condition and range, each but the first deletable, the button
// to the city search, and the theme ("主题": plain colours or pictures).
// Leaving after the number of cities changed announces "WeatherMainView";
// choosing a theme announces "WeatherViewBackgroudView" and goes back.
class WeatherCityViewController : public BaseOfBelvoViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    static constexpr const char* kFirstInKey = "WeatherFirstIn";

    static std::shared_ptr<WeatherCityViewController> create();
    std::string className() const override { return "WeatherCityViewController"; }

    // A copy of the main screen's page models, in page order.
    void setCurrentStoreCity(const std::vector<std::shared_ptr<WeatherMainModel>>& pages);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void weatherCity_addButtonPressed(ui::Button& sender);
    void imageTouchPressed();
    // The base screen's progress panel, shown over the list or hidden (the
    // content area then goes back under the add button); no load on this
    // screen uses it.
    void showWeatherProgress();
    void hiddenWeatherProgress();
    // Deletes the city of settings row `row` on the device (every stored row
    // of its name) and, for a signed-in user, on the server, once.
    void deleteCityAtRow(std::size_t row);
    // Deletes the page model's city ("cityid") of the signed-in user on the
    // user-record server, on a detached thread; the reply is not read.
    void deleteWeatherCityData(const std::shared_ptr<WeatherMainModel>& model);

    // ui::TableViewDataSource / ui::TableViewDelegate
    long numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    bool respondsToCommitEditingStyle() const override { return true; }
    void commitEditingStyle(ui::TableView&, ui::CellEditingStyle style, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 60; }
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return 50; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;

    const std::shared_ptr<ui::TableView>& weatherTableView() const { return weatherTableView_; }
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    // The number of cities when the screen last appeared.
    std::size_t currentNum() const { return currentNum_; }
    const std::vector<std::shared_ptr<WeatherMainModel>>& storeCity() const { return storeCity_; }
    const std::shared_ptr<ui::Button>& addButton() const { return addButton_; }
    const std::shared_ptr<ui::ImageView>& firstRunImage() const { return firstRunImage_; }

protected:
    WeatherCityViewController() = default;

private:
    ui::TableViewCellPtr cityCell(const WeatherMainModel& model) const;
    ui::TableViewCellPtr themeCell(long row) const;

    std::shared_ptr<ui::TableView> weatherTableView_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::Button> addButton_;
    std::vector<std::shared_ptr<WeatherMainModel>> storeCity_;
    std::size_t currentNum_ = 0;
    std::shared_ptr<ui::ImageView> firstRunImage_;
};
