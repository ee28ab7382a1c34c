/*
 * Ties four screen names to factory functions in ScreenTable, so that code holding only a name can
 * make the screen. Each factory ignores the properties it is given and calls the class's own
 * create(), so values passed along with a name have no effect here. A caller's name must match the
 * registered string letter for letter.
 */
#include "app/tickets/ship/ShipTabScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/tickets/ship/QVGeneralCarViewController.h"
#include "app/tickets/ship/QVMyShipOrderViewController.h"
#include "app/tickets/ship/QVShipBusSpaceViewController.h"
#include "app/tickets/ship/QVShipTipViewController.h"

void registerShipTabScreens() {
    ScreenTable::registerMaker("QVMyShipOrderViewController",
                               [](const ScreenTable::Properties&) { return QVMyShipOrderViewController::create(); });
    ScreenTable::registerMaker("QVShipTipViewController",
                               [](const ScreenTable::Properties&) { return QVShipTipViewController::create(); });
    // The vehicle order form: no screen links to it yet.
    ScreenTable::registerMaker("QVShipBusSpaceViewController",
                               [](const ScreenTable::Properties&) { return QVShipBusSpaceViewController::create(); });
    ScreenTable::registerMaker("QVGeneralCarViewController",
                               [](const ScreenTable::Properties&) { return QVGeneralCarViewController::create(); });
}
