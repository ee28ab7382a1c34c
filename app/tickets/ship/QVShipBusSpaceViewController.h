#pragma once

// The vehicle order form, titled "舱位", with fixed sample content: the
// sample sailing, the vehicle section ("轿车", "单次预定限票5张", a sample
// plate row, the add button opening the vehicle list), the collector
// section (a sample row, the add button opening the collector chooser,
// which gives nothing back), the phone field with the address book, and
// the bottom bar with the total "1960" whose "提交订单" opens the sample
// payment screen. Nothing is sent; no screen links here yet. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/tickets/ship/ShipContactPicking.h"
#include "app/tickets/ship/ShipOrderLook.h"
#include "app/tickets/ship/ShipScreen.h"
#include "app/tickets/ship/models/QVShipCustomerModel.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/textinput/TextField.h"

class QVShipBusSpaceViewController : public ShipScreen,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ShipContactPicking {
public:
    static constexpr const char* kTitle = "舱位";
    static constexpr const char* kSampleTotal = "1960";
    static constexpr double kBottomBarHeight = 49;

    static std::shared_ptr<QVShipBusSpaceViewController> create();
    std::string className() const override { return "QVShipBusSpaceViewController"; }

    // The sailing both vehicle screens show.
    static ship::SailingPanelText sampleSailing();

    // The tapped vehicle fare, handed over by the screen that pushes the
    // form; kept, not read: the form shows its sample whatever it is.
    const std::shared_ptr<QVShipCarModel>& carModel() const { return carModel_; }
    void setCarModel(std::shared_ptr<QVShipCarModel> carModel) { carModel_ = std::move(carModel); }

    std::optional<std::string> titleNav() override { return std::string(kTitle); }
    void viewDidLoad() override;

    void addCar();
    void addGetTicketPeople();
    void selectContact();
    void submitOrder();

    const std::shared_ptr<ui::TableView>& shipTicketOrderT() const { return shipTicketOrderT_; }
    const std::shared_ptr<ui::TextField>& phoneT() const { return phoneT_; }
    const std::shared_ptr<ui::Label>& totalPriceContentL() const { return totalPriceContentL_; }

    // ---- table ----
    long numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long numberOfRowsInSection(ui::TableView&, long) override { return 1; }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long section) override;
    std::optional<double> heightForFooterInSection(ui::TableView&, long) override { return 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, long section) override;

private:
    QVShipBusSpaceViewController() = default;
    ui::ViewController& contactScreen() override { return *this; }
    ui::TextField& contactPhoneField() override { return *phoneT_; }

    std::shared_ptr<ui::TableView> shipTicketOrderT_;
    std::shared_ptr<ui::TextField> phoneT_;
    std::shared_ptr<ui::Label> totalPriceContentL_;
    std::shared_ptr<QVShipCarModel> carModel_;
};
