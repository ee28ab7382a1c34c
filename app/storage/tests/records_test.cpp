/*
 * Builds news, channel, station and video records from JSON and checks what their fields hold. The
 * path is the same for each: parsed text goes through elementWithDic, which makes a record from a
 * dictionary and gives nothing for another kind of value. The cases cover null, missing and
 * mistyped input, the merging of adverts into a channel's items, and a record's way through a
 * keyed archive and back.
 */
#include <gtest/gtest.h>

#include "app/news/Advertising.h"
#include "app/news/Channel.h"
#include "app/news/News.h"
#include "app/news/Subject.h"
#include "app/transit/StationInfo.h"
#include "app/video/VideoNews.h"
#include "platform/base/Json.h"
#include "platform/foundation/KeyedArchiver.h"
#include "StorageFixture.h"

namespace {

class RecordsTest : public StorageFixture {};

// The text must be valid JSON, as the result is dereferenced unchecked. Callers pass the address
// of the returned temporary, which lives only until the end of that full expression, long enough
// for elementWithDic to read it.
base::Value parsed(std::string_view json) {
    return *base::json::parse(json);
}

}  // namespace

TEST_F(RecordsTest, NewsPicturesFollowTheImageKeyRule) {
    auto news = DicElement::elementWithDic<News>(&static_cast<const base::Value&>(parsed(
        R"({"newsId":7,"title":null,"image":{"imageId":"i1","src":"s","type":5},"bigImage":{"imageId":"b"},"unknown":1})")));
    ASSERT_TRUE(news);
    // The number 7 arrives as text, a null title becomes an empty string, and the absent comment
    // count stays at -1.
    EXPECT_EQ(news->newsId, "7");
    EXPECT_EQ(news->title, "");
    EXPECT_EQ(news->commentCount, -1);
    ASSERT_TRUE(news->image_Image);
    EXPECT_EQ(news->image_Image->imageId, "i1");
    // The 5 given in the JSON does not reach this field.
    EXPECT_EQ(news->image_Image->type, 0);
    EXPECT_FALSE(news->bigImage_Image);  // the test is case-sensitive

    auto other = DicElement::elementWithDic<News>(&static_cast<const base::Value&>(
        parsed(R"({"image":"text","zhiduoxingListImage":{"imageId":"z"}})")));
    ASSERT_TRUE(other->image_Image);
    // The text under "image" makes no picture, so this one comes from the dictionary under
    // "zhiduoxingListImage".
    EXPECT_EQ(other->image_Image->imageId, "z");
    const base::Value notADictionary("x");
    EXPECT_FALSE(DicElement::elementWithDic<News>(&notADictionary));
}

TEST_F(RecordsTest, AdvertsAreInsertedAmongTheItemsByPosition) {
    auto channel = Channel::create();
    for (int i = 0; i < 3; ++i) channel->newsList.push_back(News::create());
    auto ad = [](std::int64_t pos) {
        auto a = Advertising::create();
        a->pos = pos;
        return a;
    };
    auto far = ad(10), first = ad(1), second = ad(1);
    // Worked through in list order: far (10) lies past the 3 items and is appended, first goes in
    // at 1, then second goes in at 1 and pushes first to 2. That gives item, second, first, item,
    // item, far.
    channel->adList = {far, first, second};
    channel->setupNewsWithAdList();
    ASSERT_EQ(channel->newsWithAdList.size(), 6u);
    EXPECT_EQ(channel->newsWithAdList[1], second);  // equal positions: the later one in front
    EXPECT_EQ(channel->newsWithAdList[2], first);
    EXPECT_EQ(channel->newsWithAdList[5], far);  // past the end: appended
}

TEST_F(RecordsTest, ChannelPicturesComeAsBase64AndStationsTakeNullAsEmpty) {
    auto channel = DicElement::elementWithDic<Channel>(&static_cast<const base::Value&>(
        parsed(R"({"channelId":"c","iconImage":"not base64!"})")));
    EXPECT_EQ(channel->channelId, "c");
    // Text that does not decode costs only the picture; the record and its other fields are still
    // made.
    EXPECT_FALSE(channel->iconImage);
    auto station = DicElement::elementWithDic<StationInfo>(&static_cast<const base::Value&>(
        parsed(R"({"NoteGuid":"g","Canton":null})")));
    EXPECT_EQ(station->Canton, "");
    EXPECT_FALSE(station->isFavorite());
}

TEST_F(RecordsTest, VideoNewsArchivesEveryFieldButTheModifiedDate) {
    auto video = DicElement::elementWithDic<VideoNews>(&static_cast<const base::Value&>(parsed(
        R"({"newsId":"v1","title":"视频","VedioDetailImage":"d.jpg","modifiedDate":"m","relationVedio":[{"title":"t"}],"link":"l"})")));
    // The archiver takes a Value, so the record is wrapped as its base Object; asObject below
    // recovers the concrete type.
    auto data = fnd::KeyedArchiver::archivedDataWithRootObject(base::Value(std::static_pointer_cast<base::Object>(video)));
    ASSERT_TRUE(data);
    auto back = fnd::KeyedUnarchiver::unarchiveObjectWithData(*data);
    ASSERT_TRUE(back);
    auto decoded = back->asObject<VideoNews>();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->newsId, "v1");
    EXPECT_EQ(decoded->title, "视频");
    EXPECT_EQ(decoded->VedioDetailImage, "d.jpg");
    EXPECT_EQ(decoded->link, "l");
    EXPECT_EQ(decoded->relationVedio, video->relationVedio);
    // The source record was given "m", so the missing value shows that the date does not survive
    // the archive.
    EXPECT_EQ(decoded->modifiedDate, std::nullopt);
    EXPECT_FALSE(decoded->flowCoverIsVideo());
}
