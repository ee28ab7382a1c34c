#pragma once

// Registers the water screens that others open by class name: the bill
// query "ShuiWuSearchViewController" and the payment outlets
// "ShuiWuNotilViewController".
void registerWaterScreens();
