// The launch's local-data upgrade (the 2.0 migration of the database and
// the stored password, the recorded version) and the rating prompt on the
// fifth use of a version.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/account/record/InforResource.h"
#include "app/network/VekOauthCommon.h"
#include "app/shell/launch/IOSRate.h"
#include "app/shell/launch/QVHomeLoadingADViewController.h"
#include "app/shell/launch/ReleaseUpgrade.h"
#include "app/shell/tests/shell_fixture.h"
#include "app/storage/DataBase.h"
#include "app/storage/Resource.h"
#include "app/util/Util.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/ui/drivers/AlertDriver.h"

namespace {

std::string documentsDb() { return fnd::stringByAppendingPathComponent(fnd::documentsDirectory(), "db.sqlite"); }
std::string cachesDb() { return fnd::stringByAppendingPathComponent(fnd::cachesDirectory(), "db.sqlite"); }
bool exists(const std::string& path) { return fnd::FileManager::defaultManager().fileExistsAtPath(path); }

class UpgradeTest : public shell_test::LaunchingShellTest {
protected:
    // The database where versions before 2.0 kept it (an empty file is an
    // empty database) and a personal-information file as they wrote it,
    // password in clear.
    void writeOldData(const std::string& password) {
        auto& files = fnd::FileManager::defaultManager();
        ASSERT_TRUE(files.createDirectoryAtPath(fnd::documentsDirectory(), fnd::Intermediates::Yes));
        ASSERT_TRUE(fnd::writeDataToFile(std::string_view(""), documentsDb(), fnd::Atomically::Yes));
        const base::Dictionary info{{"userId", "7"}, {"username", "u"}, {"password", password}};
        ASSERT_TRUE(fnd::writePropertyListToFile(
            base::Value(info), InforResource::dataFilePath(InforResource::kPersonalInfoFileName), fnd::Atomically::Yes));
    }

    static std::optional<base::Dictionary> personalFile() {
        return fnd::dictionaryWithContentsOfFile(InforResource::dataFilePath(InforResource::kPersonalInfoFileName));
    }
};

TEST_F(UpgradeTest, version_2_0_moves_the_database_and_keeps_the_password_only_as_its_digest) {
    useBundleVersion("2.0");
    writeOldData("secret");
    // A fresh application folder may have no caches folder yet: the move
    // still lands there.
    const std::string caches = fnd::cachesDirectory();
    std::filesystem::remove_all(caches);
    ASSERT_FALSE(exists(caches));
    ReleaseUpgrade::upgrade();

    EXPECT_FALSE(exists(documentsDb()));
    EXPECT_TRUE(exists(cachesDb()));
    EXPECT_EQ(InforResource::secretValue("password"), VekOauthCommon::md5HexDigest(base::Value("secret")));
    EXPECT_EQ(InforResource::secretValue("password")->size(), 32u);
    auto file = personalFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->find("password"), nullptr);
    EXPECT_EQ(*file->findString("userId"), "7");
    EXPECT_EQ(*file->findString(ReleaseUpgrade::kSavedVersionKey), "2.0");
    // The user stays signed in with the digest.
    auto user = InforResource::getPersonalInfo();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->password, VekOauthCommon::md5HexDigest(base::Value("secret")));
}

TEST_F(UpgradeTest, other_versions_migrate_nothing_and_record_the_version) {
    struct Case {
        const char* version;
        bool oldDatabase;
    };
    for (const Case c : {Case{"2.1", true}, Case{"2.0", false}, Case{"1.9", true}}) {
        SCOPED_TRACE(c.version);
        std::filesystem::remove(documentsDb());
        std::filesystem::remove(cachesDb());
        useBundleVersion(c.version);
        if (c.oldDatabase) writeOldData("secret");
        EXPECT_EQ(ReleaseUpgrade::needUpgradInVersion2(), c.oldDatabase);
        ReleaseUpgrade::upgrade();
        EXPECT_EQ(exists(documentsDb()), c.oldDatabase);
        EXPECT_FALSE(exists(cachesDb()));
        EXPECT_EQ(Util::personalInfoValueForKey(ReleaseUpgrade::kSavedVersionKey)->description(), c.version);
    }
}

TEST_F(UpgradeTest, a_fresh_installation_gets_the_version_file_and_need_upgrade_compares_it) {
    useBundleVersion("2.1");
    EXPECT_FALSE(ReleaseUpgrade::needUpgrad());
    ReleaseUpgrade::upgrade();
    // The file is created with the one key.
    EXPECT_EQ(personalFile(), (base::Dictionary{{ReleaseUpgrade::kSavedVersionKey, "2.1"}}));
    EXPECT_FALSE(ReleaseUpgrade::needUpgrad());
    useBundleVersion("2.2");
    EXPECT_TRUE(ReleaseUpgrade::needUpgrad());
}

TEST_F(UpgradeTest, the_launch_migrates_then_its_cache_reset_deletes_the_moved_database) {
    // The shared database of this test's folder, which the migration opens.
    Resource::freeResource();
    useBundleVersion("2.0");
    // The version's bundle carries the database schema, as a shipped one does.
    std::error_code linked;
    std::filesystem::create_symlink(std::string(QV_RESOURCES_DIR) + "/db_struct.sql",
                                    appRoot.path() + "/bundle-2.0/db_struct.sql", linked);
    writeOldData("secret");
    {
        // The old database holds a row: a real file, not an empty one.
        ASSERT_TRUE(fnd::FileManager::defaultManager().removeItemAtPath(documentsDb()));
        DataBase old;
        ASSERT_TRUE(old.doAction(1, "old-row"));
        old.closeDB();
        ASSERT_TRUE(fnd::FileManager::defaultManager().moveItemAtPath(cachesDb(), documentsDb()));
    }
    QVDataSingleton::getInstance().setLocalAppVersion("1.9");
    launch();
    EXPECT_FALSE(exists(documentsDb()));
    EXPECT_EQ(Util::personalInfoValueForKey(ReleaseUpgrade::kSavedVersionKey)->description(), "2.0");
    EXPECT_EQ(QVDataSingleton::getInstance().localAppVersion(), "2.0");
    // The new version's cache reset signed the user out, digest included.
    EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
    EXPECT_FALSE(InforResource::secretValue("password"));

    // The moved rows went with the reset. The connection the migration
    // opened goes on with a fresh file: what the rest of the run stores is
    // there at the next start.
    auto db = Resource::sharedResource()->db();
    ASSERT_TRUE(db);
    EXPECT_FALSE(db->isDone(1, "old-row"));
    EXPECT_TRUE(db->doAction(1, "after-reset"));
    DataBase nextStart;
    EXPECT_FALSE(nextStart.isDone(1, "old-row"));
    EXPECT_TRUE(nextStart.isDone(1, "after-reset"));
    Resource::freeResource();
}

// ---- the rating prompt ----

class RateTest : public shell_test::LaunchingShellTest {
protected:
    void SetUp() override {
        LaunchingShellTest::SetUp();
        IOSRate::sharedInstance().resetForTesting();
        fnd::UserDefaults::standardUserDefaults()->setBool(true, QVHomeLoadingADViewController::kFirstLaunchDoneKey);
    }

    void TearDown() override {
        IOSRate::sharedInstance().resetForTesting();
        LaunchingShellTest::TearDown();
    }

    static std::optional<ui::ModalInfo> ratingPrompt() {
        for (const auto& modal : ui::AlertDriver::visible()) {
            if (modal.message == IOSRate::kDefaultMessage) return modal;
        }
        return std::nullopt;
    }

    // A use that is not a launch: back from the background.
    static void returnFromBackground() {
        auto& app = ui::Application::shared();
        app.enterBackground();
        app.enterForeground();
        app.becomeActive();
    }
};

TEST_F(RateTest, the_prompt_comes_exactly_on_the_fifth_use_of_a_version) {
    launch();
    auto& rate = IOSRate::sharedInstance();
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    EXPECT_EQ(rate.usesCount(), 1u);
    EXPECT_EQ(defaults->stringForKey(IOSRate::kLastVersionUsedKey), "2.1");
    EXPECT_TRUE(rate.firstUsed());
    EXPECT_FALSE(ratingPrompt());

    returnFromBackground();
    returnFromBackground();
    // Becoming active again without the background is no use.
    ui::Application::shared().resignActive();
    ui::Application::shared().becomeActive();
    returnFromBackground();
    EXPECT_EQ(rate.usesCount(), 4u);
    EXPECT_FALSE(rate.shouldPromptForRating());
    EXPECT_FALSE(ratingPrompt());

    returnFromBackground();
    EXPECT_EQ(rate.usesCount(), 5u);
    EXPECT_TRUE(rate.shouldPromptForRating());
    auto prompt = ratingPrompt();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->title, "");
    EXPECT_EQ(prompt->buttons, (std::vector<std::string>{"取消", "确定"}));
    ASSERT_TRUE(ui::AlertDriver::tapButton("取消"));
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());

    returnFromBackground();
    EXPECT_EQ(rate.usesCount(), 6u);
    EXPECT_FALSE(rate.shouldPromptForRating());
    EXPECT_FALSE(ratingPrompt());
}

TEST_F(RateTest, a_new_version_restarts_the_count_before_counting_its_launch) {
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    defaults->setObject(base::Value("2.0"), IOSRate::kLastVersionUsedKey);
    defaults->setInteger(9, IOSRate::kUseCountKey);
    defaults->setObject(base::Value(base::Date(1000)), IOSRate::kLastRemindedKey);
    launch();
    EXPECT_EQ(IOSRate::sharedInstance().usesCount(), 1u);
    EXPECT_EQ(defaults->stringForKey(IOSRate::kLastVersionUsedKey), "2.1");
    EXPECT_FALSE(IOSRate::sharedInstance().lastReminded());
}

TEST_F(RateTest, confirming_opens_the_store_page_only_with_a_store_id) {
    struct Case {
        const char* storeId;
        const char* button;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"1012345678", "确定", {"itms-apps://itunes.apple.com/app/id1012345678"}},
        {"1012345678", "取消", {}},
        {"0", "确定", {}},
        {"not a number", "确定", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.storeId) + " " + c.button);
        ui::Application::resetForTesting();
        ui::ModalStack::shared().reset();
        ServerSettings::setValue(ServerSettings::kAppStoreId, c.storeId);
        // The launch is the fifth use of this version.
        auto defaults = fnd::UserDefaults::standardUserDefaults();
        defaults->setObject(base::Value("2.1"), IOSRate::kLastVersionUsedKey);
        defaults->setInteger(4, IOSRate::kUseCountKey);
        launch();
        ASSERT_TRUE(ratingPrompt());
        ASSERT_TRUE(ui::AlertDriver::tapButton(c.button));
        EXPECT_EQ(ui::Application::shared().openedURLs(), c.opened);
    }
}

}  // namespace
