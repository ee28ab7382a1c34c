#pragma once

#include <string>

// Migrates the local data when a given application version first runs and
// records the version that ran last ("current_saved_version" of the
// personal-information file). Run once per launch, before the window is
// built. Main thread only.
class ReleaseUpgrade {
public:
    static constexpr const char* kSavedVersionKey = "current_saved_version";
    static constexpr const char* kDatabaseFileName = "db.sqlite";

    static void upgrade();
    // Whether the database still lies in the Documents folder, where
    // versions before 2.0 kept it.
    static bool needUpgradInVersion2();
    // Moves the database to the caches folder, prunes and compacts it, and
    // moves a stored plain password into the keychain as its digest.
    static void upgradeActionInVersion2();
    // Whether a version ran before and it differs from the running one.
    static bool needUpgrad();

private:
    static void movePasswordToKeychain();
};
