#pragma once

// The sailings between two ports on three days in a row: a day switcher
// ("今天", then the next two days as "MM月dd日", the first always "今天"
// whatever day was chosen) over three side-by-side pages in a paging scroll
// view. Only the first page asks at once; choosing a tab scrolls to its page
// and (re)loads it. The scroll view has no delegate: a swipe neither moves
// the stripe nor loads anything. A tap on a sailing pushes its cabins and
// fares with the two ports. Main thread.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/tickets/ship/QVShipDayTicketV.h"
#include "app/tickets/ship/ShipScreen.h"
#include "platform/base/Date.h"
#include "platform/sdk/segment/StripeSegmentedControl.h"
#include "platform/ui/scroll/ScrollView.h"

namespace ui {
class TableView;
}  // namespace ui

class QVShipSearchViewController : public ShipScreen {
public:
    static constexpr const char* kFirstTab = "今天";
    static constexpr const char* kTabFormat = "MM月dd日";
    static constexpr const char* kSentDayFormat = "yyyy-MM-dd";
    static constexpr double kSwitcherHeight = 40;
    static constexpr double kDaySeconds = 86400;

    static std::shared_ptr<QVShipSearchViewController> create();
    std::string className() const override { return "QVShipSearchViewController"; }

    // Set by the opener before the push.
    base::Date currentDate() const { return currentDate_; }
    const std::string& startCityStr() const { return startCityStr_; }
    const std::string& endCityStr() const { return endCityStr_; }
    void setCurrentDate(base::Date value) { currentDate_ = value; }
    void setStartCityStr(std::string value) { startCityStr_ = std::move(value); }
    void setEndCityStr(std::string value) { endCityStr_ = std::move(value); }

    std::optional<std::string> titleNav() override;
    void viewDidLoad() override;

    // The switcher's index change: scrolls to the page and loads it.
    void changeDay(long index);

    const std::shared_ptr<sdk::StripeSegmentedControl>& segmentedCtr() const { return segmentedCtr_; }
    const std::shared_ptr<ui::ScrollView>& pagesScroll() const { return pagesScroll_; }
    // A table slot the screen keeps but never fills: the day pages are the
    // lists.
    const std::shared_ptr<ui::TableView>& shipTicketT() const { return shipTicketT_; }
    const std::shared_ptr<QVShipDayTicketV>& page(long index) const { return pages_[static_cast<std::size_t>(index)]; }

private:
    QVShipSearchViewController() = default;
    void createChangeControl(double width);
    void createMainV(double width);
    std::string dayText(long index, const char* format) const;
    void openCabins(const std::shared_ptr<QVShipInfoModel>& sailing);
    // Sends the request of the page at the index through its own operation.
    void requestPage(long index);

    std::shared_ptr<sdk::StripeSegmentedControl> segmentedCtr_;
    std::shared_ptr<ui::ScrollView> pagesScroll_;
    std::shared_ptr<ui::TableView> shipTicketT_;
    std::array<std::shared_ptr<QVShipDayTicketV>, 3> pages_;
    base::Date currentDate_;
    std::string startCityStr_;
    std::string endCityStr_;
};
