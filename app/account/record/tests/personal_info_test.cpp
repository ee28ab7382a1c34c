/*
 * Checks the signed-in user's record, its secrets and the small helpers by changing the stores and
 * reading them back. Most cases follow one path: seed the property list through write() and the
 * keychain or user defaults through their own calls, run one InforResource method, then look at
 * what each store holds. The cases on the record share a fixture and do not build on each other's
 * data; some begin by expecting that no file exists. The last two stand outside the fixture and
 * seed no stores, but one of them changes the process-wide shared instance and has to put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/account/record/CachedOAuthData.h"
#include "app/account/record/InforResource.h"
#include <sys/stat.h>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/testing/FullDisk.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/ui/views/ImageView.h"

namespace {

class PersonalInfoTest : public ::testing::Test {
protected:
    // The same path under a second name, for tests with a local variable called file. That
    // variable hides file() from its own initializer onwards, so "auto file = ...(file())" would
    // not compile.
    static std::string file_() { return file(); }
    static std::string file() { return InforResource::dataFilePath(InforResource::kPersonalInfoFileName); }
    // Goes round writePersonalInfoFile, so the file holds exactly the given dictionary, with
    // nothing stripped. Each call replaces the whole file instead of merging into it. ASSERT_TRUE
    // needs a function returning void, and a failure leaves write() but not the test that called
    // it.
    static void write(const base::Dictionary& contents) {
        ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(contents), file(), fnd::Atomically::Yes));
    }
    // Google Test makes a new fixture object for each TEST_F, so this is constructed before each
    // body and destroyed after it. The static helpers above depend on it being alive when they are
    // called.
    fnd::testing::TempAppRoot root;
};

TEST_F(PersonalInfoTest, the_data_file_path_is_in_the_documents_folder_and_creates_nothing) {
    EXPECT_EQ(InforResource::dataFilePath("a.plist"), fnd::stringByAppendingPathComponent(fnd::documentsDirectory(), "a.plist"));
    EXPECT_FALSE(fnd::FileManager::defaultManager().fileExistsAtPath(InforResource::dataFilePath("a.plist")));
}

TEST_F(PersonalInfoTest, nobody_is_signed_in_without_the_file_or_without_a_user_id) {
    EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
    // A readable dictionary without "userId": other features may have written their keys, yet
    // there is no user.
    write(base::Dictionary{{"nickname", "小明"}, {"isDownLoad", true}});
    EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
    // The other way to get nothing: the content does not parse as a dictionary, so no key is
    // looked up.
    ASSERT_TRUE(fnd::writeDataToFile(std::string_view("not a plist"), file(), fnd::Atomically::Yes));
    EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
}

TEST_F(PersonalInfoTest, a_signed_in_user_is_read_afresh_with_id_and_optional_nickname) {
    write(base::Dictionary{{"userId", "10086"}, {"nickname", "小明"}});
    auto user = InforResource::getPersonalInfo();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userId, "10086");
    EXPECT_EQ(user->nickname, "小明");
    EXPECT_TRUE(user->hasUsableUserId());

    // To getPersonalInfo "(null)" is a text like any other, so a record still comes back and it is
    // hasUsableUserId that turns it down. The missing nickname shows that the first record was not
    // kept anywhere.
    write(base::Dictionary{{"userId", "(null)"}});
    user = InforResource::getPersonalInfo();
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->nickname.has_value());
    EXPECT_FALSE(user->hasUsableUserId());
}

TEST_F(PersonalInfoTest, a_record_carries_every_stored_field_and_a_session_id_that_is_never_missing) {
    write(base::Dictionary{{"username", "13800000000"}, {"userId", std::int64_t{42}}, {"nickname", "小明"},
                           {"userType", "0"},           {"socialKey", "sk"},         {"sinaName", "sina"},
                           {"filmMuid", "fm"},          {"headerImage", ""},         {"sessionid", "s-1"}});
    auto user = InforResource::getPersonalInfo();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->username, "13800000000");
    EXPECT_EQ(user->userId, "42");  // a number written by another path reads as text
    EXPECT_EQ(user->userType, "0");
    EXPECT_EQ(user->socialKey, "sk");
    EXPECT_EQ(user->sinaName, "sina");
    EXPECT_EQ(user->filmMuid, "fm");
    // An empty text is a stored value, not a missing one: the optional is set and holds "".
    EXPECT_EQ(user->headerImage, "");
    EXPECT_EQ(user->sessionId, "s-1");

    // A sign-in reply without "sessionid": "" and never nothing.
    write(base::Dictionary{{"userId", "42"}});
    user = InforResource::getPersonalInfo();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->sessionId, "");
    EXPECT_FALSE(user->username.has_value());

    // Any other stored kind gives its text form.
    const base::Value list(base::Array{base::Value("s-2")});
    // textOf would give nothing for a list, but the session id is taken through description()
    // whatever its kind. So 7 gives "7", true gives "1" and the list gives its printed form.
    for (const auto& [stored, text] : {std::pair{base::Value(std::int64_t{7}), std::string("7")},
                                       std::pair{base::Value(true), std::string("1")},
                                       std::pair{list, list.description()}}) {
        write(base::Dictionary{{"userId", "42"}, {"sessionid", stored}});
        user = InforResource::getPersonalInfo();
        ASSERT_TRUE(user);
        EXPECT_EQ(user->sessionId, text);
        // The expected text of the list comes from description() itself, so this makes sure the
        // match above was not between two empty texts.
        EXPECT_FALSE(text.empty());
    }
}

TEST_F(PersonalInfoTest, password_digests_live_in_the_keychain_and_never_in_the_file) {
    EXPECT_TRUE(InforResource::setSecretValue(std::string("0123456789abcdef0123456789abcdef"), "password"));
    EXPECT_TRUE(InforResource::setSecretValue(std::string("fedcba9876543210fedcba9876543210"), "payPassWord"));
    // Not one of the two secret keys, so it is refused before the keychain is asked.
    EXPECT_FALSE(InforResource::setSecretValue(std::string("x"), "nickname"));
    // The file writer drops them even when a caller hands them over.
    ASSERT_TRUE(InforResource::writePersonalInfoFile(
        base::Dictionary{{"userId", "7"}, {"password", "plain"}, {"payPassWord", "plain"}}));
    auto file = fnd::dictionaryWithContentsOfFile(file_());
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->contains("password"));
    EXPECT_FALSE(file->contains("payPassWord"));
    struct stat info {};
    ASSERT_EQ(::stat(file_().c_str(), &info), 0);
    // The mask drops the file-type bits of st_mode and leaves the nine permission bits; 0600 is
    // read and write for the owner and nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    auto user = InforResource::getPersonalInfo();
    ASSERT_TRUE(user);
    // The writer was handed "plain" for both keys, so getting the digests back shows that they
    // come from the keychain.
    EXPECT_EQ(user->password, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(user->payPassWord, "fedcba9876543210fedcba9876543210");
}

TEST_F(PersonalInfoTest, log_out_removes_the_user_and_keeps_the_nickname_avatar_and_switches) {
    // Sixteen keys go in: eight that signing out erases, and eight that have to survive it, which
    // are the ones expected further down. The two digests are seeded separately below, since their
    // place is the keychain.
    write(base::Dictionary{{"userId", "7"},          {"username", "a@b.test"},   {"userType", "0"},
                           {"sessionid", "s"},       {"filmMuid", "f"},          {"sinaKey", "k"},
                           {"sinaSecret", "s"},      {"sinaUserId", "u"},        {"nickname", "小明"},
                           {"headerImage", "http://static.broadcaster.test/a.png"},
                           {"isDownLoad", false},    {"isOpenPush", true},       {"fontSize", 18.5},
                           {"current_saved_version", "2.1"}, {"socialKey", "sk"}, {"sinaName", "sn"}});
    InforResource::setSecretValue(std::string("d1"), "password");
    InforResource::setSecretValue(std::string("d2"), "payPassWord");
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    // Plays the older copy in the user defaults. The keychain holds no such item here, so
    // CachedOAuthData::remove() counts that half as done and goes on to the defaults.
    defaults->setObject(base::Value("token"), InforResource::kAuthDataKey);

    InforResource::logOut();

    EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
    auto file = fnd::dictionaryWithContentsOfFile(file_());
    ASSERT_TRUE(file);
    std::vector<std::string> keys;
    for (const auto& [key, value] : *file) keys.push_back(key);
    // Sorting frees the comparison from the dictionary's own order. The expected list has to be in
    // byte order too, where capitals come before small letters.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"current_saved_version", "fontSize", "headerImage", "isDownLoad",
                                              "isOpenPush", "nickname", "sinaName", "socialKey"}));
    EXPECT_FALSE(InforResource::secretValue("password").has_value());
    EXPECT_FALSE(InforResource::secretValue("payPassWord").has_value());
    EXPECT_FALSE(defaults->objectForKey(InforResource::kAuthDataKey).has_value());
}

TEST_F(PersonalInfoTest, log_out_without_a_readable_file_writes_nothing_but_still_drops_the_authorisation) {
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    defaults->setObject(base::Value("token"), InforResource::kAuthDataKey);
    // With no file, logOut finishes after the secrets and before any write, so it must not leave
    // an empty file behind.
    InforResource::logOut();
    EXPECT_FALSE(fnd::FileManager::defaultManager().fileExistsAtPath(file_()));
    EXPECT_FALSE(defaults->objectForKey(InforResource::kAuthDataKey).has_value());

    ASSERT_TRUE(fnd::writeDataToFile(std::string_view("not a plist"), file_(), fnd::Atomically::Yes));
    // The first sign-out already dropped the token, so it is seeded again to give the second one
    // something to remove.
    defaults->setObject(base::Value("token"), InforResource::kAuthDataKey);
    InforResource::logOut();
    // Compared byte for byte: logOut does not touch content it cannot parse. Setting such a file
    // aside is the work of repairIfDamaged.
    EXPECT_EQ(fnd::dataWithContentsOfFile(file_()), base::toData("not a plist"));
    EXPECT_FALSE(defaults->objectForKey(InforResource::kAuthDataKey).has_value());
}

TEST_F(PersonalInfoTest, log_out_on_a_full_disk_signs_out_by_removing_the_file_or_says_it_failed) {
    // Without secrets: the smaller file cannot be written, so the file goes.
    write(base::Dictionary{{"userId", "7"}, {"nickname", "小明"}});
    // Declared outside the block so that the result outlives the full disk, whose effect ends with
    // the scope. The expectations then run with space available.
    bool signedOut = false;
    {
        fnd::testing::FullDisk full;
        signedOut = InforResource::logOut();
    }
    // With no secret kept, the removals succeed without rewriting the keychain. The shortened
    // dictionary cannot be written, so logOut falls back to deleting the file, and the nickname is
    // lost with it.
    EXPECT_TRUE(signedOut);
    EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
    EXPECT_FALSE(fnd::FileManager::defaultManager().fileExistsAtPath(file_()));

    // With secrets the keychain cannot be rewritten: it fails and the user
    // stays signed in, with the file as it was.
    write(base::Dictionary{{"userId", "8"}, {"nickname", "小红"}});
    ASSERT_TRUE(InforResource::setSecretValue(std::string("d1"), "password"));
    // A second secret in a different form, an archived object beside a plain digest, so that the
    // later retry has both to clear.
    ASSERT_TRUE(CachedOAuthData::store(base::Value("t-1")));
    {
        fnd::testing::FullDisk full;
        signedOut = InforResource::logOut();
    }
    // logOut returns before it reaches the file, which is why the record below still has its id
    // "8".
    EXPECT_FALSE(signedOut);
    ASSERT_NE(InforResource::getPersonalInfo(), nullptr);
    EXPECT_EQ(InforResource::getPersonalInfo()->userId, "8");

    // Once there is space again, it works and keeps the nickname.
    EXPECT_TRUE(InforResource::logOut());
    EXPECT_EQ(InforResource::getPersonalInfo(), nullptr);
    EXPECT_FALSE(InforResource::secretValue("password").has_value());
    EXPECT_FALSE(CachedOAuthData::cached().has_value());
    auto kept = fnd::dictionaryWithContentsOfFile(file_());
    ASSERT_TRUE(kept);
    ASSERT_NE(kept->findString("nickname"), nullptr);
    EXPECT_EQ(*kept->findString("nickname"), "小红");
}

TEST_F(PersonalInfoTest, the_cached_authorisation_is_a_keychain_secret_that_signing_out_removes) {
    // A text and an integer together, so the trip through the archive covers more than one kind of
    // value.
    const base::Value authorisation(base::Dictionary{{"access_token", "t-1"}, {"expires_in", std::int64_t{3600}}});
    ASSERT_TRUE(CachedOAuthData::store(authorisation));
    EXPECT_EQ(CachedOAuthData::cached(), authorisation);
    // Kept as a keychain item, not in the user defaults.
    EXPECT_TRUE(fnd::Keychain::passwordData(CachedOAuthData::kKey, CachedOAuthData::kKey).has_value());
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    EXPECT_FALSE(defaults->objectForKey(InforResource::kAuthDataKey).has_value());

    write(base::Dictionary{{"userId", "7"}});
    InforResource::logOut();
    EXPECT_FALSE(CachedOAuthData::cached().has_value());
    // Asks the keychain directly, because cached() also gives nothing for an item that is present
    // but cannot be unarchived.
    EXPECT_FALSE(fnd::Keychain::passwordData(CachedOAuthData::kKey, CachedOAuthData::kKey).has_value());
}

}  // namespace

TEST(InforResourceEncodeURL, EscapesEveryByteButLettersDigitsAndThreeMarks) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // A space becomes "%20", not "+", and a real "+" becomes "%2B", so the two stay apart. "%" is
    // escaped as well, which means that encoding twice changes the text again: "a%20b" would turn
    // into "a%2520b".
    for (const Case& c : {Case{"abcXYZ019-._", "abcXYZ019-._"}, Case{"a b:c/d?e#f", "a%20b%3Ac%2Fd%3Fe%23f"},
                          Case{"&=+~'\"%", "%26%3D%2B%7E%27%22%25"}, Case{"张", "%E5%BC%A0"}, Case{"", ""}}) {
        // Adds the input to any failure message, since all the cases share the one expectation
        // below.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(InforResource::encodeURL(base::Value(c.text)), base::Value(c.encoded));
    }
    // A value that is not a text comes back as it is.
    EXPECT_EQ(InforResource::encodeURL(base::Value(std::int64_t{42})), base::Value(std::int64_t{42}));
    // A text the encoding cannot hold gives the empty text.
    EXPECT_EQ(InforResource::encodeURL(base::Value("张"), fnd::StringEncoding::ASCII), base::Value(std::string()));
}

TEST(InforResourceHelpers, TheLineSitsOnePointAboveThePointAndTheSharedInstanceKeepsItsValues) {
    auto line = InforResource::verticalLine(ui::Point(12, 40), 296);
    ASSERT_TRUE(line);
    // The top is 40 - 1 = 39 and the height 2, so the line ends at 41; x and width pass through
    // unchanged.
    EXPECT_EQ(line->frame(), ui::Rect(12, 39, 296, 2));

    InforResource& shared = InforResource::sharedInstance();
    // Compares addresses: both calls must give the same object, not merely equal ones.
    EXPECT_EQ(&shared, &InforResource::sharedInstance());
    shared.setChannels(base::Array{base::Value("要闻")});
    shared.setLastUpdateTime(base::Date(86400));
    EXPECT_EQ(InforResource::sharedInstance().channels(), base::Array{base::Value("要闻")});
    EXPECT_EQ(InforResource::sharedInstance().lastUpdateTime(), base::Date(86400));
    // The instance lives on after this test, so the values are cleared to keep them from reaching
    // other tests in the same process.
    shared.setChannels({});
    shared.setLastUpdateTime(std::nullopt);
}
