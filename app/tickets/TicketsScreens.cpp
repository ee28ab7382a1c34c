#include "app/tickets/TicketsScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/tickets/hub/QVTicketHomeViewController.h"

void registerTicketsScreens() {
    ScreenTable::registerMaker("QVTicketHomeViewController",
                               [](const ScreenTable::Properties&) { return QVTicketHomeViewController::create(); });
}
