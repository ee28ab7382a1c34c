#pragma once

// The limits of the application's SQLite files (the database and the small
// stores): how long a statement waits for another connection's lock before
// it gives up as busy. A save that gives up reports failure and leaves no
// transaction open.

class StorageLimits {
public:
    static constexpr int kDefaultBusyTimeoutMilliseconds = 5000;

    static int busyTimeoutMilliseconds();
    // Tests shorten the wait so that a lock held on purpose fails at once.
    static void setBusyTimeoutMilliseconds(int milliseconds);
};
