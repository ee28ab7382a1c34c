/*
 * Registers a maker for each usage screen under its class name, so that the screen table can build
 * it on request.
 */
#include "app/utilities/electricity/usage/UsageScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/utilities/electricity/usage/ElectrictyBillsViewController.h"
#include "app/utilities/electricity/usage/GridTariffViewController.h"
#include "app/utilities/electricity/usage/UsageReports.h"

namespace {

// Screen must offer kClassName and a static create(). The maker ignores the properties it is
// handed and builds a new screen on each call.
template <class Screen>
void registerPlainScreen() {
    ScreenTable::registerMaker(Screen::kClassName, [](const ScreenTable::Properties&) -> std::shared_ptr<ui::ViewController> {
        return Screen::create();
    });
}

}  // namespace

void registerUsageScreens() {
    registerPlainScreen<JiBaobiaoViewController>();
    registerPlainScreen<YueBaobiaoViewController>();
    registerPlainScreen<ElectrictyBillsViewController>();
    registerPlainScreen<GridTariffViewController>();
}
