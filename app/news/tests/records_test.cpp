/*
 * Turns small JSON replies into news, channel, subject, advert and picture records and checks what
 * the fields hold afterwards. The replies carry numbers where text is expected, nulls, and text
 * where a dictionary is expected, so the conversion rules show in the results. Records are also
 * built by hand to check how a channel mixes adverts into its items and how a picture record's
 * load state follows its picture. A picture must be saved before the lookup by its id can find it.
 */
#include <gtest/gtest.h>

#include "app/news/Advertising.h"
#include "app/news/Channel.h"
#include "app/news/News.h"
#include "app/news/Subject.h"
#include "app/storage/tests/StorageFixture.h"
#include "platform/base/Digest.h"
#include "platform/base/Json.h"

namespace {

class RecordsTest : public StorageFixture {};

// The parse result is dereferenced unchecked, so the text must be valid JSON. Callers cast the
// returned temporary to a const reference to take its address, which is good only until the end of
// the full expression.
base::Value parsed(std::string_view json) {
    return *base::json::parse(json);
}

}  // namespace

TEST_F(RecordsTest, NewsPicturesFollowTheImageKeyRule) {
    auto news = DicElement::elementWithDic<News>(&static_cast<const base::Value&>(parsed(
        R"({"newsId":7,"title":null,"image":{"imageId":"i1","src":"s","type":5},"bigImage":{"imageId":"b"},"unknown":1})")));
    ASSERT_TRUE(news);
    // The number 7 arrives as text. A null title becomes an empty string rather than an unset one,
    // and a missing count reads -1, which keeps it apart from a real zero.
    EXPECT_EQ(news->newsId, "7");
    EXPECT_EQ(news->title, "");
    EXPECT_EQ(news->commentCount, -1);
    ASSERT_TRUE(news->image_Image);
    EXPECT_EQ(news->image_Image->imageId, "i1");
    EXPECT_EQ(news->image_Image->type, 0);
    EXPECT_FALSE(news->bigImage_Image);  // the test is case-sensitive

    // Here the dictionary under another key fills image_Image, while the text under "image" is
    // passed over.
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
    // Inserting in list order gives this: far goes after the three items, first goes in at 1, then
    // second goes in at 1 and pushes first to 2. The two insertions also move far from index 3 to
    // index 5.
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

    // A real picture is encoded so that decoding has valid data, and its unequal sides let the
    // width of 4 be told from the height of 3.
    const std::string png = *ui::Image::filled(4, 3, ui::Color(0, 0, 1, 1))->pngRepresentation();
    base::Dictionary reply{{"channelId", 5}, {"isFavorite", true}, {"headerImage", base::base64::encode(png)}};
    const base::Value replyValue(std::move(reply));
    auto decoded = DicElement::elementWithDic<Channel>(&replyValue);
    EXPECT_EQ(decoded->channelId, "5");
    EXPECT_TRUE(decoded->isFavorite);
    ASSERT_TRUE(decoded->headerImage);
    EXPECT_EQ(decoded->headerImage->size().width, 4);
    EXPECT_FALSE(decoded->iconImage);
    EXPECT_TRUE(decoded->newsWithAdList.empty());
}

TEST_F(RecordsTest, SubjectsAndAdvertsTakeAPictureOnlyFromADictionaryUnderImage) {
    auto subject = DicElement::elementWithDic<Subject>(&static_cast<const base::Value&>(parsed(
        R"({"subjectId":3,"title":"专题","rows":"2","image":{"imageId":"s1"},"bigImage":{"imageId":"s2"}})")));
    ASSERT_TRUE(subject);
    EXPECT_EQ(subject->subjectId, "3");
    ASSERT_TRUE(subject->image_Image);
    EXPECT_EQ(subject->image_Image->imageId, "s1");
    EXPECT_FALSE(subject->bigImage_Image);  // the test is case-sensitive
    EXPECT_TRUE(subject->isBigSubject());
    auto plainSubject = DicElement::elementWithDic<Subject>(&static_cast<const base::Value&>(
        parsed(R"({"subjectId":"4","rows":1,"image":"text"})")));
    EXPECT_FALSE(plainSubject->image_Image);
    EXPECT_FALSE(plainSubject->isBigSubject());

    auto ad = DicElement::elementWithDic<Advertising>(&static_cast<const base::Value&>(
        parsed(R"({"adId":9,"pos":"4","rows":2,"linkUrl":null,"image":{"imageId":"a1","src":"s"}})")));
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->adId, "9");
    EXPECT_EQ(ad->pos, 4);
    EXPECT_EQ(ad->linkUrl, "");
    EXPECT_TRUE(ad->isBigAd());
    ASSERT_TRUE(ad->image);
    EXPECT_EQ(ad->image->src, "s");
    // Text, null and an array are not dictionaries, even though the array holds one. The advert is
    // still made each time, only without its picture, and with no rows given it is not big.
    for (const char* reply : {R"({"image":"text"})", R"({"image":null})", R"({"image":[{"imageId":"a"}]})"}) {
        auto other = DicElement::elementWithDic<Advertising>(&static_cast<const base::Value&>(parsed(reply)));
        ASSERT_TRUE(other) << reply;
        EXPECT_FALSE(other->image) << reply;
        EXPECT_FALSE(other->isBigAd()) << reply;
    }
}

TEST_F(RecordsTest, APictureRecordFindsItsStoredPictureAndSettingAPictureMovesItsState) {
    auto stored = ImageShow::create();
    stored->imageId = "p1";
    stored->type = 1;
    stored->setImage(ui::Image::filled(2, 2, ui::Color(1, 0, 0, 1)));
    stored->saveToDB();

    auto found = DicElement::elementWithDic<ImageShow>(&static_cast<const base::Value&>(
        parsed(R"({"imageId":"p1","type":5})")));
    ASSERT_TRUE(found);
    // Nothing called setImage on this record: the picture came from the row stored under "p1".
    ASSERT_TRUE(found->image());
    EXPECT_EQ(found->loadState(), ImageShow::LoadState::Loaded);
    EXPECT_EQ(found->type, 0);  // whatever the reply or the row held
    auto missing = DicElement::elementWithDic<ImageShow>(&static_cast<const base::Value&>(
        parsed(R"({"imageId":"p2"})")));
    EXPECT_FALSE(missing->image());
    EXPECT_EQ(missing->loadState(), ImageShow::LoadState::None);

    using State = ImageShow::LoadState;
    // Setting a picture gives Loaded from the three states tried. Clearing it gives None from
    // Loaded or Failed but leaves Loading alone, so an empty picture does not end a load under
    // way.
    struct Case {
        State before;
        bool picture;
        State after;
    };
    const Case cases[] = {
        {State::None, true, State::Loaded},     {State::Failed, true, State::Loaded},
        {State::Loading, true, State::Loaded},  {State::Loaded, false, State::None},
        {State::Failed, false, State::None},    {State::Loading, false, State::Loading},
    };
    for (const auto& c : cases) {
        auto record = ImageShow::create();
        record->setLoadState(c.before);
        record->setImage(c.picture ? ui::Image::filled(1, 1, ui::Color(0, 1, 0, 1)) : nullptr);
        EXPECT_EQ(record->loadState(), c.after) << static_cast<int>(c.before) << " with picture " << c.picture;
    }
}
