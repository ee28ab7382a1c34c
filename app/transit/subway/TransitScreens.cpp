/*
 * Ties screen names to functions that build the screens. Each maker creates a new screen and hands
 * over the properties it finds; for one that is not found the setter is not called, and the screen
 * keeps its own default. The names and property keys are plain strings that the compiler does not
 * check against the callers, so a changed spelling here breaks the lookup only at run time.
 * Registration has to run before a screen is asked for by name.
 */
#include "app/transit/subway/TransitScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/transit/bus/QVBusViewController.h"
#include "app/transit/bus/QVStationDetailViewController.h"
#include "app/transit/bus/detail/NewBusErrorViewController.h"
#include "app/transit/bus/detail/NewRouteDetailViewController.h"
#include "app/transit/bus/detail/NewStationDeatilViewConteoller.h"
#include "app/transit/bus/main/BusMainViewController.h"
#include "app/transit/bus/search/NewSearchViewController.h"
#include "app/transit/subway/QVSubWayViewController.h"

void registerTransitScreens() {
    // These makers ignore the properties: the screens open without input.
    ScreenTable::registerMaker("QVBusViewController",
                               [](const ScreenTable::Properties&) { return QVBusViewController::create(); });
    ScreenTable::registerMaker("QVSubWayViewController",
                               [](const ScreenTable::Properties&) { return QVSubWayViewController::create(); });
    ScreenTable::registerMaker("QVStationDetailViewController",
                               [](const ScreenTable::Properties&) { return QVStationDetailViewController::create(); });
    // Already covers the bus service's screens, so a caller of this function need not call the
    // other as well.
    registerBusServiceScreens();
}

void registerBusServiceScreens() {
    ScreenTable::registerMaker("BusMainViewController",
                               [](const ScreenTable::Properties&) { return BusMainViewController::create(); });
    ScreenTable::registerMaker("NewSearchViewController", [](const ScreenTable::Properties& properties) {
        auto screen = NewSearchViewController::create();
        // The test is for presence, not for the value: a given false is still passed on.
        if (auto route = properties.findBool("isRouteSeach")) screen->setIsRouteSeach(*route);
        // Likewise, a given but empty text reaches the screen.
        if (const std::string* text = properties.findString("searchContent")) screen->setSearchContent(*text);
        return screen;
    });
    ScreenTable::registerMaker("NewStationDeatilViewConteoller", [](const ScreenTable::Properties& properties) {
        auto screen = NewStationDeatilViewConteoller::create();
        if (const std::string* id = properties.findString("noteGuid")) screen->setNoteGuid(*id);
        // Independent of "noteGuid": a caller may give the identifier, the record, both or
        // neither.
        if (const base::Dictionary* record = properties.findDictionary("stationDic")) screen->setStationDic(*record);
        return screen;
    });
    ScreenTable::registerMaker("NewBusErrorViewController", [](const ScreenTable::Properties& properties) {
        auto screen = NewBusErrorViewController::create();
        // The three texts are separate too, so a report screen can open with only some of them
        // set.
        if (const std::string* type = properties.findString("typeError")) screen->setTypeError(*type);
        if (const std::string* key = properties.findString("keyError")) screen->setKeyError(*key);
        if (const std::string* name = properties.findString("displayContent")) screen->setDisplayContent(*name);
        return screen;
    });
    ScreenTable::registerMaker("NewRouteDetailViewController", [](const ScreenTable::Properties& properties) {
        auto screen = NewRouteDetailViewController::create();
        if (const std::string* id = properties.findString("routeGuid")) screen->setRouteGuid(*id);
        // Goes through findBool like "isRouteSeach", so false and absent stay distinct up to this
        // point.
        if (auto fromStop = properties.findBool("detailBool")) screen->setDetailBool(*fromStop);
        return screen;
    });
}
