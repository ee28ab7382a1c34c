#pragma once

// Adds the code scanner's screens that others open by class name to the
// kit's screen table: "ScanBarCodeController", the screen the home page
// opens for the module "qrcode" (property "showScanView": scan at once).
void registerScanScreens();
