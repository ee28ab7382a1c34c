#pragma once

#include <chrono>

namespace window {

class ScreenWindow;

// Runs the main loop on the real clock with the window until the window is
// closed (its close button, or SIGINT/SIGTERM, which SDL turns into a
// quit), then ends the application as the phone does (endApplication).
// Each turn takes the window's events, runs the main loop's ready work in
// the mode the application is in (tracking while a scroll view is dragged)
// and draws a frame when one is due; then it waits for a post, the next
// timer or the next frame, but at most kEventPollInterval, since SDL offers
// nothing to wait on for its events.
void runWindow(ScreenWindow& window);

inline constexpr std::chrono::milliseconds kEventPollInterval{8};

// Ends the application the way the phone does when it is closed: the
// delegate and the observers hear will-terminate, settings still to be
// written are written, and the main loop runs until the work they started
// (cache files written on worker queues) is done, for at most `grace`.
void endApplication(std::chrono::steady_clock::duration grace = std::chrono::seconds(3));

}  // namespace window
