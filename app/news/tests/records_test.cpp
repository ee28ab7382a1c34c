#include <gtest/gtest.h>

#include "app/news/Advertising.h"
#include "app/news/Channel.h"
#include "app/news/News.h"
#include "app/storage/tests/StorageFixture.h"
#include "platform/base/Json.h"

namespace {

class RecordsTest : public StorageFixture {};

base::Value parsed(std::string_view json) {
    return *base::json::parse(json);
}

}  // namespace

TEST_F(RecordsTest, NewsPicturesFollowTheImageKeyRule) {
    auto news = DicElement::elementWithDic<News>(&static_cast<const base::Value&>(parsed(
        R"({"newsId":7,"title":null,"image":{"imageId":"i1","src":"s","type":5},"bigImage":{"imageId":"b"},"unknown":1})")));
    ASSERT_TRUE(news);
    EXPECT_EQ(news->newsId, "7");
    EXPECT_EQ(news->title, "");
    EXPECT_EQ(news->commentCount, -1);
    ASSERT_TRUE(news->image_Image);
    EXPECT_EQ(news->image_Image->imageId, "i1");
    EXPECT_EQ(news->image_Image->type, 0);
    EXPECT_FALSE(news->bigImage_Image);  // the test is case-sensitive

    auto other = DicElement::elementWithDic<News>(&static_cast<const base::Value&>(
        parsed(R"({"image":"text","zhiduoxingListImage":{"imageId":"z"}})")));
    ASSERT_TRUE(other->image_Image);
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
    channel->adList = {far, first, second};
    channel->setupNewsWithAdList();
    ASSERT_EQ(channel->newsWithAdList.size(), 6u);
    EXPECT_EQ(channel->newsWithAdList[1], second);  // equal positions: the later one in front
    EXPECT_EQ(channel->newsWithAdList[2], first);
    EXPECT_EQ(channel->newsWithAdList[5], far);  // past the end: appended
}
TEST_F(RecordsTest, ChannelPicturesComeAsBase64) {
    auto channel = DicElement::elementWithDic<Channel>(&static_cast<const base::Value&>(
        parsed(R"({"channelId":"c","iconImage":"not base64!"})")));
    EXPECT_EQ(channel->channelId, "c");
    EXPECT_FALSE(channel->iconImage);
}
