#pragma once

// Adds the ticket screens that others open by class name to the kit's
// screen table: "QVTicketHomeViewController", the ticket hub the home page
// opens for the module "coach", and "shipTicket", the ship-ticket module
// (its tab container, registered with the ticket theme manager);
// "QVShipViewController", the ship search form that is its first tab; the
// flight detail "QVPlaneDetailViewController" ("model": the flight's reply
// object, "timerStr", "startModel", "endModel") and the flight-city weather
// "QVAirWeatherDetailViewController" ("planeCityStr", "cityS": rows of
// {"city", "spell"}).
void registerTicketsScreens();
