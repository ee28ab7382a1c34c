/*
 * Runs three SQLite-backed stores against real database files: the cities a user follows, the list
 * of all weather cities and the electricity accounts. Rows go in through a store and come back
 * through its queries, which answer with an optional array. The checks keep two answers apart: an
 * empty list means the table is there but nothing matched, no value means the file could not open
 * or the table is gone. Later tests put a folder in the database file's place, write from several
 * threads, and block an insert with a second connection that is still reading.
 */
#include <gtest/gtest.h>

#include <thread>

#include "app/storage/tests/OtherConnection.h"
#include "app/storage/tests/StorageFixture.h"
#include "app/utilities/ElectricGridAccountCache.h"
#include "app/utilities/WeatherStores.h"
#include "platform/foundation/FileManager.h"

namespace {

class StoresTest : public StorageFixture {
protected:
    // Reduces rows to one field as text, so a number and its text compare alike. No result and no
    // rows both come out as an empty vector; where that difference matters, a test checks the
    // optional itself.
    static std::vector<std::string> column(const std::optional<base::Array>& rows, std::string_view key) {
        std::vector<std::string> values;
        if (!rows) return values;
        for (const auto& row : *rows) values.push_back(row.get(key).stringValue());
        return values;
    }
};

// Every field is text, and the last three are the ones the city search looks through.
base::Dictionary city(std::string id, std::string name, std::string pinyin, std::string initials) {
    return base::Dictionary{{"cityid", id}, {"cityname", name}, {"pinyin", pinyin}, {"firstletter", initials}};
}

}  // namespace

TEST_F(StoresTest, FollowedWeatherCitiesAreKeptPerUserAndAlwaysAdded) {
    WeatherUserStoreCache store;
    // Making the store object is enough to create its file; no insert has happened yet.
    EXPECT_TRUE(fnd::FileManager::defaultManager().fileExistsAtPath(fnd::documentsDirectory() + "/WeatherUserStore.db"));
    const base::Dictionary shanghai{{"cityid", "101020100"}, {"cityname", "上海"}, {"userId", "u'1"}};
    // True means that the user does not follow the city yet, so it may be added. After the inserts
    // the same question answers false.
    EXPECT_TRUE(store.isStoreInfor("u'1", "上海"));
    EXPECT_TRUE(store.insertUserArray(shanghai));
    // The store does not refuse duplicates: the same city twice gives two rows. A caller who wants
    // it once has to ask isStoreInfor first.
    EXPECT_TRUE(store.insertUserArray(shanghai));
    store.insertUserArray(base::Dictionary{{"cityid", 7}, {"cityname", "北京"}, {"userId", "other"}});

    auto mine = store.queryuserMessageWithUserID("u'1");
    ASSERT_TRUE(mine);
    ASSERT_EQ(mine->size(), 2u);
    const base::Value& first = (*mine)[0];
    EXPECT_EQ(*first.findString("cityid"), "101020100");
    EXPECT_EQ(*first.findString("cityname"), "上海");
    EXPECT_EQ(*first.findString("userId"), "u'1");
    // Row ids count from 1 and come back as text, the form that deleteRow takes.
    EXPECT_EQ(*first.findString("pid"), "1");
    EXPECT_FALSE(store.isStoreInfor("u'1", "上海"));
    // The check goes by user and city together: "other" follows only 北京, so 上海 is still free for
    // that user.
    EXPECT_TRUE(store.isStoreInfor("other", "上海"));
    EXPECT_EQ(column(store.queryuserMessageWithUserID("other"), "cityid"), std::vector<std::string>{"7"});
    // A quote in the id is data, not SQL.
    EXPECT_TRUE(store.queryuserMessageWithUserID("' OR '1'='1")->empty());

    // Removes one of the two equal rows; the one with id "2" stays.
    EXPECT_TRUE(store.deleteRow("1"));
    EXPECT_EQ(column(store.queryuserMessageWithUserID("u'1"), "pid"), std::vector<std::string>{"2"});
    // Emptying keeps the table, so the next query succeeds with no rows. Dropping it makes the
    // query itself fail.
    EXPECT_TRUE(store.emptyTable());
    EXPECT_TRUE(store.queryuserMessageWithUserID("u'1")->empty());
    EXPECT_TRUE(store.dropTable());
    EXPECT_FALSE(store.queryuserMessageWithUserID("u'1"));  // no table: the query fails
}

TEST_F(StoresTest, TheCitySearchMatchesPrefixesAndTakesTypedWildcardsLiterally) {
    WeatherAllCityCache store;
    store.insertUserArray(city("1", "北京", "Beijing", "bj"));
    store.insertUserArray(city("2", "保定", "baoding", "bd"));
    store.insertUserArray(city("3", "南京", "nanjing", "nj"));
    store.insertUserArray(city("4", "50%城", "wubaifenzhicheng", "50%c"));
    // This row and the next differ only in the middle character. As a bare LIKE pattern "a_%"
    // would find both, so the search for "a_" shows whether the underscore was escaped.
    store.insertUserArray(city("5", "a_b", "a_b", "a_b"));
    store.insertUserArray(city("6", "axb", "axb", "axb"));
    store.insertUserArray(city("7", "back\\slash", "back\\slash", "b\\s"));
    store.insertUserArray(city("8", "o'hare", "o'hare", "oh"));

    struct Case {
        const char* typed;
        std::vector<std::string> ids;
    };
    // Ids are expected in insertion order. A match has to start at the beginning of the name, the
    // pinyin or the initials: "b" does not find "axb", though the letter is in it. Upper and lower
    // case count as the same, so "BJ" finds the initials "bj". An empty text is a prefix of
    // everything and lists all eight.
    const Case cases[] = {
        {"b", {"1", "2", "7"}},  // pinyin "Beijing" folds to "b", initials "bd"
        {"BJ", {"1"}},
        {"北", {"1"}},
        {"%", {}},  // a typed "%" is no wildcard
        {"50%", {"4"}},
        {"a_", {"5"}},  // "_" matches only itself, not "axb"
        {"b\\", {"7"}},
        {"o'h", {"8"}},
        {"", {"1", "2", "3", "4", "5", "6", "7", "8"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(column(store.searchMessageWithParameter(c.typed), "cityid"), c.ids) << "typed: " << c.typed;
    }
    EXPECT_EQ(store.queryuserMessageTag()->size(), 8u);
    const auto firstRow = (*store.queryuserMessageTag())[0];
    // Case is ignored only while searching; the stored text keeps its capital.
    EXPECT_EQ(*firstRow.findString("pinyin"), "Beijing");
    EXPECT_EQ(*firstRow.findString("firstletter"), "bj");
    store.emptyTable();
    EXPECT_TRUE(store.queryuserMessageTag()->empty());
}

TEST_F(StoresTest, ElectricityAccountsAreListedPerUserAndCounted) {
    ElectricGridAccountCache store;
    // Returns the number of rows over all users, not a yes or no.
    EXPECT_EQ(store.hasCached(), 0);
    // The array is read by position: the account first, then the user id.
    store.insertUserHistoryArray(base::Array{"3300112233", "u1"});
    store.insertUserHistoryArray(base::Array{"3300445566", "u2"});
    store.insertUserHistoryArray(base::Array{"3300778899", "u1"});
    EXPECT_EQ(store.hasCached(), 3);
    auto rows = store.queryuserHistoryMessage("u1");
    EXPECT_EQ(column(rows, "UserAccount"), (std::vector<std::string>{"3300112233", "3300778899"}));
    EXPECT_EQ(column(rows, "UserId"), (std::vector<std::string>{"u1", "u1"}));
    // Takes the row id from the query's answer, so only the first "u1" account goes and the count
    // falls from 3 to 2.
    EXPECT_TRUE(store.deleteRow((*rows)[0].findString("pid")->c_str()));
    EXPECT_EQ(store.hasCached(), 2);
    // With the table gone the statement fails: nothing, not an empty list.
    EXPECT_TRUE(store.dropTable());
    EXPECT_FALSE(store.queryuserHistoryMessage("u1"));
}
TEST_F(StoresTest, ACityStoreWhoseFileCannotOpenDoesNothingAndAnswersNothing) {
    // A folder where the database file should be.
    ASSERT_TRUE(fnd::FileManager::defaultManager().createDirectoryAtPath(fnd::documentsDirectory() + "/Weather.db",
                                                                         fnd::Intermediates::Yes));
    WeatherAllCityCache cities;
    // The insert has to be harmless without an open database; the search after it then gives no
    // value, not an empty list.
    cities.insertUserArray(city("1", "北京", "beijing", "bj"));
    EXPECT_FALSE(cities.searchMessageWithParameter("b"));

    // The followed-cities check answers "already followed" (NO) when its file
    // cannot open, so the screen adds nothing it could not check.
    ASSERT_TRUE(fnd::FileManager::defaultManager().createDirectoryAtPath(
        fnd::documentsDirectory() + "/WeatherUserStore.db", fnd::Intermediates::Yes));
    WeatherUserStoreCache followed;
    // Here the failure is visible to the caller, as the insert returns false.
    EXPECT_FALSE(followed.insertUserArray(base::Dictionary{{"cityid", "1"}, {"cityname", "北京"}, {"userId", "u1"}}));
    EXPECT_FALSE(followed.isStoreInfor("u1", "北京"));
    EXPECT_FALSE(followed.queryuserMessageWithUserID("u1"));
}

TEST_F(StoresTest, FollowedCitiesFromSeveralThreadsAreAllKeptAndABlockedInsertLeavesNoRow) {
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        // The number is captured by value: the loop changes it, and it ends with the loop while
        // threads may still be running.
        writers.emplace_back([t] {
            WeatherUserStoreCache store;  // one store object per thread, as the screens make them
            for (int i = 0; i < 10; ++i) {
                // Each thread writes for its own user, "u0" to "u3", so a lost insert shows as a
                // count below 10 for that user.
                const base::Dictionary city{{"cityid", std::to_string(i)}, {"cityname", "城"}, {"userId", "u" + std::to_string(t)}};
                store.insertUserArray(city);
            }
        });
    }
    // The counts are only final once all threads have ended, and destroying a thread that was not
    // joined would end the program.
    for (auto& writer : writers) writer.join();
    WeatherUserStoreCache store;
    for (int t = 0; t < 4; ++t) EXPECT_EQ(store.queryuserMessageWithUserID("u" + std::to_string(t))->size(), 10u);

    // Another connection reading the file: the insert cannot commit and
    // leaves no row behind; once the reader has gone it goes in.
    storage_test::ShortBusyTimeout shortTimeout;
    {
        storage_test::OtherConnection reader(store.filePath());
        // The SELECT inside the open transaction holds SQLite's shared lock, which keeps the
        // insert below from committing.
        ASSERT_TRUE(reader.run("BEGIN; SELECT COUNT(*) FROM WEATHERUSERSTORE"));
        store.insertUserArray(base::Dictionary{{"cityid", "1"}, {"cityname", "沪"}, {"userId", "late"}});
    }
    EXPECT_TRUE(store.queryuserMessageWithUserID("late")->empty());
    store.insertUserArray(base::Dictionary{{"cityid", "1"}, {"cityname", "沪"}, {"userId", "late"}});
    // Exactly one row: the blocked attempt was rolled back and did not slip in later beside this
    // one.
    EXPECT_EQ(store.queryuserMessageWithUserID("late")->size(), 1u);
}
