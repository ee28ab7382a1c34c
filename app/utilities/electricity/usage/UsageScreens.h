#pragma once

// Registers the usage reports, the bills and the tariff screens by class
// name: "JiBaobiaoViewController", "YueBaobiaoViewController",
// "ElectrictyBillsViewController" and "GridTariffViewController". No control
// of the system opens them; they are reachable by name only.
void registerUsageScreens();
