#pragma once

// Adds the ticket screens that others open by class name to the kit's
// screen table: "QVTicketHomeViewController", the ticket hub the home page
// opens for the module "coach", and "shipTicket", the ship-ticket module
// (its tab container, registered with the ticket theme manager), and
// "QVShipViewController", the ship search form that is its first tab.
void registerTicketsScreens();
