#pragma once

// Fills the kit's screen table with the screens of every library the
// application links, at start-up, before the application launches.
void registerScreenMakers();

// Adds the features' handlers of incoming addresses to the application's
// open-URL chain, after the shell's own (the application delegate's), at
// start-up beside the screen table.
void installURLHandlers();

// A page the backend serves, as the QR code the camera stand-in sees: a
// person scanning in the window reads it as from a printed poster.
inline constexpr const char* kCameraSceneLink = "http://old.quvimarsk.test/scan/page.html";
