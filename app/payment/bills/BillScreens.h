#pragma once

// Adds the bill payment home to the kit's screen table. No screen of the
// application opens it; it is reachable by name:
//   "LifePayMainViewController"  no properties.
void registerBillScreens();
