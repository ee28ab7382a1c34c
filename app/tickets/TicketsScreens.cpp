#include "app/tickets/TicketsScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/tickets/flight/QVAirWeatherDetailViewController.h"
#include "app/tickets/flight/QVPlaneDetailViewController.h"
#include "app/tickets/flight/QVPlaneNumberSearchViewController.h"
#include "app/tickets/hub/QVTicketHomeViewController.h"
#include "app/tickets/hub/ShipTicketModule.h"
#include "app/tickets/ship/ShipTabScreens.h"
#include "app/tickets/ship/QVShipViewController.h"
#include "app/tickets/train/QVTrainOnSaleViewController.h"
#include "app/tickettabs/bus_tickets_TabBarViewController.h"
#include "app/tickettabs/bus_tickets_ThemeMgr.h"

void registerTicketsScreens() {
    ScreenTable::registerMaker("QVTicketHomeViewController",
                               [](const ScreenTable::Properties&) { return QVTicketHomeViewController::create(); });
    // The ship-ticket module as the hub's shipTicket makes it, for whoever
    // opens it by name; the opener presents it.
    ScreenTable::registerMaker("shipTicket", [](const ScreenTable::Properties&) -> std::shared_ptr<ui::ViewController> {
        auto module = tickets::makeShipTicketModule();
        bus_tickets_ThemeMgr::instance()->setRootTabVC(module);
        return module;
    });
    // The ship search form, the first tab of the ship module.
    ScreenTable::registerMaker("QVShipViewController",
                               [](const ScreenTable::Properties&) { return QVShipViewController::create(); });
    // The flight detail, the air-ticket lookup, the flight-city weather
    // and the ticket outlets, which the flight and train screens and the
    // airport weather search open by name.
    ScreenTable::registerMaker("QVPlaneDetailViewController", [](const ScreenTable::Properties& properties) {
        return QVPlaneDetailViewController::fromProperties(properties);
    });
    ScreenTable::registerMaker("QVPlaneNumberSearchViewController",
                               [](const ScreenTable::Properties&) { return QVPlaneNumberSearchViewController::create(); });
    ScreenTable::registerMaker("QVAirWeatherDetailViewController", [](const ScreenTable::Properties& properties) {
        return QVAirWeatherDetailViewController::fromProperties(properties);
    });
    ScreenTable::registerMaker("QVTrainOnSaleViewController",
                               [](const ScreenTable::Properties&) { return QVTrainOnSaleViewController::create(); });
    // The ship module's other tabs, and the vehicle screens opened by name.
    registerShipTabScreens();
}
