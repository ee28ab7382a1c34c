/*
 * Checks how a VideoNews record is filled from a dictionary, archived and restored. Records are
 * filled by DicElement::elementWithDic() or through member pointers, and the archived ones are
 * decoded again and compared field by field. One test also opens the archive as a plain property
 * list, because a round trip alone would still pass if writer and reader agreed on a changed key
 * or order.
 */
#include <gtest/gtest.h>

#include "app/video/VideoNews.h"
#include "platform/base/Json.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/PropertyList.h"

namespace {

// The parse result is dereferenced unchecked, so pass only text known to be valid JSON.
base::Value parsed(std::string_view json) {
    return *base::json::parse(json);
}

}  // namespace

TEST(VideoRecordsTest, VideoNewsArchivesEveryFieldButTheModifiedDate) {
    // The cast to a const reference allows taking the address of the temporary that parsed()
    // returns. It lives until the end of this full expression, so the pointer must not be used in
    // a later statement.
    auto video = DicElement::elementWithDic<VideoNews>(&static_cast<const base::Value&>(parsed(
        R"({"newsId":"v1","title":"视频","VedioDetailImage":"d.jpg","modifiedDate":"m","relationVedio":[{"title":"t"}],"link":"l"})")));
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
    // The source held "m" here, so an empty optional shows that archiving dropped the date, not
    // that the input lacked it.
    EXPECT_EQ(decoded->modifiedDate, std::nullopt);
    EXPECT_FALSE(decoded->flowCoverIsVideo());
}

TEST(VideoRecordsTest, EveryFieldButTheModifiedDateIsStoredUnderItsOwnNameInOrder) {
    // Each text field carries its own key as its value, so a field written
    // or read under another key, or left out, shows up by name.
    const std::vector<std::pair<const char*, std::optional<std::string> VideoNews::*>> texts = {
        {"newsId", &VideoNews::newsId}, {"title", &VideoNews::title}, {"summary", &VideoNews::summary},
        {"content", &VideoNews::content}, {"videoIphoneURL", &VideoNews::videoIphoneURL},
        {"imageIphoneHorizontal", &VideoNews::imageIphoneHorizontal},
        {"imageIphoneVertical", &VideoNews::imageIphoneVertical}, {"ImageRecIphone", &VideoNews::ImageRecIphone},
        {"VedioDetailImage", &VideoNews::VedioDetailImage}, {"shareurl", &VideoNews::shareurl},
        {"src", &VideoNews::src}, {"vedioTimeSP", &VideoNews::vedioTimeSP}, {"source", &VideoNews::source},
        {"author", &VideoNews::author}, {"date", &VideoNews::date}, {"commentnum", &VideoNews::commentnum},
        {"channelId", &VideoNews::channelId}, {"userID", &VideoNews::userID}, {"link", &VideoNews::link},
        {"modifiedDate", &VideoNews::modifiedDate},
    };
    auto video = VideoNews::create();
    for (const auto& [key, member] : texts) (*video).*member = key;
    video->relationVedio = parsed(R"([{"title":"t","play_url_iphone":"p"}])");

    auto data = fnd::KeyedArchiver::archivedDataWithRootObject(base::Value(std::static_pointer_cast<base::Object>(video)));
    ASSERT_TRUE(data);

    // The favourite store's files hold these keys, in this order.
    auto archive = fnd::PropertyListSerialization::propertyListWithData(*data);
    ASSERT_TRUE(archive);
    // The record's keys lie two levels down, in $fields inside $top. Both levels are asserted
    // before they are entered, so a changed layout fails the test instead of dereferencing null.
    const base::Value* top = archive->asDictionary()->find("$top");
    ASSERT_TRUE(top && top->asDictionary());
    const base::Dictionary* fields = top->asDictionary()->findDictionary("$fields");
    ASSERT_TRUE(fields);
    std::vector<std::string> stored;
    for (const auto& entry : *fields) stored.push_back(entry.key);
    // Twenty names: the nineteen archived text fields plus relationVedio, which stands between
    // author and date. The vectors are compared in order, so a missing, extra or moved key fails.
    // A new archived field needs its name here, at the place where it is written.
    const std::vector<std::string> expected = {
        "newsId", "title", "summary", "content", "videoIphoneURL", "imageIphoneHorizontal", "imageIphoneVertical",
        "ImageRecIphone", "VedioDetailImage", "shareurl", "src", "vedioTimeSP", "source", "author", "relationVedio",
        "date", "commentnum", "channelId", "userID", "link"};
    EXPECT_EQ(stored, expected);

    auto back = fnd::KeyedUnarchiver::unarchiveObjectWithData(*data);
    ASSERT_TRUE(back);
    auto decoded = back->asObject<VideoNews>();
    ASSERT_TRUE(decoded);
    for (const auto& [key, member] : texts) {
        // This text was set but is not archived, so comparing it with its key would fail; its
        // absence is checked after the loop.
        if (std::string_view(key) == "modifiedDate") continue;
        EXPECT_EQ((*decoded).*member, key) << key;
    }
    EXPECT_EQ(decoded->modifiedDate, std::nullopt);
    EXPECT_EQ(decoded->relationVedio, video->relationVedio);

    // As the text values equal their field names, these answers tell which field was used: the
    // cover summary comes from title although summary is set too, and the picture from
    // ImageRecIphone although other image fields are filled.
    EXPECT_EQ(decoded->flowCoverSummary(), "title");
    EXPECT_EQ(decoded->flowCoverVideoURL(), "videoIphoneURL");
    EXPECT_EQ(decoded->flowCoverCoverImageURLString(), "ImageRecIphone");
}

TEST(VideoRecordsTest, FillingByKeySetsEachFieldOfTheSameNameOnly) {
    // The old service's replies and the search use the field names as keys:
    // each key must reach its own field; a null arrives as the empty text, a
    // number as its text, and a key that names no field is passed over.
    const std::vector<std::pair<const char*, std::optional<std::string> VideoNews::*>> texts = {
        {"newsId", &VideoNews::newsId}, {"title", &VideoNews::title}, {"content", &VideoNews::content},
        {"userID", &VideoNews::userID}, {"videoIphoneURL", &VideoNews::videoIphoneURL},
        {"imageIphoneHorizontal", &VideoNews::imageIphoneHorizontal},
        {"imageIphoneVertical", &VideoNews::imageIphoneVertical}, {"ImageRecIphone", &VideoNews::ImageRecIphone},
        {"VedioDetailImage", &VideoNews::VedioDetailImage}, {"shareurl", &VideoNews::shareurl},
        {"src", &VideoNews::src}, {"vedioTimeSP", &VideoNews::vedioTimeSP}, {"source", &VideoNews::source},
        {"author", &VideoNews::author}, {"date", &VideoNews::date}, {"modifiedDate", &VideoNews::modifiedDate},
        {"channelId", &VideoNews::channelId}, {"link", &VideoNews::link},
    };
    base::Dictionary reply;
    for (const auto& [key, member] : texts) reply.set(key, base::Value(std::string(key)));
    // Null and the number stay out of the table because the stored text differs from the key: null
    // gives "" and 12 gives "12".
    reply.set("summary", base::Value());
    reply.set("commentnum", base::Value(std::int64_t{12}));
    reply.set("relationVedio", parsed(R"([{"title":"t","play_url_iphone":"p"}])"));
    // The reply already holds newsId with its own value, so taking this key for that field would
    // show up in the last check.
    reply.set("videonews_id", base::Value("not a field"));
    const base::Value dic(reply);

    auto video = DicElement::elementWithDic<VideoNews>(&dic);
    ASSERT_TRUE(video);
    for (const auto& [key, member] : texts) EXPECT_EQ((*video).*member, key) << key;
    EXPECT_EQ(video->summary, "");
    EXPECT_EQ(video->commentnum, "12");
    EXPECT_EQ(video->relationVedio, parsed(R"([{"title":"t","play_url_iphone":"p"}])"));
    EXPECT_EQ(video->newsId, "newsId") << "a reply key of the new host is no field name";
}
