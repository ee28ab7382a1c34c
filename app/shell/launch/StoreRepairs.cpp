#include "app/shell/launch/StoreRepairs.h"

#include "app/account/record/InforResource.h"
#include "app/utilities/WeatherStores.h"
#include "platform/foundation/DamagedFiles.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/SearchPaths.h"

namespace {

// Saves interrupted by the end of their process leave temporary files beside
// their targets: under the root, and beside a keychain kept elsewhere (only
// its own: the folder may be shared).
void removeInterruptedSaves() {
    const std::string root = fnd::homeDirectory();
    fnd::removeInterruptedSaves(root);
    const std::string keychain = fnd::Keychain::path();
    if (keychain.rfind(root + "/", 0) != 0) fnd::removeInterruptedSavesOf(keychain);
}

// The weather stores check their files at their first opening; only files
// already there are opened, so a start makes none.
void checkWeatherStores() {
    auto& files = fnd::FileManager::defaultManager();
    const std::string documents = fnd::documentsDirectory();
    if (files.fileExistsAtPath(fnd::stringByAppendingPathComponent(documents, "Weather.db"))) {
        WeatherAllCityCache cities;
    }
    if (files.fileExistsAtPath(fnd::stringByAppendingPathComponent(documents, "WeatherUserStore.db"))) {
        WeatherUserStoreCache followed;
    }
}

}  // namespace

StoreRepairs StoreRepairs::atStart() {
    removeInterruptedSaves();
    StoreRepairs repairs;
    const bool wasSignedIn = InforResource::signedInUser() != nullptr;
    const bool keychainLost = fnd::Keychain::repairIfDamaged();
    const bool recordLost = InforResource::repairIfDamaged();
    // Without its password digests the sign-in cannot go on.
    if (keychainLost && wasSignedIn) InforResource::logOut();
    repairs.signedOut = (keychainLost && wasSignedIn) || recordLost;
    checkWeatherStores();
    repairs.damagedFiles = fnd::DamagedFiles::take();
    return repairs;
}
