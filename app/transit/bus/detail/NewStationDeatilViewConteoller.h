#pragma once

// One bus stop as the bus service reports it on opening: the strip with its
// address and short text, then one card per line calling there with how far
// its next bus is. A card opens the line's detail (by name in the screen
// table, with "detailBool"). The bar's right button opens a menu: favourite
// (a toggle on the server, or the sign-in screen when nobody is signed in)
// and the error report about the stop. Back returns to the bus main screen
// when it is on the stack, else pops this screen.

#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/transit/bus/detail/BusRouteCell.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"

class QvbvLocalMagnder;

class NewStationDeatilViewConteoller : public BaseOfBelvoViewController, public BusCardList {
public:
    static constexpr long kSaveTag = 61;
    static constexpr long kReportTag = 62;
    static constexpr double kStripHeight = 50;

    static std::shared_ptr<NewStationDeatilViewConteoller> create();
    ~NewStationDeatilViewConteoller() override;
    std::string className() const override { return "NewStationDeatilViewConteoller"; }

    void setNoteGuid(std::string id) { noteGuid_ = std::move(id); }
    void setStationDic(base::Dictionary record) { stationDic_ = std::move(record); }
    const std::string& noteGuid() const { return noteGuid_; }
    const base::Dictionary& stationDic() const { return stationDic_; }

    void viewDidLoad() override;
    void leftButtonPressed(ui::Button& sender) override;
    // The bar's right button: shows or hides the menu.
    void rightClickEvent();
    // The menu's buttons, by tag.
    void ClickEventClick(ui::Button& sender);

    const base::Array& myDataArray() const { return myDataArray_; }
    const base::Dictionary& infoDic() const { return infoDic_; }
    const std::shared_ptr<ui::TableView>& stationTableView() const { return stationTableView_; }
    const std::shared_ptr<ui::View>& topStrip() const { return topStrip_; }
    const std::shared_ptr<ui::View>& rightView() const { return rightView_; }
    const std::shared_ptr<ui::Button>& saveBtn() const { return saveBtn_; }
    const std::shared_ptr<ui::Button>& jubaoBtn() const { return jubaoBtn_; }
    const std::shared_ptr<QvbvLocalMagnder>& locak() const { return locak_; }
    const std::string& locationLat() const { return locationLat_; }
    const std::string& locationLng() const { return locationLng_; }
    long is_favorite() const { return is_favorite_; }
    // The screen's progress HUD ("正在加载。。。") is the base's.
    const std::shared_ptr<ProgressPanel>& publicProgress() const { return weatherProgress_; }

    long numberOfSectionsInTableView(ui::TableView&) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    NewStationDeatilViewConteoller() = default;

private:
    void requestDetail();
    void finishDetail(const std::optional<base::Value>& reply);
    void buildTopStrip();
    void buildMenu();
    void toggleFavourite();
    void openReport();

    std::string noteGuid_;
    base::Dictionary stationDic_;
    std::string locationLat_;
    std::string locationLng_;
    std::shared_ptr<QvbvLocalMagnder> locak_;
    base::Dictionary infoDic_;
    base::Array myDataArray_;
    long is_favorite_ = 0;
    std::shared_ptr<ui::TableView> stationTableView_;
    std::shared_ptr<ui::View> topStrip_;
    std::shared_ptr<ui::View> rightView_;
    std::shared_ptr<ui::Button> saveBtn_;
    std::shared_ptr<ui::Button> jubaoBtn_;
};
