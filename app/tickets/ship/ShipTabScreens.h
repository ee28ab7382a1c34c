#pragma once

// Registers in the screen table the ship module's second and third tabs
// ("QVMyShipOrderViewController", "QVShipTipViewController"), which the
// module's container makes by name, and the vehicle screens that only a
// name opens ("QVShipBusSpaceViewController", "QVGeneralCarViewController").
void registerShipTabScreens();
