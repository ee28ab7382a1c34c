#include <gtest/gtest.h>

#include "app/storage/tests/StorageFixture.h"
#include "app/transit/BusHistoryStores.h"
#include "app/transit/map/POI.h"

namespace {

class BusHistoryTest : public StorageFixture {};

}  // namespace

TEST_F(BusHistoryTest, RouteAndStopHistoriesKeepEveryOpenedItemInOrder) {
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

TEST_F(BusHistoryTest, ClearingAndDroppingAnswerYesOnceTheFileOpens) {
    RouteCollectDataCache routes;
    TransferAddressDataCache places;
    EXPECT_TRUE(routes.dropTable());
    // The table is gone: the statements fail, the answer stays YES.
    EXPECT_TRUE(routes.dropTable());
    EXPECT_TRUE(routes.deleteTableContent());
    EXPECT_TRUE(places.dropTable());
    EXPECT_TRUE(places.dropTable());
    EXPECT_TRUE(places.deleteTableContent());
}

TEST_F(BusHistoryTest, CreateTableOnItsOwnOpensTheFileAndBringsADroppedTableBack) {
    RouteCollectDataCache routes;
    TransferAddressDataCache places;
    ASSERT_TRUE(routes.dropTable());
    ASSERT_TRUE(places.dropTable());
    EXPECT_FALSE(routes.cacheDeptmentList(base::Dictionary{{"LName", "42路"}})) << "no table";

    EXPECT_TRUE(routes.createTable());
    EXPECT_FALSE(routes.db()->isOpen()) << "closed again";
    EXPECT_TRUE(routes.cacheDeptmentList(base::Dictionary{{"LName", "42路"}}));
    EXPECT_EQ(routes.hasCached(), 1);
    EXPECT_TRUE(places.createTable());
    EXPECT_TRUE(places.cacheDeptmentList({}));
    ASSERT_TRUE(places.DeptmentList());
}

TEST_F(BusHistoryTest, TheTransferPlaceHistoryIsOneRowWithSinglePrecisionCoordinates) {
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

TEST_F(BusHistoryTest, TwoStoresMadeOneAfterTheOtherBothFindTheirTablesInOneFile) {
    StationCollectDataCache stops;
    TransferAddressDataCache places;
    EXPECT_EQ(stops.filePath(), places.filePath());
    StoreConnection db(places.filePath());
    ASSERT_TRUE(db.open());
    for (const char* table : {"StationCollectTable", "TransferAddressTable"}) {
        EXPECT_EQ(db.intForQuery("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {table}), 1)
            << table;
    }
}
