#include "app/utilities/water/WaterScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/utilities/water/ShuiWuNotilViewController.h"
#include "app/utilities/water/ShuiWuSearchViewController.h"

void registerWaterScreens() {
    ScreenTable::registerMaker("ShuiWuSearchViewController",
                               [](const ScreenTable::Properties&) { return ShuiWuSearchViewController::create(); });
    // The payment outlets nearby: reachable by name only (the water menus
    // that open them are not built).
    ScreenTable::registerMaker(ShuiWuNotilViewController::kClassName,
                               [](const ScreenTable::Properties&) { return ShuiWuNotilViewController::create(); });
}
