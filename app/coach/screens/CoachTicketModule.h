#pragma once

// The coach-ticket module: the ticket tab container with the tab "在线订单"
// ("bus_tickets_tabbar_order"), a navigation stack around the search
// dashboard, selected; "我的订单" around the orders hub and "购票须知"
// ("bus_tickets_tabbar_kb") around the knowledge dashboard. The tab bar gets the module's class-wide look (white
// border, 49 points high, bold 10-point titles, grey and light blue). The
// opener presents it and registers it with the theme manager. Main thread.

#include <memory>

class bus_tickets_TabBarViewController;

namespace coach {

std::shared_ptr<bus_tickets_TabBarViewController> makeCoachTicketModule();

}  // namespace coach
