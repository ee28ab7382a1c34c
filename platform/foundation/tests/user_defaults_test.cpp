/*
 * Exercises the stored settings through a shared defaults object whose file lives under a
 * temporary app root. Most tests write, simulate a restart and read again, so that the answers
 * must come from the file and not from memory. The others cover the registered fallback values,
 * type conversion, a damaged file, concurrent writers and a disk without room.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/testing/FullDisk.h"
#include "platform/foundation/testing/TempAppRoot.h"

namespace {

using fnd::UserDefaults;

// Gives each test its own root, as the framework builds a new fixture object per test. The shared
// object is fetched again at each use, so no test goes on using a pointer it obtained before a
// simulated restart.
class UserDefaultsTest : public ::testing::Test {
protected:
    fnd::testing::TempAppRoot root;
    std::shared_ptr<UserDefaults> defaults() { return UserDefaults::standardUserDefaults(); }
};

TEST_F(UserDefaultsTest, ValuesSurviveARestartAndTheRegistrationDomainDoesNot) {
    defaults()->registerDefaults({{"UserAgent", "first agent"}});
    defaults()->setObject("2.1", "localAppVersion");
    defaults()->setBool(true, "customize_skin");
    // The values cover the kinds a property list has to carry: string, flag, nested dictionary,
    // date with a fraction of a second, and raw bytes.
    defaults()->setObject(base::Dictionary{{"Lat", "30.1234567890"}, {"Lng", "120.1"}}, "QVBVLOCAL");
    defaults()->setObject(base::Date(1000.5), "saved");
    defaults()->setObject(base::Data{1, 2, 3}, "blob");
    EXPECT_EQ(defaults()->stringForKey("UserAgent"), "first agent");

    fnd::testing::TempAppRoot::simulateRestart();

    EXPECT_EQ(defaults()->stringForKey("localAppVersion"), "2.1");
    EXPECT_TRUE(defaults()->boolForKey("customize_skin"));
    EXPECT_EQ(defaults()->dictionaryForKey("QVBVLOCAL")->keys(), (std::vector<std::string>{"Lat", "Lng"}));
    EXPECT_EQ(defaults()->objectForKey("saved")->asDate(), base::Date(1000.5));
    EXPECT_EQ(defaults()->dataForKey("blob"), (base::Data{1, 2, 3}));
    EXPECT_FALSE(defaults()->objectForKey("UserAgent"));  // registered, never stored
}

TEST_F(UserDefaultsTest, RegistrationIsReplacedByALaterOneAndHiddenByStoredValues) {
    defaults()->registerDefaults({{"UserAgent", "old"}, {"n", 5}});
    // This registration names only one of the two keys registered before. The other, "n", has to
    // survive it, as the last check of the test shows.
    defaults()->registerDefaults({{"UserAgent", "new"}});
    EXPECT_EQ(defaults()->stringForKey("UserAgent"), "new");
    defaults()->setInteger(7, "n");
    EXPECT_EQ(defaults()->integerForKey("n"), 7);
    defaults()->removeObjectForKey("n");
    // With the stored 7 removed, the lookup falls through to the 5 from the first registration.
    // Registering therefore replaces key by key and not the whole set.
    EXPECT_EQ(defaults()->integerForKey("n"), 5);
}

TEST_F(UserDefaultsTest, SettingNothingRemovesAndUnstorableValuesAreRefused) {
    defaults()->setObject("v", "k");
    // A null value is a request to remove the key and counts as success.
    EXPECT_TRUE(defaults()->setObject(base::Value(), "k"));
    EXPECT_FALSE(defaults()->objectForKey("k"));

    defaults()->setObject("kept", "k");
    // A null inside an array cannot be stored, unlike a null on its own. The call has to return
    // false and leave the earlier value of the key as it was.
    EXPECT_FALSE(defaults()->setObject(base::Array{base::Value()}, "k"));
    EXPECT_EQ(defaults()->stringForKey("k"), "kept");
}

// Numbers and strings convert into each other, but a list does not become a string, nor a string a
// list. For a missing key the number and flag getters give 0 and false, so only the object getters
// can tell absent from zero.
TEST_F(UserDefaultsTest, TypedGettersConvertAsThePlatformDoes) {
    defaults()->setObject("42", "text");
    defaults()->setInteger(3, "number");
    defaults()->setObject("YES", "yes");
    defaults()->setObject(base::Array{1}, "list");
    EXPECT_EQ(defaults()->integerForKey("text"), 42);
    EXPECT_EQ(defaults()->stringForKey("number"), "3");
    EXPECT_TRUE(defaults()->boolForKey("yes"));
    EXPECT_FALSE(defaults()->stringForKey("list"));
    EXPECT_EQ(defaults()->integerForKey("missing"), 0);
    EXPECT_FALSE(defaults()->boolForKey("missing"));
    EXPECT_FALSE(defaults()->arrayForKey("text"));
}

TEST_F(UserDefaultsTest, ADamagedFileStartsEmptyAndIsKeptAsideBeforeItIsReplaced) {
    std::string path = UserDefaults::defaultFilePath();
    fnd::FileManager::defaultManager().createDirectoryAtPath(fnd::stringByDeletingLastPathComponent(path),
                                                             fnd::Intermediates::Yes);
    ASSERT_TRUE(fnd::writeDataToFile(std::string_view("bplist00 this is broken"), path, fnd::Atomically::Yes));
    // The restart makes the next access read the broken bytes just written, whatever was loaded
    // earlier.
    fnd::testing::TempAppRoot::simulateRestart();

    EXPECT_TRUE(defaults()->dictionaryRepresentation().empty());
    EXPECT_EQ(fnd::dataWithContentsOfFile(path), base::toData("bplist00 this is broken"));  // reading wrote nothing

    defaults()->setObject("fresh", "k");
    // The first write after the failed read must move the unreadable bytes to the ".damaged" name
    // before the new file takes the path.
    EXPECT_EQ(fnd::dataWithContentsOfFile(path + ".damaged"), base::toData("bplist00 this is broken"));
    fnd::testing::TempAppRoot::simulateRestart();
    EXPECT_EQ(defaults()->stringForKey("k"), "fresh");
}

// Four threads write 25 keys each, from "t0-0" to "t3-24". No two writers share a key, so exactly
// 100 entries must remain, and a smaller count means that one write overwrote another's result.
TEST_F(UserDefaultsTest, SeveralThreadsWriteWithoutLosingKeys) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 25; ++i) defaults()->setInteger(i, "t" + std::to_string(t) + "-" + std::to_string(i));
        });
    }
    // Joining first makes sure that the last write is over before synchronize() reports on the
    // file.
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(defaults()->synchronize());
    fnd::testing::TempAppRoot::simulateRestart();
    EXPECT_EQ(defaults()->dictionaryRepresentation().size(), 100u);
    EXPECT_EQ(defaults()->integerForKey("t3-24"), 24);
}

// The store is written through a temporary file renamed over the old one:
// on a full disk the write fails, says so, and the old file stays whole.
TEST_F(UserDefaultsTest, AWriteOnAFullDiskIsReportedAndTheOldFileStaysWhole) {
    ASSERT_TRUE(defaults()->setObject("kept", "k"));
    const std::string path = UserDefaults::defaultFilePath();
    const auto before = fnd::dataWithContentsOfFile(path);
    ASSERT_TRUE(before);
    // Declared outside the inner scope so that the results can be checked after the full disk is
    // gone, when reading and listing files works under normal conditions.
    std::vector<bool> written;
    {
        fnd::testing::FullDisk full;
        // A braced list is evaluated from left to right, so the calls run in the order written.
        // The second removes a key that was never stored and still has to report the failed write;
        // the third must not claim that the pending change was saved.
        written = {defaults()->setObject("changed", "k"), defaults()->setObject(base::Value(), "other"),
                   defaults()->synchronize()};
    }
    EXPECT_EQ(written, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(fnd::dataWithContentsOfFile(path), before);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(fnd::stringByDeletingLastPathComponent(path))) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{std::filesystem::path(path).filename().string()});  // no temporary left

    // With room again, the next write stores what memory holds.
    EXPECT_TRUE(defaults()->synchronize());
    fnd::testing::TempAppRoot::simulateRestart();
    // The call that set "changed" returned false, yet the value stayed in memory and reached the
    // file with the later synchronize().
    EXPECT_EQ(defaults()->stringForKey("k"), "changed");
}

}  // namespace
