#pragma once

// The day's flights between two cities, titled "A--B": the day under the
// bar, the list, and a sort bar at the bottom with "时间" and "价格". Each
// key keeps its own next direction (ascending first), so the first tap on
// either shows that key ascending. A tap on a flight pushes its detail
// with the flight and the query's cities and day. Main thread.

#include <memory>
#include <string>

#include "app/kit/frame/BaseOfDravinViewController.h"
#include "app/tickets/flight/QVJHCityModel.h"
#include "app/tickets/flight/QVPlaneSearchV.h"

class QVPlaneSearchViewController : public BaseOfDravinViewController {
public:
    static constexpr const char* kArrowUp = "向上箭头";
    static constexpr const char* kArrowDown = "向下箭头";
    static constexpr double kSortBarHeight = 45;

    static std::shared_ptr<QVPlaneSearchViewController> create();
    // A picture of the given size filled with one colour (a pressed button's look).
    static std::shared_ptr<const ui::Image> imageWithColor(const ui::Color& color, const ui::Size& size);
    std::string className() const override { return "QVPlaneSearchViewController"; }

    void setStartModel(std::shared_ptr<QVJHCityModel> model) { startModel_ = std::move(model); }
    void setEndModel(std::shared_ptr<QVJHCityModel> model) { endModel_ = std::move(model); }
    void setTimerStr(std::string text) { timerStr_ = std::move(text); }
    void setSelectStr(std::string text) { selectStr_ = std::move(text); }
    const std::shared_ptr<QVJHCityModel>& startModel() const { return startModel_; }
    const std::shared_ptr<QVJHCityModel>& endModel() const { return endModel_; }
    const std::string& timerStr() const { return timerStr_; }
    const std::string& selectStr() const { return selectStr_; }

    void viewDidLoad() override;

    // The sort bar's buttons.
    void timeFliter();
    void priceFilter();

    const std::shared_ptr<QVPlaneSearchV>& searchListV() const { return searchListV_; }
    const std::shared_ptr<ui::Button>& timeButton() const { return timeButton_; }
    const std::shared_ptr<ui::Button>& priceButton() const { return priceButton_; }
    // The picture names the two arrows show.
    const std::string& timeArrow() const { return timeArrow_; }
    const std::string& priceArrow() const { return priceArrow_; }
    const std::shared_ptr<ui::ImageView>& timeIconV() const { return timeIconV_; }
    const std::shared_ptr<ui::ImageView>& priceIconV() const { return priceIconV_; }
    // The next sort direction per key: set = ascending.
    bool timeB() const { return timeB_; }
    bool priceB() const { return priceB_; }

protected:
    QVPlaneSearchViewController() = default;

private:
    void createSortBar(double width, double height);
    std::shared_ptr<ui::Button> makeSortButton(const std::string& name, const std::string& title,
                                               const ui::Rect& frame, void (QVPlaneSearchViewController::*action)());
    void showArrows(const char* time, const char* price);
    void openDetail(const std::shared_ptr<QVPlaneInfoModel>& flight);

    std::shared_ptr<QVJHCityModel> startModel_, endModel_;
    std::string timerStr_, selectStr_;
    std::shared_ptr<QVPlaneSearchV> searchListV_;
    std::shared_ptr<ui::Button> timeButton_, priceButton_;
    std::shared_ptr<ui::ImageView> timeIconV_, priceIconV_;
    std::string timeArrow_ = kArrowUp, priceArrow_ = kArrowDown;
    bool timeB_ = true;
    bool priceB_ = true;
};
