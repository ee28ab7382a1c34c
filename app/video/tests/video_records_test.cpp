#include <gtest/gtest.h>

#include "app/video/VideoNews.h"
#include "platform/base/Json.h"
#include "platform/foundation/KeyedArchiver.h"

namespace {

base::Value parsed(std::string_view json) {
    return *base::json::parse(json);
}

}  // namespace

TEST(VideoRecordsTest, VideoNewsArchivesEveryFieldButTheModifiedDate) {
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
    EXPECT_EQ(decoded->modifiedDate, std::nullopt);
    EXPECT_FALSE(decoded->flowCoverIsVideo());
}
