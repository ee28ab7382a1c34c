#include "app/shell/launch/ReleaseUpgrade.h"

#include "app/account/record/InforResource.h"
#include "app/network/VekOauthCommon.h"
#include "app/storage/DataBase.h"
#include "app/storage/Resource.h"
#include "app/util/Util.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SearchPaths.h"

namespace {

std::string documentsDatabasePath() {
    return fnd::stringByAppendingPathComponent(fnd::documentsDirectory(), ReleaseUpgrade::kDatabaseFileName);
}

}  // namespace

void ReleaseUpgrade::upgrade() {
    const std::string version = Util::appVersion();
    if (version == "2.0" && needUpgradInVersion2()) upgradeActionInVersion2();
    // Recorded whatever the migration managed.
    Util::setPersonalInfoValue(base::Value(version), kSavedVersionKey);
}

bool ReleaseUpgrade::needUpgradInVersion2() {
    return fnd::FileManager::defaultManager().fileExistsAtPath(documentsDatabasePath());
}

bool ReleaseUpgrade::needUpgrad() {
    auto saved = Util::personalInfoValueForKey(kSavedVersionKey);
    return saved && saved->description() != Util::appVersion();
}

void ReleaseUpgrade::upgradeActionInVersion2() {
    auto& files = fnd::FileManager::defaultManager();
    const std::string caches = fnd::cachesDirectory();
    // Copy and removal failures leave the data where it was; the launch
    // goes on either way.
    files.copyItemAtPath(documentsDatabasePath(), fnd::stringByAppendingPathComponent(caches, kDatabaseFileName));
    files.removeItemAtPath(documentsDatabasePath());

    if (auto db = Resource::sharedResource()->db()) {
        db->deleteOutDateNews();
        db->vacuumDataBase();
    }
    movePasswordToKeychain();
}

// Versions before 2.0 kept the password in clear in the personal-information
// file; it becomes its MD5 hex, kept in the keychain like every password
// digest, and leaves the file.
void ReleaseUpgrade::movePasswordToKeychain() {
    const std::string path = InforResource::dataFilePath(InforResource::kPersonalInfoFileName);
    auto values = fnd::dictionaryWithContentsOfFile(path);
    if (!values) return;
    const std::string* password = values->findString("password");
    if (!password || password->empty()) return;
    if (!InforResource::setSecretValue(VekOauthCommon::md5HexDigest(base::Value(*password)), "password")) return;
    // The file is written without its secret keys.
    InforResource::writePersonalInfoFile(*values);
}
