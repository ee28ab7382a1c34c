#include "app/coach/screens/CoachScreens.h"

#include "app/coach/base/bus_tickets_TabBarViewController.h"
#include "app/coach/base/bus_tickets_ThemeMgr.h"
#include "app/coach/screens/CoachTicketModule.h"
#include "app/kit/nav/ScreenTable.h"

void registerCoachScreens() {
    ScreenTable::registerMaker("bus_tickets_OrderDashboard_ViewController",
                               [](const ScreenTable::Properties&) -> std::shared_ptr<ui::ViewController> {
                                   auto module = coach::makeCoachTicketModule();
                                   bus_tickets_ThemeMgr::instance()->setRootTabVC(module);
                                   return module;
                               });
}
