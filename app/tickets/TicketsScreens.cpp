#include "app/tickets/TicketsScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/tickets/flight/QVAirWeatherDetailViewController.h"
#include "app/tickets/flight/QVPlaneDetailViewController.h"
#include "app/tickets/hub/QVTicketHomeViewController.h"
#include "app/tickets/hub/ShipTicketModule.h"
#include "app/tickets/ship/ShipTabScreens.h"
#include "app/tickets/ship/QVShipViewController.h"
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
    // The flight detail and the flight-city weather, which the airport
    // weather search opens by name.
    ScreenTable::registerMaker("QVPlaneDetailViewController", [](const ScreenTable::Properties& properties) {
        return QVPlaneDetailViewController::fromProperties(properties);
    });
    ScreenTable::registerMaker("QVAirWeatherDetailViewController", [](const ScreenTable::Properties& properties) {
        return QVAirWeatherDetailViewController::fromProperties(properties);
    });
    // The ship module's other tabs, and the vehicle screens opened by name.
    registerShipTabScreens();
}
