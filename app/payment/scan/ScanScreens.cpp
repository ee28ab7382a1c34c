/*
 * Registers a maker that builds a new scanner for each request and treats a missing "showScanView"
 * property as false.
 */
#include "app/payment/scan/ScanScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/payment/scan/ScanBarCodeController.h"

void registerScanScreens() {
    ScreenTable::registerMaker("ScanBarCodeController", [](const ScreenTable::Properties& properties) {
        auto scanner = ScanBarCodeController::init();
        const base::Value* show = properties.find("showScanView");
        scanner->setShowScanView(show && show->boolValue());
        return scanner;
    });
}
