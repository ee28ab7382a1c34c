#include <gtest/gtest.h>

#include "app/storage/stores/BusHistoryStores.h"
#include "app/storage/stores/ElectricGridAccountCache.h"
#include "app/storage/stores/EditeKeychain.h"
#include "app/storage/stores/VoteImageStores.h"
#include "app/storage/stores/WeatherStores.h"
#include "app/transit/POI.h"
#include "app/video/VideoNewsSavedFavoModel.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Keychain.h"
#include "StorageFixture.h"

namespace {

class StoresTest : public StorageFixture {
protected:
    // Writes raw bytes into a store's blob column, as a damaged row would
    // hold them.
    static void putRawBlob(const SmallSqliteStore& store, std::string_view sql, std::string_view bytes) {
        StoreConnection db(store.filePath());
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(db.executeUpdate(sql, {base::Value(base::toData(bytes))}));
    }

    static std::vector<std::string> column(const std::optional<base::Array>& rows, std::string_view key) {
        std::vector<std::string> values;
        if (!rows) return values;
        for (const auto& row : *rows) values.push_back(row.get(key).stringValue());
        return values;
    }
};

base::Dictionary city(std::string id, std::string name, std::string pinyin, std::string initials) {
    return base::Dictionary{{"cityid", id}, {"cityname", name}, {"pinyin", pinyin}, {"firstletter", initials}};
}

}  // namespace

TEST_F(StoresTest, FollowedWeatherCitiesAreKeptPerUserAndAlwaysAdded) {
    WeatherUserStoreCache store;
    EXPECT_TRUE(fnd::FileManager::defaultManager().fileExistsAtPath(fnd::documentsDirectory() + "/WeatherUserStore.db"));
    const base::Dictionary shanghai{{"cityid", "101020100"}, {"cityname", "上海"}, {"userId", "u'1"}};
    EXPECT_TRUE(store.isStoreInfor("u'1", "上海"));
    EXPECT_TRUE(store.insertUserArray(shanghai));
    EXPECT_TRUE(store.insertUserArray(shanghai));
    EXPECT_TRUE(store.insertUserArray(base::Dictionary{{"cityid", 7}, {"cityname", "北京"}, {"userId", "other"}}));

    auto mine = store.queryuserMessageWithUserID("u'1");
    ASSERT_TRUE(mine);
    ASSERT_EQ(mine->size(), 2u);
    const base::Value& first = (*mine)[0];
    EXPECT_EQ(*first.findString("cityid"), "101020100");
    EXPECT_EQ(*first.findString("cityname"), "上海");
    EXPECT_EQ(*first.findString("userId"), "u'1");
    EXPECT_EQ(*first.findString("pid"), "1");
    EXPECT_FALSE(store.isStoreInfor("u'1", "上海"));
    EXPECT_TRUE(store.isStoreInfor("other", "上海"));
    EXPECT_EQ(column(store.queryuserMessageWithUserID("other"), "cityid"), std::vector<std::string>{"7"});
    // A quote in the id is data, not SQL.
    EXPECT_TRUE(store.queryuserMessageWithUserID("' OR '1'='1")->empty());

    EXPECT_TRUE(store.deleteRow("1"));
    EXPECT_EQ(column(store.queryuserMessageWithUserID("u'1"), "pid"), std::vector<std::string>{"2"});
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
    store.insertUserArray(city("5", "a_b", "a_b", "a_b"));
    store.insertUserArray(city("6", "axb", "axb", "axb"));
    store.insertUserArray(city("7", "back\\slash", "back\\slash", "b\\s"));
    store.insertUserArray(city("8", "o'hare", "o'hare", "oh"));

    struct Case {
        const char* typed;
        std::vector<std::string> ids;
    };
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
    EXPECT_EQ(*firstRow.findString("pinyin"), "Beijing");
    EXPECT_EQ(*firstRow.findString("firstletter"), "bj");
    EXPECT_TRUE(store.emptyTable());
    EXPECT_TRUE(store.queryuserMessageTag()->empty());
}

TEST_F(StoresTest, ElectricityAccountsAreListedPerUserAndCounted) {
    ElectricGridAccountCache store;
    EXPECT_EQ(store.hasCached(), 0);
    store.insertUserHistoryArray(base::Array{"3300112233", "u1"});
    store.insertUserHistoryArray(base::Array{"3300445566", "u2"});
    store.insertUserHistoryArray(base::Array{"3300778899", "u1"});
    EXPECT_EQ(store.hasCached(), 3);
    auto rows = store.queryuserHistoryMessage("u1");
    EXPECT_EQ(column(rows, "UserAccount"), (std::vector<std::string>{"3300112233", "3300778899"}));
    EXPECT_EQ(column(rows, "UserId"), (std::vector<std::string>{"u1", "u1"}));
    EXPECT_TRUE(store.deleteRow((*rows)[0].findString("pid")->c_str()));
    EXPECT_EQ(store.hasCached(), 2);
}

TEST_F(StoresTest, AStoreWhoseFileCannotOpenDoesNothingAndAnswersNothing) {
    // A folder where the database file should be.
    ASSERT_TRUE(fnd::FileManager::defaultManager().createDirectoryAtPath(fnd::documentsDirectory() + "/Weather.db",
                                                                         fnd::Intermediates::Yes));
    ASSERT_TRUE(fnd::FileManager::defaultManager().createDirectoryAtPath(fnd::documentsDirectory() + "/Votied.db",
                                                                         fnd::Intermediates::Yes));
    WeatherAllCityCache cities;
    EXPECT_FALSE(cities.insertUserArray(city("1", "北京", "beijing", "bj")));
    EXPECT_FALSE(cities.searchMessageWithParameter("b"));
    LoadImageCache image;
    EXPECT_EQ(image.hasCached(), "0");
    EXPECT_FALSE(image.queryImageDatas("0"));
}

TEST_F(StoresTest, VoteRecordsAreReplacedByIdAndDamagedArchivesReadAsNothing) {
    VotidCache store;
    EXPECT_FALSE(store.queryVotidDatas("v1"));
    EXPECT_TRUE(store.insertVotidDatas(base::Dictionary{{"choice", 1}}, "v1"));
    EXPECT_TRUE(store.insertVotidDatas(base::Dictionary{{"choice", 2}}, "v1"));
    auto back = store.queryVotidDatas("v1");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->findInt("choice"), 2);

    putRawBlob(store, "INSERT INTO VOTIEDCAHCE(VOTIEDID,VOTIDDATA) VALUES('bad',?)", "not an archive");
    EXPECT_FALSE(store.queryVotidDatas("bad"));
}

TEST_F(StoresTest, TheImageCacheHoldsAPlaceholderUntilItsOneNewestImage) {
    LoadImageCache store;
    EXPECT_EQ(store.hasCached(), "0");
    EXPECT_EQ(store.hasCached(), "0");  // the placeholder row is there now
    EXPECT_TRUE(store.insertVotidDatas(base::toData("png-1"), "img-1"));
    EXPECT_EQ(store.hasCached(), "img-1");
    EXPECT_TRUE(store.insertVotidDatas(base::toData("png-2"), "img-2"));
    EXPECT_EQ(store.hasCached(), "img-2");
    EXPECT_FALSE(store.queryImageDatas("img-1"));
    EXPECT_FALSE(store.queryImageDatas("0"));
    EXPECT_EQ(base::toString(*store.queryImageDatas("img-2")), "png-2");
}

TEST_F(StoresTest, RouteAndStopHistoriesKeepEveryOpenedItemInOrder) {
    RouteCollectDataCache routes;
    StationCollectDataCache stops;
    EXPECT_EQ(routes.hasCached(), 0);
    routes.cacheDeptmentList(base::Dictionary{{"LName", "42路"}});
    routes.cacheDeptmentList(base::Dictionary{{"LName", "42路"}});
    stops.cacheDeptmentList(base::Dictionary{{"SName", "人民广场"}});
    putRawBlob(routes, "INSERT INTO RouteCollectTable(DeptmentList) VALUES(?)", "damaged");

    auto history = routes.queryuserHistoryMessage();
    ASSERT_TRUE(history);
    ASSERT_EQ(history->size(), 2u);  // the damaged row is left out
    EXPECT_EQ(*(*history)[1].findString("pid"), "2");
    EXPECT_EQ(*(*history)[1].get("routeDic").findString("LName"), "42路");
    auto stopList = stops.queryuserHistoryMessage();
    ASSERT_EQ(stopList->size(), 1u);
    EXPECT_EQ(*(*stopList)[0].get("stationDic").findString("SName"), "人民广场");
    EXPECT_EQ(routes.hasCached(), 1);

    EXPECT_TRUE(routes.deleteTableContent());
    EXPECT_EQ(routes.hasCached(), 0);
    EXPECT_EQ(stops.hasCached(), 1);  // same file, own table
}

TEST_F(StoresTest, TheTransferPlaceHistoryIsOneRowWithSinglePrecisionCoordinates) {
    TransferAddressDataCache store;
    EXPECT_FALSE(store.DeptmentList());
    auto poi = std::make_shared<POI>();
    poi->name = "人民广场";
    poi->address = "黄浦区";
    poi->x = 121.4737123456;
    poi->y = 31.2304;
    EXPECT_TRUE(store.cacheDeptmentList({poi, poi}));
    EXPECT_TRUE(store.cacheDeptmentList({poi}));
    auto places = store.DeptmentList();
    ASSERT_TRUE(places);
    ASSERT_EQ(places->size(), 1u);  // the history replaces the earlier one
    EXPECT_EQ((*places)[0]->name, "人民广场");
    EXPECT_EQ((*places)[0]->address, "黄浦区");
    EXPECT_EQ((*places)[0]->x, static_cast<double>(121.473712f));
    EXPECT_EQ((*places)[0]->y, static_cast<double>(31.2304f));

    EXPECT_TRUE(store.cacheDeptmentList({}));
    ASSERT_TRUE(store.DeptmentList());
    EXPECT_TRUE(store.DeptmentList()->empty());

    store.deleteTableContent();
    putRawBlob(store, "INSERT INTO TransferAddressTable(DeptmentList) VALUES(?)", "damaged");
    EXPECT_FALSE(store.DeptmentList());
}

namespace {

class EditeKeychainTest : public StorageFixture {
protected:
    EditeKeychain keychain;
};

// An object the archiver cannot write (its class is not archivable).
class Unarchivable : public base::Object {};

}  // namespace

TEST_F(EditeKeychainTest, SavingUnderOneNameKeepsOneItemWithTheLatestObject) {
    const base::Dictionary query = keychain.getKeychainQuery("n");
    EXPECT_EQ(*query.findString(fnd::kSecClass), fnd::kSecClassGenericPassword);
    EXPECT_EQ(*query.findString(fnd::kSecAttrService), "n");
    EXPECT_EQ(*query.findString(fnd::kSecAttrAccount), "n");
    EXPECT_EQ(*query.findString(fnd::kSecAttrAccessible), fnd::kSecAttrAccessibleAfterFirstUnlock);

    EXPECT_FALSE(keychain.loadKeychain("n"));
    EXPECT_TRUE(keychain.saveKeychain("n", base::Array{"first"}));
    EXPECT_TRUE(keychain.saveKeychain("n", base::Array{"second"}));
    EXPECT_EQ(keychain.loadKeychain("n"), base::Value(base::Array{"second"}));
    keychain.deleteKeychain("n");
    EXPECT_FALSE(keychain.loadKeychain("n"));
    EXPECT_EQ(fnd::Keychain::remove(query), fnd::errSecItemNotFound);  // no item was left behind
}

TEST_F(EditeKeychainTest, AFailedSaveLeavesTheEarlierItemInPlace) {
    ASSERT_TRUE(keychain.saveKeychain("n", base::Value("kept")));
    EXPECT_FALSE(keychain.saveKeychain("n", base::Value(std::make_shared<Unarchivable>())));
    EXPECT_EQ(keychain.loadKeychain("n"), base::Value("kept"));
}

TEST_F(EditeKeychainTest, DataThatIsNoArchiveLoadsAsNothing) {
    base::Dictionary item = keychain.getKeychainQuery("raw");
    item.set(std::string(fnd::kSecValueData), base::Value(base::toData("plain bytes")));
    ASSERT_EQ(fnd::Keychain::add(item), fnd::errSecSuccess);
    EXPECT_FALSE(keychain.loadKeychain("raw"));
}

TEST_F(EditeKeychainTest, TheApplicationUniqueValueRoundTrips) {
    EXPECT_FALSE(EditeKeychain::getInstance()->getAPPOnlyFromToKeychain());
    EXPECT_TRUE(EditeKeychain::getInstance()->saveAPPOnlyToKeychainWith("A1B2-C3"));
    EXPECT_EQ(keychain.getAPPOnlyFromToKeychain(), "A1B2-C3");
    auto stored = keychain.loadKeychain(EditeKeychain::kAppUniqueName);
    ASSERT_TRUE(stored && stored->isDictionary());
    EXPECT_EQ(*stored->findString(EditeKeychain::kAppUniqueKey), "A1B2-C3");
    keychain.deleteAPPOnlyFromToKeychain();
    EXPECT_FALSE(keychain.getAPPOnlyFromToKeychain());
}

namespace {

class FavouriteVideoTest : public StorageFixture {
protected:
    ~FavouriteVideoTest() override { VideoNewsSavedFavoModel::clearModel(); }

    static std::shared_ptr<VideoNews> video(std::optional<std::string> id, std::string user) {
        auto news = VideoNews::create();
        news->newsId = std::move(id);
        news->userID = std::move(user);
        news->title = "标题";
        news->VedioDetailImage = "http://img.test/d.jpg";
        return news;
    }
    static bool fileExists() {
        return fnd::FileManager::defaultManager().fileExistsAtPath(VideoNewsSavedFavoModel::sharedModel()->pathToSave());
    }
};

}  // namespace

TEST_F(FavouriteVideoTest, FavouritesAreKeptPerUserNewestFirstAcrossReloads) {
    auto model = VideoNewsSavedFavoModel::sharedModel();
    EXPECT_EQ(model->pathToSave(), fnd::documentsDirectory() + "/SaveFavoVideoNewsModelFile");
    model->addNews(video(std::nullopt, "u1"));
    EXPECT_TRUE(model->savedNews().empty());
    EXPECT_FALSE(fileExists());

    model->addNews(video("v1", "u1"));
    model->addNews(video("v2", "u1"));
    model->addNews(video("v1", "u2"));
    EXPECT_TRUE(model->isSavedNews("v2", "u1"));
    EXPECT_FALSE(model->isSavedNews("v2", "u2"));

    VideoNewsSavedFavoModel::clearModel();
    auto reloaded = VideoNewsSavedFavoModel::sharedModel();
    EXPECT_NE(reloaded, model);
    ASSERT_EQ(reloaded->savedNews().size(), 3u);
    EXPECT_EQ(reloaded->savedNews()[0]->userID, "u2");
    EXPECT_EQ(reloaded->savedNews()[1]->newsId, "v2");
    EXPECT_EQ(reloaded->savedNews()[1]->title, "标题");
    EXPECT_EQ(reloaded->savedNews()[1]->VedioDetailImage, "http://img.test/d.jpg");

    reloaded->deleteNews("v1", "u1");
    EXPECT_FALSE(reloaded->isSavedNews("v1", "u1"));
    EXPECT_TRUE(reloaded->isSavedNews("v1", "u2"));
    VideoNewsSavedFavoModel::clearModel();
    EXPECT_EQ(VideoNewsSavedFavoModel::sharedModel()->savedNews().size(), 2u);
}

TEST_F(FavouriteVideoTest, TheSameItemAddedTwiceIsListedTwiceAndADamagedFileStartsEmpty) {
    auto model = VideoNewsSavedFavoModel::sharedModel();
    model->addNews(video("v1", "u1"));
    model->addNews(video("v1", "u1"));
    EXPECT_EQ(model->savedNews().size(), 2u);
    model->deleteNews("v1", "u1");
    EXPECT_EQ(model->savedNews().size(), 1u);

    ASSERT_TRUE(fnd::writeDataToFile(std::string_view("garbage"), model->pathToSave(), fnd::Atomically::Yes));
    VideoNewsSavedFavoModel::clearModel();
    EXPECT_TRUE(VideoNewsSavedFavoModel::sharedModel()->savedNews().empty());
}
