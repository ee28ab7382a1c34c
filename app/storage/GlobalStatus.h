#pragma once

// The process-wide host of the old JSON web service (currentWSHost) and the
// grid-channel state that moves it: while the user is inside the
// electricity service's notice channel the service is reached at the
// power-grid notice host. Changed on the main thread; the host is published
// whole, so worker threads may read it at any time.

#include <string>
#include <string_view>

class GlobalStatus {
public:
    // The old API host, the power-grid notice host and the service's test
    // host: server settings, without their scheme.
    static std::string oldApiHost();
    static std::string gridHost();
    static std::string testHost();

    static std::string currentWSHost();
    // The configured base address (scheme and host, no trailing "/") of
    // the current host; plain http for a host that no setting names.
    static std::string currentWSBaseAddress();
    static void setCurrentWSHost(std::string host);

    static void enterGridChannel();
    static void leaveGridChannel();
    static void leaveGridChannelForTemp();
    static void enterGridChannleFromTemp();
    static bool stayInGridChannel();
    // Restores the saved host when it is one of the two normal hosts.
    static void switchHostToNormal();
    static void switchHostToGridServer();

    // Back to the starting state: outside the channel, the old API host.
    static void reset();
};
