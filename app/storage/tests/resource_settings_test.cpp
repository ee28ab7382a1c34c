/*
 * Checks what the application keeps between runs: the shared resource object with its font level
 * in "r.plist", the settings held in the user defaults, and the device UUID kept in the keychain
 * as well. A restart is acted out in two ways. Freeing the shared resource makes the next use read
 * the file again, and simulateRestart leaves only what was persisted. The settings objects hold no
 * values themselves, so separate instances see each other's writes.
 */
#include <gtest/gtest.h>

#include "app/storage/QVDataSingleton.h"
#include "app/util/Util.h"
#include "platform/base/Text.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "app/storage/tests/StorageFixture.h"

namespace {

// The base fixture frees the shared resource after each test, so a test starts without one.
class ResourceTest : public StorageFixture {};

}  // namespace

TEST_F(ResourceTest, TheSharedObjectExistsFromFirstUseUntilFreed) {
    EXPECT_TRUE(Resource::isNull());
    auto shared = Resource::sharedResource();
    EXPECT_FALSE(Resource::isNull());
    EXPECT_EQ(Resource::sharedResource(), shared);
    ASSERT_TRUE(shared->db());
    EXPECT_TRUE(shared->db()->isOpen());
    // The test's own handle is dropped before freeResource, so it does not keep the old object
    // alive.
    shared.reset();
    Resource::freeResource();
    EXPECT_TRUE(Resource::isNull());
}

TEST_F(ResourceTest, FontSizesStepThroughTheLevelsAndTheLevelSurvivesAFreshObject) {
    auto resource = Resource::sharedResource();
    EXPECT_EQ(resource->fontSize(), 16);
    std::vector<std::int64_t> sizes;
    for (int i = 0; i < 6; ++i) {
        resource->changeFontSize();
        sizes.push_back(resource->fontSize());
    }
    // Six levels in a ring: starting from 16 at level 0, the fifth step reaches 14 and the sixth
    // returns to 16.
    EXPECT_EQ(sizes, (std::vector<std::int64_t>{18, 20, 22, 24, 14, 16}));

    resource->changeFontSize();
    resource->saveData();
    resource.reset();
    Resource::freeResource();
    EXPECT_EQ(Resource::sharedResource()->fontSize(), 18);
    auto stored = fnd::dictionaryWithContentsOfFile(*Util::documentFilePath("r.plist"));
    ASSERT_TRUE(stored);
    // The file stores the level, not the size: level 1 stands for size 18.
    EXPECT_EQ(stored->findInt("kFontLevel"), 1);
}

TEST_F(ResourceTest, TheLevelReachesTheFileOnSaveResourceAndWhenTheObjectIsFreed) {
    const std::string path = *Util::documentFilePath("r.plist");
    // Gives nothing both when there is no readable file and when the file lacks the key. It reads
    // the disk afresh each time, so it shows what was saved and not what the object holds.
    auto storedLevel = [&] {
        auto stored = fnd::dictionaryWithContentsOfFile(path);
        return stored ? stored->findInt("kFontLevel") : std::nullopt;
    };
    Resource::saveResource();  // no shared object: nothing is written
    EXPECT_FALSE(storedLevel());

    auto resource = Resource::sharedResource();
    resource->changeFontSize();
    EXPECT_FALSE(storedLevel());  // changing the level writes nothing
    Resource::saveResource();
    EXPECT_EQ(storedLevel(), 1);

    // Moves from the saved level 1 to 2 without saving, so a 2 in the file can only come from
    // freeing the object.
    resource->changeFontSize();
    resource.reset();
    Resource::freeResource();
    EXPECT_EQ(storedLevel(), 2);
    EXPECT_EQ(Resource::sharedResource()->fontSize(), 20);
}

TEST_F(ResourceTest, AnUnreadableSettingsFileStartsEmptyAtTheFirstLevelAndIsRewrittenOnSave) {
    const std::string path = *Util::documentFilePath("r.plist");
    // Bytes that are no property list, and a property list that is no dictionary.
    for (const std::string& bytes : {std::string("\x00\xFFnot a plist"),
                                     std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array><integer>3</integer></array></plist>)")}) {
        SCOPED_TRACE(bytes);
        // Written before sharedResource is called, because the settings are read when the object
        // is created.
        ASSERT_TRUE(fnd::writeDataToFile(std::string_view(bytes), path, fnd::Atomically::Yes));
        auto resource = Resource::sharedResource();
        EXPECT_TRUE(resource->dic().empty());
        EXPECT_EQ(resource->fontLevel(), 0);
        EXPECT_EQ(resource->fontSize(), 16);

        resource->changeFontSize();
        resource->saveData();
        auto stored = fnd::dictionaryWithContentsOfFile(path);
        ASSERT_TRUE(stored);
        // The save replaced the unusable content with a proper dictionary holding the new level.
        EXPECT_EQ(stored->findInt("kFontLevel"), 1);
        resource.reset();
        // Without this the next pass would get the same object again and never read its own file.
        Resource::freeResource();
    }
}

TEST_F(ResourceTest, SettingsHaveTheirDefaultsUntilSetAndPersistAcrossARestart) {
    auto& settings = QVDataSingleton::getInstance();
    // An unset version is reported as no value, while the unset texts below read as empty strings
    // or a fixed default.
    EXPECT_EQ(settings.localAppVersion(), std::nullopt);
    EXPECT_FALSE(settings.customize_skin());
    EXPECT_EQ(settings.gameCenterToken(), "");
    EXPECT_EQ(settings.bdChannelID(), "");
    EXPECT_EQ(settings.bdUser_ID(), "");
    EXPECT_EQ(settings.busTicketFromSaveTime(), "2014-01-01");
    EXPECT_EQ(settings.lifeURL(), QVDataSingleton::kDefaultLifeURL);
    EXPECT_EQ(settings.qvPay_Domain(), QVDataSingleton::kDefaultQvPayDomain);

    settings.setLocalAppVersion("2.1");
    settings.setCustomize_skin(true);
    settings.setBusTicketFrom(R"([{"name":"南站"}])");
    // Writing by key name reaches the same stored value as the typed getter, which is checked
    // after the restart.
    settings.setValue(base::Value("tok"), "gameCenterToken");
    fnd::testing::TempAppRoot::simulateRestart();
    // The reference taken before the restart is still used, so the values must come from persisted
    // storage.
    EXPECT_EQ(settings.localAppVersion(), "2.1");
    EXPECT_TRUE(settings.customize_skin());
    EXPECT_EQ(settings.busTicketFrom(), R"([{"name":"南站"}])");
    EXPECT_EQ(settings.gameCenterToken(), "tok");
    EXPECT_EQ(fnd::UserDefaults::standardUserDefaults()->stringForKey("localAppVersion"), "2.1");

    auto& location = PublicLocationInformation::getInstance();
    EXPECT_EQ(location.currentLat(), std::nullopt);
    location.setCurrentLat("31.23");
    location.setRequestLng("121.47");
    EXPECT_EQ(location.currentLat(), "31.23");
    EXPECT_EQ(location.getValueWithKey("requestLng"), base::Value("121.47"));

    // The objects hold nothing: another instance sees what the shared one
    // wrote, and the shared one what another instance writes.
    QVDataSingleton otherSettings;
    EXPECT_EQ(otherSettings.localAppVersion(), "2.1");
    otherSettings.setBusTicketFromSaveTime("2026-12-18 09:00");
    EXPECT_EQ(settings.busTicketFromSaveTime(), "2026-12-18 09:00");
    PublicLocationInformation otherLocation;
    EXPECT_EQ(otherLocation.currentLat(), "31.23");
    otherLocation.setCurrentAddress("玄武区");
    EXPECT_EQ(location.currentAddress(), "玄武区");
}

TEST_F(ResourceTest, TheDeviceUuidIsKeptInTheKeychainAndRestoredFromIt) {
    auto& settings = QVDataSingleton::getInstance();
    auto uuid = settings.UUID();
    ASSERT_TRUE(uuid);
    // 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(uuid->size(), 36u);
    EXPECT_EQ(*uuid, base::text::toUpper(*uuid));
    EXPECT_EQ(fnd::Keychain::password("com.QVBelvoTV.app", "com.QVBelvoTV.app"), uuid);

    // Removes only the copy in the user defaults; the one in the keychain stays and is the source
    // for the next read.
    fnd::UserDefaults::standardUserDefaults()->removeObjectForKey("UUID");
    EXPECT_EQ(settings.UUID(), uuid);  // no new one is made
    // Reading the UUID also wrote it back to the user defaults.
    EXPECT_EQ(fnd::UserDefaults::standardUserDefaults()->stringForKey("UUID"), uuid);
    // A direct call makes a new value, so the equality above comes from the stored UUID and not
    // from a generator that repeats itself.
    EXPECT_NE(QVDataSingleton::createUUID(), *uuid);
}
