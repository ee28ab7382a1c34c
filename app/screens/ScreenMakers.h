#pragma once

// Fills the kit's screen table with the screens of every library the
// application links, at start-up, before the application launches.
void registerScreenMakers();

// Adds the features' handlers of incoming addresses to the application's
// open-URL chain, after the shell's own (the application delegate's), at
// start-up beside the screen table.
void installURLHandlers();
