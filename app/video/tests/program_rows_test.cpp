// The programme teaser record and the news row views of the video records.

#include <gtest/gtest.h>

#include "app/news/ImageShow.h"
#include "app/video/Program.h"
#include "app/video/VideoNews.h"
#include "app/video/rows/VideoRowViews.h"
#include "platform/base/Json.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/testing/MainLoop.h"

namespace {

// A local address nothing listens on: a picture asked for fails at once.
constexpr const char* kPicture = "http://127.0.0.1:9/picture.png";

class VideoRowsTest : public ::testing::Test {
protected:
    // Work the rows started, such as a picture request on its way to failing, is run to its end
    // here, while the loop member still exists.
    void TearDown() override { loop.settle(); }
    testkit::MainLoop loop;
};

TEST(ProgramTest, a_programme_fills_from_a_reply_with_its_picture_record) {
    auto reply = base::json::parse(
        R"({"src":"p.png","columnId":88,"programScheduleId":"s1","image":{"src":"http://127.0.0.1:9/p.png"},"other":1})");
    ASSERT_TRUE(reply);
    auto program = DicElement::elementWithDic<Program>(&*reply);
    ASSERT_TRUE(program);
    EXPECT_EQ(program->src, "p.png");
    // The reply gives columnId as the number 88 and the record holds the text "88", so code that
    // compares columns compares strings.
    EXPECT_EQ(program->columnId, "88");
    EXPECT_EQ(program->programScheduleId, "s1");
    ASSERT_TRUE(program->image);
    EXPECT_EQ(program->image->src, "http://127.0.0.1:9/p.png");

    auto withoutPicture = base::json::parse(R"({"image":"not a record"})");
    // A text under "image" gives no picture record, so callers have to expect a null image even
    // when the reply has the key.
    EXPECT_EQ(DicElement::elementWithDic<Program>(&*withoutPicture)->image, nullptr);
}

TEST_F(VideoRowsTest, a_programme_row_fills_the_row_with_the_programmes_picture) {
    auto view = ProgramView::create(ui::Rect(0, 0, 320, 70));
    view->layoutIfNeeded();
    // Before a programme is set the picture view is hidden, even after a layout.
    EXPECT_TRUE(view->imgView()->isHidden());

    auto program = Program::create();
    program->image = ImageShow::create();
    program->image->src = kPicture;
    // The record is held by the base row, as every row's record is.
    static_cast<NewsPreview&>(*view).setProgram(program);
    EXPECT_EQ(view->program(), program);
    view->layoutIfNeeded();
    EXPECT_FALSE(view->imgView()->isHidden());
    EXPECT_EQ(view->imgView()->frame(), ui::Rect(0, 0, 320, 70));
    EXPECT_EQ(view->bottomBtn()->frame(), ui::Rect(0, 0, 320, 70));
    // The download itself fails, so the check reads the address the view was asked to load and not
    // a loaded picture.
    EXPECT_EQ(sdk::imageURLOf(*view->imgView()), kPicture);
}

TEST_F(VideoRowsTest, a_video_news_row_makes_its_picture_record_from_the_items_src_once_per_item) {
    auto view = BigVideoNewsView::create(ui::Rect(0, 0, 320, 140));
    EXPECT_EQ(view->image(), nullptr);
    auto video = VideoNews::create();
    video->src = kPicture;
    video->title = "视频新闻";
    view->setVideoNews(video);
    auto picture = view->image();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->src, kPicture);
    // Asking twice gives the same object, so the record is kept after it is first made and not
    // built again on each call.
    EXPECT_EQ(view->image(), picture);
    EXPECT_EQ(view->titleLbl()->text(), "视频新闻");
    view->layoutIfNeeded();
    EXPECT_EQ(view->imgView()->frame(), ui::Rect(0, 0, 320, 140));
    // The label holds the title's text but gets an empty frame, so in this row the title takes no
    // room over the picture.
    EXPECT_EQ(view->titleLbl()->frame(), ui::Rect());

    auto next = VideoNews::create();
    next->src = "http://127.0.0.1:9/other.png";
    view->setVideoNews(next);
    // Setting another item has to drop the picture record kept for the first, or the row would go
    // on answering the old address.
    EXPECT_EQ(view->image()->src, next->src);
}

}  // namespace
