#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/news/ImageShow.h"
#include "app/storage/DataBase.h"
#include "app/transit/RouteInfo.h"
#include "app/transit/StationInfo.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/ui/image/Image.h"
#include "StorageFixture.h"

namespace {

class DataBaseTest : public StorageFixture {
protected:
    DataBase db;
};

std::shared_ptr<ImageShow> imageRecord(std::string id, bool withPicture) {
    auto image = ImageShow::create();
    image->imageId = std::move(id);
    image->src = "http://img.test/a.png";
    image->caption = "caption";
    image->modifiedDate = "2024-01-01 10:00:00";
    image->width = 120.5;
    image->height = 80;
    image->type = 1;
    if (withPicture) image->setImage(ui::Image::filled(4, 3, ui::Color{1, 0, 0, 1}));
    return image;
}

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

TEST_F(DataBaseTest, TheFileOpensInCachesAndAReopenKeepsEveryRow) {
    EXPECT_TRUE(db.isOpen());
    EXPECT_TRUE(fnd::FileManager::defaultManager().fileExistsAtPath(fnd::cachesDirectory() + "/db.sqlite"));
    db.doAction(3, "item");
    db.saveData(base::toData("bytes"), "k", 1);
    db.reopenDB();
    DataBase second;  // the schema script runs again on an existing file
    EXPECT_TRUE(db.isDone(3, "item"));
    EXPECT_TRUE(second.isDone(3, "item"));
    EXPECT_EQ(second.dataWithID("k", 1), base::toData("bytes"));
}

TEST_F(DataBaseTest, CachedDataIsReadWhateverItsExpiryAndClearedOnlyOnceExpired) {
    db.saveData(base::toData("short"), "a", 2, 1);
    db.saveData(base::toData("forever"), "b", 2);
    db.saveData({}, "c", 2);   // empty data: nothing stored
    db.saveData(base::toData("x"), "", 2);
    loop.advance(2 * 86400);
    EXPECT_EQ(db.dataWithID("a", 2), base::toData("short"));  // expiry is not looked at
    db.clearExpiredData();
    EXPECT_FALSE(db.dataWithID("a", 2));
    EXPECT_EQ(db.dataWithID("b", 2), base::toData("forever"));
    EXPECT_FALSE(db.dataWithID("c", 2));
    EXPECT_FALSE(db.dataWithID("b", 3));  // type is part of the key
    EXPECT_FALSE(db.dataWithID("", 2));
}

TEST_F(DataBaseTest, ActionMarksAreKeptByTypeAndItem) {
    db.doAction(1, "n1");
    EXPECT_TRUE(db.isDone(1, "n1"));
    EXPECT_FALSE(db.isDone(2, "n1"));
    EXPECT_FALSE(db.isDone(1, ""));
}

TEST_F(DataBaseTest, ImagesRoundTripAsPngBlobsAndWithoutPictureAsNull) {
    db.saveImage(*imageRecord("img-1", true));
    db.saveImage(*imageRecord("img-2", false));
    db.saveImage(*imageRecord("", true));  // no id: nothing stored

    auto picture = db.UIImageByID("img-1");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 4);
    auto record = db.imageByID("img-1");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->imageId, "img-1");
    EXPECT_EQ(record->src, "http://img.test/a.png");
    EXPECT_EQ(record->caption, "caption");
    EXPECT_EQ(record->modifiedDate, "2024-01-01 10:00:00");
    EXPECT_DOUBLE_EQ(record->width, 120.5);
    EXPECT_DOUBLE_EQ(record->height, 80);
    EXPECT_EQ(record->type, 1);
    EXPECT_TRUE(record->image());

    EXPECT_FALSE(db.UIImageByID("img-2"));
    auto bare = db.imageByID("img-2");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->image());
    EXPECT_FALSE(db.imageByID("missing"));

    auto update = imageRecord("img-2", true);
    db.updateImage(*update);
    EXPECT_TRUE(db.UIImageByID("img-2"));
}

TEST_F(DataBaseTest, StationFavouritesAreListedNewestFirstAndRemovedByRewritingThenDeleting) {
    db.saveStationInfo(*station("s1"));
    loop.advance(5);
    db.addStationInfoToFavorite(*station("s2"));
    auto list = db.favoriteStationInfoList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->NoteGuid, "s2");
    EXPECT_EQ(list[1]->Name, "人民广场");
    EXPECT_EQ(list[1]->Road, std::nullopt);  // NULL reads as missing, not empty
    EXPECT_TRUE(db.isFavoriteStationInfo(station("s1").get()));
    EXPECT_FALSE(db.isFavoriteStationInfo(nullptr));

    db.removeStationInfoFromFavorite(*station("s1"));
    EXPECT_FALSE(db.isFavoriteStationInfo(station("s1").get()));
    EXPECT_EQ(db.favoriteStationInfoList().size(), 1u);
}

TEST_F(DataBaseTest, RouteFavouritesFollowTheSameRules) {
    db.saveRouteInfo(*route("r1"));
    loop.advance(5);
    db.addRouteInfoToFavorite(*route("r2"));
    auto list = db.favoriteRouteInfoList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Guid, "r2");
    EXPECT_EQ(list[1]->LName, "71路");
    EXPECT_EQ(list[1]->startStation, "A");
    db.removeRouteInfoFromFavorite(*route("r2"));
    EXPECT_FALSE(db.isFavoriteRouteInfo(route("r2").get()));
    EXPECT_TRUE(db.isFavoriteRouteInfo(route("r1").get()));
}

TEST_F(DataBaseTest, TheRecordsAskTheSharedDatabaseForTheirFavouriteState) {
    auto s = station("s9");
    EXPECT_FALSE(s->isFavorite());
    s->addToFavorite();
    EXPECT_TRUE(s->isFavorite());
    s->removeFromFavorite();
    EXPECT_FALSE(s->isFavorite());
    EXPECT_EQ(s->favoriteDate, 0);
}

TEST_F(DataBaseTest, VideoReadMarksAreAddedOnceAndAnsweredFromTheFirstRow) {
    EXPECT_FALSE(db.isReadDianboT("v1"));
    EXPECT_FALSE(db.isReadDianboT(std::nullopt));
    if (!db.isReadDianboT("v1")) db.insertRecordIntoTableName("", "v1", "1");
    if (!db.isReadDianboT("v1")) db.insertRecordIntoTableName("", "v1", "1");
    EXPECT_TRUE(db.isReadDianboT("v1"));
    db.insertRecordIntoTableName("", "v2", "0");
    EXPECT_FALSE(db.isReadDianboT("v2"));
    db.addDianboToRead("v2");
    EXPECT_TRUE(db.isReadDianboT("v2"));
}

// Ids come from servers and users: quotes and SQL text are stored as they are
// and never change a statement.
TEST_F(DataBaseTest, IdsHoldingQuotesAreStoredAndFoundAsText) {
    const std::vector<std::string> ids = {"a\"b", "it's", "x'); DROP TABLE StationInfo; --", "1 OR 1=1"};
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        db.saveStationInfo(*station(id));
        EXPECT_TRUE(db.isFavoriteStationInfo(station(id).get()));
        db.insertRecordIntoTableName("", id, "0");
        db.addDianboToRead(id);
        EXPECT_TRUE(db.isReadDianboT(id));
        db.saveData(base::toData("v"), id, 5);
        EXPECT_EQ(db.dataWithID(id, 5), base::toData("v"));
    }
    EXPECT_EQ(db.favoriteStationInfoList().size(), ids.size());
    EXPECT_FALSE(db.isReadDianboT("other"));
}

TEST_F(DataBaseTest, WithoutAConnectionEveryQueryFindsNothing) {
    db.doAction(1, "x");
    db.closeDB();
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(db.isDone(1, "x"));
    EXPECT_FALSE(db.dataWithID("x", 1));
    EXPECT_TRUE(db.favoriteStationInfoList().empty());
    db.saveStationInfo(*station("s"));  // changes nothing, does not crash
    db.reopenDB();
    EXPECT_TRUE(db.isDone(1, "x"));
    EXPECT_FALSE(db.isFavoriteStationInfo(station("s").get()));
}
