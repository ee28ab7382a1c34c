#pragma once

// Registers the transfer planning with the bus screens: the place search
// in the screen table ("NewTransferSearchViewController", property
// "fromBool"), the plan detail ("NewTransferDetailViewConrtroller",
// properties "collectDic" and "stepsArray"), the route map
// ("TransferMapViewController") and the transfer pane as the bus screens'
// third page.
void registerTransferScreens();
