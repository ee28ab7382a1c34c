#pragma once

// Registers the coach module in the screen table: the name of its search
// dashboard ("bus_tickets_OrderDashboard_ViewController") makes the module's
// tab container with the dashboard in its tab "在线订单" and registers it
// with the theme manager; the opener presents it. The order form (which
// takes the coach and the passenger as records: "bus", "destinationCode",
// "passenger"), the order check and the passenger manager are registered by
// their names too, and
// so are the orders hub, the order list and the order detail (with
// "barTag", "shareBool" and "hidesBottomBarWhenPushed").
void registerCoachScreens();
