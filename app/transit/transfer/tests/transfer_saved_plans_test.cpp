// The saved transfer plans in "NewBus.db": rows per user, oldest first,
// deleting by PID, unreadable rows left out, values bound.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/transit/transfer/TransferCollectDataCache.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/testing/TempAppRoot.h"

namespace {

// A plan with one step whose point array holds a nested dictionary, so comparing a stored row with
// it covers every level of nesting. The addresses and the detail are what tell one plan from
// another.
base::Dictionary entry(const std::string& from, const std::string& to, const std::string& detail) {
    base::Dictionary step{{"stepInstruction", "乘坐801路经过6站"}, {"lat", "29.870000"}, {"lng", "121.550000"},
                          {"pointsCount", "1"}, {"pointArray", base::Array{base::Dictionary{{"x", "1.0"}, {"y", "2.0"}}}}};
    return base::Dictionary{{"transferDic", base::Dictionary{{"steps", base::Array{step}}, {"detail", detail}}},
                            {"startAddress", from},
                            {"endAddress", to}};
}

// Reads through a new TransferCollectDataCache, so the answer comes from what was stored and not
// from the object that saved it. A failed query reads as an empty list here, so a test that cares
// about failure has to call the query itself.
std::vector<std::string> startsOf(const std::string& userId) {
    std::vector<std::string> starts;
    for (const auto& row : TransferCollectDataCache().queryuserHistoryMessage(userId).value_or(base::Array())) {
        starts.push_back(row.get("transferClDic").get("startAddress").description());
    }
    return starts;
}

class SavedPlansTest : public ::testing::Test {
protected:
    // googletest builds the fixture anew for each test, and the pids expected below count from 1,
    // so no test may see rows left by another.
    fnd::testing::TempAppRoot appRoot;
};

TEST_F(SavedPlansTest, EachUserReadsOnlyTheirOwnPlansOldestFirst) {
    TransferCollectDataCache store;
    ASSERT_TRUE(store.cacheDeptmentList(entry("甲", "乙", "801路"), "u1"));
    ASSERT_TRUE(store.cacheDeptmentList(entry("丙", "丁", "23路"), "u2"));
    ASSERT_TRUE(store.cacheDeptmentList(entry("戊", "己", "801路-23路"), "u1"));
    // The same plan saved twice is two rows.
    ASSERT_TRUE(store.cacheDeptmentList(entry("甲", "乙", "801路"), "u1"));

    const auto rows = TransferCollectDataCache().queryuserHistoryMessage("u1");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].get("UserId"), base::Value("u1"));
    // Pids are numbered across users: the save for u2 took 2, so the rows of u1 are 1, 3 and 4.
    EXPECT_EQ((*rows)[0].get("pid"), base::Value("1"));
    EXPECT_EQ((*rows)[1].get("pid"), base::Value("3"));
    EXPECT_EQ((*rows)[0].get("transferClDic"), base::Value(entry("甲", "乙", "801路")));
    EXPECT_EQ(startsOf("u1"), (std::vector<std::string>{"甲", "戊", "甲"}));
    EXPECT_EQ(startsOf("u2"), std::vector<std::string>{"丙"});
    EXPECT_TRUE(startsOf("u3").empty());
    // Not a row count: four rows are stored and the answer is 1.
    EXPECT_EQ(store.hasCached(), 1);
}

TEST_F(SavedPlansTest, UserIdsAndPidsAreValuesNeverPartOfTheStatement) {
    TransferCollectDataCache store;
    ASSERT_TRUE(store.cacheDeptmentList(entry("甲", "乙", "801路"), "u1"));
    ASSERT_TRUE(store.cacheDeptmentList(entry("丙", "丁", "23路"), "o'brien"));
    EXPECT_EQ(startsOf("o'brien"), std::vector<std::string>{"丙"});
    // Pasted into the statement, this id would close the quote and make the condition true for
    // every row; bound, it is just an id nobody has.
    EXPECT_TRUE(startsOf("x' OR '1'='1").empty());
    // True says that the statement ran, not that a row went: the bound text equals no pid, and
    // both plans are still there below.
    EXPECT_TRUE(store.deleteRow("1 OR 1=1"));
    EXPECT_EQ(startsOf("u1"), std::vector<std::string>{"甲"});
    EXPECT_EQ(startsOf("o'brien"), std::vector<std::string>{"丙"});
}

TEST_F(SavedPlansTest, DeletingRemovesOneRowAndAMissingPidRemovesNothing) {
    TransferCollectDataCache store;
    ASSERT_TRUE(store.cacheDeptmentList(entry("甲", "乙", "801路"), "u1"));
    ASSERT_TRUE(store.cacheDeptmentList(entry("丙", "丁", "23路"), "u1"));
    EXPECT_TRUE(store.deleteRow("999"));
    EXPECT_TRUE(store.deleteRow(""));
    EXPECT_EQ(startsOf("u1"), (std::vector<std::string>{"甲", "丙"}));
    EXPECT_TRUE(store.deleteRow("1"));
    EXPECT_EQ(startsOf("u1"), std::vector<std::string>{"丙"});
    // Deleting the same PID again changes nothing.
    EXPECT_TRUE(store.deleteRow("1"));
    EXPECT_EQ(startsOf("u1"), std::vector<std::string>{"丙"});
    // One row is left, the one with pid 2, and the answer is 2.
    EXPECT_EQ(store.hasCached(), 2);
    EXPECT_TRUE(store.deleteTableContent());
    // An emptied table gives 0, and so does a file that cannot open (the last test), so 0 alone
    // does not tell which.
    EXPECT_EQ(store.hasCached(), 0);
    EXPECT_TRUE(startsOf("u1").empty());
    // Dropping answers whether the table went: a second drop finds none.
    EXPECT_TRUE(store.dropTable());
    EXPECT_FALSE(store.dropTable());
}

TEST_F(SavedPlansTest, ARowWhoseArchiveCannotBeReadIsLeftOut) {
    TransferCollectDataCache store;
    ASSERT_TRUE(store.cacheDeptmentList(entry("甲", "乙", "801路"), "u1"));
    ASSERT_TRUE(store.openSQl());
    const std::string junk = "not an archive";
    // Written past cacheDeptmentList, which takes a dictionary and so cannot be handed these
    // bytes. The save before it has already made the table.
    ASSERT_TRUE(store.db()->executeUpdate("INSERT INTO TransferCollectTable(DeptmentList,E_userId) VALUES(?,?)",
                                          {base::Value(base::Data(junk.begin(), junk.end())), base::Value("u1")}));
    store.db()->close();
    ASSERT_TRUE(store.cacheDeptmentList(entry("丙", "丁", "23路"), "u1"));
    const auto rows = TransferCollectDataCache().queryuserHistoryMessage("u1").value_or(base::Array());
    ASSERT_EQ(rows.size(), 2u);
    // The unreadable row holds pid 2, so the readable ones are 1 and 3: it is skipped without
    // ending the read or renumbering what follows.
    EXPECT_EQ(rows[1].get("pid"), base::Value("3"));
}

// The callers take "nothing" as no saved plans and a failed save or
// delete as the plan's state unchanged.
TEST_F(SavedPlansTest, WhenTheFileCannotOpenNothingIsSavedFoundOrDeleted) {
    // A directory under the database's name keeps SQLite from opening a file there; it has to
    // exist before the store is first used.
    ASSERT_TRUE(fnd::FileManager::defaultManager().createDirectoryAtPath(fnd::documentsDirectory() + "/NewBus.db",
                                                                         fnd::Intermediates::Yes));
    TransferCollectDataCache store;
    EXPECT_FALSE(store.cacheDeptmentList(entry("甲", "乙", "801路"), "u1"));
    // No value at all, unlike the empty array that a user without plans may get.
    EXPECT_FALSE(store.queryuserHistoryMessage("u1"));
    EXPECT_FALSE(store.deleteRow("1"));
    EXPECT_FALSE(store.createTable());
    EXPECT_EQ(store.hasCached(), 0);
}

}  // namespace
