#pragma once

// The coaches of the searched route on the chosen day: a date bar (day,
// weekday, previous and next day; a tap opens the calendar), an advert that
// can be closed, and the list with departure time, vehicle class, price and
// seats left (a badge at 9 or fewer). The list comes from the maker's
// "residueQuery"; the coach operator's schedule query goes beside it,
// unused. A chosen coach goes to the core manager and the order form, or
// first to the sign-in screen without a user. The route and day are the
// core manager's; the day stays within today and the 29 days after it.
// Main thread; the advert request runs on a thread of its own.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/coach/base/bus_tickets_BaseViewController.h"
#include "app/coach/core/bus_tickets_bus_number.h"
#include "app/coach/screens/bus_tickets_PickDateViewController.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

// One coach of the list.
class bus_tickets_BusNumbers_TableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "bus_tickets_busnumber_TableViewCell";
    static constexpr const char* kInterfaceFileName = "bus_tickets_BusNumbers_TableViewCell";
    static std::shared_ptr<bus_tickets_BusNumbers_TableViewCell> create();
    // Registers the row's interface file (a builder) once.
    static void registerInterfaceFileIfNeeded();
    std::string className() const override { return "bus_tickets_BusNumbers_TableViewCell"; }

    // Fills the row with the coach and places the names around the arrow.
    void showBus(const bus_tickets_bus_number& bus);
    void updateLaout();

    const std::shared_ptr<ui::Label>& lblBusTime() const { return lblBusTime_; }
    const std::shared_ptr<ui::Label>& lblStart() const { return lblStart_; }
    const std::shared_ptr<ui::Label>& lblStop() const { return lblStop_; }
    const std::shared_ptr<ui::Label>& lblBusType() const { return lblBusType_; }
    const std::shared_ptr<ui::Label>& lblRemainingTicketCount() const { return lblRemainingTicketCount_; }
    const std::shared_ptr<ui::Label>& lblPrice() const { return lblPrice_; }
    const std::shared_ptr<ui::ImageView>& imgBadge() const { return imgBadge_; }
    const std::shared_ptr<ui::ImageView>& imgStart() const { return imgStart_; }
    const std::shared_ptr<ui::ImageView>& imgDirection() const { return imgDirection_; }
    const std::shared_ptr<ui::ImageView>& imgStop() const { return imgStop_; }
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ui::ImageView>& imgCellSeperator() const { return imgCellSeperator_; }

protected:
    bus_tickets_BusNumbers_TableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::Label> lblBusTime_;
    std::shared_ptr<ui::ImageView> imgStart_;
    std::shared_ptr<ui::ImageView> imgStop_;
    std::shared_ptr<ui::Label> lblStart_;
    std::shared_ptr<ui::Label> lblStop_;
    std::shared_ptr<ui::ImageView> imgDirection_;
    std::shared_ptr<ui::Label> lblBusType_;
    std::shared_ptr<ui::Label> lblRemainingTicketCount_;
    std::shared_ptr<ui::Label> lblPrice_;
    std::shared_ptr<ui::ImageView> imgBadge_;
    std::shared_ptr<ui::ImageView> imgCellSeperator_;
};

class bus_tickets_BusNumbers_ViewController : public bus_tickets_BaseViewController,
                                              public bus_tickets_PickDateViewControllerDelegate,
                                              public ui::TableViewDataSource,
                                              public ui::TableViewDelegate {
public:
    static constexpr const char* kSignInScreen = "NewLoginViewController";
    static constexpr const char* kWebScreen = "QVNewWebViewController";
    static constexpr double kRowHeight = 80;
    static constexpr double kTitleLimit = 220;
    static constexpr double kTruncatedTitleWidth = 250;
    static constexpr double kAdvertCloseDuration = 0.3;

    static std::shared_ptr<bus_tickets_BusNumbers_ViewController> create();
    std::string className() const override { return "bus_tickets_BusNumbers_ViewController"; }

    // ---- hooks ----
    std::optional<std::string> backImageName() override { return "bus_tickets_navbar_leftarrow_blue.png"; }
    std::string navBarBGImageName() override;
    bool spinnerEnabled() override { return true; }
    bool wantsTabBarTransparent() override { return true; }
    bool isOrderFlowScreen() override { return true; }
    std::shared_ptr<ui::ScrollView> mainScrollContainer() override { return contentScrollView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setupDateSection();
    void loadBusNumbers();
    void updateNoBusNumberStatus();
    void onDateContainerTapped();
    // Tag 1: the previous day; any other tag: the next day.
    void onBtnchangeDateClicked(ui::Button& sender);
    void bus_tickets_PickDateViewController_didPickDate(bus_tickets_PickDateViewController& picker,
                                                        base::Date day) override;

    // ---- the advert ----
    void reloadCurrentADData();
    void finishReloadCurrentADData(const std::optional<base::Value>& reply);
    // The advert button's action.
    void ad(ui::Button& sender);
    // The advert's close button's action.
    void OnRemvoeAdClicked(ui::Button& sender);
    // Moves every subview of the view 44 points down; nothing calls it.
    void moveSubViewDownside();
    // Does nothing: the screen asks for no server time.
    void reloadServerTimeData() {}
    // Stops the spinner; an accepted reply ("errorCode" "0", "errorMsg"
    // empty) sets currentTime from "data"."time" and reloads the list.
    void finishRequestServerTimeData(const std::optional<base::Value>& reply);
    std::int32_t currentTime() const { return currentTime_; }

    // ---- the list ----
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;

    // ---- outlets ----
    const std::shared_ptr<ui::View>& adContainerView() const { return adContainerView_; }
    const std::shared_ptr<ui::ImageView>& imgAD() const { return imgAD_; }
    const std::shared_ptr<ui::Button>& adButton() const { return adButton_; }
    const std::shared_ptr<ui::Button>& adCloseButton() const { return adCloseButton_; }
    const std::shared_ptr<ui::View>& viewDateContainer() const { return viewDateContainer_; }
    const std::shared_ptr<ui::Label>& lblDate() const { return lblDate_; }
    const std::shared_ptr<ui::Label>& lblWeekDay() const { return lblWeekDay_; }
    const std::shared_ptr<ui::Button>& btnPrevious() const { return btnPrevious_; }
    const std::shared_ptr<ui::Button>& btnNext() const { return btnNext_; }
    const std::shared_ptr<ui::TableView>& busNumbersTblView() const { return busNumbersTblView_; }
    const std::shared_ptr<ui::ImageView>& imgNoBusNumberFound() const { return imgNoBusNumberFound_; }
    const std::shared_ptr<ui::ImageView>& spinnerView() const { return spinnerView_; }
    const std::shared_ptr<ui::ImageView>& spinnerShadow() const { return spinnerShadow_; }
    const std::shared_ptr<ui::ScrollView>& contentScrollView() const { return contentScrollView_; }
    const std::optional<base::Dictionary>& adDic() const { return adDic_; }
    const std::vector<bus_tickets_bus_number>& busMutArray() const { return busMutArray_; }

    // A coach row from one entry of the reply's "data".
    static bus_tickets_bus_number busFromResidue(const base::Dictionary& entry);

protected:
    bus_tickets_BusNumbers_ViewController() = default;

private:
    void buildDateBar();
    void buildAdvert();
    void buildList();
    void buildSpinner();
    void showTitle();
    void residueArrived(const std::optional<base::Value>& reply);
    void residueFailed();
    void stopSpinner();
    void openAdvertPage(const std::string& address);

    std::shared_ptr<ui::ImageView> spinnerView_;
    std::shared_ptr<ui::ImageView> spinnerShadow_;
    std::shared_ptr<ui::View> adContainerView_;
    std::shared_ptr<ui::ImageView> imgAD_;
    std::shared_ptr<ui::Button> adButton_;
    std::shared_ptr<ui::Button> adCloseButton_;
    std::shared_ptr<ui::View> viewDateContainer_;
    std::shared_ptr<ui::Label> lblDate_;
    std::shared_ptr<ui::Label> lblWeekDay_;
    std::shared_ptr<ui::Button> btnPrevious_;
    std::shared_ptr<ui::Button> btnNext_;
    std::shared_ptr<ui::TableView> busNumbersTblView_;
    std::shared_ptr<ui::ImageView> imgNoBusNumberFound_;
    std::shared_ptr<ui::ScrollView> contentScrollView_;
    std::vector<bus_tickets_bus_number> busMutArray_;
    std::optional<base::Dictionary> adDic_;
    std::int32_t currentTime_ = 0;
    // Tells a reply of an earlier load from the current one's.
    std::uint64_t loadSerial_ = 0;
};
