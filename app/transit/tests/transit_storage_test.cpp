#include <gtest/gtest.h>

#include "app/storage/tests/StorageFixture.h"
#include "app/transit/AnnationView.h"
#include "app/transit/RouteInfo.h"
#include "app/transit/StationInfo.h"
#include "platform/base/Json.h"

namespace {

class TransitStorageTest : public StorageFixture {
protected:
    DataBase db;
};

std::shared_ptr<StationInfo> station(std::string guid) {
    auto s = StationInfo::create();
    s->NoteGuid = std::move(guid);
    s->Name = "人民广场";
    s->Canton = "黄浦";
    s->uid = "u1";
    return s;
}

std::shared_ptr<RouteInfo> route(std::string guid) {
    auto r = RouteInfo::create();
    r->Guid = std::move(guid);
    r->LName = "71路";
    r->startStation = "A";
    r->endStation = "B";
    return r;
}

}  // namespace

TEST_F(TransitStorageTest, StationFavouritesAreListedNewestFirstAndRemovedByRewritingThenDeleting) {
    db.saveStationInfo(*station("s1"));
    loop.advance(5);
    db.addStationInfoToFavorite(*station("s2"));
    auto list = db.favoriteStationInfoList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->NoteGuid, "s2");
    EXPECT_EQ(list[1]->Name, "人民广场");
    EXPECT_EQ(list[1]->Road, std::nullopt);  // NULL reads as missing, not empty
    EXPECT_TRUE(db.isFavoriteStationInfo(station("s1").get()));
    EXPECT_EQ(list[1]->uid, "u1");
    EXPECT_FALSE(db.isFavoriteStationInfo(nullptr));

    db.removeStationInfoFromFavorite(*station("s1"));
    EXPECT_FALSE(db.isFavoriteStationInfo(station("s1").get()));
    EXPECT_EQ(db.favoriteStationInfoList().size(), 1u);
}

// A row left holding favourite time 0 (a removal cut short) goes with the
// next removal of any stop; favourites stay.
TEST_F(TransitStorageTest, ARemovalDeletesEveryStopRowHoldingFavouriteTimeZero) {
    db.saveStationInfo(*station("kept"));
    db.saveStationInfo(*station("gone"));
    db.saveStationInfo(*station("stale"));
    db.executeSql("UPDATE StationInfo SET FavoriteTime = 0 WHERE NoteGuid = 'stale'");
    db.removeStationInfoFromFavorite(*station("gone"));
    // Stamp every row still there: a stale row that survived would list again.
    db.executeSql("UPDATE StationInfo SET FavoriteTime = '2020-01-01 00:00:00'");
    auto list = db.favoriteStationInfoList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->NoteGuid, "kept");
}

TEST_F(TransitStorageTest, RouteFavouritesFollowTheSameRules) {
    db.saveRouteInfo(*route("r1"));
    loop.advance(5);
    auto second = route("r2");
    second->uid = "u7";
    db.addRouteInfoToFavorite(*second);
    auto list = db.favoriteRouteInfoList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Guid, "r2");
    EXPECT_EQ(list[1]->LName, "71路");
    EXPECT_EQ(list[1]->startStation, "A");
    EXPECT_EQ(list[1]->endStation, "B");
    EXPECT_EQ(list[0]->uid, "u7");  // read past the CreateTime column
    db.removeRouteInfoFromFavorite(*route("r2"));
    EXPECT_FALSE(db.isFavoriteRouteInfo(route("r2").get()));
    EXPECT_TRUE(db.isFavoriteRouteInfo(route("r1").get()));
}

TEST_F(TransitStorageTest, TheRecordsAskTheSharedDatabaseForTheirFavouriteState) {
    loop.advance(90);
    auto s = station("s9");
    EXPECT_FALSE(s->isFavorite());
    s->addToFavorite();
    EXPECT_EQ(s->favoriteDate, nowSeconds());
    EXPECT_TRUE(s->isFavorite());
    EXPECT_TRUE(station("s9")->isFavorite());  // found by its id
    s->removeFromFavorite();
    EXPECT_FALSE(s->isFavorite());
    EXPECT_EQ(s->favoriteDate, 0);
    EXPECT_TRUE(Resource::sharedResource()->db()->favoriteStationInfoList().empty());

    auto r = route("r9");
    EXPECT_FALSE(r->isFavorite());
    r->addToFavorite();
    EXPECT_EQ(r->favoriteDate, nowSeconds());
    EXPECT_TRUE(route("r9")->isFavorite());
    EXPECT_FALSE(station("r9")->isFavorite());  // the two tables stay apart
    r->removeFromFavorite();
    EXPECT_FALSE(r->isFavorite());
    EXPECT_EQ(r->favoriteDate, 0);
    EXPECT_TRUE(Resource::sharedResource()->db()->favoriteRouteInfoList().empty());
}

TEST_F(TransitStorageTest, AStationFromAReplyTakesNullAsEmptyAndIsNoFavourite) {
    const base::Value reply = *base::json::parse(R"({"NoteGuid":"g","Canton":null})");
    auto record = DicElement::elementWithDic<StationInfo>(&reply);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Canton, "");
    EXPECT_FALSE(record->isFavorite());
}

// Ids come from servers and users: quotes and SQL text are stored as they are
// and never change a statement.
TEST_F(TransitStorageTest, StationIdsHoldingQuotesAreStoredAndFoundAsText) {
    const std::vector<std::string> ids = {"a\"b", "it's", "x'); DROP TABLE StationInfo; --", "1 OR 1=1"};
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        db.saveStationInfo(*station(id));
        EXPECT_TRUE(db.isFavoriteStationInfo(station(id).get()));
    }
    EXPECT_EQ(db.favoriteStationInfoList().size(), ids.size());
}

TEST_F(TransitStorageTest, WithoutAConnectionNoFavouriteIsListedOrStored) {
    db.closeDB();
    EXPECT_TRUE(db.favoriteStationInfoList().empty());
    db.saveStationInfo(*station("s"));  // changes nothing, does not crash
    db.reopenDB();
    EXPECT_FALSE(db.isFavoriteStationInfo(station("s").get()));
}

TEST(AnnationViewTest, AMarkRecordAnswersItsPointTitleAndContentsAsSubtitle) {
    auto mark = AnnationView::initWithCoord({29.87, 121.55}, "鼓楼");
    mark->contents = "公交站";
    EXPECT_EQ(mark->coordinate(), (sdk::LocationCoordinate2D{29.87, 121.55}));
    EXPECT_EQ(mark->coord, mark->coordinate());
    EXPECT_EQ(mark->title(), "鼓楼");
    EXPECT_EQ(mark->subtitle(), "公交站");
}
