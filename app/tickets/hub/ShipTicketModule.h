#pragma once

// The ship-ticket module: a ticket tab container with three tabs, each a
// navigation stack around one ship screen opened by class name: the
// search form "在线订单", my ship orders "我的订单" and the purchase notes
// "购票须知"; the first is selected. Making it records the analytics event
// "船票" / "票务" and sets the tab bar's class-wide look (white border,
// 49 points high, bold 10-point titles, grey and light blue). The opener
// presents it and registers it with the theme manager. Main thread.

#include <memory>

class bus_tickets_TabBarViewController;

namespace tickets {

inline constexpr const char* kShipTicketEvent = "船票";
inline constexpr const char* kShipTicketEventLabel = "票务";

std::shared_ptr<bus_tickets_TabBarViewController> makeShipTicketModule();

}  // namespace tickets
