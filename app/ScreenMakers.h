#pragma once

// Fills the kit's screen table with the screens of every library the
// application links, at start-up, before the application launches.
void registerScreenMakers();
