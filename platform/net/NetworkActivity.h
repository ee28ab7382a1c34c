#pragma once

namespace net {

// The application's network-activity flag (networkActivityIndicatorVisible,
// which the status bar shows) and a count of the loads in progress. Safe from
// any thread.
enum class Visible { No, Yes };

class NetworkActivity {
public:
    static void setIndicatorVisible(Visible visible);
    static bool isIndicatorVisible();
    // Connections and blocking sends that have started and not yet ended.
    static int loadsInProgress();

    // Called by the loaders.
    static void loadStarted();
    static void loadEnded();
};

}  // namespace net
