#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/video/programmes/QVLiveColumnCell.h"
#include "app/video/programmes/QVLiveHorizontalScrollView.h"
#include "platform/base/Date.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/table/TableView.h"

namespace ui {
class Button;
class GestureRecognizer;
}  // namespace ui

// The schedule tab: for a day of the current week, one row per run of a
// channel's programmes in the reply, each a strip opened on the programme
// airing at a time of day. The bar below chooses the time slot (moves the
// strips, no request), goes back to now, or picks a day of the week (loads
// it). A row's tap opens the programme shown in its strip.
class QVZBLiveViewController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ProgrammeTabTableObserver {
public:
    static constexpr double kRowHeight = 70;
    static constexpr double kBarHeight = 38;
    static constexpr const char* kTimeButtonTitle = "播放时段";
    static constexpr const char* kNowButtonTitle = "正在播放";

    using Group = QVLiveHorizontalScrollView::Programs;

    static std::shared_ptr<QVZBLiveViewController> create();
    std::string className() const override { return "QVZBLiveViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void getZBLiveList();
    void clockTimeBtnClicked(ui::Button& sender);
    void clockNowBtnClicked(ui::Button& sender);
    void clockDateBtnClicked(ui::Button& sender);
    void clockTimeMenuItemClicked(ui::Button& sender);
    void clockDateMenuItemClicked(ui::Button& sender);
    void dismissOverlayView();
    // The table's "frame": the bar keeps right below the table.
    void observeValueForKeyPath(std::string_view keyPath) override;

    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    // Groups the reply's programmes into runs of one channel, in order.
    static std::vector<Group> groupedByChannel(const base::Array& list);
    // The day menu's title of the day at `offset` days from today.
    static std::string dayMenuTitle(long dayOfWeek, long weekIndex);
    // Today's place in the week, Monday 0 to Sunday 6.
    static long weekIndexOf(base::Date date);
    static const std::vector<std::string>& clockTimeMenuItemTexts();
    static const std::vector<std::string>& clockTimeMenuItemValues();

    const std::vector<Group>& channelList() const { return channelList_; }
    const std::map<long, std::shared_ptr<QVZBLiveTableViewCell>>& cellDic() const { return cellDic_; }
    base::Date currentDate() const { return currentDate_; }
    const std::string& currentTime() const { return currentTime_; }
    long weekIndex() const { return weekIndex_; }
    const std::string& clockDateBtnTitle() const { return clockDateBtnTitle_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::View>& toolbarView() const { return toolbarView_; }
    const std::shared_ptr<ui::View>& overlayView() const { return overlayView_; }
    const std::shared_ptr<ui::Button>& clockTimeBtn() const { return clockTimeBtn_; }
    const std::shared_ptr<ui::Button>& clockNowBtn() const { return clockNowBtn_; }
    const std::shared_ptr<ui::Button>& clockDateBtn() const { return clockDateBtn_; }

protected:
    QVZBLiveViewController() = default;

private:
    std::shared_ptr<ui::Button> barButton(double x, double width, const std::string& title, const ui::Color& colour,
                                          void (QVZBLiveViewController::*action)(ui::Button&));
    std::shared_ptr<ui::Button> menuItem(const ui::Rect& frame, const std::string& title, long tag,
                                         const ui::Color& colour,
                                         void (QVZBLiveViewController::*action)(ui::Button&));
    void openOverlay();
    void overlayTapped(ui::GestureRecognizer& recognizer);
    void loaded(const base::Value& reply);
    void resetToNow();

    std::vector<Group> channelList_;
    std::map<long, std::shared_ptr<QVZBLiveTableViewCell>> cellDic_;
    base::Date currentDate_;
    std::string currentTime_;
    long weekIndex_ = 0;
    std::string clockDateBtnTitle_;
    // The number of the day request sent last.
    long listRequest_ = 0;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> toolbarView_;
    std::shared_ptr<ui::View> overlayView_;
    std::shared_ptr<ui::Button> clockTimeBtn_;
    std::shared_ptr<ui::Button> clockNowBtn_;
    std::shared_ptr<ui::Button> clockDateBtn_;
};
