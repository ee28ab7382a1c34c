/*
 * Checks how the signed-in user is read back from a property list in the documents folder. Each
 * test writes the file it needs into a temporary app root and then asks InforResource, which must
 * reflect the file as it is at that moment. A file that is absent, unreadable or without a userId
 * means that nobody is signed in.
 */
#include <gtest/gtest.h>

#include "app/account/InforResource.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/testing/TempAppRoot.h"

namespace {

class PersonalInfoTest : public ::testing::Test {
protected:
    static std::string file() { return InforResource::dataFilePath(InforResource::kPersonalInfoFileName); }
    static void write(const base::Dictionary& contents) {
        ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(contents), file(), fnd::Atomically::Yes));
    }
    // Gives each test its own folders, so no record survives from one test to the next.
    fnd::testing::TempAppRoot root;
};

TEST_F(PersonalInfoTest, the_data_file_path_is_in_the_documents_folder_and_creates_nothing) {
    EXPECT_EQ(InforResource::dataFilePath("a.plist"), fnd::stringByAppendingPathComponent(fnd::documentsDirectory(), "a.plist"));
    EXPECT_FALSE(fnd::FileManager::defaultManager().fileExistsAtPath(InforResource::dataFilePath("a.plist")));
}

TEST_F(PersonalInfoTest, nobody_is_signed_in_without_the_file_or_without_a_user_id) {
    EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
    // A record may hold other values while nobody is signed in; only userId decides.
    write(base::Dictionary{{"nickname", "小明"}, {"isDownLoad", true}});
    EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
    ASSERT_TRUE(fnd::writeDataToFile(std::string_view("not a plist"), file(), fnd::Atomically::Yes));
    EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
}

TEST_F(PersonalInfoTest, a_signed_in_user_is_read_afresh_with_id_and_optional_nickname) {
    write(base::Dictionary{{"userId", "10086"}, {"nickname", "小明"}});
    auto user = InforResource::getPersonalInfo();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userId(), "10086");
    EXPECT_EQ(user->nickname(), "小明");
    EXPECT_TRUE(user->hasUsableUserId());

    // The text "(null)" still yields a user, but not one with a usable id, so callers have to ask
    // hasUsableUserId() as well. The nickname read before must not linger.
    write(base::Dictionary{{"userId", "(null)"}});
    user = InforResource::getPersonalInfo();
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->nickname().has_value());
    EXPECT_FALSE(user->hasUsableUserId());
}

}  // namespace
