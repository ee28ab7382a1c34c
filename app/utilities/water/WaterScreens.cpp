#include "app/utilities/water/WaterScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/utilities/water/ShuiWuSearchViewController.h"

void registerWaterScreens() {
    ScreenTable::registerMaker("ShuiWuSearchViewController",
                               [](const ScreenTable::Properties&) { return ShuiWuSearchViewController::create(); });
}
