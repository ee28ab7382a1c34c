#pragma once

// What the ticket modules' tab container (bus_tickets_TabBarViewController)
// and their theme manager ask of a screen shown in a tab. The ticket screen
// base answers it; a screen without it keeps its own tab item, lays out
// above the bar, is not told its container and is never left in place when
// the container comes back on screen. Main thread.

#include <memory>

class bus_tickets_TabBarItem;

class bus_tickets_TabScreen {
public:
    virtual ~bus_tickets_TabScreen() = default;

    // A screen in the middle of an order (the order form and check, the
    // schedules, a payment): coming back to the module's tab container
    // leaves it in place instead of resetting the tab to its first screen.
    virtual bool isOrderFlowScreen() { return false; }

    // The item that stands for the screen in the bar when the screen holds
    // one of its own; none: the bar shows the screen's tab item.
    virtual std::shared_ptr<bus_tickets_TabBarItem> heldTabItem() { return nullptr; }
    // Takes the item the theme manager made for the screen; false when the
    // screen holds none, and the item goes to its tab item.
    virtual bool holdTabItem(const std::shared_ptr<bus_tickets_TabBarItem>&) { return false; }
    // The screen lays out under the bar (full screen, or under a see-through
    // bar) instead of above it.
    virtual bool laysOutUnderTabBar() { return false; }
    // The container names itself to the screen as it fits it
    // (bus_tickets_TabBarViewController::bus_tickets_tabBarViewController).
    virtual bool learnsItsContainer() { return false; }
};
