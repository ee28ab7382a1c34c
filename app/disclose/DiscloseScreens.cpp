#include "app/disclose/DiscloseScreens.h"

#include "app/disclose/screens/DiscloseMainViewController.h"
#include "app/kit/nav/ScreenTable.h"

void registerDiscloseScreens() {
    ScreenTable::registerMaker("DiscloseMainViewController",
                               [](const ScreenTable::Properties&) { return DiscloseMainViewController::create(); });
}
